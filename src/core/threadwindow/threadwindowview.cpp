#include "core/threadwindow/threadwindowview.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ThreadWindowTexts {
QString DefaultMessage() { return QStringLiteral("Дождитесь окончания текущей операции!"); }
QString Cancel() { return QStringLiteral("Отмена"); }
QString TimePattern() { return QStringLiteral("00:00:00"); }
}  // namespace ThreadWindowTexts

namespace {

QSize LineSize(const QFont &f, const QString &text)
{
    const QFontMetrics fm(f);
    return QSize(fm.horizontalAdvance(text), fm.height());
}

// Text on one line inside r, in the pen's colour; with an opaque background mode the
// rectangle is first filled with the painter's background.
void TextOut(QPainter &DC, const TRect &r, const QString &text, int align)
{
    if (DC.backgroundMode() == Qt::OpaqueMode)
        DC.fillRect(r.toQRect(), DC.background());
    DC.drawText(r.toQRect(), align | Qt::TextSingleLine, text);
}

void SetTextColours(QPainter &DC, TColor text, TColor back, bool opaque)
{
    DC.setPen(ToQColor(text));
    if (back == clNone)
        opaque = false;
    else
        DC.setBackground(ToQColor(back));
    DC.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
}

}  // namespace

TThreadWindowView::TThreadWindowView()
    : fText(ThreadWindowTexts::DefaultMessage()),
      fColor(SysColor(TSysColor::clBtnFace)),
      fCaptionColor(SysColor(TSysColor::clActiveCaption)),
      fFontColor(SysColor(TSysColor::clWindowText)),
      fCaptionFontColor(SysColor(TSysColor::clCaptionText)),
      fFont(DefaultFont(TDefaultFont::dMessageFont)),
      fCaptionFont(DefaultFont(TDefaultFont::dSmCaptionFont)),
      fTimerFont(DefaultFont(TDefaultFont::dTimeFont))
{
}

TThreadWindowView::~TThreadWindowView() = default;

double TThreadWindowView::Now() const { return DateTimeNow(); }

void TThreadWindowView::LoadDefaultIcon()
{
    fIconSize = fMetrics.IconSize;
    fIcon = DefaultHourglass(fIconSize);
}

QString TThreadWindowView::TimeText() const
{
    if (fStartTime <= 0)
        return {};
    return CountdownText(fStartTime, fTotalTime, Now());
}

TRect TThreadWindowView::AreaRect(TUpdateArea a) const
{
    switch (a) {
    case TUpdateArea::uaIcon: return fElementPos.IconRect;
    case TUpdateArea::uaProgress: return fElementPos.ProgressRect;
    case TUpdateArea::uaButton: return fElementPos.ButtonRect;
    case TUpdateArea::uaCaption: return fElementPos.CaptionRect;
    case TUpdateArea::uaTimer: return fElementPos.Reserv;
    case TUpdateArea::uaAll:
    case TUpdateArea::uaWindow: break;
    }
    return {};
}

void TThreadWindowView::CalcDefaultRect(TRect &Rect)
{
    const int W = fMetrics.WorkWidth;
    const int H = fMetrics.WorkHeight * 2 / 3;
    const QSize t = QFontMetrics(fFont).size(0, DisplayText(fText));
    int w = t.width() + 16;
    if (fIconSize > 0)
        w += fIconSize + 8;
    int h = std::max(fIconSize, t.height()) + 16;
    if (fPercent >= 0)
        h += 16;
    Rect = TRect{(W - w) / 2, (H - h) / 2, (W + w) / 2, (H + h) / 2}.Moved(fMetrics.WorkLeft, fMetrics.WorkTop);
    if (fEnabled)
        Rect.Bottom += LineSize(fFont, ThreadWindowTexts::Cancel()).height() + 12;
    if (!fCaption.isEmpty())
        Rect.Bottom += fMetrics.SmallCaptionHeight + 4;
}

