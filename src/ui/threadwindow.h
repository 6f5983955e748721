#pragma once

// TThreadWindow: a small always-on-top notice window that lives in a thread of its own, with
// its own X connection and message loop, so it keeps painting, fading in and answering the
// mouse while the thread that made it is busy.
//
// The object is the thread. Make one with Show() (it starts visible and appears after its show
// delay); free it through the returned pointer, which ends the thread and removes the window.
//
// Any thread may read and change the properties. Most travel to the window thread as requests
// (Perform) and the caller waits until they are applied, so a value set is read back at once.
// The plain fields (Ctl3D, StartTime, TotalTime, Interval, Percent, AlphaShow,
// IntervalAlphaShow, Enabled) are written without waiting; the window takes them up at its next
// 10 ms tick.
//
// Without an X server (no DISPLAY, a Wayland session without XWayland) the object keeps its
// state and answers every request, but shows nothing. A window whose server goes away is gone:
// Visible reads false.
//
// Every wait of a caller ends after WaitTimeout(), ending the thread included. A thread that
// does not end in time (its X server stalls) is left to end by itself, and the object goes
// with it: the caller's pointer is released without the object being freed. Once a wait has
// run out on a stalled server, every later one of any thread window ends at once the same way,
// until the server answers again (TServerStall).

#include "core/threadwindow/threadwindowview.h"
#include "core/threadwindow/twchannel.h"
#include "ui/twevent.h"
#include "ui/twxcb.h"

#include <QPoint>
#include <QRegion>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Every error the thread window raises itself. One raised again with more said before its
// message (window creation: "ShowWND:") keeps, as ClassName, the class of the error it stands
// for, so the thread-failure report names the real one.
class EThreadWindow : public std::runtime_error {
public:
    explicit EThreadWindow(const QString &message, const QString &className = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_class(className)
    {
    }
    QString Message() const { return m_message; }
    // Empty: the error is an EThreadWindow of its own.
    QString ClassName() const { return m_class; }

private:
    QString m_message;
    QString m_class;
};

// The silent error: a handler that throws it ends its message quietly, and a thread ended by it
// reports nothing.
class EThreadAbort : public std::exception {
public:
    const char *what() const noexcept override { return "abort"; }
};

// Message numbers. Numbers of WM_USER (1024) or less are the window system's own and are refused
// from other threads.
enum : uint32_t {
    WM_NULL = 0x0000,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_SHOWWINDOW = 0x0018,
    WM_WINDOWPOSCHANGED = 0x0047,
    WM_TIMER = 0x0113,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_USER = 0x0400,
    WM_GETWINDOWPROP = WM_USER + 2,
    WM_SETWINDOWPROP = WM_USER + 3,
};
// WM_WINDOWPOSCHANGED flags.
constexpr uintptr_t SWP_SHOWWINDOW = 0x40;
constexpr uintptr_t SWP_HIDEWINDOW = 0x80;

struct TMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

// Answer buffer of a WM_GETWINDOWPROP request. Size must be sizeof(TPropBuffer). With Count <= 0
// and no Buffer the window thread allocates (malloc) a buffer of the needed size and stores its
// size in Count; the caller frees it. Otherwise at most Count bytes are copied into Buffer.
struct TPropBuffer {
    int32_t Size = sizeof(TPropBuffer);
    int32_t Count = 0;
    void *Buffer = nullptr;
};

// Property numbers (low 16 bits of WParam; the sub-number goes in the high 16 bits).
enum TWindowProp : uint16_t {
    wpVisible = 1,         // 0
    wpColor = 2,           // 0 Color, 1 CaptionColor
    wpFontColor = 3,       // 0 FontColor, 1 CaptionFontColor
    wpIcon = 4,            // LParam: address of a QImage; -1 the default picture; 0 none
    wpIconIndex = 5,
    wpIconSize = 6,
    wpBoundsRect = 7,      // LParam: address of a TRect
    wpText = 8,            // 0 Text, 1 Caption; LParam: address of zero-terminated UTF-16
    wpAlphaBlendValue = 9,
    wpFont = 10,           // 0 Font, 1 CaptionFont, 2 TimerFont; LParam: address of a QFont, 0 none
    wpCanceled = 11,       // set only
    wpDefaultRect = 12,    // read only
};
constexpr uintptr_t MakeWParam(uint16_t prop, uint16_t sub = 0) { return uintptr_t(prop) | (uintptr_t(sub) << 16); }

enum class TCallDispath { cdNone, cdOutThread, cdInThread, cdInWindow };

class TThreadWindow : public TThreadWindowView {
public:
    // Frees a thread window: ends its thread (which removes the window) before the object goes.
    // A thread that does not end within WaitTimeout() frees the object itself when it ends.
    struct Free {
        void operator()(TThreadWindow *w) const;
    };
    template <class T>
    using Ptr = std::unique_ptr<T, Free>;

