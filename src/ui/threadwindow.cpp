#include "ui/threadwindow.h"

#include <cxxabi.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace std::chrono_literals;

namespace {

// The window this thread runs, so a request from the window thread itself is handled at once.
thread_local const TThreadWindow *tCurrentWindow = nullptr;

std::atomic<int64_t> gWaitTimeoutMs{20000};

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

uint32_t TickCount()
{
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

uint32_t TickDistance(uint32_t a, uint32_t b) { return uint32_t(std::abs(int32_t(a - b))); }

intptr_t MakeLParam(const QPoint &p) { return intptr_t(uint16_t(p.x()) | (uint32_t(uint16_t(p.y())) << 16)); }
QPoint PointOf(intptr_t l) { return QPoint(int16_t(l & 0xFFFF), int16_t((l >> 16) & 0xFFFF)); }

QString ClassName(const std::exception &e)
{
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

// Copies a property value into the caller's buffer (see TPropBuffer).
void CopyOut(TPropBuffer &b, const void *data, int size)
{
    if (b.Count <= 0) {
        b.Buffer = std::calloc(size_t(std::max(size, 1)), 1);
        b.Count = size;
    } else {
        std::memset(b.Buffer, 0, size_t(b.Count));
    }
    std::memcpy(b.Buffer, data, size_t(std::min(size, b.Count)));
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

constexpr TDefaultFont kFontKinds[3] = {TDefaultFont::dMessageFont, TDefaultFont::dSmCaptionFont,
                                        TDefaultFont::dTimeFont};

}  // namespace

// ---- construction and destruction -----------------------------------------------------------

void TThreadWindow::Free::operator()(TThreadWindow *w) const
{
    if (!w)
        return;
    w->BeforeDestruction();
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

TThreadWindow::~TThreadWindow() { StopThread(); }

void TThreadWindow::AfterConstruction()
{
    fPlain.Ctl3D = fCtl3D = true;
    fPercent = fPlain.Percent;
    DoCreate();
    if (fTerminated)
        return;
    {
        std::lock_guard lock(fSync.Lock);
        fThreadRunning = true;
    }
    fThread = std::thread([this] { ThreadMain(); });
}

void TThreadWindow::BeforeDestruction()
{
    StopThread();
    DoDestroy();
}

void TThreadWindow::StopThread()
{
    if (!fThread.joinable())
        return;
    fTerminated = true;
    if (tCurrentWindow == this)
        return;  // the loop ends when this message returns
    PostThreadMessage({});
    fThread.join();
}

// ---- the window thread ------------------------------------------------------------------------

void TThreadWindow::ThreadMain()
{
    tCurrentWindow = this;
    RaiseThreadPriority();
    QString error, errorClass;
    try {
        if (fX.Open())
            fX.ReadMetrics(fMetrics);
        Execute();
    } catch (const EThreadAbort &) {
    } catch (const std::exception &e) {
        error = MessageOf(e);
        errorClass = ClassName(e);
    } catch (...) {
        error = QStringLiteral("?");
    }
    fWND = 0;
    fX.Close();  // takes any window left with it
    std::lock_guard lock(fSync.Lock);
    fTextError = error;
    fErrorClass = errorClass;
    fFinished = true;
    fThreadRunning = false;
    // Nobody may wait for a thread that is gone.
    fBusy.SetLocked();
    fHandleCreated.SetLocked();
}

void TThreadWindow::Execute()
{
    while (!fTerminated) {
        // Wait to be wanted on screen, then take the requests already queued.
        while (!fVisible && !fTerminated)
            PumpOne();
        PostThreadMessage({});
        while (!PumpOne()) {
        }

        // Show delay: a thread timer only wakes the loop to look at the clock.
        fShowTick = TickCount();
        if (fVisible && !fTerminated && fPlain.Interval != 0)
            SetTimer(0, 1, 10);
        if (fPlain.Interval != 0)
            while (fVisible && !fTerminated && TickDistance(TickCount(), fShowTick) <= fPlain.Interval)
                PumpOne();
        fHandleCreated.ResetEvent();
        PostThreadMessage({});
        while (!PumpOne()) {
        }
        KillTimer(fTimerWnd, fTimer);

        if (!fVisible || fTerminated) {
            fHandleCreated.SetEvent();
            continue;
        }
        try {
            CreateAndShowWindow();
        } catch (...) {
            fHandleCreated.SetEvent();
            throw;
        }
        fHandleCreated.SetEvent();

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
    const TMsg m = GetMessage();
    if (m.message == WM_QUIT)
        fTerminated = true;
    if (!fReady) {
        fReady = true;
        fBusy.SetEvent();
    }
    if (!fTerminated) {
        if (m.message == WM_TIMER && fTimer != 0 && m.wParam == fTimer && m.hwnd == fTimerWnd) {
            // A tick runs only with the busy token; while a caller holds it the tick is dropped.
            std::unique_lock lock(fSync.Lock);
            if (TEvent::WaitAll(lock, {&fBusy}, 10ms) == TEvent::Wait::Signalled) {
                lock.unlock();
                struct GiveBack {
                    TEvent &e;
                    ~GiveBack() { e.SetEvent(); }
                } giveBack{fBusy};
                ProcessMessage(m, false);
            }
        } else {
            ProcessMessage(m, false);
        }
    }
    return m.message == WM_NULL;
}

TThreadWindow::TMsg TThreadWindow::GetMessage()
{
    for (;;) {
        TranslateXEvents();
        std::unique_lock lock(fSync.Lock);
        if (!fQueue.empty()) {
            const TMsg m = fQueue.front();
            fQueue.pop_front();
            return m;
        }
        lock.unlock();
        // As on any desktop: painting comes when the queue is empty, ticks after that.
        if (fWND && !fUpdateRegion.isEmpty()) {
            fPaintRegion = fUpdateRegion;
            fUpdateRegion = QRegion();
            return {fWND, WM_ERASEBKGND, 0, 0};
        }
        const auto now = std::chrono::steady_clock::now();
        std::chrono::steady_clock::time_point next = std::chrono::steady_clock::time_point::max();
        for (TTimer &t : fTimers) {
            if (t.due <= now) {
                t.due = now + t.interval;
                return {t.hwnd, WM_TIMER, t.id, 0};
            }
            next = std::min(next, t.due);
        }
        lock.lock();
        if (!fQueue.empty())
            continue;
        if (fTimers.empty())
            fSync.Changed.wait(lock);
        else
            fSync.Changed.wait_until(lock, next);
    }
}

void TThreadWindow::PostThreadMessage(const TMsg &m)
{
    std::lock_guard lock(fSync.Lock);
    fQueue.push_back(m);
    fSync.Changed.notify_all();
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

intptr_t TThreadWindow::ProcessMessage(const TMsg &m, bool direct)
{
    TMessage rec{m.message, m.wParam, m.lParam, 0};
    const TCallDispath saved = fCallDispath;
    if (saved != TCallDispath::cdInWindow)
        fCallDispath = TCallDispath::cdInThread;
    ++fCountInStack;
    // A request is complete only when handled at the outermost level; it is answered even
    // when its handler gives up quietly.
    const bool request = !direct && m.hwnd == 0 && m.message > WM_USER && fCountInStack == 1;
    const auto complete = [&] {
        fLastMessage = rec;
        std::lock_guard lock(fSync.Lock);
        fRequestResult = rec.Result;
        fCompletedSerial = std::max(fCompletedSerial, m.request);
        fBusy.SetLocked();
    };
    try {
        DoMessage(rec);
        if (m.hwnd != 0 && m.hwnd != fWND) {
            // For a window that is gone: nobody to answer.
        } else if (rec.Result != 0 || m.hwnd == 0 || saved == TCallDispath::cdInWindow) {
            if (rec.Result == 0)
                Dispatch(rec);
            if (request)
                complete();
        } else {
            WindowProc(rec);
        }
    } catch (const EThreadAbort &) {
        if (request)
            complete();
    } catch (...) {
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
        fWND = 0;  // the server is gone, and the window with it; the state stays
        return;
    }
    TXcbWindowSystem::Event e;
    while (fX.PollEvent(e)) {
        if (!fWND || e.window != fWND)
            continue;
        switch (e.kind) {
        case TXcbWindowSystem::Event::ButtonDown:
        case TXcbWindowSystem::Event::ButtonUp:
            if (fEnabled)  // a disabled window gets no mouse input
                PostThreadMessage({fWND, e.kind == TXcbWindowSystem::Event::ButtonDown ? WM_LBUTTONDOWN : WM_LBUTTONUP,
                                   0, MakeLParam(e.pos)});
            break;
        case TXcbWindowSystem::Event::Exposed:
            fExposed += e.area;
            break;
        case TXcbWindowSystem::Event::Hidden:
            // Hidden or destroyed by someone else: Visible reports it and the loop lets it go.
            PostThreadMessage({fWND, WM_WINDOWPOSCHANGED, SWP_HIDEWINDOW, 0});
            break;
        case TXcbWindowSystem::Event::None:
            break;
        }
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
        wnd = fX.CreateWindow(WindowRect(), fEnabled);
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
        throw EThreadWindow(QStringLiteral("ShowWND:\r\n") + MessageOf(e));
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

void TThreadWindow::Invalidate(const TRect &r)
{
    if (fWND && !r.IsEmpty())
        fUpdateRegion += r.toQRect().intersected(ClientRect().toQRect());
}

void TThreadWindow::InvalidateAll()
{
    if (fWND)
        fUpdateRegion = ClientRect().toQRect();
}

void TThreadWindow::ApplyOpacity(int alpha) { fX.SetOpacity(fWND, alpha); }

void TThreadWindow::ApplyBounds(const TRect &r)
{
    fBoundsRect = r;
    TRect w, c;
    CalcWindowRects(r, w, c);
    const TRect oldClient = ClientRect();
    {
        std::lock_guard lock(fSync.Lock);
        fWindowRect = w;
        fClientRect = c;
    }
    if (fWND && fVisible) {
        if (c != oldClient) {  // a move alone keeps the picture
            fLayoutUpdated = false;
            InvalidateAll();
        }
        fX.MoveResize(fWND, w);
    }
}

void TThreadWindow::CalcWindowRects(const TRect &Bounds, TRect &WindowRect, TRect &ClientRect)
{
    WindowRect = Bounds;
    ClientRect = Bounds.AtOrigin();
}

void TThreadWindow::CheckChanges(TUpdateAreas &Areas)
{
    const int percent = fPlain.Percent;
    if (percent != fPercent) {
        Areas += (percent == -1 || fPercent == -1) ? TUpdateArea::uaAll : TUpdateArea::uaProgress;
        fPercent = percent;
    }
    const double start = fPlain.StartTime;
    if (start != fStartTime) {
        if (start == 0 || fStartTime == 0)
            Areas += TUpdateArea::uaAll;
        fStartTime = start;
    }
    fTotalTime = fPlain.TotalTime;
    if (fStartTime > 0) {
        const QString t = TimeText();
        if (t != fOldTimeText) {
            fOldTimeText = t;
            Areas += TUpdateArea::uaTimer;
        }
    }
    const bool enabled = fPlain.Enabled;
    if (enabled != fEnabled) {
        Areas += TUpdateArea::uaAll;
        fEnabled = enabled;
        if (fWND) {
            fX.SetAcceptMouse(fWND, enabled);
            if (!enabled)
                fHotPoint = QPoint(-1, -1);
        }
    }
    const bool ctl3d = fPlain.Ctl3D;
    if (ctl3d != fCtl3D) {
        Areas += TUpdateArea::uaWindow;
        fCtl3D = ctl3d;
    }
}

// ---- handlers -----------------------------------------------------------------------------

void TThreadWindow::WMGetWindowProp(TMessage &Msg)
{
    auto *b = reinterpret_cast<TPropBuffer *>(Msg.LParam);
    if (!b || b->Size != int32_t(sizeof(TPropBuffer)) || (b->Count > 0) != (b->Buffer != nullptr))
        return;
    const uint16_t prop = uint16_t(Msg.WParam & 0xFFFF), sub = uint16_t(Msg.WParam >> 16);
    const auto out = [&](const auto &v) {
        CopyOut(*b, &v, int(sizeof v));
        Msg.Result = 1;
    };
    switch (prop) {
    case wpVisible: if (sub == 0) out(uint8_t(fVisible)); break;
    case wpColor: if (sub <= 1) out(uint32_t(sub == 0 ? fColor : fCaptionColor)); break;
    case wpFontColor: if (sub <= 1) out(uint32_t(sub == 0 ? fFontColor : fCaptionFontColor)); break;
    case wpIcon: if (sub == 0) out(static_cast<const QImage *>(&fIcon)); break;
    case wpIconIndex: if (sub == 0) out(int32_t(fIconIndex)); break;
    case wpIconSize: if (sub == 0) out(int32_t(fIconSize)); break;
    case wpBoundsRect: if (sub == 0) out(fBoundsRect); break;
    case wpText:
        if (sub <= 1) {
            const QString &t = sub == 0 ? fText : fCaption;
            CopyOut(*b, t.utf16(), int((t.size() + 1) * sizeof(char16_t)));
            Msg.Result = 1;
        }
        break;
    case wpAlphaBlendValue: if (sub == 0) out(uint8_t(fAlphaBlendValue)); break;
    case wpFont:
        if (sub <= 2) out(static_cast<const QFont *>(sub == 0 ? &fFont : sub == 1 ? &fCaptionFont : &fTimerFont));
        break;
    case wpDefaultRect:
        if (sub == 0) {
            CheckChanges(fUpdateAreas);
            TRect r;
            CalcDefaultRect(r);
            out(r);
        }
        break;
    default: break;
    }
}

void TThreadWindow::WMSetWindowProp(TMessage &Msg)
{
    const uint16_t prop = uint16_t(Msg.WParam & 0xFFFF), sub = uint16_t(Msg.WParam >> 16);
    const intptr_t v = Msg.LParam;
    Msg.Result = 1;
    switch (prop) {
    case wpVisible:
        if ((v != 0) != fVisible) {
            fVisible = v != 0;
            if (!fPlain.AlphaShow && fAlphaBlendValue == 0)
                fAlphaBlendValue = 255;
        }
        return;
    case wpColor: {
        TColor &field = sub == 0 ? fColor : fCaptionColor;
        if (sub > 1)
            break;
        if (field != TColor(v)) {
            field = TColor(v);
            if (fWND)
                fUpdateAreas += sub == 0 ? TUpdateArea::uaWindow : TUpdateArea::uaCaption;
        }
        return;
    }
    case wpFontColor: {
        if (sub > 1)
            break;
        TColor &field = sub == 0 ? fFontColor : fCaptionFontColor;
        if (field != TColor(v)) {
            field = TColor(v);
            fUpdateAreas += sub == 0 ? TUpdateArea::uaWindow : TUpdateArea::uaCaption;
        }
        return;
    }
    case wpIcon:
        SetIconInThread(v);
        Invalidate(fElementPos.IconRect);
        return;
    case wpIconIndex:
        if (fIconIndex != int(v)) {
            fIconIndex = int(v);
            Invalidate(fElementPos.IconRect);
        }
        return;
    case wpIconSize:
        if (fIconSize != int(v)) {
            fIconSize = int(v);
            fUpdateAreas += TUpdateArea::uaAll;
        }
        return;
    case wpBoundsRect:
        if (v) {
            const TRect oldClient = ClientRect();
            ApplyBounds(*reinterpret_cast<const TRect *>(v));
            if (fWND && fVisible && ClientRect() == oldClient) {
                fLayoutUpdated = false;
                InvalidateAll();
            }
        }
        return;
    case wpText: {
        if (sub > 1)
            break;
        const QString t = v ? QString::fromUtf16(reinterpret_cast<const char16_t *>(v)) : QString();
        if (sub == 0) {
            if (t != fText) {
                fText = t;
                InvalidateAll();
            }
        } else if (t != fCaption) {
            if (!fCaption.isEmpty() && !t.isEmpty()) {
                Invalidate(fElementPos.CaptionRect);
            } else {
                fLayoutUpdated = false;
                InvalidateAll();
            }
            fCaption = t;
        }
        return;
    }
    case wpAlphaBlendValue: {
        const int a = int(v & 0xFF);
        if (a == fAlphaBlendValue) {
            Msg.Result = 0;
            return;
        }
        fAlphaBlendValue = a;
        if (!fPlain.AlphaShow) {
            if (a == 0)
                fVisible = false;
            else
                ApplyOpacity(a);
        }
        return;
    }
    case wpFont:
        if (sub > 2)
            break;
        if (SetFontInThread(sub, reinterpret_cast<const QFont *>(v))) {
            fLayoutUpdated = false;
            InvalidateAll();
        }
        return;
    case wpCanceled: SetCanceledInThread(v != 0); return;
    default: break;
    }
    Msg.Result = 0;
}

void TThreadWindow::SetIconInThread(intptr_t value)
{
    if (value == -1 || fIconSize == -1) {
        LoadDefaultIcon();
        return;
    }
    const auto *given = reinterpret_cast<const QImage *>(value);
    if (!given || given->isNull()) {
        fIcon = DefaultHourglass(fMetrics.IconSize);
        return;
    }
    // The window keeps a copy of its own, never shared with the caller's image.
    fIcon = given->convertToFormat(QImage::Format_ARGB32_Premultiplied).copy();
}

bool TThreadWindow::SetFontInThread(int kind, const QFont *f)
{
    const QString d = FontDescription(f ? *f : DefaultFont(kFontKinds[kind]));
    {
        std::lock_guard lock(fSync.Lock);
        if (d == fFontDesc[kind])
            return false;
        fFontDesc[kind] = d;
    }
    QFont &target = kind == 0 ? fFont : kind == 1 ? fCaptionFont : fTimerFont;
    target = FontFromDescription(d);
    return true;
}

void TThreadWindow::SetCanceledInThread(bool c)
{
    if (c == fPlain.Canceled)
        return;
    fPlain.Canceled = c;
    if (c)
        fStateButton |= BST_PUSHED;
    else
        fStateButton &= ~BST_PUSHED;
    Invalidate(fElementPos.ButtonRect);
}

void TThreadWindow::WMEraseBkgnd(TMessage &Msg)
{
    if (fCallDispath != TCallDispath::cdInWindow || !fWND || fTerminated)
        return;
    const TRect wr = WindowRect(), cr = ClientRect();
    QRegion clip = fPaintRegion;
    fPaintRegion = QRegion();
    if (fBackBuffer.size() != QSize(cr.Width(), cr.Height())) {
        fBackBuffer = QImage(std::max(1, cr.Width()), std::max(1, cr.Height()), QImage::Format_RGB32);
        clip = cr.toQRect();
    }
    PaintWindow(fBackBuffer, clip, wr, cr);
    {
        std::lock_guard lock(fSync.Lock);
        ++fStats.Paints;
        fStats.Layouts = fLayoutCount;
        fStats.LastPainted = clip;
    }
    fX.PutImage(fWND, fBackBuffer, clip);
    Msg.Result = 1;
}

void TThreadWindow::WMTimer(TMessage &Msg)
{
    if (fVisible && !fTerminated) {
        TUpdateAreas areas = fUpdateAreas;
        CheckChanges(areas);
        fUpdateAreas = TUpdateAreas();
        if (areas.has(TUpdateArea::uaAll)) {
            fLayoutUpdated = false;
            InvalidateAll();
        } else if (areas.has(TUpdateArea::uaWindow)) {
            InvalidateAll();
        } else {
            for (TUpdateArea a : {TUpdateArea::uaIcon, TUpdateArea::uaProgress, TUpdateArea::uaButton,
                                  TUpdateArea::uaCaption, TUpdateArea::uaTimer})
                if (areas.has(a))
                    Invalidate(AreaRect(a));
        }
    }

    const int fade = fPlain.IntervalAlphaShow;
    if (fPlain.AlphaShow && Msg.WParam == fTimer && fade >= 1 && fCallDispath == TCallDispath::cdInWindow) {
        const double f = double(TickDistance(TickCount(), fHandleCreatedTick)) / fade;
        if (f >= 1) {
            fPlain.AlphaShow = false;
            ApplyOpacity(fAlphaBlendValue);
        } else {
            ApplyOpacity(int(std::lround(fAlphaBlendValue * f)));
        }
    }

    QPoint inWindow, onScreen;
    if (fEnabled && fWND && fX.QueryPointer(fWND, inWindow, onScreen)) {
        const uint32_t old = fStateButton;
        if (fElementPos.ButtonRect.Contains(inWindow.x(), inWindow.y())) {
            fStateButton |= BST_HOT;
        } else {
            fStateButton &= ~BST_HOT;
            if (!fPlain.Canceled)
                fStateButton &= ~BST_PUSHED;
        }
        if (fStateButton != old)
            Invalidate(fElementPos.ButtonRect);
        if (fHotPoint != QPoint(-1, -1) && onScreen != fHotPoint) {
            // Callers wait while the window moves.
            fHandleCreated.ResetEvent();
            struct Reopen {
                TEvent &e;
                ~Reopen() { e.SetEvent(); }
            } reopen{fHandleCreated};
            const QPoint d = onScreen - fHotPoint;
            ApplyBounds(fBoundsRect.Moved(d.x(), d.y()));
            fHotPoint = onScreen;
        }
    }
}

void TThreadWindow::WMLButtonDown(TMessage &Msg)
{
    const QPoint p = PointOf(Msg.LParam);
    if (!ClientRect().Contains(p.x(), p.y()))
        return;
    if (fEnabled && fElementPos.ButtonRect.Contains(p.x(), p.y())) {
        fStateButton |= BST_PUSHED;
        fHotPoint = QPoint(-1, -1);
        Invalidate(fElementPos.ButtonRect);
    } else {
        const TRect w = WindowRect();
        fHotPoint = p + QPoint(w.Left, w.Top);
    }
}

void TThreadWindow::WMLButtonUp(TMessage &Msg)
{
    const QPoint p = PointOf(Msg.LParam);
    fHotPoint = QPoint(-1, -1);
    if (fEnabled && fElementPos.ButtonRect.Contains(p.x(), p.y()) && (fStateButton & BST_PUSHED)) {
        SetCanceledInThread(true);
    } else {
        if (!fPlain.Canceled)
            fStateButton &= ~BST_PUSHED;
        Invalidate(fElementPos.ButtonRect);
    }
}

// ---- the caller's side --------------------------------------------------------------------

bool TThreadWindow::HandledDirectly()
{
    if (tCurrentWindow == this)
        return true;
    {
        std::lock_guard lock(fSync.Lock);
        if (fThreadRunning)
            return false;
    }
    if (fThread.joinable())
        fThread.join();  // it has ended: nothing runs beside the caller any more
    return true;
}

bool TThreadWindow::WaitBusy(bool putBack, intptr_t *answer)
{
    std::unique_lock lock(fSync.Lock);
    if (fFinished)
        return false;
    switch (TEvent::WaitAll(lock, {&fBusy, &fHandleCreated}, WaitTimeout(), [this] { return fFinished; })) {
    case TEvent::Wait::TimedOut: throw EThreadWindow(TimeOutText());
    case TEvent::Wait::Abandoned: return false;
    case TEvent::Wait::Signalled: break;
    }
    if (answer)
        *answer = fRequestResult;
    if (putBack)
        fBusy.SetLocked();
    return true;
}

intptr_t TThreadWindow::DirectMessage(uint32_t Msg, uintptr_t WParam, intptr_t LParam)
{
    if (tCurrentWindow == this)
        return ProcessMessage({0, Msg, WParam, LParam}, true);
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
    QString text;
    {
        std::lock_guard lock(fSync.Lock);
        if (!fFinished || fTextError.isEmpty() || fErrorReported)
            return;
        fErrorReported = true;
        text = QStringLiteral("Во время работы потока возникла ошибка %1\r\n%2")
                   .arg(fErrorClass.isEmpty() ? QStringLiteral("nil") : fErrorClass, fTextError);
    }
    throw EThreadWindow(text);
}

intptr_t TThreadWindow::Perform(uint32_t Msg, uintptr_t WParam, intptr_t LParam)
{
    ReportThreadError();
    if (HandledDirectly())
        return DirectMessage(Msg, WParam, LParam);
    if (Msg <= WM_USER)
        throw EThreadWindow(BadParamText(QStringLiteral("MSG"), QString::number(Msg)));
    if (fTerminated) {
        StopThread();
        return DirectMessage(Msg, WParam, LParam);
    }
    if (!WaitBusy(false)) {
        ReportThreadError();
        HandledDirectly();
        return DirectMessage(Msg, WParam, LParam);
    }
    uint64_t serial;
    {
        std::lock_guard lock(fSync.Lock);
        serial = ++fRequestSerial;
        fRequestResult = -1;
        fQueue.push_back({0, Msg, WParam, LParam, serial});
        fSync.Changed.notify_all();
    }
    const intptr_t answer = AwaitAnswer(serial);
    fBusy.SetEvent();
    return answer;
}

intptr_t TThreadWindow::AwaitAnswer(uint64_t serial)
{
    intptr_t answer = -1;
    bool answered;
    try {
        answered = WaitBusy(false, &answer);
    } catch (const EThreadWindow &) {
        // The wait ran out. A request still queued is withdrawn; one the window thread has
        // begun works on the caller's data (texts, buffers), so the caller stays for its end.
        std::unique_lock lock(fSync.Lock);
        const auto it = std::find_if(fQueue.begin(), fQueue.end(), [&](const TMsg &m) { return m.request == serial; });
        if (it != fQueue.end()) {
            fQueue.erase(it);
            fBusy.SetLocked();  // the token this caller took
            throw;
        }
        fSync.Changed.wait(lock, [&] { return fFinished || (fCompletedSerial >= serial && fBusy.SignalledLocked()); });
        if (fFinished)
            return -1;
        TEvent::WaitAll(lock, {&fBusy}, std::chrono::milliseconds(0));
        return fRequestResult;
    }
    if (!answered)
        ReportThreadError();  // the thread ended before it answered
    return answer;
}

// ---- properties -----------------------------------------------------------------------------

intptr_t TThreadWindow::SetProp(uint16_t prop, uint16_t sub, intptr_t value)
{
    return Perform(WM_SETWINDOWPROP, MakeWParam(prop, sub), value);
}

bool TThreadWindow::GetProp(uint16_t prop, uint16_t sub, void *out, int size)
{
    TPropBuffer b;
    b.Count = size;
    b.Buffer = out;
    return Perform(WM_GETWINDOWPROP, MakeWParam(prop, sub), intptr_t(&b)) == 1;
}

QString TThreadWindow::GetTextProp(uint16_t sub)
{
    TPropBuffer b;
    if (Perform(WM_GETWINDOWPROP, MakeWParam(wpText, sub), intptr_t(&b)) != 1)
        return {};
    if (b.Count <= 0)
        throw EThreadWindow(BadParamText(QStringLiteral("Size"), QString::number(b.Count)));
    if (!b.Buffer)
        throw EThreadWindow(BadParamText(QStringLiteral("Buffer"), QStringLiteral("nil")));
    qsizetype n = b.Count / qsizetype(sizeof(char16_t));
    const auto *p = static_cast<const char16_t *>(b.Buffer);
    if (n > 0 && p[n - 1] == 0)
        --n;
    QString s(reinterpret_cast<const QChar *>(p), n);
    std::free(b.Buffer);
    return s;
}

bool TThreadWindow::Visible()
{
    uint8_t v = 0;
    GetProp(wpVisible, 0, &v, 1);
    return v != 0;
}

void TThreadWindow::SetVisible(bool v) { SetProp(wpVisible, 0, v ? 1 : 0); }
void TThreadWindow::SetColor(TColor c) { SetProp(wpColor, 0, intptr_t(c)); }
void TThreadWindow::SetCaptionColor(TColor c) { SetProp(wpColor, 1, intptr_t(c)); }
void TThreadWindow::SetFontColor(TColor c) { SetProp(wpFontColor, 0, intptr_t(c)); }
void TThreadWindow::SetCaptionFontColor(TColor c) { SetProp(wpFontColor, 1, intptr_t(c)); }

QImage TThreadWindow::Icon()
{
    const QImage *h = nullptr;
    GetProp(wpIcon, 0, &h, int(sizeof h));
    return h ? h->copy() : QImage();
}

void TThreadWindow::SetIcon(const QImage &icon) { SetProp(wpIcon, 0, icon.isNull() ? 0 : intptr_t(&icon)); }

int TThreadWindow::IconIndex()
{
    int32_t v = 0;
    GetProp(wpIconIndex, 0, &v, 4);
    return v;
}

void TThreadWindow::SetIconIndex(int i) { SetProp(wpIconIndex, 0, i); }

int TThreadWindow::IconSize()
{
    int32_t v = 0;
    GetProp(wpIconSize, 0, &v, 4);
    return v;
}

void TThreadWindow::SetIconSize(int s) { SetProp(wpIconSize, 0, s); }

TRect TThreadWindow::BoundsRect()
{
    TRect r;
    GetProp(wpBoundsRect, 0, &r, int(sizeof r));
    return r;
}

void TThreadWindow::SetBoundsRect(const TRect &r) { SetProp(wpBoundsRect, 0, intptr_t(&r)); }

QString TThreadWindow::Text() { return GetTextProp(0); }

void TThreadWindow::SetText(const QString &t)
{
    const std::u16string s = t.toStdU16String();
    SetProp(wpText, 0, intptr_t(s.c_str()));
}

QString TThreadWindow::Caption() { return GetTextProp(1); }

void TThreadWindow::SetCaption(const QString &t)
{
    const std::u16string s = t.toStdU16String();
    SetProp(wpText, 1, intptr_t(s.c_str()));
}

int TThreadWindow::AlphaBlendValue()
{
    uint8_t v = 0;
    GetProp(wpAlphaBlendValue, 0, &v, 1);
    return v;
}

void TThreadWindow::SetAlphaBlendValue(int a) { SetProp(wpAlphaBlendValue, 0, a & 0xFF); }

void TThreadWindow::SetFont(const QFont *f) { SetProp(wpFont, 0, intptr_t(f)); }
void TThreadWindow::SetCaptionFont(const QFont *f) { SetProp(wpFont, 1, intptr_t(f)); }
void TThreadWindow::SetTimerFont(const QFont *f) { SetProp(wpFont, 2, intptr_t(f)); }
void TThreadWindow::SetCanceled(bool c) { SetProp(wpCanceled, 0, c ? 1 : 0); }

TRect TThreadWindow::DefaultRect()
{
    TRect r;
    GetProp(wpDefaultRect, 0, &r, int(sizeof r));
    return r;
}

TRect TThreadWindow::WindowRect() const
{
    std::lock_guard lock(fSync.Lock);
    return fWindowRect;
}

TRect TThreadWindow::ClientRect() const
{
    std::lock_guard lock(fSync.Lock);
    return fClientRect;
}

QFont TThreadWindow::GetFontIndirect(const QFont *Font, TDefaultFont DefaultFont_)
{
    return FontFromDescription(FontDescription(Font ? *Font : DefaultFont(DefaultFont_)));
}

QString TThreadWindow::FontDescription(const QFont &f) { return f.toString(); }

QFont TThreadWindow::FontFromDescription(const QString &d)
{
    QFont f;
    f.fromString(d);
    return f;
}

QFont TThreadWindow::FontOf(int kind) const
{
    QString d;
    {
        std::lock_guard lock(fSync.Lock);
        d = fFontDesc[kind];
    }
    return FontFromDescription(d);
}

QString TThreadWindow::ThreadError() const
{
    std::lock_guard lock(fSync.Lock);
    return fTextError;
}

TThreadWindow::TPaintStats TThreadWindow::PaintStats() const
{
    std::lock_guard lock(fSync.Lock);
    return fStats;
}

std::chrono::milliseconds TThreadWindow::WaitTimeout() { return std::chrono::milliseconds(gWaitTimeoutMs.load()); }
void TThreadWindow::SetWaitTimeout(std::chrono::milliseconds t) { gWaitTimeoutMs = t.count(); }
QString TThreadWindow::TimeOutText() { return QStringLiteral("Время ожидания истекло"); }

QString TThreadWindow::BadParamText(const QString &name, const QString &value)
{
    return QStringLiteral("Неверное значение параметра %1 (%2)").arg(name, value);
}
