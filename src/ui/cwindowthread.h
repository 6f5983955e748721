#pragma once

// TCWindowThread: the wait-indicator component. It keeps every setting of a thread window,
// makes the window (a TCustomThreadWindow, in a thread of its own) when Visible becomes true,
// and when Visible becomes false reads the window's last state back and frees it. Settings
// survive any number of show and hide cycles. Use it from one thread (the user-interface one).
//
//   wt->SetText("Завантаження довідника");   // any time; passed on to a live window at once
//   wt->SetVisible(true);                     // the window appears after Interval ms
//   ... the long operation (the window keeps painting meanwhile) ...
//   wt->SetVisible(false);                    // removed; Canceled() tells whether the user
//                                             // pressed the cancel button (Enabled windows)
//
// The data module's instance is DM->wtWait; see TDM::InitWtWaitNotEnabled / ResetWtWait.

#include "ui/threadwindow.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>

class TCWindowThread;
enum class TPosWindowThread { pwtDefault, pwtDesigned, pwtTopLeft, pwtBottomRight };

// The component's place and size, shared with its window: the window thread reads and writes
// them (CalcDefaultRect) through this, never through the component, which may be gone by then
// when a window was left to its thread.
struct TWindowPlacement {
    std::mutex Lock;
    TPosWindowThread Position = TPosWindowThread::pwtDefault;
    TRect BoundsRect;
};

// A thread window that belongs to a component and places itself by the component's Position
// and size.
class TCustomThreadWindow : public TThreadWindow {
public:
    // Requires an owner: without one it throws EThreadWindow and makes nothing.
    static Ptr<TCustomThreadWindow> Show(TCWindowThread *AOwner, const QString &AMessage);
    TCWindowThread *Owner() const { return fOwner; }

protected:
    TCustomThreadWindow(TCWindowThread *AOwner, const QString &AMessage);
    // Runs in the window thread: the owner's size (or the content's), placed by the owner's
    // Position on the monitor of the program's main window (see TThreadWindow::MainWindow);
    // the result becomes the owner's BoundsRect.
    void CalcDefaultRect(TRect &Rect) override;
    // Takes the owner's settings before the thread starts, so none of them costs a request.
    void DoCreate() override;

private:
    friend class TThreadWindow;
    friend class TCWindowThread;
    TCWindowThread *const fOwner;
    const std::shared_ptr<TWindowPlacement> fPlacement;
    bool fSettingsTaken = false;
};

class TCWindowThread : public QObject {
    Q_OBJECT
public:
    using TWindowPtr = TThreadWindow::Ptr<TCustomThreadWindow>;
    // Makes the window to show; empty means TCustomThreadWindow.
    using TClassWindow = std::function<TWindowPtr(TCWindowThread *owner, const QString &message)>;

    explicit TCWindowThread(QObject *AOwner = nullptr);
    ~TCWindowThread() override;

