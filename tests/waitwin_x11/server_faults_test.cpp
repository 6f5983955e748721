// The thread window against an X server that misbehaves: several callers while it ticks, a
// server that stalls, a server that dies. No caller may get another's answer, wait without
// bound, hang or crash.

#include "xserver.h"

#include "ui/cwindowthread.h"
#include "waitwin_core/callers.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using xtest::WaitUntil;
using Clock = std::chrono::steady_clock;

TEST(WaitWinCallers, EveryCallerGetsItsOwnAnswerWhileTheWindowTicks)
{
    xtest::XConn x;
    ASSERT_TRUE(x.Ok());
    auto w = waitwin_test::EchoWindow::Show();
    w->SetInterval(0);
    w->SetIntervalAlphaShow(60000);   // fading all the time: every tick paints and talks to X
    w->SetStartTime(DateTimeNow());
    w->SetTotalTime(100.0 / 86400);
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(w->WND()); }));
    EXPECT_EQ(waitwin_test::WrongAnswers(*w, 4, 300), 0);
}

// Lets a stalled server go on after a while, so that a call which waits for it ends anyway.
class Watchdog {
public:
    Watchdog(const xtest::PrivateXvfb &server, std::chrono::milliseconds after)
        : m_thread([this, &server, after] {
              std::unique_lock lock(m_lock);
              m_cv.wait_for(lock, after, [this] { return m_done; });
              server.Signal(SIGCONT);
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_lock);
            m_done = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    bool m_done = false;
    std::thread m_thread;
};

class WaitWinBadServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Running()) << "cannot start Xvfb";
        ASSERT_TRUE(x.Ok());
        TThreadWindow::SetWaitTimeout(kBound);
    }
    void TearDown() override { TThreadWindow::SetWaitTimeout(20000ms); }

    // A call ends, with its result or with the time-out error, within the wait bound (and a
    // margin for a loaded machine).
    template <class F>
    void Bounded(const char *what, F f)
    {
        const auto t0 = Clock::now();
        try {
            f();
        } catch (const EThreadWindow &e) {
            EXPECT_EQ(e.Message(), TThreadWindow::TimeOutText()) << what;
        }
        EXPECT_LT(Clock::now() - t0, kBound + 700ms) << what;
    }

    // A component's window and a plain one on screen, both fading all along: their ticks talk
    // to the server, so that a stalled server stops their threads.
    void ShowTickingWindows(TCWindowThread &wt, TThreadWindow::Ptr<TThreadWindow> &plain)
    {
        wt.SetInterval(0);
        wt.SetAlphaShow(true);
        wt.SetVisible(true);
        wt.Window()->SetIntervalAlphaShow(60000);
        ASSERT_TRUE(WaitUntil([&] { return x.Viewable(wt.Window()->WND()); }));
        plain = TThreadWindow::Show();
        plain->SetInterval(0);
        plain->SetIntervalAlphaShow(60000);
        ASSERT_TRUE(WaitUntil([&] { return x.Viewable(plain->WND()); }));
    }

    // Runs body while the server is stopped, then lets the server go on. A watchdog lets it go
    // on after `limit` at the latest, so that a call which waits for it ends anyway.
    template <class F>
    void WhileStalled(std::chrono::seconds limit, F body)
    {
        server.Signal(SIGSTOP);
        {
            Watchdog watchdog(server, limit);
            std::this_thread::sleep_for(100ms);  // the window threads run into the stopped server
            body();
        }
        server.Signal(SIGCONT);
    }

    static constexpr std::chrono::milliseconds kBound{300};
    xtest::PrivateXvfb server;
    xtest::XConn x;
};

TEST_F(WaitWinBadServer, AStalledServerHoldsNoCallerBeyondItsBound)
{
    TCWindowThread wt;
    TThreadWindow::Ptr<TThreadWindow> plain;
    ASSERT_NO_FATAL_FAILURE(ShowTickingWindows(wt, plain));
    const uint32_t wnd = wt.Window()->WND();

    WhileStalled(4s, [&] {
        Bounded("Text", [&] { wt.SetText(QStringLiteral("Персоналізація довідника")); });
        Bounded("Visible", [&] { (void)wt.Visible(); });
        Bounded("BoundsRect", [&] { (void)wt.BoundsRect(); });
        Bounded("hide", [&] { wt.SetVisible(false); });
        EXPECT_EQ(wt.Window(), nullptr);
        Bounded("destroy", [&] { plain.reset(); });
        Bounded("show again", [&] { wt.SetVisible(true); });
        Bounded("hide again", [&] { wt.SetVisible(false); });
    });
    // The thread left behind cleans up by itself once the server answers again.
    x.Watch(wnd);
    EXPECT_TRUE(WaitUntil([&] { return x.Destroyed(wnd) || !x.Viewable(wnd); }));
    wt.SetVisible(true);
    EXPECT_TRUE(WaitUntil([&] { return wt.Window() && x.Viewable(wt.Window()->WND()); }))
        << "the next notice appears as usual";
}