    // Starts a window with the message (the default message when empty). It is visible from now
    // and appears after Interval ms.
    static Ptr<TThreadWindow> Show(const QString &AMessage = {});

    // Ends the thread, which removes the window; the object stays and answers every request
    // itself from then on, as without an X server. Its state is what was last set.
    // When the thread does not end within WaitTimeout() the object belongs to the thread from
    // then on (it frees itself when the thread ends): the caller must release its pointer
    // without freeing it and not touch it again; this throws the time-out error.
    void Finish();

    // A request to the window thread; from that thread itself (or when no thread runs) it is
    // handled at once. Returns the message's Result: 1 understood, 0 not, -1 no answer.
    intptr_t Perform(uint32_t Msg, uintptr_t WParam, intptr_t LParam);

    // Properties that travel as requests.
    bool Visible();
    void SetVisible(bool v);
    TColor Color() const { return fColor; }
    void SetColor(TColor c);
    TColor CaptionColor() const { return fCaptionColor; }
    void SetCaptionColor(TColor c);
    TColor FontColor() const { return fFontColor; }
    void SetFontColor(TColor c);
    TColor CaptionFontColor() const { return fCaptionFontColor; }
    void SetCaptionFontColor(TColor c);
    QImage Icon();
    void SetIcon(const QImage &icon);   // a null image: the default picture
    int IconIndex();
    void SetIconIndex(int i);
    int IconSize();
    void SetIconSize(int s);
    TRect BoundsRect();
    void SetBoundsRect(const TRect &r);
    QString Text();
    void SetText(const QString &t);
    QString Message() { return Text(); }
    void SetMessage(const QString &t) { SetText(t); }
    QString Caption();
    void SetCaption(const QString &t);
    int AlphaBlendValue();
    void SetAlphaBlendValue(int a);
    QFont Font() const { return FontOf(0); }
    void SetFont(const QFont *f);  // nullptr: the default of its kind
    QFont CaptionFont() const { return FontOf(1); }
    void SetCaptionFont(const QFont *f);
    QFont TimerFont() const { return FontOf(2); }
    void SetTimerFont(const QFont *f);
    void SetCanceled(bool c);
    bool Canceled() const { return fPlain.Canceled; }
    TRect DefaultRect();

    // Read only.
    uint32_t WND() const { return fWND; }
    uint32_t ShowTick() const { return fShowTick; }
    TRect WindowRect() const;
    TRect ClientRect() const;
    TCallDispath CallDispath() const { return fCallDispath; }

    // Plain fields.
    bool Ctl3D() const { return fPlain.Ctl3D; }
    void SetCtl3D(bool v) { fPlain.Ctl3D = v; }
    double StartTime() const { return fPlain.StartTime; }
    void SetStartTime(double v) { fPlain.StartTime = v; }
    double TotalTime() const { return fPlain.TotalTime; }
    void SetTotalTime(double v) { fPlain.TotalTime = v; }
    uint32_t Interval() const { return fPlain.Interval; }
    void SetInterval(uint32_t v) { fPlain.Interval = v; }
    int Percent() const { return fPlain.Percent; }
    void SetPercent(int v) { fPlain.Percent = v; }
    bool AlphaShow() const { return fPlain.AlphaShow; }
    void SetAlphaShow(bool v) { fPlain.AlphaShow = v; }
    int IntervalAlphaShow() const { return fPlain.IntervalAlphaShow; }
    void SetIntervalAlphaShow(int v) { fPlain.IntervalAlphaShow = v; }
    bool Enabled() const { return fPlain.Enabled; }
    void SetEnabled(bool v) { fPlain.Enabled = v; }
    // Taken up when the window is next made: the X window whose monitor the window's default
    // place is on (0: the primary monitor), and the program's scale (device pixels per pixel
    // of the window's layout).
    uint32_t MainWindow() const { return fPlain.MainWindow; }
    void SetMainWindow(uint32_t w) { fPlain.MainWindow = w; }
    double Scale() const { return fPlain.Scale; }
    void SetScale(double s) { fPlain.Scale = s > 0 ? s : 1.0; }

