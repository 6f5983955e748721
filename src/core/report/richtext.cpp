#include "core/report/richtext.h"

#include "core/report/reportmetrics.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <limits>

namespace {

QPaintDevice *richTextDevice()
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dpm = qRound(kRichTextPxPerMm * 1000);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}

// Takes the document layout's drawing and hands it on to the real painter, all but the text
// items whose baseline lies outside the slice and the pictures whose middle does. The layout
// itself cannot be asked for that: of a paragraph running into the slice from above it also
// draws the line just before the slice.
class SliceEngine : public QPaintEngine {
public:
    SliceEngine(QPainter &target, double top, double bottom)
        : QPaintEngine(AllFeatures), t(target), base(target.transform()), top(top), bottom(bottom)
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override
    {
        t.setTransform(base);
        return true;
    }
    Type type() const override { return User; }

    // The layout sets no clip of its own on a document without pages; the caller's clip stays.
    void updateState(const QPaintEngineState &s) override
    {
        const DirtyFlags f = s.state();
        if (f & DirtyTransform) {
            m = s.transform();
            t.setTransform(m * base);
        }
        if (f & DirtyPen)
            t.setPen(s.pen());
        if (f & DirtyBrush)
            t.setBrush(s.brush());
        if (f & DirtyBrushOrigin)
            t.setBrushOrigin(s.brushOrigin());
        if (f & DirtyFont)
            t.setFont(s.font());
        if (f & DirtyBackground)
            t.setBackground(s.backgroundBrush());
        if (f & DirtyBackgroundMode)
            t.setBackgroundMode(s.backgroundMode());
        if (f & DirtyHints)
            t.setRenderHints(s.renderHints());
        if (f & DirtyOpacity)
            t.setOpacity(s.opacity());
        if (f & DirtyCompositionMode)
            t.setCompositionMode(s.compositionMode());
    }

    void drawTextItem(const QPointF &p, const QTextItem &ti) override
    {
        if (inSlice(m.map(p).y()))
            t.drawTextItem(p, ti);
    }
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        if (inSlice(m.mapRect(r).center().y()))
            t.drawPixmap(r, pm, sr);
    }
    void drawImage(const QRectF &r, const QImage &img, const QRectF &sr, Qt::ImageConversionFlags fl) override
    {
        if (inSlice(m.mapRect(r).center().y()))
            t.drawImage(r, img, sr, fl);
    }
    void drawTiledPixmap(const QRectF &r, const QPixmap &pm, const QPointF &s) override { t.drawTiledPixmap(r, pm, s); }
    void drawPath(const QPainterPath &path) override { t.drawPath(path); }
    void drawRects(const QRectF *r, int n) override { t.drawRects(r, n); }
    void drawLines(const QLineF *l, int n) override { t.drawLines(l, n); }
    void drawEllipse(const QRectF &r) override { t.drawEllipse(r); }
    void drawPoints(const QPointF *p, int n) override { t.drawPoints(p, n); }
    void drawPolygon(const QPointF *p, int n, PolygonDrawMode mode) override
    {
        switch (mode) {
        case OddEvenMode: t.drawPolygon(p, n, Qt::OddEvenFill); break;
        case WindingMode: t.drawPolygon(p, n, Qt::WindingFill); break;
        case ConvexMode: t.drawConvexPolygon(p, n); break;
        case PolylineMode: t.drawPolyline(p, n); break;
        }
    }

private:
    bool inSlice(double y) const { return y >= top && y < bottom; }

    QPainter &t;
    const QTransform base;
    QTransform m;
    const double top, bottom;
};

// A device of the rich text's own resolution whose engine is the slice filter.
class SliceDevice : public QPaintDevice {
public:
    SliceDevice(QPainter &target, double top, double bottom) : m_engine(target, top, bottom) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        const int dpi = qRound(kRichTextPxPerMm * kMmPerInch);
        constexpr int side = 1 << 20;
        switch (m) {
        case PdmWidth:
        case PdmHeight: return side;
        case PdmWidthMM:
        case PdmHeightMM: return qRound(side / kRichTextPxPerMm);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return dpi;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return qRound(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable SliceEngine m_engine;
};

}  // namespace

void DrawRichTextSlice(QPainter &painter, const QTextDocument &doc, double topPx, double heightPx)
{
    SliceDevice device(painter, topPx, topPx + heightPx);
    QPainter p(&device);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, topPx, doc.documentLayout()->documentSize().width(), heightPx);
    ctx.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&p, ctx);
}

