// The thread window and the wait indicator where no X server can be reached: the objects keep
// their state, answer every request, show nothing, and the program goes on. Also the rules of
// the component that need no display.

#include "core/dm.h"
#include "ui/cwindowthread.h"
#include "ui/waitindicator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// Runs each test with the display of the parameter: none at all, or one nobody serves.
class NoDisplay : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        if (const char *d = std::getenv("DISPLAY"))
            m_saved = d;
        if (*GetParam())
            setenv("DISPLAY", GetParam(), 1);
        else
            unsetenv("DISPLAY");
    }
    void TearDown() override
    {
        if (m_saved.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", m_saved.c_str(), 1);
    }
    std::string m_saved;
};

TEST_P(NoDisplay, ThreadWindowKeepsItsState)
{
    auto w = TThreadWindow::Show(QStringLiteral("Перше"));
    w->SetInterval(0);
    EXPECT_EQ(w->Text(), QStringLiteral("Перше"));
    w->SetText(QStringLiteral("Друге"));
    EXPECT_EQ(w->Text(), QStringLiteral("Друге"));
    w->SetCaption(QStringLiteral("Заголовок"));
    EXPECT_EQ(w->Caption(), QStringLiteral("Заголовок"));
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(w->Visible()) << "wanted on screen, though nothing can show it";
    EXPECT_EQ(w->WND(), 0u);
    EXPECT_EQ(w->IconSize(), 32) << "the default picture at the system icon size";
    w->SetVisible(false);
    EXPECT_FALSE(w->Visible());
}

TEST_P(NoDisplay, WaitIndicatorShowsNothingAndTheProgramGoesOn)
{
    TDM dm;
    dm.InitWtWaitNotEnabled(QStringLiteral("Завантаження довідника"));
    ASSERT_NE(dm.wtWait, nullptr);
    EXPECT_TRUE(dm.wtWait->Visible());
    ASSERT_NE(dm.wtWait->Window(), nullptr);
    EXPECT_EQ(dm.wtWait->Window()->WND(), 0u);
    EXPECT_EQ(dm.wtWait->Window()->Text(), QStringLiteral("Завантаження довідника"));
    EXPECT_EQ(dm.wtWait->Percent(), 0);
    dm.ResetWtWait();
    EXPECT_FALSE(dm.wtWait->Visible());
    EXPECT_EQ(dm.wtWait->Window(), nullptr);
    EXPECT_EQ(dm.wtWait->Text(), QStringLiteral("Дочекайтеся завершення операції"));
    EXPECT_EQ(dm.wtWait->Percent(), -1);
}

INSTANTIATE_TEST_SUITE_P(WaitWinHeadless, NoDisplay, ::testing::Values("", ":199"));

// A headless window whose ticks can be held up at will, holding the busy token.
struct StallingWindow : TThreadWindow {
    explicit StallingWindow(const QString &m) : TThreadWindow(m) {}
    static Ptr<StallingWindow> Show() { return Make<StallingWindow>(QString()); }

    std::mutex m;
    std::condition_variable cv;
    bool stall = false, stalled = false;

    void DoMessage(TMessage &Msg) override
    {
        if (Msg.Msg != WM_TIMER)
            return;
        std::unique_lock lock(m);
        if (!stall)
            return;
        stalled = true;
        cv.notify_all();
        cv.wait(lock, [&] { return !stall; });
    }
};

class ThreadWindowRequests : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char *d = std::getenv("DISPLAY"))
            m_saved = d;
        unsetenv("DISPLAY");
    }
    void TearDown() override
    {
        TThreadWindow::SetWaitTimeout(20000ms);
        if (!m_saved.empty())
            setenv("DISPLAY", m_saved.c_str(), 1);
    }
    std::string m_saved;
};

