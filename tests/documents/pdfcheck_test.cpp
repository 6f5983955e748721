// The written PDF files checked with the real tools: word positions (pdftotext -bbox) against
// the layout coordinates plus the page margins, and the barcodes decoded from a 300 dpi render.
#include "fixture.h"
#include "tools.h"

#include "core/report/regcard.h"
#include "core/report/report.h"
#include "core/report/reportbuilder.h"
#include "core/report/reportmetrics.h"
#include "documents/pdfexport.h"

#include <QImage>
#include <QLineF>

namespace {

enum class Check { Left, Center, Right };

// An element to find: the first word of its text (the row's words from first to last), its box
// in layout coordinates and how its text sits in that box.
struct Expect {
    const char *first;
    const char *last;  // the line's last word, for centred and right-aligned lines
    double x, y, w, h;
    Check horizontal;
    VAlign vertical;
    bool block = false;  // first and last word on different lines of one wrapped text
};


}  // namespace

class PdfCheckTest : public DocumentsTest {
protected:
    QString write(const TReport &report, const QString &name)
    {
        const QString file = tmp.filePath(name);
        EXPECT_EQ(WriteProtectedPdf(report.prepare(), file), QString());
        return file;
    }

    // Each line that starts with the first word (and ends with the last one on the same line);
    // the pages hold equal words in several places (the two copies of the inventory).
    static QVector<QRectF> lines(const QVector<PdfWord> &words, const Expect &e)
    {
        QVector<QRectF> found;
        for (int i = 0; i < words.size(); ++i) {
            if (words[i].text != QString::fromUtf8(e.first))
                continue;
            QRectF r = words[i].mm;
            if (e.last)
                for (int j = i + 1; j < words.size() && j < i + 20; ++j)
                    if (words[j].text == QString::fromUtf8(e.last)
                        && (e.block || std::abs(words[j].mm.top() - r.top()) < 1)) {
                        r = r.united(words[j].mm);
                        break;
                    }
            found << r;
        }
        return found;
    }

    static QPointF anchor(const QRectF &r, Check h, VAlign v)
    {
        const double x = h == Check::Left ? r.left() : h == Check::Right ? r.right() : r.center().x();
        const double y = v == VAlign::Top ? r.top() : v == VAlign::Bottom ? r.bottom() : r.center().y();
        return {x, y};
    }

    // Every element of the table has a line of its text whose anchor (the side or centre its
    // alignment fixes) lies within 0.5 mm of the layout's box moved by the margins.
    void checkPositions(const QString &pdf, QPointF margins, const QVector<Expect> &table)
    {
        const QVector<PdfWord> words = PdfWords(pdf);
        ASSERT_FALSE(words.isEmpty());
        for (const Expect &e : table) {
            SCOPED_TRACE(testing::Message() << e.first << " at " << e.x << ", " << e.y);
            const QPointF want = anchor(QRectF(margins.x() + e.x, margins.y() + e.y, e.w, e.h), e.horizontal,
                                        e.vertical);
            const QVector<QRectF> found = lines(words, e);
            ASSERT_FALSE(found.isEmpty());
            QPointF best = anchor(found[0], e.horizontal, e.vertical);
            for (const QRectF &r : found) {
                const QPointF a = anchor(r, e.horizontal, e.vertical);
                if (QLineF(a, want).length() < QLineF(best, want).length())
                    best = a;
            }
            EXPECT_NEAR(best.x(), want.x(), 0.5);
            EXPECT_NEAR(best.y(), want.y(), 0.5);
        }
    }

    QTemporaryDir tmp;
};

