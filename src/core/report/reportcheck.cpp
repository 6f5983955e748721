#include "core/report/reportcheck.h"

#include "core/ean13.h"
#include "core/report/reportmetrics.h"
#include "core/report/richtext.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextDocument>

#include <algorithm>

namespace {

// Rounding of the layout's millimetres.
constexpr double kEdgeMm = 0.05;

double lineWidthMm(const ReportItem &it, int line)
{
    if (it.runs.size() == 1)
        return TextWidthMm(it.lines.value(line), it.runs[0].font);
    double w = 0;
    for (const TextRun &r : it.runs)
        w += TextWidthMm(r.text, r.font);
    return w;
}

QStringList linesOf(const ReportItem &it)
{
    return it.runs.size() == 1 ? it.lines : QStringList{it.plainText()};
}

// The box a text is laid out in: turned texts run along the box's height.
QSizeF layoutBox(const ReportItem &it)
{
    return it.rotation == 90 ? QSizeF(it.r.height(), it.r.width()) : it.r.size();
}

bool drawableBarcode(const QString &digits)
{
    if (digits.size() != 13)
        return false;
    try {
        return AddEAN13CheckDigit(digits.left(12)) == digits;
    } catch (const EBarCodeError &) {
        return false;
    }
}

bool obstacle(const ReportItem &it)
{
    return it.kind == ReportItem::Kind::Barcode
           || (it.kind == ReportItem::Kind::Box && (it.name == u"mark" || it.name == u"photo"));
}

// Glyph boxes are rectangles: the box of a descender and that of an accent in the line below may
// share a corner of a few tenths of a millimetre where no ink meets.
constexpr double kInkTouchMm = 0.15;

bool overlap(const QRectF &a, const QRectF &b)
{
    return a.adjusted(kInkTouchMm, kInkTouchMm, -kInkTouchMm, -kInkTouchMm)
        .intersects(b.adjusted(kInkTouchMm, kInkTouchMm, -kInkTouchMm, -kInkTouchMm));
}

QString excerpt(const QString &s)
{
    QString one = s.simplified();
    return one.size() > 60 ? one.left(57) + QStringLiteral("...") : one;
}

}  // namespace

QVector<InkBox> TextInk(const ReportItem &it)
{
    QVector<InkBox> ink;
    if (it.kind != ReportItem::Kind::Text)
        return ink;
    const QStringList lines = linesOf(it);
    const QSizeF box = layoutBox(it);
    const double lh = it.lineHeightMm, total = lh * lines.size();
    double top = 0;
    if (it.valign == VAlign::Center)
        top = box.height() / 2 - total / 2;
    else if (it.valign == VAlign::Bottom)
        top = box.height() - total;
    const double k = 1 / kLayoutPxPerMm;
    for (int i = 0; i < lines.size(); ++i) {
        // The glyphs' own outlines, placed where the painter puts them: runs side by side on a
        // baseline centred in the line as the painter centres it.
        const QVector<TextRun> runs = it.runs.size() == 1 ? QVector<TextRun>{{lines[i], it.runs[0].font}} : it.runs;
        double width = 0, ascent = 0, descent = 0;
        QRectF glyphs;
        for (const TextRun &r : runs) {
            const QFontMetricsF fm(MakeQFont(r.font), LayoutDevice());
            const QRectF b = fm.tightBoundingRect(r.text);
            if (!r.text.trimmed().isEmpty())
                glyphs |= QRectF(b.left() * k + width, b.top() * k, b.width() * k, b.height() * k);
            width += fm.horizontalAdvance(r.text) * k;
            ascent = std::max(ascent, fm.ascent() * k);
            descent = std::max(descent, fm.descent() * k);
        }
        if (glyphs.isEmpty())
            continue;
        const double x = it.halign == HAlign::Center ? (box.width() - width) / 2
                         : it.halign == HAlign::Right ? box.width() - width
                                                       : 0;
        const double baseline = top + i * lh + (lh - ascent - descent) / 2 + ascent;
        const QRectF local = glyphs.translated(x, baseline);
        QRectF onPage;
        if (it.rotation == 90)  // (u, v) of the turned box lies at (left + v, bottom - u)
            onPage = QRectF(it.r.left() + local.top(), it.r.bottom() - local.right(), local.height(), local.width());
        else
            onPage = local.translated(it.r.topLeft());
        ink.push_back({0, 0, onPage});
    }
    return ink;
}