std::shared_ptr<QTextDocument> LayoutRichText(const QString &html, double widthMm)
{
    auto doc = std::make_shared<QTextDocument>();
    doc->documentLayout()->setPaintDevice(richTextDevice());
    // Unhinted outlines: advances at this small resolution scale exactly to any other.
    QFont font = doc->defaultFont();
    font.setHintingPreference(QFont::PreferNoHinting);
    doc->setDefaultFont(font);
    doc->setDocumentMargin(0);
    doc->setHtml(html);
    doc->setTextWidth(widthMm * kRichTextPxPerMm);
    return doc;
}

double RichTextHeightMm(const QTextDocument &doc)
{
    return doc.documentLayout()->documentSize().height() / kRichTextPxPerMm;
}

namespace {

// The top edge of the table row a block lies in (its upper border included), in document pixels;
// -1 outside a table.
double tableRowTop(const QTextBlock &b)
{
    const QTextCursor c(b);
    const QTextTable *table = c.currentTable();
    if (!table)
        return -1;
    const QAbstractTextDocumentLayout *layout = b.document()->documentLayout();
    const int row = table->cellAt(c).row();
    double top = std::numeric_limits<double>::max();
    for (int col = 0; col < table->columns(); ++col) {
        const QTextTableCell cell = table->cellAt(row, col);
        if (cell.isValid())
            top = std::min(top, layout->blockBoundingRect(cell.firstCursorPosition().block()).top());
    }
    const QTextTableFormat f = table->format();
    return top - f.cellPadding() - f.border();
}

}  // namespace

QVector<double> PaginateRichText(const QTextDocument &doc, double heightMm)
{
    const double pageH = heightMm * kRichTextPxPerMm;
    struct Line {
        double top, bottom, baseline;
        QTextBlock block;
    };
    QVector<Line> lines;
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QRectF br = layout->blockBoundingRect(b);
        const QTextLayout *tl = b.layout();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const double lineTop = br.top() + line.y();
            lines.append({lineTop, lineTop + line.height(), lineTop + line.ascent(), b});
        }
    }
    QVector<double> starts{0};
    double top = 0;
    for (const Line &l : lines) {
        if (l.bottom - top <= pageH || l.top <= top)
            continue;
        // A table row that does not fit moves to the next page whole, unless it alone is taller
        // than a page.
        const double rowTop = tableRowTop(l.block);
        double at = rowTop > top && rowTop < l.top ? rowTop : l.top;
        // A line is printed on the page its baseline is on. Where lines overlap (spacing below
        // the font's height, as hinted metrics give; the empty block after a table), a line
        // above the break may have its baseline below it: the page then starts at that line's
        // top, or the line would be printed above the page's box.
        const double cut = at;
        for (const Line &o : lines)
            if (o.top < cut && o.baseline >= cut && o.top > top)
                at = std::min(at, o.top);
        top = at;
        starts << top / kRichTextPxPerMm;
    }
    return starts;
}

bool ReplacePlaceholder(QTextDocument &doc, const QString &placeholder, const QString &value)
{
    QTextCursor c = doc.find(placeholder, 0, QTextDocument::FindCaseSensitively);
    if (c.isNull())
        return false;
    // The selection's format is the placeholder's: the value keeps its bold, size, font.
    const QTextCharFormat format = c.charFormat();
    c.insertText(value, format);
    return true;
}

int ReplacePlaceholders(QTextDocument &doc, const QVector<QPair<QString, QString>> &values)
{
    int replaced = 0;
    for (int from = 0;;) {
        QTextCursor first;
        for (const auto &[placeholder, value] : values) {
            const QTextCursor c = doc.find(placeholder, from, QTextDocument::FindCaseSensitively);
            if (c.isNull())
                continue;
            if (first.isNull() || c.selectionStart() < first.selectionStart()
                || (c.selectionStart() == first.selectionStart() && c.selectionEnd() > first.selectionEnd()))
                first = c;
        }
        if (first.isNull())
            return replaced;
        const QString found = first.selectedText();
        QString value;
        for (const auto &[placeholder, v] : values)
            if (placeholder == found)
                value = v;
        const QTextCharFormat format = first.charFormat();
        first.insertText(value, format);
        from = first.position();  // after the value
        ++replaced;
    }
}

void ScaleRichTextFonts(QTextDocument &doc, double factor)
{
    const QFont base = doc.defaultFont();
    QFont scaledDefault = base;
    scaledDefault.setPointSizeF(base.pointSizeF() * factor);
    doc.setDefaultFont(scaledDefault);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid())
                continue;
            QTextCursor c(&doc);
            c.setPosition(f.position());
            c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            QTextCharFormat fmt;
            const double pt = f.charFormat().fontPointSize();
            fmt.setFontPointSize((pt > 0 ? pt : base.pointSizeF()) * factor);
            c.mergeCharFormat(fmt);
        }
}
