// The thread window's thread: its making and ending, its message loop, how messages reach the
// window, and the callers' side of the request protocol. The property table is in
// twproperties.cpp, the window on screen in twwindow.cpp, the X side in twxcb.cpp.

#include "ui/threadwindow.h"

#include "ui/twsupport.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace std::chrono_literals;

namespace {

// The window this thread runs, so a request from the window thread itself is handled at once.
thread_local const TThreadWindow *tCurrentWindow = nullptr;

std::atomic<int64_t> gWaitTimeoutMs{20000};

// How long a call waits, on a stalled server, for the stuck thread to move again before it gives
// up at once: a fiftieth of the time-out.
std::chrono::milliseconds StallProbe()
{
    return std::chrono::milliseconds(gWaitTimeoutMs.load() / 50);
}

// Process-wide events, signalled while free: "EventAllocateTThreadWindow" serialises window
// creation among all thread windows, "EventMakeTThreadWindow" binding a window to its object.
TEventGroup &ProcessEvents()
{
    static TEventGroup group;
    return group;
}
TEvent &EventAllocateTThreadWindow()
{
    static TEvent e(ProcessEvents(), false, true);
    return e;
}
TEvent &EventMakeTThreadWindow()
{
    static TEvent e(ProcessEvents(), false, true);
    return e;
}

QString ClassName(const std::exception &e)
{
    if (auto *t = dynamic_cast<const EThreadWindow *>(&e); t && !t->ClassName().isEmpty())
        return t->ClassName();
    int status = 0;
    char *n = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && n ? n : typeid(e).name());
    free(n);
    return name;
}

QString MessageOf(const std::exception &e)
{
    if (auto *t = dynamic_cast<const EThreadWindow *>(&e))
        return t->Message();
    return QString::fromLocal8Bit(e.what());
}

// Asks for the highest priority an ordinary process is granted; refusal is no error.
void RaiseThreadPriority()
{
    const pid_t tid = pid_t(syscall(SYS_gettid));
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(tid));
    if (errno == 0)
        setpriority(PRIO_PROCESS, id_t(tid), nice - 2);
}

}  // namespace

// ---- construction and destruction -----------------------------------------------------------

void TThreadWindow::Free::operator()(TThreadWindow *w) const
{
    if (!w)
        return;
    // Left to its thread, which frees it when it ends.
    if (w->StopThread() == TStop::Orphaned)
        return;
    w->DoDestroy();
    delete w;
}

TThreadWindow::Ptr<TThreadWindow> TThreadWindow::Show(const QString &AMessage)
{
    return Make<TThreadWindow>(AMessage);
}

TThreadWindow::TThreadWindow(const QString &AMessage)
{
    // The thread does not run yet: everything is set directly.
    fPlain.Enabled = fEnabled = true;
    fHotPoint = QPoint(-1, -1);
    fAlphaBlendValue = 255;
    fPlain.AlphaShow = true;
    fPlain.IntervalAlphaShow = 1000;
    fPlain.Interval = 500;
    fFontColor = SysColor(TSysColor::clWindowText);
    fColor = SysColor(TSysColor::clBtnFace);
    fCaptionFontColor = SysColor(TSysColor::clCaptionText);
    fCaptionColor = SysColor(TSysColor::clActiveCaption);
    fPlain.Percent = fPercent = -1;
    fIconSize = -1;
    SetIconInThread(-1);
    for (int k = 0; k < 3; ++k)
        SetFontInThread(k, nullptr);
    fText = AMessage.isEmpty() ? ThreadWindowTexts::DefaultMessage() : AMessage;
    fVisible = true;
}

TThreadWindow::~TThreadWindow() = default;

void TThreadWindow::AfterConstruction()
{
    fPlain.Ctl3D = fCtl3D = true;
    fPercent = fPlain.Percent;
    DoCreate();
    if (fTerminated)
        return;
    fStarted = true;
    fThread = std::thread([this] { ThreadMain(); });
}

void TThreadWindow::Finish()
{
    if (StopThread() == TStop::Orphaned)
        throw EThreadWindow(TimeOutText());
}

