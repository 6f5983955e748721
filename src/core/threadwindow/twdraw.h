#pragma once

// Colour arithmetic, system look and small drawing helpers of the thread window. Everything
// here is safe to call from any thread (no widgets, no pixmaps).

#include "core/threadwindow/twtypes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

class QPainter;

// Per channel: b + floor(a*alpha/256) - round(b*alpha/256), halves rounded up; alpha 0..255.
// So B moved toward A by about alpha/256.
TColor Blend(TColor A, TColor B, int alpha);

// Darker and lighter variants of a colour: the luminance in hue-luminance-saturation space
// (0..240) moved by Strength and clamped.
TColor ShadowShade(TColor c, int Strength);     // Strength < 0 darkens
TColor HighlightShade(TColor c, int Strength);  // Strength > 0 lightens

inline QColor ToQColor(TColor c) { return QColor::fromRgb(c | 0xFF000000u); }

TColor SysColor(TSysColor c);

// The desktop's default fonts. The time font is the small bitmap face the countdown uses.
QFont DefaultFont(TDefaultFont kind);

// The current moment as a date-time value: days since 30 December 1899, local time.
double DateTimeNow();

// The countdown shown under the picture (empty when it is over):
// v = StartTime + TotalTime - Now + 1 s; empty when v <= 0.5 s; "hh:NN:SS" above an hour,
// "NN:SS" above a minute, else "SS". All times in days.
QString CountdownText(double StartTime, double TotalTime, double Now);

// The picture shown when no other is given: an hourglass drawn at Size x Size.
QImage DefaultHourglass(int Size);

// Carriage returns (alone or before a line feed) become line feeds, as Qt breaks lines on them.
QString DisplayText(const QString &text);

// Removes r from the painter's clip region, so later drawing leaves that part alone.
void ExcludeClipRect(QPainter &DC, const TRect &r);
// The rectangle outline in the painter's pen colour, inside filled with its brush (when any),
// covering exactly [Left, Right) x [Top, Bottom).
void Rectangle(QPainter &DC, const TRect &r);
// A one-pixel outline of r in colour c.
void FrameRect(QPainter &DC, const TRect &r, const QColor &c);
