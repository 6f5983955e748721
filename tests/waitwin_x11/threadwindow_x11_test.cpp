// The thread window on a real X server: what appears, when, how opaque, what it paints, and
// how it answers the mouse, all checked on the server through a connection of the test's own.

#include "probe.h"
#include "xserver.h"

#include "ui/threadwindow.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
using xtest::WaitUntil;
using Clock = std::chrono::steady_clock;

constexpr TColor kLavender = MakeColor(198, 198, 255);

struct ProbeWindow : LayoutProbe<TThreadWindow> {
    using LayoutProbe::LayoutProbe;
    static Ptr<ProbeWindow> Show(const QString &m = {}) { return Make<ProbeWindow>(m); }
};

// A window that shows at once, at a known place, without fading.
TThreadWindow::Ptr<ProbeWindow> ShownWindow(xtest::XConn &x, const TRect &bounds, bool enabled)
{
    auto w = ProbeWindow::Show();
    w->SetAlphaShow(false);
    w->SetEnabled(enabled);
    w->SetBoundsRect(bounds);
    w->SetInterval(0);
    EXPECT_TRUE(WaitUntil([&] { return x.Viewable(w->WND()) && w->PaintStats().Paints > 0; }));
    return w;
}

int Luma(QRgb c) { return qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11; }

class ThreadWindowX11 : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.Ok()) << "no X server to test on"; }
    xtest::XConn x;
};

TEST_F(ThreadWindowX11, RequestsFromTheMainThreadReadBackAtOnce)
{
    auto w = ProbeWindow::Show(QStringLiteral("Початок"));
    w->SetInterval(0);
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(w->WND()); }));
    EXPECT_EQ(x.Title(w->WND()), QStringLiteral("WaitNew"));
    EXPECT_EQ(w->Text(), QStringLiteral("Початок"));
    for (int i = 0; i < 50; ++i) {
        const QString t = QStringLiteral("Рядок %1").arg(i);
        w->SetText(t);
        ASSERT_EQ(w->Text(), t);
    }
    w->SetCaption(QStringLiteral("Увага"));
    EXPECT_EQ(w->Caption(), QStringLiteral("Увага"));
    w->SetColor(kLavender);
    EXPECT_EQ(w->Color(), kLavender);
    w->SetBoundsRect({30, 40, 330, 140});
    EXPECT_EQ(w->BoundsRect(), (TRect{30, 40, 330, 140}));
    EXPECT_TRUE(WaitUntil([&] { return x.Geometry(w->WND()) == QRect(30, 40, 300, 100); }));
}

TEST_F(ThreadWindowX11, HiddenDuringTheShowDelayNeverAppears)
{
    const QRect marked(13, 17, 111, 37);
    x.WatchRoot();
    x.CreatedSinceLastCall();
    auto w = ProbeWindow::Show();  // 500 ms show delay
    w->SetBoundsRect(TRect::fromQRect(marked));
    std::this_thread::sleep_for(150ms);
    w->SetVisible(false);
    std::this_thread::sleep_for(800ms);
    EXPECT_EQ(w->WND(), 0u);
    EXPECT_FALSE(w->Visible());
    for (const QRect &r : x.CreatedSinceLastCall())
        EXPECT_NE(r, marked) << "a window was made although it was hidden in time";

    // The watch does see the window when it is let through.
    w->SetVisible(true);
    ASSERT_TRUE(WaitUntil([&] { return w->WND() != 0; }));
    const auto created = x.CreatedSinceLastCall();
    EXPECT_NE(std::find(created.begin(), created.end(), marked), created.end());
}

TEST_F(ThreadWindowX11, IntervalZeroCreatesAtOnce)
{
    auto w = ProbeWindow::Show();
    w->SetVisible(false);
    w->SetInterval(0);
    auto t0 = Clock::now();
    w->SetVisible(true);
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(w->WND()); }));
    EXPECT_LT(Clock::now() - t0, 250ms);

    w->SetVisible(false);
    ASSERT_TRUE(WaitUntil([&] { return w->WND() == 0; }));
    w->SetInterval(600);
    t0 = Clock::now();
    w->SetVisible(true);
    ASSERT_TRUE(WaitUntil([&] { return w->WND() != 0; }));
    EXPECT_GE(Clock::now() - t0, 550ms) << "a show delay is waited out";
}

TEST_F(ThreadWindowX11, FadesInOverOneSecond)
{
    auto w = ProbeWindow::Show();
    w->SetInterval(0);
    ASSERT_TRUE(WaitUntil([&] { return w->WND() != 0; }));
    const auto t0 = Clock::now();
    const uint32_t wnd = w->WND();
    std::this_thread::sleep_until(t0 + 500ms);
    const auto half = x.Opacity(wnd);
    ASSERT_TRUE(half.has_value());
    EXPECT_NEAR(*half, 0.5, 0.15);
    std::this_thread::sleep_until(t0 + 1100ms);
    EXPECT_DOUBLE_EQ(x.Opacity(wnd).value_or(0), 1.0);
    EXPECT_FALSE(w->AlphaShow()) << "fading is over";
}

