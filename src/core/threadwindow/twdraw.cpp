#include "core/threadwindow/twdraw.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Hue-luminance-saturation in the desktop's 0..240 scale.
constexpr int HLSMAX = 240;
constexpr int RGBMAX = 255;

struct Hls {
    int h, l, s;
};

Hls ToHls(TColor c)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    const int cMax = std::max({r, g, b}), cMin = std::min({r, g, b});
    Hls o{HLSMAX * 2 / 3, ((cMax + cMin) * HLSMAX + RGBMAX) / (2 * RGBMAX), 0};
    if (cMax == cMin)
        return o;
    const int sum = cMax + cMin, diff = cMax - cMin;
    if (o.l <= HLSMAX / 2)
        o.s = (diff * HLSMAX + sum / 2) / sum;
    else
        o.s = (diff * HLSMAX + (2 * RGBMAX - sum) / 2) / (2 * RGBMAX - sum);
    const auto delta = [&](int x) { return ((cMax - x) * (HLSMAX / 6) + diff / 2) / diff; };
    if (r == cMax)
        o.h = delta(b) - delta(g);
    else if (g == cMax)
        o.h = HLSMAX / 3 + delta(r) - delta(b);
    else
        o.h = 2 * HLSMAX / 3 + delta(g) - delta(r);
    if (o.h < 0)
        o.h += HLSMAX;
    if (o.h > HLSMAX)
        o.h -= HLSMAX;
    return o;
}

int HueToRgb(int n1, int n2, int hue)
{
    if (hue < 0)
        hue += HLSMAX;
    if (hue > HLSMAX)
        hue -= HLSMAX;
    if (hue < HLSMAX / 6)
        return n1 + ((n2 - n1) * hue + HLSMAX / 12) / (HLSMAX / 6);
    if (hue < HLSMAX / 2)
        return n2;
    if (hue < HLSMAX * 2 / 3)
        return n1 + ((n2 - n1) * (HLSMAX * 2 / 3 - hue) + HLSMAX / 12) / (HLSMAX / 6);
    return n1;
}

TColor FromHls(const Hls &c)
{
    if (c.s == 0) {
        const int v = c.l * RGBMAX / HLSMAX;
        return MakeColor(v, v, v);
    }
    const int m2 = c.l <= HLSMAX / 2 ? (c.l * (HLSMAX + c.s) + HLSMAX / 2) / HLSMAX
                                     : c.l + c.s - (c.l * c.s + HLSMAX / 2) / HLSMAX;
    const int m1 = 2 * c.l - m2;
    const auto ch = [&](int hue) {
        return std::clamp((HueToRgb(m1, m2, hue) * RGBMAX + HLSMAX / 2) / HLSMAX, 0, 255);
    };
    return MakeColor(ch(c.h + HLSMAX / 3), ch(c.h), ch(c.h - HLSMAX / 3));
}

TColor AdjustLuma(TColor c, int n)
{
    Hls h = ToHls(c);
    h.l = std::clamp(h.l + n, 0, HLSMAX);
    return FromHls(h);
}

}  // namespace

TColor Blend(TColor A, TColor B, int alpha)
{
    const auto ch = [alpha](int a, int b) {
        return std::clamp(b + (a * alpha) / 256 - (b * alpha + 128) / 256, 0, 255);
    };
    return MakeColor(ch(qRed(A), qRed(B)), ch(qGreen(A), qGreen(B)), ch(qBlue(A), qBlue(B)));
}

TColor ShadowShade(TColor c, int Strength) { return AdjustLuma(c, -std::abs(Strength)); }

TColor HighlightShade(TColor c, int Strength) { return AdjustLuma(c, std::abs(Strength)); }

TColor SysColor(TSysColor c)
{
    switch (c) {
    case TSysColor::clWindowText: return MakeColor(0, 0, 0);
    case TSysColor::clBtnFace: return MakeColor(240, 240, 240);
    case TSysColor::clBtnText: return MakeColor(0, 0, 0);
    case TSysColor::clCaptionText: return MakeColor(0, 0, 0);
    case TSysColor::clActiveCaption: return MakeColor(153, 180, 209);
    case TSysColor::cl3DLight: return MakeColor(227, 227, 227);
    case TSysColor::clInactiveCaption: return MakeColor(191, 205, 219);
    case TSysColor::clInactiveCaptionText: return MakeColor(67, 78, 84);
    case TSysColor::clHotLight: return MakeColor(0, 102, 204);
    }
    return clBlack;
}

