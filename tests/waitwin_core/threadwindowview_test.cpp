#include "core/threadwindow/threadwindowview.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr double kSecond = 1.0 / 86400;
constexpr TColor kLavender = MakeColor(198, 198, 255);

// A view whose state the tests set directly, with a clock they control.
struct View : TThreadWindowView {
    using TThreadWindowView::fCaption;
    using TThreadWindowView::fCaptionColor;
    using TThreadWindowView::fColor;
    using TThreadWindowView::fCtl3D;
    using TThreadWindowView::fElementPos;
    using TThreadWindowView::fEnabled;
    using TThreadWindowView::fIcon;
    using TThreadWindowView::fIconSize;
    using TThreadWindowView::fMetrics;
    using TThreadWindowView::fPercent;
    using TThreadWindowView::fStartTime;
    using TThreadWindowView::fStateButton;
    using TThreadWindowView::fText;
    using TThreadWindowView::fTotalTime;
    using TThreadWindowView::LoadDefaultIcon;

    double now = 40000.0;
    double Now() const override { return now; }

    // The wait window as the data module shows it: no caption, hourglass, no button, bar at 0.
    View()
    {
        fColor = kLavender;
        fCaption.clear();
        fEnabled = false;
        fPercent = 0;
        fCtl3D = false;
        LoadDefaultIcon();
    }

    TElementPos layout(int w, int h)
    {
        TElementPos e;
        CalcLayout({0, 0, w, h}, e);
        return e;
    }

    QImage render(int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        fLayoutUpdated = false;
        PaintWindow(img, QRegion(0, 0, w, h), {100, 100, 100 + w, 100 + h}, {0, 0, w, h});
        return img;
    }
};

TColor Pixel(const QImage &img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }

bool HasInk(const QImage &img, const QRect &r, TColor background)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Pixel(img, x, y) != background)
                return true;
    return false;
}

int Luma(TColor c) { return qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11; }