TEST_F(PdfCheckTest, CardElementsStandAtTheirPlaces)
{
    // A one-line education line (as for category 109), so that nothing below it has moved.
    setStudent("FullSchoolInfo", QStringLiteral("Випускник навчального закладу минулих років"));
    const QString pdf = write(*dm->rptRegCard, QStringLiteral("Картка.pdf"));
    const double foot = kRegCardFootTop;
    checkPositions(pdf, {5, 4},
                   {
                       {"Директорові", nullptr, 80, 0.8, 102, 13, Check::Left, VAlign::Top},
                       {"ЗАЯВА", nullptr, 40, 34.2, 161, 5, Check::Center, VAlign::Top},
                       {"Реєстраційна", "0123456789", 0, 100.8, 200, 6, Check::Center, VAlign::Top},
                       {"I.", nullptr, 0, 104.8, 32, 5, Check::Left, VAlign::Bottom},
                       {"Прізвище", nullptr, 2, 112.8, 27, 7, Check::Left, VAlign::Center},
                       {"По", "батькові", 2, 128.8, 27, 7, Check::Left, VAlign::Center},
                       {"СЕРІЯ", nullptr, 5, 143.8, 11, 7, Check::Left, VAlign::Center},
                       {"НОМЕР", nullptr, 94, 143.8, 13, 7, Check::Left, VAlign::Center},
                       {"Дата", nullptr, 41.5, 94.4, 32.5, 4, Check::Center, VAlign::Top},
                       {"Підпис", nullptr, 148, 94.4, 49.5, 4, Check::Center, VAlign::Top},
                       {"Дата", "народження", 2, 152.8, 31, 5, Check::Left, VAlign::Top},
                       {"01.01.1996", nullptr, 33, 152.8, 28, 5, Check::Left, VAlign::Top},
                       {"0501234567", nullptr, 111, 152.8, 89, 5, Check::Left, VAlign::Top},
                       {"03150,", nullptr, 46, 157.8, 154, 5, Check::Left, VAlign::Top},
                       {"Предмет", nullptr, 31, 182.8, 90, 5, Check::Center, VAlign::Center},
                       {"Українська", "література", 31, 187.8, 90, 5, Check::Center, VAlign::Center},
                       {"Математика", nullptr, 31, 192.8, 90, 5, Check::Center, VAlign::Center},
                       {"4", nullptr, 17, 202.8, 14, 5, Check::Center, VAlign::Center},
                       {"<<перекладу", nullptr, 2, 215.1, 118, 5, Check::Left, VAlign::Top},
                       {"V.", nullptr, 0, 220.6, 178, 6, Check::Left, VAlign::Bottom},
                       {"1380361000000", nullptr, 43, foot + 8.0, 33, 5, Check::Center, VAlign::Top},
                       {"1901110000012", nullptr, 160, foot + 34.0, 33, 5, Check::Center, VAlign::Top},
                   });
}

TEST_F(PdfCheckTest, TwoLineAddressMovesSectionsDownByOneLineAndNotTheFoot)
{
    auto place = [&](const char *word) {
        const QString pdf = write(*dm->rptRegCard, QStringLiteral("Картка.pdf"));
        for (const PdfWord &w : PdfWords(pdf))
            if (w.text == QString::fromUtf8(word))
                return w.mm.top();
        return -1.0;
    };
    const char *moved[] = {"II.", "III.", "Математика", "IV.", "V."};
    const char *fixed[] = {"1380361000000", "1901110000012", "Реєстраційна"};
    QVector<double> before;
    for (const char *w : moved)
        before << place(w);
    for (const char *w : fixed)
        before << place(w);
    setStudent("FullAddress", QStringLiteral("03150, м.Київ, Голосіївський район міста, вулиця з дуже довгою назвою "
                                             "Велика Васильківська, будинок 100, корпус 2, квартира 5, під'їзд 3"));
    const double line = LineHeightMm(rs::tahoma(9.75, true));
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(place(moved[i]) - before[i], line, 0.05) << moved[i];
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(place(fixed[i]), before[5 + i], 0.01) << fixed[i];
}