QFont DefaultFont(TDefaultFont kind)
{
    QFont f;
    if (kind == TDefaultFont::dTimeFont) {
        f.setFamilies({QStringLiteral("Small Fonts"), QStringLiteral("DejaVu Sans")});
        f.setPixelSize(8);
        f.setStyleHint(QFont::TypeWriter);
        return f;
    }
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("DejaVu Sans")});
    f.setPixelSize(11);
    if (kind == TDefaultFont::dCaptionFont || kind == TDefaultFont::dSmCaptionFont)
        f.setBold(true);
    return f;
}

double DateTimeNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 local = now.toMSecsSinceEpoch() + qint64(now.offsetFromUtc()) * 1000;
    return 25569.0 + double(local) / 86400000.0;
}

QString CountdownText(double StartTime, double TotalTime, double Now)
{
    // Whole milliseconds, so the half-second edge does not depend on floating-point noise.
    const qint64 v = std::llround((StartTime + TotalTime - Now) * 86400000.0) + 1000;
    if (v <= 500)
        return {};
    const qint64 ofDay = v % 86400000;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const qint64 h = ofDay / 3600000, m = ofDay / 60000 % 60, s = ofDay / 1000 % 60;
    if (v > 3600000)
        return two(h) + u':' + two(m) + u':' + two(s);
    if (v > 60000)
        return two(m) + u':' + two(s);
    return two(s);
}

QImage DefaultHourglass(int Size)
{
    if (Size <= 0)
        return {};
    QImage img(Size, Size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(Size / 32.0, Size / 32.0);
    // Glass: two bulbs meeting at a narrow neck.
    QPainterPath glass;
    glass.moveTo(8, 4);
    glass.lineTo(24, 4);
    glass.cubicTo(24, 11, 18, 14, 17, 16);
    glass.cubicTo(18, 18, 24, 21, 24, 28);
    glass.lineTo(8, 28);
    glass.cubicTo(8, 21, 14, 18, 15, 16);
    glass.cubicTo(14, 14, 8, 11, 8, 4);
    glass.closeSubpath();
    p.setPen(QPen(QColor(40, 60, 110), 1.2));
    p.setBrush(QColor(225, 240, 255, 230));
    p.drawPath(glass);
    // Sand: what is left above, the pile below and the thin stream between.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(222, 170, 60));
    QPainterPath top;
    top.moveTo(11, 10);
    top.lineTo(21, 10);
    top.cubicTo(20, 12, 17, 14, 16, 15.5);
    top.cubicTo(15, 14, 12, 12, 11, 10);
    p.drawPath(top);
    QPainterPath pile;
    pile.moveTo(9.5, 27);
    pile.cubicTo(11, 22, 14, 21, 16, 20);
    pile.cubicTo(18, 21, 21, 22, 22.5, 27);
    pile.closeSubpath();
    p.drawPath(pile);
    p.fillRect(QRectF(15.6, 15.5, 0.8, 5), QColor(222, 170, 60));
    // Frame: top and bottom boards.
    p.setPen(QPen(QColor(70, 40, 15), 1));
    p.setBrush(QColor(150, 90, 40));
    p.drawRoundedRect(QRectF(5, 1.5, 22, 3), 1, 1);
    p.drawRoundedRect(QRectF(5, 27.5, 22, 3), 1, 1);
    return img;
}

QString DisplayText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void ExcludeClipRect(QPainter &DC, const TRect &r)
{
    if (r.IsEmpty())
        return;
    const QRegion current = DC.hasClipping() ? DC.clipRegion()
                                             : QRegion(0, 0, DC.device()->width(), DC.device()->height());
    DC.setClipRegion(current.subtracted(QRegion(r.toQRect())));
}

void FrameRect(QPainter &DC, const TRect &r, const QColor &c)
{
    if (r.IsEmpty())
        return;
    DC.fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
    DC.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
    DC.fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
    DC.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

void Rectangle(QPainter &DC, const TRect &r)
{
    if (r.IsEmpty())
        return;
    if (DC.brush().style() != Qt::NoBrush && !r.Shrunk(1).IsEmpty())
        DC.fillRect(r.Shrunk(1).toQRect(), DC.brush());
    if (DC.pen().style() != Qt::NoPen)
        FrameRect(DC, r, DC.pen().color());
}