void TThreadWindowView::CalcLayout(const TRect &ClientRect, TElementPos &ElementPos)
{
    const auto [L, T, R, B] = ClientRect;
    TElementPos &E = ElementPos;
    E.CaptionRect = fCaption.isEmpty() ? TRect{L, T, R, T}
                                       : TRect{L + 4, T + 4, R - 4, T + 4 + fMetrics.SmallCaptionHeight};
    const int CB = E.CaptionRect.Bottom;

    const int S = std::max(fIconSize, 0);
    E.IconRect = {L + 8, CB + 8, L + 8 + S, CB + 8 + S};

    const QSize tm = LineSize(fTimerFont, ThreadWindowTexts::TimePattern());
    const int tl = (E.IconRect.Left + E.IconRect.Right - tm.width()) / 2;
    E.Reserv = {tl, E.IconRect.Bottom, tl + tm.width(), E.IconRect.Bottom + tm.height()};

    if (fEnabled) {
        const QSize b = LineSize(fFont, ThreadWindowTexts::Cancel());
        E.ButtonRect = {R - 18 - b.width(), B - 14 - b.height(), R - 8, B - 8};
    } else {
        E.ButtonRect = {};
    }

    TRect &P = E.ProgressRect;
    P = {L + 8, B - 16, R - 8, B - 8};
    if (fPercent < 0)
        P.Top = P.Bottom;
    if (fEnabled)
        P = P.Moved(0, -(E.ButtonRect.Height() + 8));
    if (fStartTime > 0 && P.Top < E.Reserv.Bottom)
        P.Left = E.Reserv.Right + 8;
    if (P.Top < E.IconRect.Bottom + 8 && fIconSize > 0)
        P.Left = E.IconRect.Right + 8;

    E.TextRect = TRect{L, CB, R, B}.Shrunk(8);
    if (fIconSize > 0)
        E.TextRect.Left = E.IconRect.Right + 8;
    if (fPercent >= 0)
        E.TextRect.Bottom = P.Top - 1;
    else if (fEnabled)
        E.TextRect.Bottom = E.ButtonRect.Top - 1;
}

void TThreadWindowView::PaintWindow(QImage &Target, const QRegion &Clip, const TRect &WindowRect,
                                    const TRect &ClientRect)
{
    if (!fLayoutUpdated) {
        CalcLayout(ClientRect, fElementPos);
        fLayoutUpdated = true;
        ++fLayoutCount;
    }
    QPainter DC(&Target);
    DC.setClipRegion(Clip);
    DC.setBrush(BackgroundBrush());
    DC.setPen(Qt::black);
    DC.setFont(fFont);
    SetTextColours(DC, fFontColor, fColor, false);
    Paint(DC, WindowRect);
}

void TThreadWindowView::Paint(QPainter &DC, const TRect &WindowRect)
{
    const TRect R = WindowRect.AtOrigin();
    if (!DC.hasClipping())
        DC.setClipRect(R.toQRect());
    const QBrush background = BackgroundBrush();
    DC.save();
    DC.setPen(ToQColor(ShadowShade(fColor, -50)));
    DC.setBrush(background);
    const TElementPos &E = fElementPos;

    if (fPercent >= 0 && !E.ProgressRect.IsEmpty()) {
        PaintProgress(DC, E.ProgressRect, fPercent);
        ExcludeClipRect(DC, E.ProgressRect);
    }
    if (HasIcon() && !E.IconRect.IsEmpty()) {
        PaintIcon(DC, E.IconRect, background, fIcon);
        ExcludeClipRect(DC, E.IconRect);
    }
    // Each part sets what it draws with; nothing is restored in between, as restoring the
    // painter would also give back the clip areas the parts have just excluded.
    if (fEnabled) {
        DC.setFont(fFont);
        SetTextColours(DC, fFontColor, fColor, true);
        DC.setPen(Qt::NoPen);
        DC.setBrush(background);
        PaintButton(DC, E.ButtonRect, fStateButton);
        ExcludeClipRect(DC, E.ButtonRect);
    }
    if (!fCaption.isEmpty() && !E.CaptionRect.IsEmpty()) {
        DC.setFont(fCaptionFont);
        SetTextColours(DC, fCaptionFontColor, fCaptionColor == clNone ? fColor : fCaptionColor,
                       fCaptionColor != clNone);
        PaintCaption(DC, E.CaptionRect, fCaption);
        ExcludeClipRect(DC, E.CaptionRect);
    }
    if (fStartTime > 0) {
        DC.setFont(fTimerFont);
        SetTextColours(DC, fFontColor, fColor, true);
        PaintTimer(DC, E.Reserv);
    }
    DC.setBrush(background);
    PaintBorder(DC, R, fCtl3D);
    if (!fText.isEmpty() && !E.TextRect.IsEmpty()) {
        DC.setFont(fFont);
        DC.setBrush(background);
        SetTextColours(DC, fFontColor, fColor, false);
        PaintText(DC, E.TextRect, fText);
    }
    DC.restore();
}