QVector<ReportProblem> ReportProblems(const ReportDocument &doc)
{
    QVector<ReportProblem> problems;
    const QRectF area(QPointF(0, 0), doc.printableMm());
    const QRectF areaWithEdge = area.adjusted(-kEdgeMm, -kEdgeMm, kEdgeMm, kEdgeMm);
    // The parts of each rich text shown, to see that together they show it whole.
    QHash<const QTextDocument *, QVector<QPair<double, double>>> shown;

    for (int p = 0; p < doc.pages.size(); ++p) {
        const QVector<ReportItem> &items = doc.pages[p].items;
        auto add = [&](const ReportItem &it, const QString &text, const QString &message) {
            problems.push_back({p, it.name, text, message});
        };
        QVector<InkBox> texts, obstacles;
        for (int i = 0; i < items.size(); ++i) {
            const ReportItem &it = items[i];
            switch (it.kind) {
            case ReportItem::Kind::Text: {
                const QStringList lines = linesOf(it);
                const QSizeF box = layoutBox(it);
                bool fits = lines.size() * it.lineHeightMm <= box.height() + kFitToleranceMm;
                for (int l = 0; l < lines.size() && fits; ++l)
                    fits = lineWidthMm(it, l) <= box.width() + kWidthToleranceMm;
                if (!fits)
                    add(it, it.plainText(), QStringLiteral("текст не вміщується у відведене йому місце"));
                for (InkBox b : TextInk(it)) {
                    b.page = p;
                    b.item = i;
                    texts.push_back(b);
                    if (!areaWithEdge.contains(b.mm))
                        add(it, it.plainText(), QStringLiteral("текст виходить за поля сторінки"));
                }
                break;
            }
            case ReportItem::Kind::Barcode:
                if (!drawableBarcode(it.digits))
                    add(it, it.digits, QStringLiteral("штрих-код не може бути надрукований: потрібно 13 цифр "
                                                      "із правильною контрольною цифрою"));
                [[fallthrough]];
            default:
                // Frames and rules are the forms' own drawing (some sit a hair past the margin by
                // design); what carries a value must stay on the page.
                if ((it.kind == ReportItem::Kind::Barcode || it.kind == ReportItem::Kind::Image)
                    && !areaWithEdge.contains(it.r.normalized()))
                    add(it, it.digits, QStringLiteral("елемент виходить за поля сторінки"));
                if (obstacle(it))
                    obstacles.push_back({p, i, it.r});
                if (it.kind == ReportItem::Kind::RichText && it.doc)
                    shown[it.doc.get()].push_back({it.docTopMm, it.docTopMm + it.r.height()});
                break;
            }
        }
        for (int a = 0; a < texts.size(); ++a) {
            const ReportItem &ia = items[texts[a].item];
            for (int b = a + 1; b < texts.size(); ++b)
                if (texts[b].item != texts[a].item && overlap(texts[a].mm, texts[b].mm))
                    add(ia, ia.plainText(), QStringLiteral("текст накладається на «%1»")
                                                 .arg(excerpt(items[texts[b].item].plainText())));
            for (const InkBox &o : obstacles) {
                const ReportItem &io = items[o.item];
                const bool ownFrame = io.name == u"photo" && ia.name == u"photoText";
                if (!ownFrame && overlap(texts[a].mm, o.mm))
                    add(ia, ia.plainText(), io.kind == ReportItem::Kind::Barcode
                                                ? QStringLiteral("текст накладається на штрих-код")
                                                : QStringLiteral("текст накладається на рамку або мітку"));
            }
        }
    }
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        QVector<QPair<double, double>> parts = it.value();
        std::sort(parts.begin(), parts.end());
        double reached = 0;
        for (const auto &[from, to] : parts)
            if (from <= reached + kEdgeMm)
                reached = std::max(reached, to);
        if (reached + kFitToleranceMm < RichTextHeightMm(*it.key()))
            problems.push_back({0, QStringLiteral("richText"), it.key()->toPlainText().right(60),
                                QStringLiteral("кінець тексту не вміщується на сторінці")});
    }
    return problems;
}

QString ReportRefusal(const ReportDocument &doc)
{
    const QVector<ReportProblem> problems = ReportProblems(doc);
    if (problems.isEmpty())
        return QString();
    const ReportProblem &p = problems.first();
    QString where = p.text.trimmed().isEmpty() ? QString() : QStringLiteral(" («%1»)").arg(excerpt(p.text));
    return QStringLiteral("Документ «%1» не може бути сформований: %2%3.\rПеревірте введені дані.")
        .arg(doc.title, p.message, where);
}