TEST_F(ThreadWindowRequests, SystemMessagesAndBadBuffersAreRefused)
{
    auto w = TThreadWindow::Show();
    try {
        w->Perform(WM_SHOWWINDOW, 0, 0);
        FAIL() << "a system message from another thread must be refused";
    } catch (const EThreadWindow &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Неверное значение параметра MSG (24)"));
    }
    TPropBuffer wrongSize;
    wrongSize.Size = 12345;
    EXPECT_EQ(w->Perform(WM_GETWINDOWPROP, MakeWParam(wpText), intptr_t(&wrongSize)), 0);
    char c = 0;
    TPropBuffer noCount;
    noCount.Buffer = &c;  // a buffer without a size
    EXPECT_EQ(w->Perform(WM_GETWINDOWPROP, MakeWParam(wpText), intptr_t(&noCount)), 0);
    EXPECT_EQ(w->Perform(WM_GETWINDOWPROP, MakeWParam(wpCanceled), intptr_t(&wrongSize)), 0);
    EXPECT_EQ(w->Perform(WM_SETWINDOWPROP, MakeWParam(99), 0), 0) << "unknown property";

    // A short buffer gets what fits, zero-filled first.
    char16_t two[2] = {u'x', u'x'};
    TPropBuffer shortBuf;
    shortBuf.Count = sizeof two;
    shortBuf.Buffer = two;
    w->SetText(QStringLiteral("Текст"));
    EXPECT_EQ(w->Perform(WM_GETWINDOWPROP, MakeWParam(wpText), intptr_t(&shortBuf)), 1);
    EXPECT_EQ(QString::fromUtf16(two, 2), QStringLiteral("Те"));
    EXPECT_EQ(w->Perform(WM_SETWINDOWPROP, MakeWParam(wpAlphaBlendValue), 255), 0) << "unchanged value";
}

TEST_F(ThreadWindowRequests, ATokenHeldTooLongEndsTheWaitAndNothingIsLost)
{
    auto w = StallingWindow::Show();
    w->SetInterval(60000);  // a long show delay: its ticks keep coming
    TThreadWindow::SetWaitTimeout(150ms);
    {
        std::unique_lock lock(w->m);
        w->stall = true;
        ASSERT_TRUE(w->cv.wait_for(lock, 5s, [&] { return w->stalled; }));
    }
    try {
        w->SetText(QStringLiteral("Не дійде"));
        FAIL() << "the wait must run out";
    } catch (const EThreadWindow &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Время ожидания истекло"));
    }
    {
        std::lock_guard lock(w->m);
        w->stall = false;
    }
    w->cv.notify_all();
    TThreadWindow::SetWaitTimeout(20000ms);
    w->SetText(QStringLiteral("Дійде"));
    EXPECT_EQ(w->Text(), QStringLiteral("Дійде"));
}

// A window whose handler fails: the thread stops, the waiting caller is released and gets the
// error, with its class, once; afterwards the object answers by itself.
struct FailingWindow : TThreadWindow {
    explicit FailingWindow(const QString &m) : TThreadWindow(m) {}
    static Ptr<FailingWindow> Show() { return Make<FailingWindow>(QString()); }
    void DoMessage(TMessage &Msg) override
    {
        if (Msg.Msg == WM_SETWINDOWPROP && Msg.WParam == MakeWParam(wpText, 1))
            throw std::runtime_error("broken");
    }
};

TEST_F(ThreadWindowRequests, AnErrorInTheThreadIsReportedOnce)
{
    auto w = FailingWindow::Show();
    w->SetText(QStringLiteral("До помилки"));
    try {
        w->SetCaption(QStringLiteral("Ламає"));
        FAIL() << "the thread's error must reach the caller";
    } catch (const EThreadWindow &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Во время работы потока возникла ошибка std::runtime_error\r\nbroken"));
    }
    EXPECT_EQ(w->ThreadError(), QStringLiteral("broken"));
    EXPECT_EQ(w->Text(), QStringLiteral("До помилки")) << "afterwards the object answers by itself";
    w->SetText(QStringLiteral("Далі"));
    EXPECT_EQ(w->Text(), QStringLiteral("Далі"));
}

