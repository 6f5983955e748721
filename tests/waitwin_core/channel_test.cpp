// The request/answer channel alone: no window, no X, a plain thread answering.

#include "core/threadwindow/twchannel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = TRequestChannel::Clock;

// A request that counts its copies alive, to see that the channel lets none of them go while
// the answering side may still use it, and keeps none afterwards.
struct CountedRequest : TChannelRequest {
    static inline std::atomic<int> alive{0};
    explicit CountedRequest(intptr_t arg) : TChannelRequest({0, 0x500, 0, arg}) { ++alive; }
    ~CountedRequest() override { --alive; }
};

// Answers every request with 3 * argument until told to stop; Hold() keeps it from taking
// messages meanwhile.
class Answerer {
public:
    explicit Answerer(TRequestChannel &c) : m_channel(c), m_thread([this] { Run(); }) {}
    ~Answerer()
    {
        m_stop = true;
        m_channel.Post({});
        m_thread.join();
    }
    std::atomic<bool> hold{false};
    std::atomic<int> taken{0};

private:
    void Run()
    {
        while (!m_stop) {
            TQueuedMessage m;
            std::shared_ptr<TChannelRequest> r;
            if (hold || !m_channel.TryTake(m, r)) {
                m_channel.WaitForMessage(Clock::now() + 2ms);
                continue;
            }
            ++taken;
            if (r)
                m_channel.Answer(*r, m.lParam * 3);
        }
    }
    TRequestChannel &m_channel;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST(WaitWinChannel, ManyCallersEachGetTheirOwnAnswer)
{
    TRequestChannel channel;
    std::atomic<int> wrong{0};
    {
        Answerer answerer(channel);
        std::vector<std::thread> callers;
        for (int c = 0; c < 6; ++c)
            callers.emplace_back([&, c] {
                for (int i = 0; i < 2000; ++i) {
                    const intptr_t arg = intptr_t(c) * 100000 + i;
                    intptr_t result = 0;
                    const auto outcome = channel.Call(std::make_shared<CountedRequest>(arg), Clock::now() + 20s, result);
                    wrong += outcome != TRequestChannel::Outcome::Answered || result != arg * 3;
                }
            });
        for (std::thread &t : callers)
            t.join();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(CountedRequest::alive, 0);
}

TEST(WaitWinChannel, WaitsEndAtTheirDeadline)
{
    TRequestChannel channel;
    Answerer answerer(channel);
    intptr_t result = -7;

    // Not taken in time: withdrawn, never seen by the answering side.
    answerer.hold = true;
    auto t0 = Clock::now();
    EXPECT_EQ(channel.Call(std::make_shared<CountedRequest>(1), t0 + 50ms, result), TRequestChannel::Outcome::TimedOut);
    EXPECT_LT(Clock::now() - t0, 2s);
    EXPECT_EQ(result, -7);
    answerer.hold = false;
    const int takenBefore = answerer.taken;
    EXPECT_EQ(channel.Call(std::make_shared<CountedRequest>(2), Clock::now() + 20s, result), TRequestChannel::Outcome::Answered);
    EXPECT_EQ(result, 6);
    EXPECT_EQ(answerer.taken, takenBefore + 1) << "the withdrawn request was not handed out";

    // A shut gate keeps the request back until its deadline, an open one lets it through.
    channel.SetGate(false);
    t0 = Clock::now();
    EXPECT_EQ(channel.Call(std::make_shared<CountedRequest>(3), t0 + 50ms, result), TRequestChannel::Outcome::TimedOut);
    EXPECT_GE(Clock::now() - t0, 50ms);
    std::thread opener([&] {
        std::this_thread::sleep_for(30ms);
        channel.SetGate(true);
    });
    EXPECT_EQ(channel.Call(std::make_shared<CountedRequest>(4), Clock::now() + 20s, result), TRequestChannel::Outcome::Answered);
    EXPECT_EQ(result, 12);
    opener.join();
}

TEST(WaitWinChannel, ClosingReleasesEveryCaller)
{
    TRequestChannel channel;
    std::vector<std::thread> callers;
    std::atomic<int> closed{0};
    for (int c = 0; c < 3; ++c)
        callers.emplace_back([&, c] {
            intptr_t result = 0;
            closed += channel.Call(std::make_shared<CountedRequest>(c), Clock::now() + 20s, result) ==
                      TRequestChannel::Outcome::Closed;
        });
    std::this_thread::sleep_for(30ms);
    const auto t0 = Clock::now();
    channel.Close();
    for (std::thread &t : callers)
        t.join();
    EXPECT_LT(Clock::now() - t0, 2s);
    EXPECT_EQ(closed, 3);
    intptr_t result = 0;
    EXPECT_EQ(channel.Call(std::make_shared<CountedRequest>(9), Clock::now() + 20s, result), TRequestChannel::Outcome::Closed);
    EXPECT_TRUE(channel.WaitClosed(Clock::now()));
    EXPECT_EQ(CountedRequest::alive, 0);
}

}  // namespace
