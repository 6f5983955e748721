#include "core/report/reportbuilder.h"

#include "core/report/reportmetrics.h"

namespace rs {
ReportFont tahoma(double pt, bool bold) { return {QStringLiteral("Tahoma"), pt, bold}; }
ReportFont times(double pt, bool bold) { return {QStringLiteral("Times New Roman"), pt, bold}; }
ReportFont arial(double pt, bool bold) { return {QStringLiteral("Arial"), pt, bold}; }
}  // namespace rs

QString ReportItem::plainText() const
{
    QString s;
    for (const TextRun &r : runs)
        s += r.text;
    return s;
}

const ReportItem *ReportPage::find(const QString &name) const
{
    for (const ReportItem &it : items)
        if (it.name == name)
            return &it;
    return nullptr;
}

namespace {

ReportItem newItem(ReportItem::Kind kind, const QString &name, QRectF r)
{
    ReportItem it;
    it.kind = kind;
    it.name = name;
    it.r = r;
    return it;
}

}  // namespace

ReportItem &PageBuilder::add(ReportItem item)
{
    const double designY = item.r.top();
    item.r.translate(0, m_top + (m_shift ? m_shift(designY) : 0));
    m_page.items.push_back(std::move(item));
    return m_page.items.back();
}

ReportItem &PageBuilder::text(const QString &name, QRectF r, const QString &text, const ReportFont &font,
                              HAlign h, VAlign v)
{
    ReportItem it = newItem(ReportItem::Kind::Text, name, r);
    it.runs = {{text, font}};
    it.lines = WrapText(text, font, r.width());
    it.lineHeightMm = LineHeightMm(font);
    it.halign = h;
    it.valign = v;
    return add(std::move(it));
}

ReportItem &PageBuilder::turnedText(const QString &name, QRectF r, const QString &text, const ReportFont &font,
                                    HAlign h, VAlign v)
{
    ReportItem &it = this->text(name, r, text, font, h, v);
    it.rotation = 90;
    it.lines = WrapText(text, font, r.height());
    return it;
}

namespace {

bool linesFit(const QStringList &lines, const ReportFont &font, QSizeF boxMm)
{
    if (lines.size() * LineHeightMm(font) > boxMm.height() + kFitToleranceMm)
        return false;
    for (const QString &line : lines)
        if (TextWidthMm(line, font) > boxMm.width() + kWidthToleranceMm)
            return false;
    return true;
}

}  // namespace

bool PageBuilder::fits(const QString &text, const ReportFont &font, QSizeF boxMm)
{
    return linesFit(WrapText(text, font, boxMm.width()), font, boxMm);
}

double PageBuilder::fittingSize(const QString &text, const ReportFont &font, QSizeF boxMm, double minPt)
{
    // Quarter points from the top: the first size that fits is the largest.
    for (double pt = font.pt; pt >= minPt - 1e-9; pt -= 0.25)
        if (fits(text, font.withSize(pt), boxMm))
            return pt;
    return minPt;
}

ReportItem &PageBuilder::fittedText(const QString &name, QRectF r, const QString &text, const ReportFont &font,
                                    double minPt, HAlign h, VAlign v)
{
    return this->text(name, r, text, font.withSize(fittingSize(text, font, r.size(), minPt)), h, v);
}

ReportItem &PageBuilder::runs(const QString &name, QRectF r, const QVector<TextRun> &runs, HAlign h,
                              VAlign v)
{
    ReportItem it = newItem(ReportItem::Kind::Text, name, r);
    it.runs = runs;
    for (const TextRun &run : runs)
        it.lineHeightMm = std::max(it.lineHeightMm, LineHeightMm(run.font));
    it.halign = h;
    it.valign = v;
    return add(std::move(it));
}

ReportItem &PageBuilder::growingText(const QString &name, QRectF r, const QString &text,
                                     const ReportFont &font)
{
    ReportItem &it = this->text(name, r, text, font);
    it.r.setHeight(r.height() + (it.lines.size() - 1) * it.lineHeightMm);
    return it;
}

double PageBuilder::growth(const ReportItem &item, double designHeight)
{
    return item.r.height() - designHeight;
}

ReportItem &PageBuilder::box(const QString &name, QRectF r, const QColor &fill, const Frame &frame)
{
    ReportItem it = newItem(ReportItem::Kind::Box, name, r);
    it.fill = fill;
    it.frame = frame;
    return add(std::move(it));
}

ReportItem &PageBuilder::panel(QRectF r)
{
    return box(QStringLiteral("panel"), r, rs::PanelGrey, {AllSides, rs::Silver, kDesignPxMm});
}

ReportItem &PageBuilder::writingLine(QRectF r)
{
    return box(QStringLiteral("writingLine"), r, Qt::white, {BottomSide, Qt::black, kDesignPxMm});
}

ReportItem &PageBuilder::mark(double x, double y)
{
    return box(QStringLiteral("mark"), {x, y, 5, 5}, Qt::black);
}

void PageBuilder::cells(const QString &name, double x, double y, int count)
{
    for (int i = 0; i < count; ++i)
        box(name, {x + 6.0 * i, y, 5, 7}, Qt::white, {AllSides, rs::Grey, kDesignPxMm, Qt::DotLine});
}

ReportItem &PageBuilder::line(const QString &name, QPointF a, QPointF b, const QColor &color, double widthMm,
                              Qt::PenStyle style)
{
    ReportItem it = newItem(ReportItem::Kind::Line, name, QRectF(a, b));
    it.frame = {AllSides, color, widthMm, style};
    return add(std::move(it));
}

ReportItem &PageBuilder::barcode(const QString &name, QRectF r, const QString &digits, double moduleMm,
                                 int rotation)
{
    ReportItem it = newItem(ReportItem::Kind::Barcode, name, r);
    it.digits = digits;
    it.moduleMm = moduleMm;
    it.rotation = rotation;
    return add(std::move(it));
}

ReportItem &PageBuilder::image(const QString &name, QRectF r, const QImage &img)
{
    ReportItem it = newItem(ReportItem::Kind::Image, name, r);
    it.image = img;
    return add(std::move(it));
}

ReportItem &PageBuilder::richText(const QString &name, QRectF r, std::shared_ptr<QTextDocument> doc,
                                  double docTopMm)
{
    ReportItem it = newItem(ReportItem::Kind::RichText, name, r);
    it.doc = std::move(doc);
    it.docTopMm = docTopMm;
    return add(std::move(it));
}