TThreadWindow::TStop TThreadWindow::StopThread()
{
    std::lock_guard stop(fStopLock);
    {
        std::lock_guard life(fLifeLock);
        if (fOrphaned)
            return TStop::Orphaned;
    }
    if (!fThread.joinable())
        return TStop::Ended;
    fTerminated = true;
    PostThreadMessage({});
    const bool ownThread = tCurrentWindow == this;
    if (!ownThread && !TServerStall::Holds(StallProbe())) {
        const uint64_t before = *fProgress;
        if (!fChannel.WaitClosed(std::chrono::steady_clock::now() + WaitTimeout()))
            TServerStall::WaitRanOut(fProgress, before);
    }
    {
        std::lock_guard life(fLifeLock);
        if (ownThread || !fThreadDone) {
            // From its own thread, or a thread that does not end in time (its X server does
            // not answer): the thread frees the object when its loop ends.
            fOrphaned = true;
            fThread.detach();
            return TStop::Orphaned;
        }
    }
    fThread.join();  // it has left everything behind but its return
    return TStop::Ended;
}

// ---- the window thread ------------------------------------------------------------------------

void TThreadWindow::ThreadMain()
{
    tCurrentWindow = this;
    RaiseThreadPriority();
    QString error, errorClass;
    try {
        if (fX.Open())
            fX.ReadMetrics(fMetrics, fPlain.MainWindow, fPlain.Scale);
        Execute();
    } catch (const EThreadAbort &) {
    } catch (const std::exception &e) {
        error = MessageOf(e);
        errorClass = ClassName(e);
    } catch (...) {
        error = QStringLiteral("?");
    }
    try {
        DestroyWindowNow();
    } catch (...) {
        // The connection goes next and takes the window with it.
    }
    fX.Close();
    ++*fProgress;  // a thread that has ended is stuck nowhere
    {
        std::lock_guard lock(fStateLock);
        fTextError = error;
        fErrorClass = errorClass;
    }
    bool orphaned;
    {
        std::lock_guard life(fLifeLock);
        fThreadDone = true;
        orphaned = fOrphaned;
    }
    // Nobody may wait for a thread that is gone.
    fChannel.Close();
    tCurrentWindow = nullptr;
    if (orphaned) {
        // The caller that gave the object up may still be leaving StopThread: wait for it.
        { std::lock_guard stop(fStopLock); }
        DoDestroy();
        delete this;
    }
}

void TThreadWindow::Execute()
{
    while (!fTerminated) {
        // Wait to be wanted on screen, then take the requests already queued.
        while (!fVisible && !fTerminated)
            PumpOne();
        PostThreadMessage({});
        while (!PumpOne() && !fTerminated) {
        }

        // Show delay: a thread timer only wakes the loop to look at the clock.
        fShowTick = TickCount();
        if (fVisible && !fTerminated && fPlain.Interval != 0)
            SetTimer(0, 1, 10);
        if (fPlain.Interval != 0)
            while (fVisible && !fTerminated && TickDistance(TickCount(), fShowTick) <= fPlain.Interval)
                PumpOne();
        fChannel.SetGate(false);
        PostThreadMessage({});
        while (!PumpOne() && !fTerminated) {
        }
        KillTimer(fTimerWnd, fTimer);

        if (!fVisible || fTerminated) {
            fChannel.SetGate(true);
            continue;
        }
        try {
            CreateAndShowWindow();
        } catch (...) {
            fChannel.SetGate(true);
            throw;
        }
        fChannel.SetGate(true);

        if (fWND)
            SetTimer(fWND, 2, 10);
        while (fVisible && !fTerminated)
            PumpOne();
        KillTimer(fTimerWnd, fTimer);
        DestroyWindowNow();
    }
}

bool TThreadWindow::PumpOne()
{
    std::shared_ptr<TChannelRequest> request;
    const TMsg m = GetMessage(request);
    if (m.message == WM_QUIT)
        fTerminated = true;
    // Requests and ticks are both handled here, one after the other: a tick never keeps a
    // request waiting longer than the tick itself takes, and needs no lock of its own.
    if (!fTerminated)
        ProcessMessage(m, request.get());
    return m.message == WM_NULL;
}