// The component's window that tells apart the property messages it answered by a request to its
// thread from those it answered itself.
struct CountingWindow : TCustomThreadWindow {
    CountingWindow(TCWindowThread *o, const QString &m) : TCustomThreadWindow(o, m) {}
    static Ptr<TCustomThreadWindow> Make_(TCWindowThread *o, const QString &m) { return Make<CountingWindow>(o, m); }
    static inline std::atomic<int> requests{0};
    static inline std::atomic<int> direct{0};
    void DoMessage(TMessage &Msg) override
    {
        if (Msg.Msg == WM_SETWINDOWPROP || Msg.Msg == WM_GETWINDOWPROP)
            ++(CallDispath() == TCallDispath::cdOutThread ? direct : requests);
    }
};

// Every request waits for the window thread to be scheduled, which on a loaded machine costs
// milliseconds each: showing and hiding the indicator must not make one per setting.
TEST_F(ThreadWindowRequests, TheIndicatorShowsAndHidesWithoutRequestsToItsThread)
{
    TCWindowThread wt;
    wt.SetClassWindow(&CountingWindow::Make_);
    wt.SetText(QStringLiteral("Завантаження довідника"));
    wt.SetCaption(QStringLiteral("Увага"));
    wt.SetPercent(300);
    wt.SetColor(MakeColor(198, 198, 255));
    wt.SetPosition(TPosWindowThread::pwtDesigned);
    wt.SetBoundsRect({100, 100, 400, 160});
    CountingWindow::requests = 0;
    CountingWindow::direct = 0;

    wt.SetVisible(true);
    ASSERT_NE(wt.Window(), nullptr);
    EXPECT_EQ(CountingWindow::requests, 0) << "the settings are handed over before the thread runs";
    EXPECT_GT(CountingWindow::direct, 0);
    wt.Window()->SetText(QStringLiteral("Змінено у вікні"));
    EXPECT_EQ(CountingWindow::requests, 1) << "a live window's thread answers";

    wt.SetVisible(false);
    EXPECT_EQ(CountingWindow::requests, 1) << "read back once the thread has ended";
    EXPECT_EQ(wt.Window(), nullptr);
    EXPECT_EQ(wt.Text(), QStringLiteral("Змінено у вікні"));
    EXPECT_EQ(wt.Caption(), QStringLiteral("Увага"));
    EXPECT_EQ(wt.Percent(), 300);
    EXPECT_EQ(wt.Color(), MakeColor(198, 198, 255));
    EXPECT_EQ(wt.BoundsRect(), (TRect{100, 100, 400, 160}));

    wt.SetVisible(true);
    EXPECT_EQ(wt.Window()->Text(), QStringLiteral("Змінено у вікні")) << "and given to the next window";
}

TEST(WaitWinComponent, StoredSettingsOfWtWait)
{
    std::unique_ptr<TCWindowThread> wt(CreateWtWait(nullptr));
    const QVariantMap stored = wt->StoredProperties();
    QStringList keys = stored.keys();
    keys.sort();
    const QStringList fontKeys = {"Color", "Height", "Name", "Style"};
    QStringList expected = {"AlphaShow", "BoundsRect", "CaptionColor", "Color", "Interval", "Text", "TotalTimeSec"};
    for (const char *font : {"CaptionFont", "Font", "TimerFont"})
        for (const QString &k : fontKeys)
            expected << QString::fromLatin1(font) + u'.' + k;
    expected.sort();
    EXPECT_EQ(keys, expected) << "only what differs from the defaults, and the fonts";
    EXPECT_EQ(stored["Interval"].toUInt(), 10u);
    EXPECT_EQ(stored["TotalTimeSec"].toInt(), 100);
    EXPECT_EQ(stored["Text"].toString(), QStringLiteral("Дочекайтеся завершення операції!"));
    EXPECT_EQ(stored["Color"].toUInt(), MakeColor(198, 198, 255));
    EXPECT_EQ(stored["CaptionColor"].toUInt(), MakeColor(122, 150, 223));
    EXPECT_EQ(stored["BoundsRect"].toList(), (QVariantList{697, 248, 982, 306}));
    EXPECT_EQ(stored["CaptionFont.Style"].toStringList(), QStringList{"fsBold"});
    EXPECT_EQ(stored["TimerFont.Name"].toString(), QStringLiteral("Small Fonts"));
    EXPECT_EQ(stored["TimerFont.Height"].toInt(), -8);
    EXPECT_TRUE(wt->UseSysFont());
    EXPECT_FALSE(wt->Visible());

    // A component made from these settings stores the same.
    TCWindowThread copy;
    copy.LoadProperties(stored);
    EXPECT_EQ(copy.StoredProperties(), stored);
}

