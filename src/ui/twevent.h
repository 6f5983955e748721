#pragma once

// Events with timed waits, in the sense of the thread window's protocol: a flag that threads
// wait for. An auto-reset event lets one waiter through and resets itself; a manual-reset
// event stays signalled until reset. Events of one group share one lock and one condition,
// so a thread can wait for several of them at once, and a group can guard more state (the
// thread window keeps its message queue under the same lock).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>

class TEventGroup {
public:
    std::mutex Lock;
    std::condition_variable Changed;
};

class TEvent {
public:
    TEvent(TEventGroup &group, bool manualReset, bool signalled)
        : m_group(group), m_manual(manualReset), m_signalled(signalled)
    {
    }
    void SetEvent();
    void ResetEvent();

    // With the group's lock held.
    void SetLocked() { m_signalled = true; m_group.Changed.notify_all(); }
    bool SignalledLocked() const { return m_signalled; }
    TEventGroup &Group() const { return m_group; }

    enum class Wait { Signalled, Abandoned, TimedOut };
    // Waits, with the group's lock held by `lock`, until `abandoned` says the other side is
    // gone, until every event is signalled (then the auto-reset ones are taken), or until the
    // time-out.
    static Wait WaitAll(std::unique_lock<std::mutex> &lock, std::initializer_list<TEvent *> events,
                        std::chrono::milliseconds timeout,
                        const std::function<bool()> &abandoned = {});
    // The same for one event, taking the group's lock itself.
    Wait WaitFor(std::chrono::milliseconds timeout);

private:
    TEventGroup &m_group;
    const bool m_manual;
    bool m_signalled;
};

// Holds an auto-reset event, waited for with the thread window's time-out, and signals it
// again when it goes out of scope. Throws EThreadWindow when the wait runs out.
class TEventHold {
public:
    explicit TEventHold(TEvent &event);
    ~TEventHold();
    TEventHold(const TEventHold &) = delete;
    TEventHold &operator=(const TEventHold &) = delete;

private:
    TEvent &m_event;
};

// How far a window thread has got: a count its loop moves on at every round, shared with the
// callers that wait for it, so that they can tell a thread stuck in a call from a slow one.
using TThreadProgress = std::shared_ptr<std::atomic<uint64_t>>;

// A stalled X server. A wait for a window thread that ran out while the thread did not move
// on means the thread is stuck in a call to its server; until that thread moves on again (the
// server answers) or ends, every further wait of any caller gives up at once, as if it had run
// out. Otherwise the calls a caller makes in a row would each wait out a time-out of their own,
// and together as long as the stall lasts. One for the process: the windows share the server,
// and a window made meanwhile would wait for the same server.
class TServerStall {
public:
    // A wait for the thread of `progress` ran out; `before`: its count when the wait began.
    static void WaitRanOut(const TThreadProgress &progress, uint64_t before);
    // True while the thread found stuck has not moved on within `probe`: a server that has just
    // come back is given that long for the thread to move again, so the first call after a stall
    // is not failed for a stall that is over.
    static bool Holds(std::chrono::steady_clock::duration probe);
};