TThreadWindow::TMsg TThreadWindow::GetMessage(std::shared_ptr<TChannelRequest> &request)
{
    for (;;) {
        ++*fProgress;
        TranslateXEvents();
        TMsg m;
        if (fChannel.TryTake(m, request))
            return m;
        // As on any desktop: painting comes when the queue is empty, ticks after that.
        if (fWND && !fUpdateRegion.isEmpty()) {
            fPaintRegion = fUpdateRegion;
            fUpdateRegion = QRegion();
            return {fWND, WM_ERASEBKGND, 0, 0};
        }
        const auto now = std::chrono::steady_clock::now();
        auto next = now + std::chrono::hours(1);
        for (TTimer &t : fTimers) {
            if (t.due <= now) {
                t.due = now + t.interval;
                return {t.hwnd, WM_TIMER, t.id, 0};
            }
            next = std::min(next, t.due);
        }
        fChannel.WaitForMessage(next);
    }
}

void TThreadWindow::SetTimer(uint32_t hwnd, uintptr_t id, int ms)
{
    KillTimer(hwnd, id);
    fTimers.push_back({hwnd, id, std::chrono::milliseconds(ms), std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)});
    fTimer = id;
    fTimerWnd = hwnd;
}

void TThreadWindow::KillTimer(uint32_t hwnd, uintptr_t id)
{
    std::erase_if(fTimers, [&](const TTimer &t) { return t.hwnd == hwnd && t.id == id; });
    if (fTimer == id && fTimerWnd == hwnd) {
        fTimer = 0;
        fTimerWnd = 0;
    }
}

intptr_t TThreadWindow::ProcessMessage(const TMsg &m, TChannelRequest *request)
{
    TMessage rec{m.message, m.wParam, m.lParam, 0};
    const TCallDispath saved = fCallDispath;
    if (saved != TCallDispath::cdInWindow)
        fCallDispath = TCallDispath::cdInThread;
    ++fCountInStack;
    // A request is complete only when handled at the outermost level; it is answered even
    // when its handler gives up quietly.
    const bool outermost = request && m.hwnd == 0 && m.message > WM_USER && fCountInStack == 1;
    if (outermost)
        fIconAnswer = &static_cast<TPropRequest *>(request)->IconCopy;
    const auto complete = [&] {
        fLastMessage = rec;
        fIconAnswer = nullptr;
        fChannel.Answer(*request, rec.Result);
    };
    try {
        DoMessage(rec);
        if (m.hwnd != 0 && m.hwnd != fWND) {
            // For a window that is gone: nobody to answer.
        } else if (rec.Result != 0 || m.hwnd == 0 || saved == TCallDispath::cdInWindow) {
            if (rec.Result == 0)
                Dispatch(rec);
            if (outermost)
                complete();
        } else {
            WindowProc(rec);
        }
    } catch (const EThreadAbort &) {
        if (outermost)
            complete();
    } catch (...) {
        fIconAnswer = nullptr;
        --fCountInStack;
        fCallDispath = saved;
        throw;
    }
    --fCountInStack;
    fCallDispath = saved;
    return rec.Result;
}

void TThreadWindow::WindowProc(TMessage &Msg)
{
    const TCallDispath saved = fCallDispath;
    fCallDispath = TCallDispath::cdInWindow;
    DoMessage(Msg);
    if (Msg.Result == 0 && !Dispatch(Msg))
        Msg.Result = 0;  // what the window system answers to a message nobody handles
    fLastMessage = Msg;
    fCallDispath = saved;
}

bool TThreadWindow::Dispatch(TMessage &Msg)
{
    switch (Msg.Msg) {
    case WM_GETWINDOWPROP: WMGetWindowProp(Msg); return true;
    case WM_SETWINDOWPROP: WMSetWindowProp(Msg); return true;
    case WM_ERASEBKGND: WMEraseBkgnd(Msg); return true;
    case WM_SHOWWINDOW:
        fVisible = Msg.WParam != 0;
        Msg.Result = 1;
        return true;
    case WM_WINDOWPOSCHANGED:
        if (Msg.WParam & SWP_HIDEWINDOW)
            fVisible = false;
        if (Msg.WParam & SWP_SHOWWINDOW)
            fVisible = true;
        return true;
    case WM_TIMER: WMTimer(Msg); return true;
    case WM_LBUTTONDOWN: WMLButtonDown(Msg); return true;
    case WM_LBUTTONUP: WMLButtonUp(Msg); return true;
    default: return false;
    }
}