// One timed-out wait is enough: until the server answers again, every later call of any wait
// window gives up at once instead of waiting out a bound of its own, so that calls in a row
// wait about one bound in all. Once the server goes on, calls work as before.
TEST_F(WaitWinBadServer, CallsInOneStallWaitAboutOneBoundInAll)
{
    constexpr auto kLongBound = 1000ms;  // long enough that two waits in a row stand out
    TThreadWindow::SetWaitTimeout(kLongBound);
    TCWindowThread wt;
    TThreadWindow::Ptr<TThreadWindow> plain;
    ASSERT_NO_FATAL_FAILURE(ShowTickingWindows(wt, plain));
    const uint32_t wnd = wt.Window()->WND();

    WhileStalled(20s, [&] {
        int timedOut = 0;
        const auto call = [&](const char *what, const std::function<void()> &f) {
            try {
                f();
            } catch (const EThreadWindow &e) {
                EXPECT_EQ(e.Message(), TThreadWindow::TimeOutText()) << what;
                ++timedOut;
            }
        };
        const auto t0 = Clock::now();
        call("Text", [&] { wt.SetText(QStringLiteral("Персоналізація довідника")); });
        call("Visible", [&] { (void)wt.Visible(); });
        call("BoundsRect", [&] { (void)wt.BoundsRect(); });
        call("Caption", [&] { wt.SetCaption(QStringLiteral("Зачекайте")); });
        call("hide", [&] { wt.SetVisible(false); });
        call("destroy", [&] { plain.reset(); });
        call("show again", [&] { wt.SetVisible(true); });
        call("hide again", [&] { wt.SetVisible(false); });
        const auto waited = Clock::now() - t0;
        EXPECT_GE(timedOut, 1) << "the stall was not met";
        EXPECT_LT(waited, kLongBound + 700ms)
            << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() << " ms for " << timedOut
            << " timed-out calls";
    });
    // The thread that stalled goes on, and with it every call.
    x.Watch(wnd);
    ASSERT_TRUE(WaitUntil([&] { return x.Destroyed(wnd) || !x.Viewable(wnd); }));
    EXPECT_NO_THROW(wt.SetText(QStringLiteral("Після")));
    EXPECT_NO_THROW(wt.SetVisible(true));
    ASSERT_TRUE(WaitUntil([&] { return wt.Window() && x.Viewable(wt.Window()->WND()); }));
    const auto t0 = Clock::now();
    EXPECT_NO_THROW(wt.Window()->SetCaption(QStringLiteral("Ще")));
    EXPECT_EQ(wt.Window()->Caption(), QStringLiteral("Ще"));
    EXPECT_EQ(wt.Window()->Text(), QStringLiteral("Після"));
    EXPECT_NO_THROW(wt.SetVisible(false));
    EXPECT_LT(Clock::now() - t0, kLongBound);
}

// The window's ticks (fading, watching the pointer) never wait for the server, so a request
// that needs nothing painted is answered at once even while the server does not answer.
TEST_F(WaitWinBadServer, ReadsAreAnsweredWhileTheServerIsStalled)
{
    auto w = TThreadWindow::Show(QStringLiteral("Зачекайте"));
    w->SetInterval(0);
    w->SetIntervalAlphaShow(60000);
    // Painted, and done with the painting (a request is answered only after it): a picture
    // still being sent would wait for the server, as any output to it must.
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(w->WND()) && w->PaintStats().Paints > 0; }));
    // And no paint still to come: the first may be followed by another when the window is
    // exposed, and a loaded machine puts that later.
    ASSERT_TRUE(WaitUntil([&] {
        const auto paints = w->PaintStats().Paints;
        std::this_thread::sleep_for(300ms);
        return w->PaintStats().Paints == paints;
    }));
    ASSERT_EQ(w->Text(), QStringLiteral("Зачекайте"));
    WhileStalled(4s, [&] {
        int answered = 0;
        for (int i = 0; i < 10; ++i) {
            try {
                answered += w->Text() == QStringLiteral("Зачекайте") && w->Visible();
            } catch (const EThreadWindow &e) {
                ADD_FAILURE() << "read " << i << ": " << e.Message().toStdString();
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_EQ(answered, 10);
    });
}

TEST_F(WaitWinBadServer, AKilledServerHangsNothingAndVisibleReadsFalse)
{
    TCWindowThread wt;
    wt.SetInterval(0);
    wt.SetVisible(true);
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(wt.Window()->WND()); }));
    auto plain = TThreadWindow::Show();
    plain->SetInterval(0);
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(plain->WND()); }));

    server.Signal(SIGKILL);
    EXPECT_TRUE(WaitUntil([&] { return !wt.Visible(); }, 3s)) << "the window is gone with its server";
    EXPECT_TRUE(WaitUntil([&] { return !plain->Visible(); }, 3s));
    EXPECT_EQ(plain->WND(), 0u);
    Bounded("Text", [&] { wt.SetText(QStringLiteral("Після")); });
    EXPECT_EQ(wt.Text(), QStringLiteral("Після"));
    Bounded("hide", [&] { wt.SetVisible(false); });
    EXPECT_FALSE(wt.Visible());
    Bounded("destroy", [&] { plain.reset(); });
}

}  // namespace