void TThreadWindowView::PaintProgress(QPainter &DC, const TRect &Rect, int Percent)
{
    if (Percent < 0)
        return;
    const TRect I = Rect.Shrunk(1);
    const int filled = (std::min(Percent, 1000) * I.Width() + 500) / 1000;
    if (filled > 0) {
        TColor fill = HighlightShade(fColor, 50);
        if (fill == fColor)
            fill = ShadowShade(fColor, -80);
        const TRect part{I.Left, I.Top, I.Left + filled, I.Bottom};
        DC.fillRect(part.toQRect(), ToQColor(fill));
        ExcludeClipRect(DC, part);
    }
    Rectangle(DC, Rect);
}

void TThreadWindowView::PaintButton(QPainter &DC, const TRect &Rect, uint32_t State)
{
    const bool pressed = State & BST_PUSHED;
    const bool hot = State & BST_HOT;
    const QString caption = ThreadWindowTexts::Cancel();
    const QSize t = LineSize(DC.font(), caption);
    const int w = std::min(t.width(), Rect.Width() - 8);
    const int h = std::min(t.height(), Rect.Height() - 6);
    const int left = (Rect.Left + Rect.Right - w + 1) / 2;
    const int top = (Rect.Top + Rect.Bottom - h + 1) / 2;
    TRect tr = TRect{left, top, left + w, top + h}.Moved(0, -1);
    if (pressed)
        tr = tr.Moved(1, 1);

    const TColor text = hot ? SysColor(TSysColor::clHotLight)
                            : (fFontColor == clNone ? SysColor(TSysColor::clBtnText) : fFontColor);
    const TColor back = pressed ? HighlightShade(fColor, 12) : fColor;
    SetTextColours(DC, text, back, true);
    TextOut(DC, tr, caption, Qt::AlignLeft | Qt::AlignTop);
    ExcludeClipRect(DC, tr);

    if (hot || fCtl3D || pressed) {
        DC.setBrush(ToQColor(back));
        PaintFrame(DC, Rect, pressed, clBlack, 2, fCtl3D);
    } else {
        DC.fillRect(Rect.toQRect(), BackgroundBrush());
    }
}

void TThreadWindowView::PaintTimer(QPainter &DC, const TRect &Rect)
{
    const QString text = TimeText();
    if (text.isEmpty())
        return;
    const QSize t = LineSize(DC.font(), text);
    const int left = Rect.Left + (Rect.Width() - t.width()) / 2;
    const TRect tr{left, Rect.Top, left + t.width(), Rect.Top + t.height()};
    TextOut(DC, tr, text, Qt::AlignLeft | Qt::AlignTop);
    ExcludeClipRect(DC, tr);
}

void TThreadWindowView::PaintText(QPainter &DC, const TRect &Rect, const QString &Text)
{
    DC.drawText(Rect.toQRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, DisplayText(Text));
}

