#pragma once

// The request/answer channel between the threads that call a thread window and the window
// thread that answers them. No window system here: a queue of messages, a gate, and for each
// request an answer of its own.
//
// Every request carries its own answer record, shared by the caller and the channel. So
// answers cannot cross between callers however many there are, and a caller that stops
// waiting (time-out, the thread has ended) leaves nothing behind that the window thread could
// still write into: the record lives on until the window thread is done with it.
//
// The window thread takes messages in order; requests and its own messages share one queue.
// The gate keeps callers from handing over new requests while it is shut (the window is being
// made or dragged); every wait of a caller ends at its deadline.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

// A message as the window thread's queue holds it.
struct TQueuedMessage {
    uint32_t hwnd = 0;     // the window it is for; 0: the thread
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// One request and its answer. A caller may derive from it to keep the data its message points
// to (texts, rectangles, buffers), so that data lives as long as the request does.
class TChannelRequest {
public:
    explicit TChannelRequest(const TQueuedMessage &m) : Message(m) {}
    virtual ~TChannelRequest() = default;
    TQueuedMessage Message;

private:
    friend class TRequestChannel;
    intptr_t m_result = -1;
    bool m_answered = false;
};

class TRequestChannel {
public:
    using Clock = std::chrono::steady_clock;
    enum class Outcome { Answered, TimedOut, Closed };

    // ---- callers --------------------------------------------------------------------------

    // Waits (until the deadline) for the gate, queues the request and waits for its answer.
    // Answered: result holds it. TimedOut: the request is withdrawn if still queued, otherwise
    // the window thread finishes it on its own. Closed: the window thread has ended (or ends
    // meanwhile) without answering.
    Outcome Call(const std::shared_ptr<TChannelRequest> &request, Clock::time_point deadline,
                 intptr_t &result);
    // Queues a message that needs no answer (a wake-up, a window's own message).
    void Post(const TQueuedMessage &m);

    // ---- the window thread ----------------------------------------------------------------

    // The next queued message, without waiting. A request comes with its record; answer it
    // with Answer once handled.
    bool TryTake(TQueuedMessage &m, std::shared_ptr<TChannelRequest> &request);
    // Sleeps until something is queued or the time comes.
    void WaitForMessage(Clock::time_point until);
    void Answer(TChannelRequest &request, intptr_t result);
    // Shuts (callers wait) and opens the gate.
    void SetGate(bool open);
    // The window thread has ended: requests still queued and every later call get Closed.
    void Close();

    // ---- anyone ---------------------------------------------------------------------------

    bool Closed() const;
    // Waits until Close, or the deadline; true when closed.
    bool WaitClosed(Clock::time_point deadline) const;

private:
    struct Entry {
        TQueuedMessage message;
        std::shared_ptr<TChannelRequest> request;
    };
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;   // callers: answers, the gate, closing
    std::condition_variable m_queued;            // the window thread: a new message
    std::deque<Entry> m_queue;
    bool m_gateOpen = true;
    bool m_closed = false;
};
