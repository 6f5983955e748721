#include "core/report/reportpainter.h"

#include "core/ean13.h"
#include "core/report/reportmetrics.h"
#include "core/report/richtext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

class ItemPainter {
public:
    ItemPainter(QPainter &p, const ReportDocument &doc, double pxPerMm)
        : p(p), k(pxPerMm), origin(doc.marginsMm.left() * pxPerMm, doc.marginsMm.top() * pxPerMm)
    {
    }

    void paint(const ReportItem &it)
    {
        switch (it.kind) {
        case ReportItem::Kind::Box: box(it); break;
        case ReportItem::Kind::Text: text(it); break;
        case ReportItem::Kind::Line: line(it); break;
        case ReportItem::Kind::Barcode: barcode(it); break;
        case ReportItem::Kind::Image: p.drawImage(rect(it.r), it.image); break;
        case ReportItem::Kind::RichText: richText(it); break;
        }
    }

private:
    QRectF rect(const QRectF &mm) const
    {
        return {origin.x() + mm.x() * k, origin.y() + mm.y() * k, mm.width() * k, mm.height() * k};
    }

    QPen pen(const Frame &f) const
    {
        QPen pen(f.color, std::max(f.widthMm * k, 1.0), f.style, Qt::FlatCap);
        return pen;
    }

    void box(const ReportItem &it) { frameAndFill(it, rect(it.r)); }

    void frameAndFill(const ReportItem &it, const QRectF &r)
    {
        if (it.fill.isValid())
            p.fillRect(r, it.fill);
        if (!it.frame.sides)
            return;
        p.setPen(pen(it.frame));
        if (it.frame.sides & TopSide)
            p.drawLine(r.topLeft(), r.topRight());
        if (it.frame.sides & BottomSide)
            p.drawLine(r.bottomLeft(), r.bottomRight());
        if (it.frame.sides & LeftSide)
            p.drawLine(r.topLeft(), r.bottomLeft());
        if (it.frame.sides & RightSide)
            p.drawLine(r.topRight(), r.bottomRight());
    }

    void line(const ReportItem &it)
    {
        const QRectF r = rect(it.r);
        p.setPen(pen(it.frame));
        p.drawLine(r.topLeft(), r.bottomRight());
    }

    void text(const ReportItem &it)
    {
        frameAndFill(it, rect(it.r));
        p.save();
        // A turned text is drawn unturned in a box whose sides are exchanged.
        QRectF box = rect(it.r);
        if (it.rotation == 90) {
            p.translate(box.bottomLeft());
            p.rotate(-90);
            box = QRectF(0, 0, box.height(), box.width());
        }
        const QStringList lines = it.runs.size() == 1 ? it.lines : QStringList{it.plainText()};
        const double lh = it.lineHeightMm * k;
        const double total = lh * lines.size();
        double top = box.top();
        if (it.valign == VAlign::Center)
            top = box.center().y() - total / 2;
        else if (it.valign == VAlign::Bottom)
            top = box.bottom() - total;
        for (int i = 0; i < lines.size(); ++i) {
            const double lineTop = top + i * lh;
            if (it.runs.size() == 1)
                drawLine(box, lineTop, lh, {{lines[i], it.runs[0].font}}, it.halign);
            else
                drawLine(box, lineTop, lh, it.runs, it.halign);
        }
        p.restore();
    }

    // One line of runs, aligned in the box, its baseline where a line of height lh puts it.
    void drawLine(const QRectF &box, double top, double lh, const QVector<TextRun> &runs, HAlign h)
    {
        QVector<QFont> fonts;
        double width = 0, ascent = 0, descent = 0;
        for (const TextRun &r : runs) {
            fonts << MakeQFont(r.font);
            const QFontMetricsF fm(fonts.back(), p.device());
            width += fm.horizontalAdvance(r.text);
            ascent = std::max(ascent, fm.ascent());
            descent = std::max(descent, fm.descent());
        }
        double x = box.left();
        if (h == HAlign::Center)
            x = box.center().x() - width / 2;
        else if (h == HAlign::Right)
            x = box.right() - width;
        const double baseline = top + (lh - ascent - descent) / 2 + ascent;
        for (int i = 0; i < runs.size(); ++i) {
            p.setFont(fonts[i]);
            p.setPen(runs[i].font.color);
            p.drawText(QPointF(x, baseline), runs[i].text);
            x += QFontMetricsF(fonts[i], p.device()).horizontalAdvance(runs[i].text);
        }
    }

    void barcode(const ReportItem &it)
    {
        p.save();
        const QRectF box = rect(it.r);
        p.translate(box.topLeft());
        p.scale(k, k);  // millimetres from here on
        QRectF symbol(0, 0, it.r.width(), it.r.height());
        if (it.rotation == 90) {
            p.translate(0, it.r.height());
            p.rotate(-90);
            symbol = QRectF(0, 0, it.r.height(), it.r.width());
        }
        EAN13Style style;
        style.moduleWidth = it.moduleMm;
        // Painting runs inside Qt's paint callbacks, where nothing may throw. A report is checked
        // before it is shown (ReportProblems), so an undrawable symbol never reaches here; if it
        // did, the place stays empty rather than ending the program.
        try {
            DrawEAN13(p, symbol, it.digits, style);
        } catch (const EBarCodeError &) {
        }
        p.restore();
    }

    void richText(const ReportItem &it)
    {
        if (!it.doc)
            return;
        p.save();
        const QRectF box = rect(it.r);
        p.translate(box.topLeft());
        p.scale(k / kRichTextPxPerMm, k / kRichTextPxPerMm);
        const double top = it.docTopMm * kRichTextPxPerMm;
        const QRectF clip(0, top, it.r.width() * kRichTextPxPerMm, it.r.height() * kRichTextPxPerMm);
        p.translate(0, -top);
        p.setClipRect(clip);
        DrawRichTextSlice(p, *it.doc, top, clip.height());
        p.restore();
    }

    QPainter &p;
    double k;
    QPointF origin;
};

}  // namespace

void PaintReportPage(QPainter &painter, const ReportDocument &doc, int page, double pxPerMm)
{
    if (page < 0 || page >= doc.pages.size())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    ItemPainter ip(painter, doc, pxPerMm);
    for (const ReportItem &it : doc.pages[page].items)
        ip.paint(it);
    painter.restore();
}

bool PaintReport(QPagedPaintDevice &device, const ReportDocument &doc, int first, int last)
{
    if (first <= 0)
        first = 1;
    if (last <= 0 || last > doc.pages.size())
        last = int(doc.pages.size());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double pxPerMm = device.logicalDpiX() / kMmPerInch;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            device.newPage();
        PaintReportPage(painter, doc, i - 1, pxPerMm);
    }
    return painter.end();
}

QImage RenderReportPage(const ReportDocument &doc, int page, double dpi)
{
    const double pxPerMm = dpi / kMmPerInch;
    QImage img(qRound(doc.paperMm.width() * pxPerMm), qRound(doc.paperMm.height() * pxPerMm),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter painter(&img);
    PaintReportPage(painter, doc, page, pxPerMm);
    return img;
}

bool WriteReportPdf(const ReportDocument &doc, QIODevice *out)
{
    QPdfWriter writer(out);
    writer.setResolution(int(kLayoutDpi));
    writer.setPageSize(QPageSize(doc.paperMm, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    writer.setCreator(QString());
    // Viewers show the title in place of the file name, and screen readers announce it.
    writer.setTitle(doc.title);
    return PaintReport(writer, doc);
}