void TThreadWindowView::PaintCaption(QPainter &DC, const TRect &Rect, const QString &Text)
{
    const QFontMetrics fm(DC.font());
    const QSize t = LineSize(DC.font(), Text);
    const int w = std::min(t.width(), Rect.Width() - 4);
    const int h = std::min(t.height(), Rect.Height());
    const int left = (Rect.Left + Rect.Right - w) / 2;
    const int top = (Rect.Top + Rect.Bottom - h - 1) / 2;
    const TRect tr{left, top, left + w, top + h};
    TextOut(DC, tr, fm.elidedText(Text, Qt::ElideRight, w), Qt::AlignLeft | Qt::AlignTop);
    ExcludeClipRect(DC, {tr.Left, tr.Top, tr.Right - 1, tr.Bottom});
    if (fCaptionColor != clNone)
        DC.fillRect(Rect.toQRect(), ToQColor(fCaptionColor));
}

void TThreadWindowView::PaintIcon(QPainter &DC, const TRect &Rect, const QBrush &Brush,
                                  const QImage &Icon)
{
    DC.fillRect(Rect.toQRect(), Brush);
    QImage frame = Icon;
    // A strip of square frames side by side is an animated picture: show frame fIconIndex.
    const int side = Icon.height();
    if (side > 0 && Icon.width() >= 2 * side) {
        const int frames = Icon.width() / side;
        const int k = ((fIconIndex % frames) + frames) % frames;
        frame = Icon.copy(k * side, 0, side, side);
    }
    DC.save();
    DC.setRenderHint(QPainter::SmoothPixmapTransform);
    DC.drawImage(Rect.toQRect(), frame);
    DC.restore();
}

void TThreadWindowView::PaintFrame(QPainter &DC, const TRect &Rect, bool Sunken, TColor Color,
                                   int Width, bool Ctl3D)
{
    const QBrush fill = DC.brush();
    const auto softened = [&](TColor c, int alpha) {
        return (c == Color && Color == clBlack) ? alpha * 2 / 3 : alpha;
    };
    for (int i = 0; i < Width; ++i) {
        const TRect r = Rect.Shrunk(i);
        if (r.IsEmpty())
            break;
        const bool last = i == Width - 1;
        if (Ctl3D) {
            const double s = std::sin(i * std::numbers::pi / Width);
            const int light = Width == 1 ? 128 : int(std::lround(s * s * 128));
            TColor c1, c2;
            int a1, a2;
            if (!Sunken) {
                c1 = Color;
                a1 = int(std::lround(std::pow(double(Width - i) / Width, 2) * 255));
                c2 = clWhite;
                a2 = light;
            } else {
                c1 = clWhite;
                a1 = light;
                c2 = Color;
                a2 = int(std::lround(std::sqrt(double(i) / Width) * 255));
            }
            const TColor e1 = Blend(c1, fColor, softened(c1, a1));
            const TColor e2 = Blend(c2, fColor, softened(c2, a2));
            // Bottom and right edges first, then top and left; the two corners where they meet
            // take the mix of both.
            DC.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), ToQColor(e1));
            DC.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), ToQColor(e1));
            DC.fillRect(QRect(r.Left, r.Top, r.Width() - 1, 1), ToQColor(e2));
            DC.fillRect(QRect(r.Left, r.Top, 1, r.Height() - 1), ToQColor(e2));
            const QColor corner = ToQColor(Blend(e1, e2, 128));
            DC.fillRect(QRect(r.Left, r.Bottom - 1, 1, 1), corner);
            DC.fillRect(QRect(r.Right - 1, r.Top, 1, 1), corner);
            if (last && !r.Shrunk(1).IsEmpty())
                DC.fillRect(r.Shrunk(1).toQRect(), fill);
        } else {
            int alpha = Sunken ? i * 255 / Width : (Width - i) * 255 / Width;
            alpha = softened(Color, alpha);
            FrameRect(DC, r, ToQColor(Blend(Color, fColor, alpha)));
            if (last && !r.Shrunk(1).IsEmpty())
                DC.fillRect(r.Shrunk(1).toQRect(), fill);
        }
    }
    DC.setBrush(fill);
}

void TThreadWindowView::PaintBorder(QPainter &DC, const TRect &Rect, bool Ctl3D)
{
    PaintFrame(DC, Rect, false, clBlack, 4, Ctl3D);
}