TEST(WaitWinComponent, PropertyWriters)
{
    TCWindowThread wt;
    wt.SetBoundsRect({10, 20, 110, 70});
    wt.SetWidth(-300);
    EXPECT_EQ(wt.BoundsRect(), (TRect{10, 20, 310, 70})) << "absolute value, left edge kept";
    wt.SetHeight(-40);
    EXPECT_EQ(wt.BoundsRect(), (TRect{10, 20, 310, 60}));
    wt.SetIconResourceName(QStringLiteral("  mesicon9 "));
    EXPECT_EQ(wt.IconResourceName(), QStringLiteral("MESICON9"));
    wt.SetIcon(DefaultHourglass(16));
    EXPECT_TRUE(wt.IconResourceName().isEmpty()) << "a picture replaces the resource name";
    wt.SetTotalTimeSec(100);
    EXPECT_NEAR(wt.TotalTime(), 100.0 / 86400, 1e-12);
    wt.SetTotalTime(99.6 / 86400);
    EXPECT_EQ(wt.TotalTimeSec(), 100) << "rounded to the nearest second";
    wt.SetFont(QFont(QStringLiteral("Tahoma"), 20), MakeColor(1, 2, 3));
    wt.ResetFont();
    EXPECT_EQ(wt.Font(), DefaultFont(TDefaultFont::dMessageFont)) << "none gives the system default";
    EXPECT_EQ(wt.FontColor(), SysColor(TSysColor::clWindowText));
    EXPECT_FALSE(wt.StoredProperties().contains("Visible"));
}

// Window placement by the component's Position, without a display the screen is 1024 x 768.
class WaitWinPlacement : public ThreadWindowRequests {};

TEST_F(WaitWinPlacement, DefaultRectFollowsPosition)
{
    struct Case {
        TPosWindowThread position;
        TRect bounds, expected;
    } cases[] = {
        {TPosWindowThread::pwtDefault, {697, 248, 982, 306}, {369, 236, 654, 294}},
        {TPosWindowThread::pwtDesigned, {697, 248, 982, 306}, {697, 248, 982, 306}},
        {TPosWindowThread::pwtTopLeft, {697, 248, 982, 306}, {17, 17, 302, 75}},
        {TPosWindowThread::pwtBottomRight, {0, 0, 285, 58}, {722, 676, 1007, 734}},
        {TPosWindowThread::pwtBottomRight, {0, 0, 2000, 58}, {0, 676, 2000, 734}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.position));
        TCWindowThread wt;
        wt.SetBoundsRect(c.bounds);
        wt.SetPosition(c.position);
        wt.SetInterval(60000);
        wt.SetVisible(true);
        ASSERT_NE(wt.Window(), nullptr);
        EXPECT_EQ(wt.Window()->DefaultRect(), c.expected);
        EXPECT_EQ(wt.BoundsRect(), c.expected) << "the result becomes the component's bounds";
    }
}

TEST_F(WaitWinPlacement, EmptyBoundsTakeTheContentSizeOneThirdDown)
{
    TCWindowThread wt;
    wt.SetText(QStringLiteral("Персоналізація довідника"));
    wt.SetInterval(60000);
    wt.SetVisible(true);
    auto plain = TThreadWindow::Show(QStringLiteral("Персоналізація довідника"));
    plain->SetEnabled(false);
    plain->SetIconSize(32);
    const TRect content = plain->DefaultRect();
    const TRect r = wt.Window()->DefaultRect();
    EXPECT_EQ(r.Width(), content.Width());
    EXPECT_EQ(r.Height(), content.Height());
    EXPECT_EQ(r.Left, (1024 - r.Width()) / 2);
    EXPECT_EQ(r.Top, (768 - r.Height()) / 3);
}