void TThreadWindow::TranslateXEvents()
{
    if (!fX.IsOpen()) {
        if (fWND) {
            // The server is gone, and the window with it: no longer visible; the state stays.
            fWND = 0;
            fVisible = false;
        }
        return;
    }
    TXcbWindowSystem::Event e;
    while (fX.PollEvent(e)) {
        if (e.kind == TXcbWindowSystem::Event::Covered) {
            if (fWND && e.window != fWND)
                fRaise = true;
            continue;
        }
        if (!fWND || e.window != fWND)
            continue;
        switch (e.kind) {
        case TXcbWindowSystem::Event::ButtonDown:
        case TXcbWindowSystem::Event::ButtonUp:
            if (fEnabled)  // a disabled window gets no mouse input
                PostThreadMessage({fWND, e.kind == TXcbWindowSystem::Event::ButtonDown ? WM_LBUTTONDOWN : WM_LBUTTONUP,
                                   0, MakeLParam(e.pos / fPlain.Scale)});
            break;
        case TXcbWindowSystem::Event::Exposed:
            fExposed += e.area;
            break;
        case TXcbWindowSystem::Event::Hidden:
            // Hidden or destroyed by someone else: Visible reports it and the loop lets it go.
            PostThreadMessage({fWND, WM_WINDOWPOSCHANGED, SWP_HIDEWINDOW, 0});
            break;
        case TXcbWindowSystem::Event::Covered:
        case TXcbWindowSystem::Event::None:
            break;
        }
    }
    // Always on top: a window shown or raised after this one goes back under it.
    if (fRaise && fWND) {
        fRaise = false;
        fX.Raise(fWND);
    }
    // What the server lost is copied again from the window's image, without painting anew.
    if (!fExposed.isEmpty() && !fBackBuffer.isNull() && fWND) {
        fX.PutImage(fWND, fBackBuffer, fExposed);
        fExposed = QRegion();
    }
}

void TThreadWindow::CreateAndShowWindow()
{
    TEventHold allocate(EventAllocateTThreadWindow());
    DestroyWindowNow();
    fVisible = true;
    fLayoutUpdated = false;
    if (fX.IsOpen())
        fX.ReadMetrics(fMetrics, fPlain.MainWindow, fPlain.Scale);  // the screen as it is now
    CheckChanges(fUpdateAreas);  // size and lay out with what the callers have set by now
    if (fBoundsRect.Right == fBoundsRect.Left) {
        TRect r;
        CalcDefaultRect(r);
        fBoundsRect = r;
    }
    ApplyBounds(fBoundsRect);
    if (!fX.IsOpen())
        return;  // no window system: the window exists only as state

    uint32_t wnd = 0;
    try {
        wnd = fX.CreateWindow(DeviceRect(WindowRect()), fEnabled, fColor);
        fHandleCreatedTick = TickCount();
        fX.SetOpacity(wnd, fPlain.AlphaShow ? 1 : fAlphaBlendValue);
        {
            TEventHold bind(EventMakeTThreadWindow());
            fWND = wnd;
        }
        DoWindowCreated(wnd);
        fLayoutUpdated = false;
        fBackBuffer = QImage();
        InvalidateAll();
        fX.Map(wnd);
        TMessage show{WM_SHOWWINDOW, 1, 0, 0};
        WindowProc(show);
    } catch (const std::exception &e) {
        if (wnd)
            fX.Destroy(wnd);
        fWND = 0;
        throw EThreadWindow(QStringLiteral("ShowWND:\r\n") + MessageOf(e), ClassName(e));
    }
}

void TThreadWindow::DestroyWindowNow()
{
    if (const uint32_t wnd = fWND) {
        DoWindowDestroying(wnd);
        fX.Destroy(wnd);
        fWND = 0;
    }
    fVisible = false;
    fShowTick = 0;
    fUpdateRegion = QRegion();
    fExposed = QRegion();
    fBackBuffer = QImage();
    fStateButton &= ~BST_HOT;
}

// ---- the caller's side --------------------------------------------------------------------

