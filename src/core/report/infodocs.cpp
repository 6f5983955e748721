#include "core/report/infodocs.h"

#include "core/dm.h"
#include "core/report/reportbuilder.h"
#include "core/report/richtext.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QUrl>

namespace {

QString compiledPage(const QString &name)
{
    QFile f(QStringLiteral(":/data/pages/") + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Pages of a rich text that flows through boxes of one height, each page's box starting at
// topMm; page k shows exactly its share, so no line is cut at a page's foot.
void flowRichText(ReportDocument &doc, const std::shared_ptr<QTextDocument> &text, double topMm)
{
    const QSizeF area = doc.printableMm();
    const double boxH = area.height() - topMm;
    const QVector<double> starts = PaginateRichText(*text, boxH);
    const double end = RichTextHeightMm(*text);
    doc.pages.resize(starts.size());
    for (int i = 0; i < starts.size(); ++i) {
        const double share = (i + 1 < starts.size() ? starts[i + 1] : end) - starts[i];
        PageBuilder(doc.pages[i]).richText(QStringLiteral("text"), QRectF(0, topMm, area.width(), share),
                                           text, starts[i]);
    }
}

}  // namespace

ReportDocument BuildTERSAState(TDM &dm)
{
    ReportDocument doc;
    doc.marginsMm = QMarginsF(15.9, 10, 10, 15.9);
    Table *t = dm.mdTERSAState;
    dm.openTable(t);  // loaded once; already open after the splash
    const QString html = t->visibleCount() > 0 ? t->valueAt(t->visibleRow(0), QStringLiteral("RTF")).toString()
                                               : QString();
    flowRichText(doc, LayoutRichText(html, doc.printableMm().width()), kTERSAStateHeaderMm);
    const ReportFont numberFont = rs::times(12).withColor(rs::Grey);
    for (int i = 1; i < doc.pages.size(); ++i)
        PageBuilder(doc.pages[i]).text(QStringLiteral("pageNumber"),
                                       QRectF(0, 0, doc.printableMm().width(), kTERSAStateNumberFieldMm),
                                       QString::number(i + 1), numberFont, HAlign::Center, VAlign::Bottom);
    return doc;
}

ReportDocument BuildSickList()
{
    ReportDocument doc;
    doc.marginsMm = QMarginsF(30, 20, 15, 20);
    auto text = LayoutRichText(compiledPage(QStringLiteral("sicklist.html")), doc.printableMm().width());
    // The page sizes the picture itself; the resource only has to be there when it is painted.
    text->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("emblem")), DrawOrderEmblem(600));
    flowRichText(doc, text, 0);
    return doc;
}

QImage DrawOrderEmblem(int widthPx)
{
    const int w = widthPx, h = widthPx * 68 / 56;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(w / 56.0, h / 68.0);  // drawn on a 56 x 68 grid

    const QColor ink(0x1F, 0x3A, 0x68), gold(0xC8, 0x9B, 0x2C);
    QPainterPath shield;
    shield.moveTo(4, 4);
    shield.lineTo(52, 4);
    shield.lineTo(52, 36);
    shield.cubicTo(52, 52, 40, 60, 28, 66);
    shield.cubicTo(16, 60, 4, 52, 4, 36);
    shield.closeSubpath();
    p.setPen(QPen(gold, 2.4));
    p.setBrush(ink);
    p.drawPath(shield);

    // Star of five points over the book.
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 3.2 : 7.5;
        const QPointF pt(28 + r * std::cos(a), 17 + r * std::sin(a));
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(star);

    // The open book: two pages meeting at the spine, a few lines of text on each.
    p.setPen(QPen(gold, 1.2));
    p.setBrush(Qt::white);
    QPainterPath left, right;
    left.moveTo(28, 33);
    left.cubicTo(22, 29, 15, 29, 11, 31);
    left.lineTo(11, 47);
    left.cubicTo(15, 45, 22, 45, 28, 49);
    left.closeSubpath();
    right = QTransform(-1, 0, 0, 1, 56, 0).map(left);
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(ink, 0.8));
    for (int k = 0; k < 4; ++k) {
        const double y = 35 + 3 * k;
        p.drawLine(QPointF(14, y), QPointF(25, y + 1.5));
        p.drawLine(QPointF(42, y), QPointF(31, y + 1.5));
    }
    return img;
}