TEST(WaitWinComponent, WindowNeedsAnOwner)
{
    EXPECT_THROW(TCustomThreadWindow::Show(nullptr, QStringLiteral("x")), EThreadWindow);
}

}  // namespace

#include "waitwin_core/callers.h"

namespace {

TEST_F(ThreadWindowRequests, EveryCallerGetsItsOwnAnswer)
{
    auto w = waitwin_test::EchoWindow::Show();
    EXPECT_EQ(waitwin_test::WrongAnswers(*w, 4, 600), 0);
}

}  // namespace

#include "data/waitnotice.h"

namespace {

// A window busy with a slow request, so that its thread ends only a while after it is told to.
struct SlowWindow : TThreadWindow {
    static constexpr uint32_t kSlow = WM_USER + 12;
    explicit SlowWindow(const QString &m) : TThreadWindow(m) {}
    static Ptr<SlowWindow> Show() { return Make<SlowWindow>(QString()); }
    std::atomic<bool> busy{false};
    void DoMessage(TMessage &Msg) override
    {
        if (Msg.Msg == kSlow) {
            busy = true;
            std::this_thread::sleep_for(200ms);
            Msg.Result = 1;
        }
    }
};

TEST_F(ThreadWindowRequests, TwoCallersEndingTheThreadAtOnce)
{
    auto w = SlowWindow::Show();
    w->SetText(QStringLiteral("Живе"));
    std::thread slow([&] { w->Perform(SlowWindow::kSlow, 0, 0); });
    while (!w->busy)
        std::this_thread::sleep_for(1ms);
    std::thread a([&] { w->Finish(); }), b([&] { w->Finish(); });
    a.join();
    b.join();
    slow.join();
    EXPECT_EQ(w->Text(), QStringLiteral("Живе")) << "answered by the object itself";
}

// A window freed from inside its own thread, by a handler of its own.
struct SelfFreeingWindow : TThreadWindow {
    static constexpr uint32_t kFreeYourself = WM_USER + 11;
    static inline std::atomic<bool> freed{false};
    explicit SelfFreeingWindow(const QString &m) : TThreadWindow(m) {}
    static Ptr<SelfFreeingWindow> Show() { return Make<SelfFreeingWindow>(QString()); }
    Ptr<SelfFreeingWindow> *holder = nullptr;
    void DoMessage(TMessage &Msg) override
    {
        if (Msg.Msg == kFreeYourself) {
            holder->reset();
            Msg.Result = 1;
        }
    }
    void DoDestroy() override { freed = true; }
};

TEST_F(ThreadWindowRequests, FreedFromItsOwnThreadItEndsItself)
{
    auto w = SelfFreeingWindow::Show();
    w->holder = &w;
    SelfFreeingWindow *raw = w.get();
    EXPECT_EQ(raw->Perform(SelfFreeingWindow::kFreeYourself, 0, 0), 1);
    EXPECT_EQ(w, nullptr);
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!SelfFreeingWindow::freed && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(SelfFreeingWindow::freed) << "the thread frees the object when it ends";
}

TEST_F(ThreadWindowRequests, TheIndicatorLetsErrorsThroughAndTheNoticeStopsNothing)
{
    TDM dm;
    dm.wtWait = CreateWtWait(&dm);
    dm.wtWait->SetClassWindow([](TCWindowThread *, const QString &) -> TCWindowThread::TWindowPtr {
        throw EThreadWindow(TThreadWindow::TimeOutText());
    });
    try {
        dm.InitWtWaitNotEnabled(QStringLiteral("Завантаження довідника"));
        FAIL() << "the window's error must pass through";
    } catch (const EThreadWindow &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Время ожидания истекло"));
    }
    TDM *const saved = DM;
    DM = &dm;
    EXPECT_NO_THROW(WaitNotice::Scope notice(QStringLiteral("Персоналізація довідника")));
    DM = saved;
    dm.ResetWtWait();
    EXPECT_EQ(dm.wtWait->Percent(), -1);
    EXPECT_EQ(dm.wtWait->Text(), QStringLiteral("Дочекайтеся завершення операції"));
}

}  // namespace