TEST_F(PdfCheckTest, SheetElementsStandAtTheirPlaces)
{
    setStudent("Translate", 1);
    dm->GetOpys();
    const QString pdf = write(*dm->rptOther, QStringLiteral("Опис.pdf"));
    checkPositions(pdf, {5, 5},
                   {
                       {"Контрольно-інформаційний", "лист", 47, 0, 149, 20, Check::Right, VAlign::Top},
                       {"ф.", nullptr, 82, 146.4, 14, 5, Check::Left, VAlign::Top},
                       {"ф.", nullptr, 82 + 101.1, 146.4, 14, 5, Check::Left, VAlign::Top},
                       {"вкладення", nullptr, 5, 163, 21, 5, Check::Left, VAlign::Top},
                       {"Київського", "РЦОЯО", 26, 172, 73, 5, Check::Center, VAlign::Top},
                       {"Найменування", nullptr, 7, 194.2, 62, 7, Check::Center, VAlign::Top},
                       // Rows 1 to 3 at their design place; row 4 (the translation) is double.
                       {"Заява-реєстраційна", nullptr, 7, 201.2, 62, 6, Check::Left, VAlign::Center},
                       {"Копія", nullptr, 7, 207.2, 62, 6, Check::Left, VAlign::Center},
                       {"Довідка", nullptr, 7, 213.2, 62, 6, Check::Left, VAlign::Center},
                       {"Переклад", "порядку", 7, 219.2, 62, 12, Check::Left, VAlign::Center, true},
                       {"Заява-реєстраційна", nullptr, 7 + 101.1, 201.2, 62, 6, Check::Left, VAlign::Center},
                       {"Загальний", nullptr, 2, 243.2, 57, 4, Check::Left, VAlign::Top},
                       {"Відправник", nullptr, 2 + 101.1, 256, 19, 4, Check::Left, VAlign::Top},
                       {"Виправлення", "допускаються", 0, 283, 100, 4, Check::Center, VAlign::Top},
                   });
    // The number of the card repeats in the title and in the list of the sheet text.
    int numbers = 0;
    for (const PdfWord &w : PdfWords(pdf))
        numbers += w.text == QStringLiteral("0123456789");
    EXPECT_EQ(numbers, 2);
}

TEST_F(PdfCheckTest, SixBarcodesDecodeFromA300DpiRender)
{
    const ReportDocument doc = dm->rptRegCard->prepare();
    const QString pdf = write(*dm->rptRegCard, QStringLiteral("Картка.pdf"));
    QStringList expected;
    for (const char *v : {"BarCode12", "BarCode13", "BarCode15", "BarCode17", "BarCode18", "BarCode19"})
        expected << dm->ReportVars.text(QString::fromLatin1(v));
    expected.sort();
    // zbar reports each value once, so the turned copy of the number is decoded on its own below.
    EXPECT_EQ(DecodeBarcodes(pdf, tmp.path()), expected);

    const QString png = tmp.filePath(QStringLiteral("barcodes-page"));  // the render DecodeBarcodes left
    const QRectF turned = doc.pages[0].find(QStringLiteral("BarCode12.turned"))->r.translated(5, 4).adjusted(-3, -3, 3, 3);
    const double px = 300 / 25.4;
    const QImage crop = QImage(png + ".png").copy(QRectF(turned.topLeft() * px, turned.size() * px).toRect());
    ASSERT_TRUE(crop.save(tmp.filePath(QStringLiteral("turned.png"))));
    const ToolResult xml =
        RunTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--xml"), tmp.filePath(QStringLiteral("turned.png"))});
    EXPECT_TRUE(xml.out.contains(QStringLiteral("[") + dm->ReportVars.text("BarCode12") + QStringLiteral("]"))) << xml.out.toStdString();
    EXPECT_TRUE(xml.out.contains(QStringLiteral("orientation='LEFT'")) || xml.out.contains(QStringLiteral("orientation='RIGHT'")))
        << xml.out.toStdString();
}
