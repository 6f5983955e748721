#include "core/report/controlsheet.h"

#include "core/dm.h"
#include "core/report/reportbuilder.h"
#include "core/report/reportmetrics.h"
#include "core/report/richtext.h"

#include <QFile>
#include <QTextDocument>

#include <cmath>

namespace {

constexpr double kRowTop = 201.2, kRowHeight = 6;
// The sheet text ends clear of the "ЛІНІЯ РОЗРІЗУ" labels over the cutting line (at 140 mm) and
// of the turned side note (from 194 mm), so that a justified line never runs into its letters.
constexpr double kSheetTop = 14, kSheetHeight = 125.7, kSheetWidth = 189.5;
// The regional centre's values (set once by the operator) may print down to 5 pt, the sheet's
// own text down to 70 % of its size, before the sheet is refused.
constexpr double kMinCentrePt = 5, kMinSheetScale = 0.7;
constexpr double kCopyShift = 101.1;

QString resourceText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class SheetBuilder {
public:
    SheetBuilder(const TDM &dm, ReportPage &page) : dm(dm), b(page) {}

    void build()
    {
        upperHalf();
        cuttingLines();
        const InventoryRows rows = LayoutInventoryRows(names());
        inventory(0, rows);
        inventory(kCopyShift, rows);
    }

private:
    QString rc(const char *field) const { return dm.mdRegCenters->text(QString::fromLatin1(field)); }
    QString other(const QString &field) const { return dm.mdOther->text(field); }

    std::array<QString, 7> names() const
    {
        std::array<QString, 7> n;
        for (int k = 0; k < 7; ++k)
            n[k] = other(QStringLiteral("name%1").arg(k + 1));
        return n;
    }

    void upperHalf()
    {
        b.image(QStringLiteral("logo"), {4, 0, 46.9, 23.5}, QImage(QStringLiteral(":/data/images/sheetlogo.png")));
        // Two right-aligned lines; the second one carries the number in bold.
        const double lh = b.text(QStringLiteral("title"), {47, 0, 149, 20},
                                 QStringLiteral("Контрольно-інформаційний лист"), rs::times(14.25), HAlign::Right)
                              .lineHeightMm;
        b.runs(QStringLiteral("titleNumber"), {47, lh, 149, lh},
               {{QStringLiteral("до заяви-реєстраційної картки № "), rs::times(14.25)},
                {dm.mdStudent->text("RegNum"), rs::times(14.25, true)}},
               HAlign::Right);

        b.richText(QStringLiteral("sheetText"), {4, kSheetTop, kSheetWidth, kSheetHeight}, sheetText());

        ReportFont note = rs::tahoma();
        note.italic = true;
        b.turnedText(QStringLiteral("sideNote"), {194, 20, 6, 120},
                     QStringLiteral("Залишається в абітурієнта до отримання Сертифіката"), note);
    }

    // The sheet's text with the values in place, made smaller (a few per cent at a time) when long
    // values would push its last paragraph past its box.
    std::shared_ptr<QTextDocument> sheetText() const
    {
        auto doc = LayoutRichText(resourceText(QStringLiteral(":/data/pages/controlsheet.html")), kSheetWidth);
        QVector<QPair<QString, QString>> values = {
            {QStringLiteral("@@RegNum"), dm.mdStudent->text("RegNum")},
            {QStringLiteral("@@RCNameR"), rc("RCNameR")},
            {QStringLiteral("@@PlaceAddress"), rc("PlaceAddress")},
            {QStringLiteral("@@TerAddress"), rc("TerAddress")},
            {QStringLiteral("@@PostIndex"), rc("PostIndex")},
            {QStringLiteral("@@RPhones"), rc("RPhones")},
        };
        for (int k = 1; k <= 6; ++k)
            values.push_back({QStringLiteral("@@name%1").arg(k), other(QStringLiteral("name%1").arg(k))});
        ReplacePlaceholders(*doc, values);
        const QString html = doc->toHtml();
        for (double scale = 0.97; RichTextHeightMm(*doc) > kSheetHeight && scale >= kMinSheetScale - 1e-9;
             scale -= 0.03) {
            doc = LayoutRichText(html, kSheetWidth);
            ScaleRichTextFonts(*doc, scale);
        }
        return doc;
    }

    void cuttingLines()
    {
        const ReportFont cut = rs::tahoma(8.25).withColor(rs::Grey);
        b.line(QStringLiteral("cutH"), {0, 143.5}, {200, 143.5}, rs::Grey, 0.2, Qt::DashLine);
        b.line(QStringLiteral("cutV"), {100, 140.8}, {100, 287}, rs::Grey, 0.2, Qt::DashLine);
        // Standing on the cutting line: the box ends there and is as tall as the line of text.
        const double lh = LineHeightMm(cut);
        for (double x : {0.0, 100.0})
            b.text(QStringLiteral("cutLabel"), {x, 143.5 - lh, 100, lh}, QStringLiteral("ЛІНІЯ РОЗРІЗУ"), cut,
                   HAlign::Center, VAlign::Bottom);
        b.turnedText(QStringLiteral("cutLabelV"), {98, 144, 4, 143}, QStringLiteral("ЛІНІЯ РОЗРІЗУ"), cut);
    }

    // A caption under a writing line (the line is the caption's top edge).
    void caption(double dx, QRectF r, const QString &text)
    {
        b.text(QStringLiteral("caption"), r.translated(dx, 0), text, rs::times(8.25), HAlign::Center)
            .frame = {TopSide, Qt::black, kDesignPxMm};
    }

    void inventory(double dx, const InventoryRows &rows)
    {
        const ReportFont form = rs::times(8.25), form975 = rs::times(9.75);
        const ReportFont data = rs::tahoma(9.75, true);
        const QString copy = dx > 0 ? QStringLiteral(".right") : QString();
        auto at = [dx](double x, double y, double w, double h) { return QRectF(x + dx, y, w, h); };

        b.text(QStringLiteral("formNumber") + copy, at(82, 146.4, 14, 5), QStringLiteral("ф. 107"), rs::times(12));
        caption(dx, {1, 150, 76, 5}, QStringLiteral("(найменування об'єкта поштового зв'язку)"));
        ReportFont heading = rs::times(14.25, true);
        heading.spacingPx = 5;
        b.text(QStringLiteral("opysHeading") + copy, at(0, 157, 100, 6), QStringLiteral("ОПИС"), heading,
               HAlign::Center);

        b.text(QStringLiteral("itemLabel") + copy, at(5, 163, 21, 5), QStringLiteral("вкладення до"), form975);
        b.text(QStringLiteral("itemKind") + copy, at(26, 162, 73, 5), QStringLiteral("цінного листа"), data,
               HAlign::Center);
        caption(dx, {26, 167, 73, 4}, QStringLiteral("(найменування поштового відправлення)"));
        b.text(QStringLiteral("toLabel") + copy, at(5, 172, 21, 5), QStringLiteral("На ім'я"), form975);
        b.fittedText(QStringLiteral("RCShortR") + copy, at(26, 172, 73, 5), rc("RCShortR"), data, kMinCentrePt,
                     HAlign::Center);
        caption(dx, {26, 177, 73, 4}, QStringLiteral(" (прізвище одержувача або найменування підприємства)"));
        b.text(QStringLiteral("whereLabel") + copy, at(5, 181, 21, 5), QStringLiteral("Куди"), form975);
        b.fittedText(QStringLiteral("address") + copy, at(26, 181, 73, 9),
                     rc("PlaceAddress") + QStringLiteral(", ") + rc("TerAddress") + QStringLiteral(", ") + rc("PostIndex"),
                     data, kMinCentrePt, HAlign::Center)
            .frame = {BottomSide, Qt::black, kDesignPxMm};
        b.text(QStringLiteral("addressCaption") + copy, at(26, 190.2, 73, 4), QStringLiteral("(адреса, поштовий індекс)"),
               form, HAlign::Center);

        table(dx, copy, rows);

        b.text(QStringLiteral("totalLabel") + copy, at(2, 243.2, 57, 4), QStringLiteral("Загальний підсумок предметів"),
               form975);
        b.box(QStringLiteral("totalCount"), at(69, 243.2, 13, 5), QColor(), {BottomSide, Qt::black, kDesignPxMm});
        b.text(QStringLiteral("totalValueLabel") + copy, at(2, 248.2, 34, 4), QStringLiteral("і оголошеної цінності"),
               form975);
        b.text(QStringLiteral("TotalValue") + copy, at(36, 248.2, 63, 4), other(QStringLiteral("TotalValue")),
               rs::tahoma())
            .frame = {BottomSide, Qt::black, kDesignPxMm};

        b.text(QStringLiteral("senderLabel") + copy, at(2, 256, 19, 4), QStringLiteral("Відправник"), form975);
        caption(dx, {21, 260, 78, 4}, QStringLiteral("(підпис)"));
        b.box(QStringLiteral("stamp"), at(7, 262, 13, 13), QColor(), {AllSides, Qt::black, kDesignPxMm});
        b.text(QStringLiteral("stampCaption") + copy, at(2, 276, 25, 7),
               QStringLiteral("(відбиток кален.шт.\nмісця приймання)"), form, HAlign::Center);
        b.text(QStringLiteral("checkerLabel") + copy, at(28, 269, 18, 4), QStringLiteral("Перевірив"),
               rs::times(9.75, true));
        caption(dx, {46, 273, 53, 4}, QStringLiteral("(посада, підпис працівника зв'язку)"));
        b.text(QStringLiteral("footer") + copy, at(0, 283, 100, 4), QStringLiteral("Виправлення не допускаються"),
               rs::times(8.25, true).withColor(rs::Grey), HAlign::Center);
    }

    // Columns framed between each other and above and below, open at the outer edges.
    static int sidesOf(int column) { return TopSide | BottomSide | (column < 3 ? RightSide : 0); }

    void table(double dx, const QString &copy, const InventoryRows &rows)
    {
        const double colX[] = {0, 7, 69, 82}, colW[] = {7, 62, 13, 17};
        const QString header[] = {QStringLiteral("№\nз/п"), QStringLiteral("Найменування\nпредметів"),
                                  QStringLiteral("Кількість\nпредметів"), QStringLiteral("Оголошена цінність")};
        for (int c = 0; c < 4; ++c)
            b.text(QStringLiteral("tableHeader") + copy, {colX[c] + dx, 194.2, colW[c], 7}, header[c],
                   rs::times(8.25), HAlign::Center, VAlign::Center)
                .frame = {sidesOf(c), Qt::black, kDesignPxMm};
        for (int k = 0; k < 7; ++k) {
            if (!rows.printed[k])
                continue;
            const QString n = QString::number(k + 1);
            const QString cells[] = {other(QStringLiteral("n") + n), other(QStringLiteral("name") + n),
                                     other(QStringLiteral("count") + n), other(QStringLiteral("value") + n)};
            for (int c = 0; c < 4; ++c)
                b.fittedText(QStringLiteral("row%1.%2").arg(n).arg(c) + copy,
                             {colX[c] + dx, rows.top[k], colW[c], rows.height[k]}, cells[c],
                             c == 1 ? rs::tahoma(6.75) : rs::tahoma(8.25), kMinCentrePt,
                             c == 1 ? HAlign::Left : HAlign::Center, VAlign::Center)
                    .frame = {sidesOf(c), Qt::black, kDesignPxMm};
        }
    }

    const TDM &dm;
    PageBuilder b;
};

}  // namespace

InventoryRows LayoutInventoryRows(const std::array<QString, 7> &names)
{
    std::array<double, 7> f{};
    double sum = 0;
    for (int k = 0; k < 7; ++k) {
        f[k] = names[k].size() > 84 ? 1.5 : 1.0;
        sum += f[k];
    }
    // An odd number of long rows: each long row takes a whole second row.
    if (sum != std::floor(sum)) {
        sum = 0;
        for (double &x : f) {
            x = std::floor(x + 0.5);
            sum += x;
        }
    }
    InventoryRows rows;
    double above = 0;
    for (int k = 0; k < 7; ++k) {
        rows.printed[k] = !(k == 6 && sum > 7);
        if (k < 2) {
            rows.top[k] = kRowTop + kRowHeight * k;
            rows.height[k] = kRowHeight;
        } else {
            rows.top[k] = kRowTop + kRowHeight * above;
            rows.height[k] = kRowHeight * f[k];
        }
        above += f[k];
    }
    return rows;
}

ReportDocument BuildControlSheet(const TDM &dm)
{
    ReportDocument doc;
    doc.marginsMm = QMarginsF(5, 5, 5, 5);
    doc.pages.resize(1);
    SheetBuilder(dm, doc.pages[0]).build();
    return doc;
}
