#include "core/report/reportmetrics.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QTextLayout>

QPaintDevice *LayoutDevice()
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dpm = qRound(kLayoutDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}

namespace {

// Qt takes an absolute letter spacing in pixels of its default resolution and scales it to the
// device; find that resolution once by measuring a spacing on the reference device.
double spacingDpi()
{
    static const double dpi = [] {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(10);
        const double w0 = QFontMetricsF(f, LayoutDevice()).horizontalAdvance(QStringLiteral("0000"));
        f.setLetterSpacing(QFont::AbsoluteSpacing, 10);
        const double w1 = QFontMetricsF(f, LayoutDevice()).horizontalAdvance(QStringLiteral("0000"));
        const double devicePxPerUnit = (w1 - w0) / 40;
        return devicePxPerUnit > 0 ? kLayoutDpi / devicePxPerUnit : kLayoutDpi;
    }();
    return dpi;
}

}  // namespace

QFont MakeQFont(const ReportFont &font)
{
    QFont f(font.family);
    f.setPointSizeF(font.pt);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    // Outlines without hinting keep advances proportional to the size on every device.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    if (font.spacingPx != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, font.spacingPx * kDesignPxMm / kMmPerInch * spacingDpi());
    return f;
}

double LineHeightMm(const ReportFont &font)
{
    return QFontMetricsF(MakeQFont(font), LayoutDevice()).lineSpacing() / kLayoutPxPerMm;
}

double TextWidthMm(const QString &text, const ReportFont &font)
{
    return QFontMetricsF(MakeQFont(font), LayoutDevice()).horizontalAdvance(text) / kLayoutPxPerMm;
}

QStringList WrapText(const QString &text, const ReportFont &font, double widthMm)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    const QFont qf = MakeQFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString &para : text.split(breaks)) {
        QTextLayout layout(para, qf, LayoutDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthMm * kLayoutPxPerMm);
            QString part = para.mid(line.textStart(), line.textLength());
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
            lines << part;
            any = true;
        }
        layout.endLayout();
        if (!any)
            lines << QString();
    }
    return lines;
}