    TPosWindowThread Position() const;
    void SetPosition(TPosWindowThread p);
    bool UseSysFont() const { return fUseSysFont; }
    void SetUseSysFont(bool v);
    // True only while a window exists and reports itself visible.
    bool Visible() const;
    void SetVisible(bool v);
    uint32_t Interval() const;
    void SetInterval(uint32_t ms);
    int TotalTimeSec() const;
    void SetTotalTimeSec(int s);
    bool Canceled() const;
    void SetCanceled(bool v);
    bool Enabled() const;
    void SetEnabled(bool v);
    int Percent() const;
    void SetPercent(int v);
    QString Text() const { return fText; }
    void SetText(const QString &t);
    QString Caption() const { return fCaption; }
    void SetCaption(const QString &t);
    bool Ctl3d() const { return fCtl3d; }
    void SetCtl3d(bool v);
    TColor Color() const { return fColor; }
    void SetColor(TColor c);
    TColor CaptionColor() const { return fCaptionColor; }
    void SetCaptionColor(TColor c);
    // Fonts with their colours. Setting a font to none (ResetFont...) gives its system default.
    QFont Font() const { return fFont; }
    TColor FontColor() const { return fFontColor; }
    void SetFont(const QFont &f, TColor color);
    void ResetFont();
    QFont CaptionFont() const { return fCaptionFont; }
    TColor CaptionFontColor() const { return fCaptionFontColor; }
    void SetCaptionFont(const QFont &f, TColor color);
    void ResetCaptionFont();
    QFont TimerFont() const { return fTimerFont; }
    TColor TimerFontColor() const { return fTimerFontColor; }
    void SetTimerFont(const QFont &f, TColor color);
    void ResetTimerFont();
    bool AlphaShow() const { return fAlphaShow; }
    void SetAlphaShow(bool v);
    QImage Icon() const { return fIcon; }
    void SetIcon(const QImage &icon);   // a null image clears it
    QString IconResourceName() const { return fIconResourceName; }
    void SetIconResourceName(const QString &name);
    int IconSize() const { return fIconSize; }
    void SetIconSize(int s);
    int IconIndex() const { return fIconIndex; }
    void SetIconIndex(int i);
    int Height() const;
    void SetHeight(int h);
    int Width() const;
    void SetWidth(int w);
    // The X window whose monitor the window goes on; 0: the program's active window (on X),
    // else the primary monitor. Taken up when the window is made.
    uint32_t MainWindow() const { return fMainWindow; }
    void SetMainWindow(uint32_t w) { fMainWindow = w; }
    // Device pixels per pixel of the window; 0: the program's own scale (QT_SCALE_FACTOR, the
    // screen's dots per inch), so the notice has the size of the program's windows around it.
    double Scale() const { return fScale; }
    void SetScale(double s) { fScale = s > 0 ? s : 0; }

    TCustomThreadWindow *Window() const { return fWindow.get(); }
    TClassWindow ClassWindow() const { return fClassWindow; }
    void SetClassWindow(TClassWindow c) { fClassWindow = std::move(c); }
    double TotalTime() const;
    void SetTotalTime(double days);
    double StartTime() const;
    void SetStartTime(double days);
    TRect BoundsRect() const;
    void SetBoundsRect(const TRect &r);

    // What the owning module stores: every property whose Stored rule holds, by name
    // ("Interval", "Font.Name", "BoundsRect", ...).
    QVariantMap StoredProperties() const;
    // Applies stored properties as the owning module does when it loads; Visible is ignored
    // meanwhile.
    void LoadProperties(const QVariantMap &props);

protected:
    // Makes the window, hands every setting over and keeps it in Window().
    virtual TCustomThreadWindow *CreateThreadWindow();
    // Reads the window's state back and frees it.
    virtual void FreeThreadWindow();

private:
    friend class TCustomThreadWindow;
    void StoreBoundsFromWindow(const TRect &r);
    void AdoptWindowBounds() const;
    void PlaceWindow();
    // Every setting to a window just made (whose thread need not run yet).
    void HandSettingsTo(TCustomThreadWindow *w);
    void HandIconTo(TCustomThreadWindow *w);
    void HandIconToWindow() { HandIconTo(fWindow.get()); }
    void HandFontsToWindow();
    void HandFontToWindow(int kind);
    bool Passing() const { return fWindow && !fSetProp; }

    const std::shared_ptr<TWindowPlacement> fPlacement = std::make_shared<TWindowPlacement>();
    uint32_t fMainWindow = 0;
    double fScale = 0;

    bool fSetProp = false;
    bool fLoading = false;
    bool fDestroying = false;
    bool fIconUpdating = false;
    TWindowPtr fWindow;
    TClassWindow fClassWindow;
    QString fText;
    QString fCaption;
    mutable uint32_t fInterval = 1000;
    mutable bool fEnabled = false;
    mutable bool fCanceled = false;
    bool fCtl3d = false;
    mutable int fPercent = -1;
    mutable double fStartTime = 0;
    mutable double fTotalTime = 0;
    TColor fColor;
    TColor fCaptionColor;
    QFont fFont, fCaptionFont, fTimerFont;
    TColor fFontColor, fCaptionFontColor, fTimerFontColor;
    bool fUseSysFont = true;
    bool fAlphaShow = false;
    QImage fIcon;
    int fIconSize = 32;
    QString fIconResourceName;
    int fIconIndex = 0;
};
