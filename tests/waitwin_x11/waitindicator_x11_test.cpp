// The wait indicator (TCWindowThread) and the data module's wtWait on a real X server.

#include "probe.h"
#include "xserver.h"

#include "core/dm.h"
#include "ui/cwindowthread.h"

#include <gtest/gtest.h>

#include "xvfb.h"

#include <thread>

namespace {

using namespace std::chrono_literals;
using xtest::WaitUntil;

constexpr TColor kLavender = MakeColor(198, 198, 255);

bool HasInk(const QImage &img, QRgb background)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) | 0xFF000000u) != background)
                return true;
    return false;
}

class WaitWinX11 : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.Ok()) << "no X server to test on"; }
    xtest::XConn x;
};

TEST_F(WaitWinX11, DataModuleWaitWindowAsStored)
{
    TDM dm;
    dm.InitWtWaitNotEnabled(QStringLiteral("Завантаження довідника"));
    ASSERT_NE(dm.wtWait, nullptr);
    ASSERT_NE(dm.wtWait->Window(), nullptr);
    const uint32_t wnd = [&] {
        WaitUntil([&] { return x.Viewable(dm.wtWait->Window()->WND()); });
        return dm.wtWait->Window()->WND();
    }();
    ASSERT_TRUE(x.Viewable(wnd));
    x.Watch(wnd);
    EXPECT_EQ(x.Geometry(wnd),
              QRect((x.ScreenWidth() - 285) / 2, (x.ScreenHeight() - 58) / 3, 285, 58));
    EXPECT_LT(x.Opacity(wnd).value_or(1), 1.0) << "it fades in";
    EXPECT_TRUE(WaitUntil([&] { return x.Opacity(wnd).value_or(0) == 1.0; }, 3s));

    EXPECT_EQ(x.Pixel(wnd, 280, 30), kLavender) << "background";
    EXPECT_EQ(x.Pixel(wnd, 0, 30), Blend(clBlack, kLavender, 170)) << "flat 4-px border";
    EXPECT_EQ(x.Pixel(wnd, 3, 30), Blend(clBlack, kLavender, 42));
    EXPECT_EQ(x.Pixel(wnd, 48, 42), ShadowShade(kLavender, -50)) << "the bar's outline";
    EXPECT_EQ(x.Pixel(wnd, 276, 49), ShadowShade(kLavender, -50));
    EXPECT_FALSE(HasInk(x.Grab(wnd, QRect(49, 43, 227, 6)), kLavender)) << "an empty bar";
    EXPECT_TRUE(HasInk(x.Grab(wnd, QRect(8, 8, 32, 32)), kLavender)) << "the hourglass";
    EXPECT_TRUE(HasInk(x.Grab(wnd, QRect(48, 8, 229, 33)), kLavender)) << "the text";
    EXPECT_FALSE(HasInk(x.Grab(wnd, QRect(4, 44, 40, 10)), kLavender)) << "no countdown, no button";

    // With TERSA_WAITWIN_SHOT=<file> the screen is saved for a look.
    if (const QString shot = qEnvironmentVariable("TERSA_WAITWIN_SHOT"); !shot.isEmpty())
        xtest::RunProgram({"import", "-window", "root", shot.toStdString()});

    dm.ResetWtWait();
    EXPECT_TRUE(WaitUntil([&] { return x.Destroyed(wnd); }));
    TCWindowThread &w = *dm.wtWait;
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(w.Percent(), -1);
    EXPECT_FALSE(w.Enabled());
    EXPECT_FALSE(w.Canceled());
    EXPECT_EQ(w.TotalTimeSec(), 100);
    EXPECT_EQ(w.Text(), QStringLiteral("Дочекайтеся завершення операції"));
    EXPECT_EQ(w.BoundsRect().Width(), 285) << "the size survives";
}