    // The description of a font, or the desktop default of the kind when none is given.
    static QFont GetFontIndirect(const QFont *Font, TDefaultFont DefaultFont);

    // The error that stopped the thread, in its reported form; empty while none.
    QString ThreadError() const;

    // What the window has painted: how often it laid itself out and painted, and the area of
    // the last paint (window coordinates).
    struct TPaintStats {
        int Layouts = 0;
        int Paints = 0;
        QRegion LastPainted;
    };
    TPaintStats PaintStats() const;

    // Every wait for the busy token, the gate or a process-wide event ends after this long.
    static std::chrono::milliseconds WaitTimeout();
    static void SetWaitTimeout(std::chrono::milliseconds t);
    static QString TimeOutText();                                   // "Время ожидания истекло"
    static QString BadParamText(const QString &name, const QString &value);

protected:
    explicit TThreadWindow(const QString &AMessage);
    ~TThreadWindow() override;
    // Starts the thread. Called by Show once the object is whole. It does not wait for the thread
    // to be ready (its X connection takes a while): the first request waits instead.
    void AfterConstruction();
    template <class T, class... A>
    static Ptr<T> Make(A &&...args)
    {
        Ptr<T> w(new T(std::forward<A>(args)...));
        w->AfterConstruction();
        return w;
    }

    // Hooks.
    virtual void DoCreate() {}
    virtual void DoDestroy() {}
    virtual void DoWindowCreated(uint32_t /*Wnd*/) {}
    virtual void DoWindowDestroying(uint32_t /*Wnd*/) {}
    // Called before every message is dispatched; a non-zero Result marks it handled.
    virtual void DoMessage(TMessage & /*Msg*/) {}
    virtual void CalcWindowRects(const TRect &Bounds, TRect &WindowRect, TRect &ClientRect);
    // Takes up the plain fields changed since the last tick and says what to repaint.
    virtual void CheckChanges(TUpdateAreas &Areas);

private:
    using TMsg = TQueuedMessage;
    // A request with copies of what its message points to (twproperties.cpp).
    class TPropRequest : public TChannelRequest {
    public:
        using TChannelRequest::TChannelRequest;
        ~TPropRequest() override;
        std::u16string Text;
        TRect Rect;
        QImage Image;
        QFont Font;
        TPropBuffer Buffer;
        std::vector<char> Bytes;
        bool Allocating = false;  // the window thread allocates the answer's buffer
        QImage IconCopy;          // a read of Icon: the picture, copied by the window thread
    };
    struct TTimer {
        uint32_t hwnd;
        uintptr_t id;
        std::chrono::milliseconds interval;
        std::chrono::steady_clock::time_point due;
    };
    // Fields any thread writes without waiting; atomics, so the window thread reads whole values.
    struct TPlainFields {
        std::atomic<bool> Ctl3D{true};
        std::atomic<double> StartTime{0};
        std::atomic<double> TotalTime{0};
        std::atomic<uint32_t> Interval{500};
        std::atomic<int> Percent{-1};
        std::atomic<bool> AlphaShow{true};
        std::atomic<int> IntervalAlphaShow{1000};
        std::atomic<bool> Enabled{true};
        std::atomic<bool> Canceled{false};
        std::atomic<uint32_t> MainWindow{0};
        std::atomic<double> Scale{1.0};
    };
    enum class TStop { Ended, Orphaned };

    // Thread side (threadwindow.cpp; painting and moving in twwindow.cpp).
    void ThreadMain();
    void Execute();
    bool PumpOne();
    TMsg GetMessage(std::shared_ptr<TChannelRequest> &request);
    void PostThreadMessage(const TMsg &m) { fChannel.Post(m); }
    intptr_t ProcessMessage(const TMsg &m, TChannelRequest *request);
    void WindowProc(TMessage &Msg);
    bool Dispatch(TMessage &Msg);
    void TranslateXEvents();
    void CreateAndShowWindow();
    void DestroyWindowNow();
    void SetTimer(uint32_t hwnd, uintptr_t id, int ms);
    void KillTimer(uint32_t hwnd, uintptr_t id);
    void Invalidate(const TRect &r);
    void InvalidateAll();
    void ApplyOpacity(int alpha, bool confirmed = true);
    void ApplyBounds(const TRect &r);
    TRect DeviceRect(const TRect &r) const;

