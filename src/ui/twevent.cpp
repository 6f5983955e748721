#include "ui/twevent.h"

#include "ui/threadwindow.h"

#include <algorithm>
#include <thread>

void TEvent::SetEvent()
{
    std::lock_guard lock(m_group.Lock);
    SetLocked();
}

void TEvent::ResetEvent()
{
    std::lock_guard lock(m_group.Lock);
    m_signalled = false;
}

TEvent::Wait TEvent::WaitAll(std::unique_lock<std::mutex> &lock, std::initializer_list<TEvent *> events,
                             std::chrono::milliseconds timeout, const std::function<bool()> &abandoned)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto all = [&] {
        return std::all_of(events.begin(), events.end(), [](TEvent *e) { return e->m_signalled; });
    };
    TEventGroup &group = (*events.begin())->m_group;
    for (;;) {
        if (abandoned && abandoned())
            return Wait::Abandoned;
        if (all()) {
            for (TEvent *e : events)
                if (!e->m_manual)
                    e->m_signalled = false;
            return Wait::Signalled;
        }
        if (group.Changed.wait_until(lock, deadline) == std::cv_status::timeout && !all())
            return Wait::TimedOut;
    }
}

TEvent::Wait TEvent::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_group.Lock);
    return WaitAll(lock, {this}, timeout);
}

TEventHold::TEventHold(TEvent &event) : m_event(event)
{
    if (m_event.WaitFor(TThreadWindow::WaitTimeout()) != TEvent::Wait::Signalled)
        throw EThreadWindow(TThreadWindow::TimeOutText());
}

TEventHold::~TEventHold() { m_event.SetEvent(); }

namespace {

struct StuckThread {
    std::mutex lock;
    TThreadProgress progress;  // none: no stall known
    uint64_t at = 0;
};

StuckThread &Stuck()
{
    static StuckThread s;
    return s;
}

}  // namespace

void TServerStall::WaitRanOut(const TThreadProgress &progress, uint64_t before)
{
    // A thread that moved on meanwhile is slow, not stuck.
    if (!progress || progress->load() != before)
        return;
    StuckThread &s = Stuck();
    std::lock_guard lock(s.lock);
    s.progress = progress;
    s.at = before;
}

bool TServerStall::Holds(std::chrono::steady_clock::duration probe)
{
    StuckThread &s = Stuck();
    const auto until = std::chrono::steady_clock::now() + probe;
    for (;;) {
        {
            std::lock_guard lock(s.lock);
            if (!s.progress)
                return false;
            if (s.progress->load() != s.at) {
                s.progress.reset();
                return false;
            }
        }
        if (std::chrono::steady_clock::now() >= until)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
