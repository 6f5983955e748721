// Where the notice shows and what it looks like from its first moment: on the monitor of the
// program's window, above windows shown after it, never showing what lay beneath it, and
// without a word from Qt on the way.

#include "probe.h"
#include "xserver.h"

#include "core/dm.h"
#include "ui/cwindowthread.h"

#include <gtest/gtest.h>

#include "xvfb.h"

#include <xcb/xcb.h>

#include <condition_variable>
#include <optional>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using xtest::WaitUntil;

constexpr TColor kLavender = MakeColor(198, 198, 255);

// Two monitors side by side on one 2560 x 1024 screen; the right one is the primary.
class WaitWinMonitors : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Running());
        const std::string d = server.Display();
        for (const char *monitor : {"LEFT 1280/338x1024/270+0+0", "*RIGHT 1280/338x1024/270+1280+0"}) {
            const std::string m(monitor);
            const auto space = m.find(' ');
            ASSERT_EQ(xtest::RunProgram({"xrandr", "--display", d, "--setmonitor", m.substr(0, space),
                                         m.substr(space + 1), "none"}), 0);
        }
        ASSERT_TRUE(x.Ok());
    }
    QRect Notice(TCWindowThread &wt)
    {
        wt.SetInterval(0);
        wt.SetVisible(true);
        EXPECT_TRUE(WaitUntil([&] { return x.Viewable(wt.Window()->WND()); }));
        return x.Geometry(wt.Window()->WND());
    }
    xtest::PrivateXvfb server{"2560x1024x24"};
    xtest::XConn x;
};

TEST_F(WaitWinMonitors, CentredOnTheMonitorOfTheMainWindow)
{
    const QRect left(0, 0, 1280, 1024), right(1280, 0, 1280, 1024);
    TCWindowThread wt;
    wt.SetBoundsRect({0, 0, 285, 58});
    wt.SetMainWindow(x.MapWindow(QRect(200, 300, 640, 480)));
    const QRect onLeft = Notice(wt);
    EXPECT_TRUE(left.contains(onLeft)) << onLeft.x() << "," << onLeft.y();
    EXPECT_EQ(onLeft, QRect((1280 - 285) / 2, (1024 - 58) / 3, 285, 58));
    wt.SetVisible(false);

    wt.SetMainWindow(0);  // none: the primary monitor
    const QRect onPrimary = Notice(wt);
    EXPECT_TRUE(right.contains(onPrimary)) << onPrimary.x() << "," << onPrimary.y();
}

class WaitWinScreen : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.Ok()); }
    xtest::XConn x;
};

TEST_F(WaitWinScreen, AWindowShownLaterDoesNotCoverTheNotice)
{
    auto w = TThreadWindow::Show();
    w->SetInterval(0);
    w->SetAlphaShow(false);
    w->SetBoundsRect({300, 300, 585, 358});
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(w->WND()); }));
    const uint32_t wnd = w->WND();
    const uint32_t later = x.MapWindow(QRect(250, 250, 400, 200));
    const auto above = [&] {
        const auto s = x.Stack();
        const auto a = std::find(s.begin(), s.end(), wnd), b = std::find(s.begin(), s.end(), later);
        return a != s.end() && b != s.end() && a > b;
    };
    EXPECT_TRUE(WaitUntil(above, 2s)) << "the notice stays on top";
    EXPECT_TRUE(x.Viewable(wnd));
}

// Holds the window's first paint until released.
struct HeldPaintWindow : TThreadWindow {
    explicit HeldPaintWindow(const QString &m) : TThreadWindow(m) {}
    static Ptr<HeldPaintWindow> Show() { return Make<HeldPaintWindow>(QString()); }
    std::mutex m;
    std::condition_variable cv;
    bool held = false;
    void DoMessage(TMessage &Msg) override
    {
        if (Msg.Msg != WM_ERASEBKGND)
            return;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return !held; });
    }
    void Hold()
    {
        std::lock_guard lock(m);
        held = true;
    }
    void Release()
    {
        {
            std::lock_guard lock(m);
            held = false;
        }
        cv.notify_all();
    }
};

TEST_F(WaitWinScreen, BeforeItsFirstPaintTheWindowShowsItsBackground)
{
    auto w = HeldPaintWindow::Show();
    w->SetVisible(false);
    w->SetInterval(0);
    w->SetAlphaShow(false);
    w->SetColor(kLavender);
    w->SetBoundsRect({400, 100, 685, 158});
    w->Hold();
    w->SetVisible(true);
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(w->WND()); }));
    EXPECT_EQ(x.Pixel(w->WND(), 150, 30), kLavender);
    EXPECT_EQ(x.Pixel(w->WND(), 280, 50), kLavender);
    w->Release();
}

TEST_F(WaitWinScreen, SuccessiveNoticesShareOneConnection)
{
    TCWindowThread wt;
    wt.SetInterval(0);
    uint32_t clients[2] = {};
    std::optional<xtest::XConn> other;
    for (uint32_t &client : clients) {
        wt.SetVisible(true);
        ASSERT_TRUE(WaitUntil([&] { return x.Viewable(wt.Window()->WND()); }));
        client = x.ClientOf(wt.Window()->WND());
        wt.SetVisible(false);
        // The server gives a new client the lowest free number: had the notice's connection
        // been closed, this one would now have its number.
        if (!other)
            other.emplace();
    }
    EXPECT_EQ(clients[0], clients[1]);
    EXPECT_NE(other->ClientOf(xcb_generate_id(other->Conn())), clients[0]);
}

TEST_F(WaitWinScreen, ScaledWithTheProgram)
{
    TCWindowThread wt;
    wt.SetInterval(0);
    wt.SetBoundsRect({0, 0, 285, 58});
    wt.SetScale(2);
    wt.SetVisible(true);
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(wt.Window()->WND()) && wt.Window()->PaintStats().Paints > 0; }));
    const QRect g = x.Geometry(wt.Window()->WND());
    EXPECT_EQ(g.size(), QSize(570, 116));
    // Placed in the program's pixels, then scaled.
    EXPECT_EQ(g.topLeft(), QPoint((x.ScreenWidth() / 2 - 285) / 2 * 2, (x.ScreenHeight() / 2 - 58) / 3 * 2));
    EXPECT_EQ(wt.BoundsRect().Width(), 285) << "the component counts in the program's pixels";
}

QStringList gMessages;
std::mutex gMessagesLock;

TEST_F(WaitWinScreen, NoWordFromQtWhileTheNoticeShows)
{
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
        std::lock_guard lock(gMessagesLock);
        gMessages << m;
    });
    {
        TDM dm;
        for (const char *text : {"Завантаження довідника", "Персоналізація довідника"}) {
            dm.InitWtWaitNotEnabled(QString::fromUtf8(text));
            ASSERT_TRUE(WaitUntil([&] { return dm.wtWait->Window()->PaintStats().Paints > 0; }));
            dm.ResetWtWait();
        }
    }
    qInstallMessageHandler(previous);
    std::lock_guard lock(gMessagesLock);
    EXPECT_TRUE(gMessages.isEmpty()) << gMessages.join(u'\n').toStdString();
}

}  // namespace
