#pragma once

// Events with timed waits, in the sense of the thread window's protocol: a flag that threads
// wait for. An auto-reset event lets one waiter through and resets itself; a manual-reset
// event stays signalled until reset. Events of one group share one lock and one condition,
// so a thread can wait for several of them at once, and a group can guard more state (the
// thread window keeps its message queue under the same lock).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <initializer_list>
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