TEST_F(WaitWinX11, OneWindowAtATimeAndANewOneAfterOthersHidIt)
{
    TCWindowThread wt;
    int made = 0;
    wt.SetClassWindow([&](TCWindowThread *owner, const QString &message) {
        ++made;
        return TCustomThreadWindow::Show(owner, message);
    });
    wt.SetInterval(0);
    wt.SetBoundsRect({0, 0, 200, 50});
    wt.SetVisible(true);
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(wt.Window()->WND()); }));
    const uint32_t wnd = wt.Window()->WND();
    wt.SetVisible(true);
    EXPECT_EQ(made, 1) << "still the same window";
    EXPECT_TRUE(x.Viewable(wnd));

    x.Unmap(wnd);
    ASSERT_TRUE(WaitUntil([&] { return !wt.Visible(); }));
    wt.SetVisible(true);
    EXPECT_EQ(made, 2);
    ASSERT_NE(wt.Window(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return x.Viewable(wt.Window()->WND()); }));
}

TEST_F(WaitWinX11, SettingsReachTheLiveWindowAndSurviveHiding)
{
    TCWindowThread wt;
    wt.SetInterval(0);
    wt.SetVisible(true);
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(wt.Window()->WND()); }));
    wt.SetText(QStringLiteral("Персоналізація довідника"));
    wt.SetPercent(700);
    wt.SetColor(kLavender);
    wt.SetCaption(QStringLiteral("Увага"));
    TCustomThreadWindow *w = wt.Window();
    EXPECT_EQ(w->Text(), QStringLiteral("Персоналізація довідника"));
    EXPECT_EQ(w->Percent(), 700);
    EXPECT_EQ(w->Color(), kLavender);
    EXPECT_EQ(w->Caption(), QStringLiteral("Увага"));
    w->SetText(QStringLiteral("Змінено у вікні"));

    wt.SetVisible(false);
    EXPECT_EQ(wt.Window(), nullptr);
    EXPECT_EQ(wt.Text(), QStringLiteral("Змінено у вікні")) << "read back from the window";
    EXPECT_EQ(wt.Percent(), 700);
    EXPECT_EQ(wt.Color(), kLavender);

    wt.SetVisible(true);
    EXPECT_EQ(wt.Window()->Text(), QStringLiteral("Змінено у вікні"));
    EXPECT_EQ(wt.Window()->Caption(), QStringLiteral("Увага"));
}

// The component's window with its layout open to the test.
struct ProbeCustomWindow : LayoutProbe<TCustomThreadWindow> {
    using LayoutProbe::LayoutProbe;
    static Ptr<TCustomThreadWindow> Make_(TCWindowThread *o, const QString &m) { return Make<ProbeCustomWindow>(o, m); }
};

TEST(WaitWinX11Mouse, CanceledAfterHidingReportsWhatTheUserDid)
{
    xtest::PrivateXvfb server;
    ASSERT_TRUE(server.Running());
    xtest::XConn x;
    ASSERT_TRUE(x.Ok());
    TCWindowThread wt;
    wt.SetClassWindow(&ProbeCustomWindow::Make_);
    wt.SetEnabled(true);
    wt.SetInterval(0);
    wt.SetPosition(TPosWindowThread::pwtDesigned);
    wt.SetBoundsRect({100, 100, 400, 200});

    for (const bool click : {true, false}) {
        SCOPED_TRACE(click ? "the user clicks cancel" : "the user does nothing");
        wt.SetCanceled(false);
        wt.SetVisible(true);
        auto *w = static_cast<ProbeCustomWindow *>(wt.Window());
        ASSERT_TRUE(WaitUntil([&] { return x.Viewable(w->WND()) && !w->Layout().ButtonRect.IsEmpty(); }));
        const TRect b = w->Layout().ButtonRect;
        const QPoint c((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
        if (click) {
            x.Warp(100 + c.x(), 100 + c.y());
            x.Button(w->WND(), true, c.x(), c.y());
            std::this_thread::sleep_for(60ms);
            x.Button(w->WND(), false, c.x(), c.y());
            ASSERT_TRUE(WaitUntil([&] { return w->Canceled(); }));
        } else {
            std::this_thread::sleep_for(100ms);
        }
        wt.SetVisible(false);
        EXPECT_EQ(wt.Canceled(), click);
    }
}

}  // namespace