TEST_F(ThreadWindowX11, AlphaBlendValueZeroWithoutFadingHides)
{
    auto w = ShownWindow(x, {50, 50, 335, 108}, false);
    const uint32_t wnd = w->WND();
    x.Watch(wnd);
    EXPECT_DOUBLE_EQ(x.Opacity(wnd).value_or(0), 1.0);
    w->SetAlphaBlendValue(128);
    EXPECT_NEAR(x.Opacity(wnd).value_or(0), 128.0 / 255, 1e-6) << "applied before the request returns";
    w->SetAlphaBlendValue(0);
    EXPECT_TRUE(WaitUntil([&] { return x.Destroyed(wnd); }));
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->WND(), 0u);

    w->SetVisible(true);
    EXPECT_EQ(w->AlphaBlendValue(), 255) << "shown again, it is opaque";
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(w->WND()); }));
    EXPECT_DOUBLE_EQ(x.Opacity(w->WND()).value_or(0), 1.0);
}

TEST_F(ThreadWindowX11, PercentRepaintsWhatChanged)
{
    auto w = ShownWindow(x, {100, 100, 385, 158}, false);
    w->SetColor(kLavender);
    ASSERT_TRUE(WaitUntil([&] { return w->PaintStats().Paints >= 2; }));
    const uint32_t wnd = w->WND();
    const auto s0 = w->PaintStats();

    w->SetPercent(0);
    ASSERT_TRUE(WaitUntil([&] { return w->PaintStats().Paints > s0.Paints; }));
    const auto s1 = w->PaintStats();
    EXPECT_GT(s1.Layouts, s0.Layouts) << "a bar appears: the window is laid out again";
    EXPECT_EQ(s1.LastPainted, QRegion(0, 0, 285, 58));
    const TRect bar = w->Layout().ProgressRect;
    EXPECT_EQ(bar, (TRect{48, 42, 277, 50}));

    w->SetPercent(500);
    ASSERT_TRUE(WaitUntil([&] { return w->PaintStats().Paints > s1.Paints; }));
    const auto s2 = w->PaintStats();
    EXPECT_EQ(s2.Layouts, s1.Layouts);
    EXPECT_EQ(s2.LastPainted, QRegion(bar.toQRect())) << "only the bar is painted";

    // On the screen: the first half of the inside (227 px: 114 of them) filled.
    const QRgb fill = HighlightShade(kLavender, 50);
    EXPECT_TRUE(WaitUntil([&] { return x.Pixel(wnd, 162, 46) == fill; }));
    EXPECT_EQ(x.Pixel(wnd, 49, 46), fill);
    EXPECT_EQ(x.Pixel(wnd, 163, 46), kLavender);
    EXPECT_EQ(x.Pixel(wnd, 48, 46), ShadowShade(kLavender, -50)) << "the outline";
    EXPECT_EQ(x.Pixel(wnd, 284, 20), Blend(clBlack, kLavender, 170)) << "the bevel, untouched";
}

TEST_F(ThreadWindowX11, DestroyingWhileShownEndsTheThreadAndTheWindow)
{
    auto w = ShownWindow(x, {60, 60, 345, 118}, true);
    const uint32_t wnd = w->WND();
    x.Watch(wnd);
    const auto t0 = Clock::now();
    w.reset();
    EXPECT_LT(Clock::now() - t0, 1s);
    EXPECT_TRUE(WaitUntil([&] { return x.Destroyed(wnd); }));
}

TEST_F(ThreadWindowX11, HiddenByAnotherProgramIsLetGo)
{
    auto w = ShownWindow(x, {70, 70, 355, 128}, false);
    const uint32_t wnd = w->WND();
    x.Watch(wnd);
    x.Unmap(wnd);
    EXPECT_TRUE(WaitUntil([&] { return !w->Visible(); }));
    EXPECT_TRUE(WaitUntil([&] { return x.Destroyed(wnd); })) << "its thread destroys it";
    EXPECT_EQ(w->WND(), 0u);
}

TEST_F(ThreadWindowX11, KeepsPaintingWhileTheCallerIsBlocked)
{
    auto w = ProbeWindow::Show();
    w->SetStartTime(DateTimeNow());
    w->SetTotalTime(100.0 / 86400);
    w->SetInterval(0);
    ASSERT_TRUE(WaitUntil([&] { return w->WND() != 0 && !w->Layout().Reserv.IsEmpty(); }));
    const uint32_t wnd = w->WND();
    const QRect countdown = w->Layout().Reserv.toQRect();
    const int paintsBefore = w->PaintStats().Paints;

    struct Sample {
        double opacity;
        QImage countdown;
    };
    std::vector<Sample> samples;
    std::thread probe([&] {
        xtest::XConn px;
        for (int i = 0; i < 20; ++i) {
            samples.push_back({px.Opacity(wnd).value_or(-1), px.Grab(wnd, countdown)});
            std::this_thread::sleep_for(100ms);
        }
    });
    std::this_thread::sleep_for(2s);  // this thread answers nothing meanwhile
    probe.join();

    ASSERT_EQ(samples.size(), 20u);
    EXPECT_LT(samples.front().opacity, 0.5);
    EXPECT_DOUBLE_EQ(samples.back().opacity, 1.0) << "the fade went on";
    int changes = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        changes += samples[i].countdown != samples[i - 1].countdown;
    EXPECT_GE(changes, 1) << "the countdown went on";
    EXPECT_GE(w->PaintStats().Paints - paintsBefore, 2);
}