bool TThreadWindow::HandledDirectly()
{
    if (tCurrentWindow == this || !fStarted)
        return true;
    if (!fChannel.Closed())
        return false;
    // It has ended: nothing runs beside the caller any more once it is joined.
    if (StopThread() == TStop::Orphaned)
        throw EThreadWindow(TimeOutText());
    return true;
}

intptr_t TThreadWindow::DirectMessage(uint32_t Msg, uintptr_t WParam, intptr_t LParam)
{
    if (tCurrentWindow == this)
        return ProcessMessage({0, Msg, WParam, LParam}, nullptr);
    TMessage rec{Msg, WParam, LParam, 0};
    const TCallDispath saved = fCallDispath;
    fCallDispath = TCallDispath::cdOutThread;
    DoMessage(rec);
    if (rec.Result == 0)
        Dispatch(rec);
    fLastMessage = rec;
    fCallDispath = saved;
    return rec.Result;
}

void TThreadWindow::ReportThreadError()
{
    if (!fChannel.Closed())
        return;
    QString text;
    {
        std::lock_guard lock(fStateLock);
        if (fTextError.isEmpty() || fErrorReported)
            return;
        fErrorReported = true;
        text = QStringLiteral("Во время работы потока возникла ошибка %1\r\n%2")
                   .arg(fErrorClass.isEmpty() ? QStringLiteral("nil") : fErrorClass, fTextError);
    }
    throw EThreadWindow(text);
}

intptr_t TThreadWindow::Perform(uint32_t Msg, uintptr_t WParam, intptr_t LParam)
{
    std::shared_ptr<TPropRequest> sent;
    return PerformRequest(Msg, WParam, LParam, sent);
}

intptr_t TThreadWindow::PerformRequest(uint32_t Msg, uintptr_t WParam, intptr_t LParam,
                                       std::shared_ptr<TPropRequest> &sent)
{
    ReportThreadError();
    if (HandledDirectly())
        return DirectMessage(Msg, WParam, LParam);
    if (Msg <= WM_USER)
        throw EThreadWindow(BadParamText(QStringLiteral("MSG"), QString::number(Msg)));
    if (fTerminated) {
        if (StopThread() == TStop::Orphaned)
            throw EThreadWindow(TimeOutText());
        return DirectMessage(Msg, WParam, LParam);
    }
    if (TServerStall::Holds(StallProbe()))
        throw EThreadWindow(TimeOutText());
    sent = MarshalRequest(Msg, WParam, LParam);
    intptr_t answer = -1;
    const std::shared_ptr<TRequestChannel> channel = fChannelHolder;
    const uint64_t before = *fProgress;
    switch (channel->Call(sent, std::chrono::steady_clock::now() + WaitTimeout(), answer)) {
    case TRequestChannel::Outcome::Answered:
        CopyAnswerBack(*sent, LParam);
        return answer;
    case TRequestChannel::Outcome::TimedOut:
        TServerStall::WaitRanOut(fProgress, before);
        throw EThreadWindow(TimeOutText());
    case TRequestChannel::Outcome::Closed:
        break;
    }
    // The thread ended before it answered: its error, if any, else the object answers itself.
    sent.reset();
    ReportThreadError();
    HandledDirectly();
    return DirectMessage(Msg, WParam, LParam);
}

TRect TThreadWindow::WindowRect() const
{
    std::lock_guard lock(fStateLock);
    return fWindowRect;
}

TRect TThreadWindow::ClientRect() const
{
    std::lock_guard lock(fStateLock);
    return fClientRect;
}

QString TThreadWindow::ThreadError() const
{
    std::lock_guard lock(fStateLock);
    return fTextError;
}

TThreadWindow::TPaintStats TThreadWindow::PaintStats() const
{
    std::lock_guard lock(fStateLock);
    return fStats;
}

std::chrono::milliseconds TThreadWindow::WaitTimeout() { return std::chrono::milliseconds(gWaitTimeoutMs.load()); }
void TThreadWindow::SetWaitTimeout(std::chrono::milliseconds t) { gWaitTimeoutMs = t.count(); }
QString TThreadWindow::TimeOutText() { return QStringLiteral("Время ожидания истекло"); }

QString TThreadWindow::BadParamText(const QString &name, const QString &value)
{
    return QStringLiteral("Неверное значение параметра %1 (%2)").arg(name, value);
}