TEST(ThreadWindowLayout, WaitWindowPartsAndVariants)
{
    struct Case {
        const char *name;
        int iconSize, percent;
        bool caption;
        TRect icon, progress, text;
    } cases[] = {
        {"bar at 0", 32, 0, false, {8, 8, 40, 40}, {48, 42, 277, 50}, {48, 8, 277, 41}},
        {"no bar: the text reaches 8 px above the bottom", 32, -1, false,
         {8, 8, 40, 40}, {8, 50, 277, 50}, {48, 8, 277, 50}},
        {"no picture: text and bar start 8 px from the edge", 0, 0, false,
         {8, 8, 8, 8}, {8, 42, 277, 50}, {8, 8, 277, 41}},
        {"negative picture size is no picture", -1, -1, false,
         {8, 8, 8, 8}, {8, 50, 277, 50}, {8, 8, 277, 50}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        View v;
        v.fIconSize = c.iconSize;
        v.fPercent = c.percent;
        const TElementPos e = v.layout(285, 58);
        EXPECT_EQ(e.IconRect, c.icon);
        EXPECT_EQ(e.ProgressRect, c.progress);
        EXPECT_EQ(e.TextRect, c.text);
        EXPECT_TRUE(e.ButtonRect.IsEmpty());
        EXPECT_EQ(e.CaptionRect, (TRect{0, 0, 285, 0}));
    }
}

TEST(ThreadWindowLayout, CaptionButtonAndCountdownMoveTheOtherParts)
{
    View v;
    v.fMetrics.SmallCaptionHeight = 17;
    v.fCaption = QStringLiteral("Заголовок");
    v.fEnabled = true;
    v.fStartTime = v.now;
    const TElementPos e = v.layout(300, 120);
    EXPECT_EQ(e.CaptionRect, (TRect{4, 4, 296, 21}));
    EXPECT_EQ(e.IconRect, (TRect{8, 29, 40, 61})) << "the picture sits right under the band";
    EXPECT_EQ(e.Reserv.Top, e.IconRect.Bottom);
    EXPECT_EQ(e.Reserv.Left + e.Reserv.Right, e.IconRect.Left + e.IconRect.Right)
        << "the countdown is centred under the picture";
    EXPECT_EQ(e.ButtonRect.Right, 292);
    EXPECT_EQ(e.ButtonRect.Bottom, 112);
    EXPECT_EQ(e.ProgressRect.Bottom, e.ButtonRect.Top - 8) << "the bar moves above the button";
    EXPECT_EQ(e.ProgressRect.Height(), 8);
    EXPECT_EQ(e.ProgressRect.Right, 292);
    EXPECT_EQ(e.TextRect.Bottom, e.ProgressRect.Top - 1);

    // A window too low for the bar to pass under the countdown: the bar starts after it,
    // and after the picture when it is also beside that.
    const TElementPos low = v.layout(300, 80);
    EXPECT_LT(low.ProgressRect.Top, low.Reserv.Bottom);
    EXPECT_GT(low.ProgressRect.Left, low.Reserv.Right);
    EXPECT_EQ(low.ProgressRect.Left, low.IconRect.Right + 8);
    v.fIconSize = 0;
    const TElementPos lowNoIcon = v.layout(300, 66);
    ASSERT_LT(lowNoIcon.ProgressRect.Top, lowNoIcon.Reserv.Bottom);
    EXPECT_EQ(lowNoIcon.ProgressRect.Left, lowNoIcon.Reserv.Right + 8);
    v.fIconSize = 32;

    v.fPercent = -1;
    const TElementPos noBar = v.layout(300, 120);
    EXPECT_EQ(noBar.TextRect.Bottom, noBar.ButtonRect.Top - 1)
        << "without a bar the text ends above the button";
}

TEST(ThreadWindowLayout, DefaultRectGrowsWithEachPart)
{
    View v;
    v.fMetrics.WorkWidth = 1280;
    v.fMetrics.WorkHeight = 1024;
    v.fPercent = -1;
    v.fText = QStringLiteral("Коротко");
    TRect base;
    v.CalcDefaultRect(base);
    EXPECT_EQ(base.Left + base.Right, 1280 - (base.Width() % 2)) << "centred across";
    EXPECT_NEAR(base.Top + base.Bottom, 1024 * 2 / 3, 1) << "centred in the upper two thirds";
    EXPECT_EQ(base.Height(), 32 + 16) << "one line of text is lower than the picture";

    const auto grown = [&](auto change) {
        View w;
        w.fMetrics = v.fMetrics;
        w.fPercent = v.fPercent;
        w.fText = v.fText;
        change(w);
        TRect r;
        w.CalcDefaultRect(r);
        return r;
    };
    EXPECT_EQ(grown([](View &w) { w.fPercent = 0; }).Height(), base.Height() + 16);
    EXPECT_EQ(grown([](View &w) { w.fIconSize = 0; }).Width(), base.Width() - 40);
    EXPECT_GT(grown([](View &w) { w.fText += QStringLiteral(" і значно довше"); }).Width(),
              base.Width());
    EXPECT_GT(grown([](View &w) {
                  w.fIconSize = 0;
                  w.fText += QStringLiteral("\rдругий рядок");
              }).Height(),
              grown([](View &w) { w.fIconSize = 0; }).Height())
        << "a carriage return starts a line";
    const TRect withButton = grown([](View &w) { w.fEnabled = true; });
    EXPECT_EQ(withButton.Top, base.Top) << "the button grows the window downwards";
    EXPECT_GT(withButton.Height(), base.Height() + 12);
    const TRect withCaption = grown([](View &w) { w.fCaption = QStringLiteral("Увага"); });
    EXPECT_EQ(withCaption.Height(), base.Height() + v.fMetrics.SmallCaptionHeight + 4);
}

TEST(ThreadWindowPaint, BlendMovesTheSecondColourTowardTheFirst)
{
    struct Case {
        TColor a, b;
        int alpha;
        TColor expected;
    } cases[] = {
        {clBlack, clWhite, 170, MakeColor(86, 86, 86)},
        {clWhite, clBlack, 128, MakeColor(127, 127, 127)},
        {MakeColor(200, 100, 0), MakeColor(0, 50, 255), 64, MakeColor(50, 62, 191)},
        {MakeColor(10, 20, 30), kLavender, 0, kLavender},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Blend(c.a, c.b, c.alpha), c.expected) << c.alpha;
}

TEST(ThreadWindowPaint, ShadesAreDarkerAndLighter)
{
    for (TColor c : {kLavender, SysColor(TSysColor::clBtnFace), MakeColor(122, 150, 223),
                     MakeColor(40, 40, 40)}) {
        EXPECT_LT(Luma(ShadowShade(c, -50)), Luma(c));
        EXPECT_LE(Luma(ShadowShade(c, -80)), Luma(ShadowShade(c, -50)));
        EXPECT_GT(Luma(HighlightShade(c, 50)), Luma(c));
    }
    EXPECT_EQ(HighlightShade(clWhite, 50), clWhite);
}

TEST(ThreadWindowPaint, CountdownText)
{
    const double start = 41000.25;
    struct Case {
        double total, after;  // seconds
        const char *text;
    } cases[] = {
        {100, 0, "01:41"},   {100, 40, "01:01"},  {100, 40.5, "01:00"}, {100, 42, "59"},
        {100, 100, "01"},    {100, 100.4, "00"},  {100, 100.5, ""},   {100, 130, ""},
        {7200, 0, "02:00:01"}, {30, 0, "31"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CountdownText(start, c.total * kSecond, start + c.after * kSecond),
                  QString::fromUtf8(c.text))
            << c.total << " s, " << c.after << " s on";
}

TEST(ThreadWindowPaint, FlatBorderFadesInwards)
{
    View v;
    v.fIconSize = 0;
    v.fIcon = QImage();
    v.fPercent = -1;
    v.fText.clear();
    const QImage img = v.render(120, 40);
    const int alphas[] = {170, 127, 84, 42};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TColor ring = Blend(clBlack, kLavender, alphas[i]);
        EXPECT_EQ(Pixel(img, i, 20), ring);
        EXPECT_EQ(Pixel(img, 60, i), ring);
        EXPECT_EQ(Pixel(img, 119 - i, 20), ring);
        EXPECT_EQ(Pixel(img, 60, 39 - i), ring);
    }
    EXPECT_FALSE(HasInk(img, QRect(4, 4, 112, 32), kLavender)) << "the inside is the background";
}

TEST(ThreadWindowPaint, BevelIsLitFromTheTopLeft)
{
    View v;
    v.fIconSize = 0;
    v.fPercent = -1;
    v.fText.clear();
    v.fCtl3D = true;
    const QImage raised = v.render(80, 40);
    EXPECT_LT(Luma(Pixel(raised, 40, 39)), Luma(kLavender)) << "bottom edge in shadow";
    EXPECT_LT(Luma(Pixel(raised, 79, 20)), Luma(kLavender)) << "right edge in shadow";
    EXPECT_GT(Luma(Pixel(raised, 40, 1)), Luma(kLavender)) << "top edge lit";

    QImage sunken(80, 40, QImage::Format_RGB32);
    sunken.fill(Qt::magenta);
    {
        QPainter p(&sunken);
        p.setBrush(ToQColor(kLavender));
        v.PaintFrame(p, {0, 0, 80, 40}, true, clBlack, 4, true);
    }
    EXPECT_LT(Luma(Pixel(sunken, 40, 1)), Luma(kLavender)) << "sunken: top edge in shadow";
    EXPECT_EQ(Pixel(sunken, 40, 20), kLavender) << "the inside is filled with the brush";
}

TEST(ThreadWindowPaint, ProgressBarFillsByTenthsOfAPercent)
{
    View v;
    v.fText.clear();
    const TRect bar{48, 42, 277, 50};
    const TRect inner = bar.Shrunk(1);
    const TColor fill = HighlightShade(kLavender, 50);
    const TColor outline = ShadowShade(kLavender, -50);

    v.fPercent = 500;
    const QImage half = v.render(285, 58);
    ASSERT_EQ(v.fElementPos.ProgressRect, bar);
    const int filled = (500 * inner.Width() + 500) / 1000;
    EXPECT_EQ(Pixel(half, inner.Left, 46), fill);
    EXPECT_EQ(Pixel(half, inner.Left + filled - 1, 46), fill);
    EXPECT_EQ(Pixel(half, inner.Left + filled, 46), kLavender);
    EXPECT_EQ(Pixel(half, bar.Left, bar.Top), outline);
    EXPECT_EQ(Pixel(half, bar.Right - 1, bar.Bottom - 1), outline);

    v.fPercent = 1000;
    const QImage full = v.render(285, 58);
    EXPECT_EQ(Pixel(full, inner.Right - 1, inner.Bottom - 1), fill);
    v.fPercent = 1500;
    EXPECT_EQ(v.render(285, 58), full) << "1500 paints as 1000";

    v.fPercent = -1;
    const QImage none = v.render(285, 58);
    EXPECT_FALSE(HasInk(none, QRect(48, 42, 229, 8), kLavender)) << "no bar at -1";

    // On white the lighter shade is white itself, so the bar takes the darker one.
    v.fColor = clWhite;
    v.fPercent = 1000;
    EXPECT_LT(Luma(Pixel(v.render(285, 58), 100, 46)), Luma(clWhite));
}

TEST(ThreadWindowPaint, PictureAndTextDrawOnlyWhereLaidOut)
{
    View v;
    v.fPercent = -1;
    const QImage withIcon = v.render(285, 58);
    EXPECT_TRUE(HasInk(withIcon, QRect(8, 8, 32, 32), kLavender)) << "the hourglass";
    EXPECT_TRUE(HasInk(withIcon, QRect(48, 8, 229, 20), kLavender)) << "the text";

    v.fIconSize = 0;
    const QImage noIcon = v.render(285, 58);
    EXPECT_TRUE(HasInk(noIcon, QRect(8, 8, 8, 20), kLavender)) << "the text moves to the edge";
    EXPECT_NE(noIcon.copy(8, 8, 32, 32), withIcon.copy(8, 8, 32, 32));
}

TEST(ThreadWindowPaint, LongCaptionEndsInAnEllipsis)
{
    View v;
    v.fPercent = -1;
    v.fCaptionColor = MakeColor(122, 150, 223);
    v.fCaption = QString(40, QChar(0x0416));  // tall letters all the way across
    const QImage img = v.render(200, 80);
    const TRect band = v.fElementPos.CaptionRect;
    ASSERT_FALSE(band.IsEmpty());
    const QFont f = DefaultFont(TDefaultFont::dSmCaptionFont);
    const QFontMetrics fm(f);
    const int dots = fm.horizontalAdvance(QChar(0x2026));
    // The last few columns of the band's text hold only the dots, low on the line; a cut-off
    // letter would reach up to the top of the capitals.
    const int textRight = band.Right - 2;
    const int capTop = (band.Top + band.Bottom - fm.height() - 1) / 2 + fm.ascent() - fm.capHeight();
    EXPECT_FALSE(HasInk(img, QRect(textRight - dots + 1, capTop, dots - 2, fm.capHeight() / 2),
                        v.fCaptionColor));
    EXPECT_TRUE(HasInk(img, QRect(band.Left + 4, band.Top, 40, band.Height()), v.fCaptionColor));
}

TEST(ThreadWindowPaint, ButtonStatesAndCountdown)
{
    View v;
    v.fEnabled = true;
    v.fPercent = -1;
    v.fStartTime = v.now;
    v.fTotalTime = 100 * kSecond;
    const QImage flat = v.render(285, 90);
    const TRect b = v.fElementPos.ButtonRect;
    ASSERT_FALSE(b.IsEmpty());
    EXPECT_EQ(Pixel(flat, b.Left, b.Top), kLavender) << "a flat button shows only its word";
    EXPECT_TRUE(HasInk(flat, b.toQRect(), kLavender));
    EXPECT_TRUE(HasInk(flat, v.fElementPos.Reserv.toQRect(), kLavender)) << "countdown shown";

    v.fStateButton = BST_PUSHED;
    const QImage pressed = v.render(285, 90);
    EXPECT_LT(Luma(Pixel(pressed, b.Left + 1, b.Top + 1)), Luma(kLavender)) << "sunken frame";
    EXPECT_NE(pressed.copy(b.toQRect()), flat.copy(b.toQRect()));

    v.now += 101 * kSecond;
    EXPECT_FALSE(HasInk(v.render(285, 90), v.fElementPos.Reserv.toQRect(), kLavender))
        << "the countdown is gone after its end";
}

}  // namespace