// Mouse tests move the pointer: each runs on an X server of its own.
class ThreadWindowX11Mouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Running()) << "cannot start Xvfb";
        ASSERT_TRUE(x.Ok());
    }
    void Press(uint32_t wnd, const QRect &g, QPoint at)
    {
        x.Warp(g.x() + at.x(), g.y() + at.y());
        x.Button(wnd, true, at.x(), at.y());
    }
    void Release(uint32_t wnd, const QRect &g, QPoint at)
    {
        x.Warp(g.x() + at.x(), g.y() + at.y());
        std::this_thread::sleep_for(60ms);  // a few ticks see the pointer there
        x.Button(wnd, false, at.x(), at.y());
    }
    xtest::PrivateXvfb server;
    xtest::XConn x;
};

TEST_F(ThreadWindowX11Mouse, DisabledWindowTakesNoDragButAnEnabledOneDoes)
{
    auto w = ShownWindow(x, {200, 200, 485, 290}, false);
    const uint32_t wnd = w->WND();
    const QRect start(200, 200, 285, 90);
    Press(wnd, start, {20, 10});
    x.Warp(260, 235);
    std::this_thread::sleep_for(150ms);
    x.Button(wnd, false, 60, 35);
    EXPECT_EQ(x.Geometry(wnd), start) << "no drag";
    EXPECT_FALSE(w->Canceled());

    w->SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return !w->Layout().ButtonRect.IsEmpty(); }));
    Press(wnd, start, {20, 10});
    x.Warp(260, 235);
    EXPECT_TRUE(WaitUntil([&] { return x.Geometry(wnd) == QRect(240, 225, 285, 90); }));
    x.Button(wnd, false, 20, 10);
    EXPECT_EQ(w->BoundsRect(), (TRect{240, 225, 525, 315}));
    x.Warp(400, 400);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(x.Geometry(wnd), QRect(240, 225, 285, 90)) << "released: the drag is over";
}

TEST_F(ThreadWindowX11Mouse, CancelButton)
{
    auto w = ShownWindow(x, {200, 200, 485, 290}, true);
    const uint32_t wnd = w->WND();
    const QRect g = x.Geometry(wnd);
    ASSERT_TRUE(WaitUntil([&] { return !w->Layout().ButtonRect.IsEmpty(); }));
    const TRect b = w->Layout().ButtonRect;
    const QPoint centre((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    const QRgb face = SysColor(TSysColor::clBtnFace);
    // Second ring of the button's top edge: lit when raised, in shadow when pressed.
    const auto edge = [&] { return Luma(x.Pixel(wnd, b.Left + 3, b.Top + 1)); };

    Press(wnd, g, centre);
    EXPECT_TRUE(WaitUntil([&] { return edge() < Luma(face); })) << "drawn pressed";
    Release(wnd, g, {20, 10});
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(w->Canceled()) << "released outside the button";
    EXPECT_TRUE(WaitUntil([&] { return edge() > Luma(face); })) << "raised again";

    Press(wnd, g, centre);
    Release(wnd, g, centre);
    EXPECT_TRUE(WaitUntil([&] { return w->Canceled(); }));
    x.Warp(g.x() + 20, g.y() + 10);
    std::this_thread::sleep_for(150ms);
    EXPECT_LT(edge(), Luma(face)) << "a cancelled button stays pressed";
}

// A window whose creation fails: the thread stops, and its report names the error's own class
// behind the "ShowWND:" it was raised again with.
struct FailingCreationWindow : TThreadWindow {
    explicit FailingCreationWindow(const QString &m) : TThreadWindow(m) {}
    static Ptr<FailingCreationWindow> Show() { return Make<FailingCreationWindow>(QString()); }
    void DoWindowCreated(uint32_t) override { throw std::logic_error("no room"); }
};

TEST_F(ThreadWindowX11, AFailedCreationIsReportedWithItsClass)
{
    auto w = FailingCreationWindow::Show();
    w->SetInterval(0);
    ASSERT_TRUE(WaitUntil([&] { return !w->ThreadError().isEmpty(); }));
    try {
        w->SetText(QStringLiteral("x"));
        FAIL() << "the thread's error must reach the caller";
    } catch (const EThreadWindow &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Во время работы потока возникла ошибка std::logic_error\r\nShowWND:\r\nno room"));
    }
}

}  // namespace
