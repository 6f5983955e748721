#include "core/threadwindow/twchannel.h"

#include <algorithm>

namespace {

// Waits until pred holds or the deadline passes; true when pred holds. Each wait is a slice of
// at most 100 ms against the system clock, re-checked against the steady clock, so a jump of
// the system clock costs one slice at the most.
template <class Pred>
bool WaitUntil(std::condition_variable &cv, std::unique_lock<std::mutex> &lock,
               TRequestChannel::Clock::time_point deadline, Pred pred)
{
    using namespace std::chrono_literals;
    while (!pred()) {
        const auto now = TRequestChannel::Clock::now();
        if (now >= deadline)
            return false;
        const auto slice = std::min<TRequestChannel::Clock::duration>(deadline - now, 100ms);
        cv.wait_until(lock, std::chrono::system_clock::now() + slice);
    }
    return true;
}

}  // namespace

TRequestChannel::Outcome TRequestChannel::Call(const std::shared_ptr<TChannelRequest> &request,
                                               Clock::time_point deadline, intptr_t &result)
{
    std::unique_lock lock(m_lock);
    if (!WaitUntil(m_changed, lock, deadline, [&] { return m_closed || m_gateOpen; }))
        return Outcome::TimedOut;
    if (m_closed)
        return Outcome::Closed;
    m_queue.push_back({request->Message, request});
    // Woken outside the lock, so the window thread does not wake only to wait for it.
    lock.unlock();
    m_queued.notify_one();
    lock.lock();
    const bool ended = WaitUntil(m_changed, lock, deadline, [&] { return request->m_answered || m_closed; });
    if (request->m_answered) {
        result = request->m_result;
        return Outcome::Answered;
    }
    // Not taken yet: withdrawn, so the window thread never sees a request nobody waits for.
    const auto it = std::find_if(m_queue.begin(), m_queue.end(), [&](const Entry &e) { return e.request == request; });
    if (it != m_queue.end())
        m_queue.erase(it);
    return ended ? Outcome::Closed : Outcome::TimedOut;
}

void TRequestChannel::Post(const TQueuedMessage &m)
{
    {
        std::lock_guard lock(m_lock);
        m_queue.push_back({m, nullptr});
    }
    m_queued.notify_one();
}

bool TRequestChannel::TryTake(TQueuedMessage &m, std::shared_ptr<TChannelRequest> &request)
{
    std::lock_guard lock(m_lock);
    if (m_queue.empty())
        return false;
    m = m_queue.front().message;
    request = std::move(m_queue.front().request);
    m_queue.pop_front();
    return true;
}

void TRequestChannel::WaitForMessage(Clock::time_point until)
{
    std::unique_lock lock(m_lock);
    WaitUntil(m_queued, lock, until, [&] { return !m_queue.empty(); });
}

void TRequestChannel::Answer(TChannelRequest &request, intptr_t result)
{
    {
        std::lock_guard lock(m_lock);
        request.m_result = result;
        request.m_answered = true;
    }
    // The channel outlives every answer: its owner goes only once the answering thread has.
    m_changed.notify_all();
}

void TRequestChannel::SetGate(bool open)
{
    std::lock_guard lock(m_lock);
    m_gateOpen = open;
    if (open)
        m_changed.notify_all();
}

void TRequestChannel::Close()
{
    std::lock_guard lock(m_lock);
    m_closed = true;
    m_gateOpen = true;
    m_queue.clear();
    m_changed.notify_all();
}

bool TRequestChannel::Closed() const
{
    std::lock_guard lock(m_lock);
    return m_closed;
}

bool TRequestChannel::WaitClosed(Clock::time_point deadline) const
{
    std::unique_lock lock(m_lock);
    return WaitUntil(m_changed, lock, deadline, [&] { return m_closed; });
}