    // Handlers (twproperties.cpp: the property table; twwindow.cpp: painting, ticks, mouse).
    void WMGetWindowProp(TMessage &Msg);
    void WMSetWindowProp(TMessage &Msg);
    void WMEraseBkgnd(TMessage &Msg);
    void WMTimer(TMessage &Msg);
    void WMLButtonDown(TMessage &Msg);
    void WMLButtonUp(TMessage &Msg);
    void SetIconInThread(intptr_t value);
    bool SetFontInThread(int kind, const QFont *f);
    void SetCanceledInThread(bool c);

    // Caller side.
    // A request owns copies of what its message points to, so that a caller that stops waiting
    // leaves the window thread nothing of its own to write into (twproperties.cpp).
    static std::shared_ptr<TPropRequest> MarshalRequest(uint32_t Msg, uintptr_t WParam, intptr_t LParam);
    static void CopyAnswerBack(TPropRequest &request, intptr_t LParam);
    // Perform; the request is kept in `sent` when it went to the window thread.
    intptr_t PerformRequest(uint32_t Msg, uintptr_t WParam, intptr_t LParam, std::shared_ptr<TPropRequest> &sent);
    bool HandledDirectly();
    intptr_t DirectMessage(uint32_t Msg, uintptr_t WParam, intptr_t LParam);
    TStop StopThread();
    void ReportThreadError();
    intptr_t SetProp(uint16_t prop, uint16_t sub, intptr_t value);
    bool GetProp(uint16_t prop, uint16_t sub, void *out, int size);
    QString GetTextProp(uint16_t sub);
    static QString FontDescription(const QFont &f);
    static QFont FontFromDescription(const QString &d);
    QFont FontOf(int kind) const;

    // Shared with the callers inside it: a window freed by its own thread (see StopThread) may
    // go while the caller whose request freed it still leaves the channel.
    const std::shared_ptr<TRequestChannel> fChannelHolder = std::make_shared<TRequestChannel>();
    TRequestChannel &fChannel = *fChannelHolder;
    // Guards the few fields below that callers read while the thread runs.
    mutable std::mutex fStateLock;
    QString fTextError;              // once the thread has ended
    QString fErrorClass;
    bool fErrorReported = false;
    TRect fWindowRect;
    TRect fClientRect;
    TPaintStats fStats;
    QString fFontDesc[3];            // descriptions of the three fonts
    QImage *fIconAnswer = nullptr;   // window thread: where a read of Icon copies the picture

    // Ending the thread: one caller at a time; whether the object went to the thread.
    std::mutex fStopLock;
    std::mutex fLifeLock;
    bool fThreadDone = false;        // under fLifeLock
    bool fOrphaned = false;          // under fLifeLock

    std::thread fThread;
    // Moved on by the window thread at every round of its loop and when it ends (TServerStall).
    const TThreadProgress fProgress = std::make_shared<std::atomic<uint64_t>>(0);
    std::atomic<bool> fStarted{false};
    std::atomic<bool> fTerminated{false};
    std::atomic<uint32_t> fWND{0};
    std::atomic<uint32_t> fShowTick{0};
    std::atomic<TCallDispath> fCallDispath{TCallDispath::cdNone};
    TPlainFields fPlain;

    // Window-thread state.
    TXcbWindowSystem fX;
    bool fVisible = true;
    uint32_t fHandleCreatedTick = 0;
    uintptr_t fTimer = 0;
    uint32_t fTimerWnd = 0;
    std::vector<TTimer> fTimers;
    TRect fBoundsRect;
    TMessage fLastMessage;
    int fAlphaBlendValue = 255;
    TUpdateAreas fUpdateAreas;
    QPoint fHotPoint{-1, -1};
    int fCountInStack = 0;
    QString fOldTimeText;
    QRegion fUpdateRegion;   // waiting to be painted
    QRegion fPaintRegion;    // being painted
    QRegion fExposed;        // to be copied again from the image (device pixels)
    QImage fBackBuffer;
    bool fRaise = false;     // another window went up: come back on top
};
