#pragma once

// Layout and painting of the thread window. The window thread owns one of these (through
// TThreadWindow) and is the only thread that touches its fields; painting goes to a QImage,
// so everything here runs, and is tested, without a window system.

#include "core/threadwindow/twdraw.h"
#include "core/threadwindow/twtypes.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QString>

class QPainter;

// Fixed texts of the thread window.
namespace ThreadWindowTexts {
QString DefaultMessage();     // "Дождитесь окончания текущей операции!"
QString Cancel();             // the cancel button
QString TimePattern();        // what the countdown area is sized for
}  // namespace ThreadWindowTexts

class TThreadWindowView {
public:
    TThreadWindowView();
    virtual ~TThreadWindowView();
    TThreadWindowView(const TThreadWindowView &) = delete;
    TThreadWindowView &operator=(const TThreadWindowView &) = delete;

    // Default screen bounds: sized by the text, the picture, the bar, the button and the
    // caption; centred across and in the upper two thirds of the work area.
    virtual void CalcDefaultRect(TRect &Rect);
    // Places the caption band, picture, countdown, button, bar and text in ClientRect.
    virtual void CalcLayout(const TRect &ClientRect, TElementPos &ElementPos);
    // Paints every part, each one excluded from the clip once drawn, so the background fill
    // (done by the border, late) never paints over a part.
    virtual void Paint(QPainter &DC, const TRect &WindowRect);
    virtual void PaintProgress(QPainter &DC, const TRect &Rect, int Percent);
    virtual void PaintButton(QPainter &DC, const TRect &Rect, uint32_t State);
    virtual void PaintTimer(QPainter &DC, const TRect &Rect);
    virtual void PaintText(QPainter &DC, const TRect &Rect, const QString &Text);
    virtual void PaintCaption(QPainter &DC, const TRect &Rect, const QString &Text);
    virtual void PaintIcon(QPainter &DC, const TRect &Rect, const QBrush &Brush, const QImage &Icon);
    // A bevel (Ctl3D) or a flat frame fading inwards, Width rings; the inside is filled with
    // the painter's brush. Color is the dark colour (black: softened to two thirds).
    virtual void PaintFrame(QPainter &DC, const TRect &Rect, bool Sunken, TColor Color, int Width,
                            bool Ctl3D);
    virtual void PaintBorder(QPainter &DC, const TRect &Rect, bool Ctl3D);

    // The countdown as it reads now; empty without a countdown or once it is over.
    QString TimeText() const;
    // The rectangle of a part, from the current layout (uaAll and uaWindow: none).
    TRect AreaRect(TUpdateArea a) const;

protected:
    // The erase-background step: lays out when the layout is stale, then paints the window into
    // Target (client-sized), limited to Clip.
    void PaintWindow(QImage &Target, const QRegion &Clip, const TRect &WindowRect,
                     const TRect &ClientRect);
    // Clock of the countdown (a date-time value, days).
    virtual double Now() const;
    // Replaces the picture by the drawn hourglass at the system icon size.
    void LoadDefaultIcon();
    bool HasIcon() const { return !fIcon.isNull(); }
    QBrush BackgroundBrush() const { return QBrush(ToQColor(fColor)); }

    // What the window shows. Percent, Enabled, Ctl3D, StartTime and TotalTime here are the
    // values the window has taken up (the thread window's "seen at the last tick" copies).
    QString fText;
    QString fCaption;
    TColor fColor;
    TColor fCaptionColor;
    TColor fFontColor;
    TColor fCaptionFontColor;
    QFont fFont;
    QFont fCaptionFont;
    QFont fTimerFont;
    QImage fIcon;            // null: no picture
    int fIconSize = -1;      // side of the square picture; <= 0: none
    int fIconIndex = 0;      // frame of a picture made of square frames side by side
    int fPercent = -1;       // tenths of a percent; -1: no bar
    bool fEnabled = true;
    bool fCtl3D = true;
    double fStartTime = 0;   // countdown start (date-time); 0: no countdown
    double fTotalTime = 0;
    uint32_t fStateButton = 0;
    TElementPos fElementPos;
    bool fLayoutUpdated = false;
    int fLayoutCount = 0;    // layouts computed so far (for diagnostics)
    TWMetrics fMetrics;
};
