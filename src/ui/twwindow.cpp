// The thread window on the screen: what it repaints, how it moves, its ticks (fade-in, what
// changed, the pointer) and its mouse. All of it runs in the window thread.

#include "ui/threadwindow.h"

#include "ui/twsupport.h"

#include <algorithm>
#include <cmath>

void TThreadWindow::Invalidate(const TRect &r)
{
    if (fWND && !r.IsEmpty())
        fUpdateRegion += r.toQRect().intersected(ClientRect().toQRect());
}

TRect TThreadWindow::DeviceRect(const TRect &r) const
{
    const double s = fPlain.Scale;
    return {int(std::lround(r.Left * s)), int(std::lround(r.Top * s)), int(std::lround(r.Right * s)),
            int(std::lround(r.Bottom * s))};
}

void TThreadWindow::InvalidateAll()
{
    if (fWND)
        fUpdateRegion = ClientRect().toQRect();
}

void TThreadWindow::ApplyOpacity(int alpha, bool confirmed) { fX.SetOpacity(fWND, alpha, confirmed); }

void TThreadWindow::ApplyBounds(const TRect &r)
{
    fBoundsRect = r;
    TRect w, c;
    CalcWindowRects(r, w, c);
    const TRect oldClient = ClientRect();
    {
        std::lock_guard lock(fStateLock);
        fWindowRect = w;
        fClientRect = c;
    }
    if (fWND && fVisible) {
        if (c != oldClient) {  // a move alone keeps the picture
            fLayoutUpdated = false;
            InvalidateAll();
        }
        fX.MoveResize(fWND, DeviceRect(w));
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

// ---- handlers other than the property table ---------------------------------------------

void TThreadWindow::WMEraseBkgnd(TMessage &Msg)
{
    if (fCallDispath != TCallDispath::cdInWindow || !fWND || fTerminated)
        return;
    const TRect wr = WindowRect(), cr = ClientRect();
    QRegion clip = fPaintRegion;
    fPaintRegion = QRegion();
    // The image has the window's size in device pixels; the painter works in the layout's.
    const double scale = fPlain.Scale;
    const TRect dr = DeviceRect(cr);
    if (fBackBuffer.size() != QSize(std::max(1, dr.Width()), std::max(1, dr.Height())) ||
        fBackBuffer.devicePixelRatio() != scale) {
        fBackBuffer = QImage(std::max(1, dr.Width()), std::max(1, dr.Height()), QImage::Format_RGB32);
        fBackBuffer.setDevicePixelRatio(scale);
        clip = cr.toQRect();
    }
    PaintWindow(fBackBuffer, clip, wr, cr);
    {
        std::lock_guard lock(fStateLock);
        ++fStats.Paints;
        fStats.Layouts = fLayoutCount;
        fStats.LastPainted = clip;
    }
    fX.PutImage(fWND, fBackBuffer, Scaled(clip, scale));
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
            // A step of the fade: sent, not waited for.
            ApplyOpacity(int(std::lround(fAlphaBlendValue * f)), false);
        }
    }

    QPoint inWindow, onScreen;
    if (fEnabled && fWND && fX.QueryPointer(fWND, inWindow, onScreen)) {
        inWindow /= fPlain.Scale;
        onScreen /= fPlain.Scale;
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
            fChannel.SetGate(false);
            struct Reopen {
                TRequestChannel &c;
                ~Reopen() { c.SetGate(true); }
            } reopen{fChannel};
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

