#include "core/report/infodocs.h"

#include "core/report/reportbuilder.h"
#include "core/report/reportmetrics.h"

namespace {

// Every element of the blank sits at a fixed place; the school writes on the empty fields.
class BlankBuilder {
public:
    explicit BlankBuilder(ReportPage &page) : b(page) {}

    // A caption of one line: where the type's advances make it wider than its field, it is set
    // a little smaller rather than broken onto a second line over the writing lines below.
    void label(const QString &name, QRectF r, const QString &text, VAlign v = VAlign::Top)
    {
        ReportFont font = rs::times(14.25);
        while (font.pt > 10 && TextWidthMm(text, font) > r.width())
            font.pt -= 0.25;
        b.text(name, r, text, font, HAlign::Left, v);
    }
    // An empty field whose grey border on the given sides is the line the school writes on.
    void field(const QString &name, QRectF r, int sides)
    {
        b.box(name, r, QColor(), {sides, rs::Grey, kDesignPxMm});
    }
    // A field with a small caption centred at its top, under its line above.
    void captioned(const QString &name, QRectF r, int sides, const QString &caption)
    {
        ReportItem &it = b.text(name, r, caption, rs::times(9.75), HAlign::Center, VAlign::Top);
        it.frame = {sides, rs::Grey, kDesignPxMm};
    }
    void option(const QString &name, double squareY, double textY, const QString &text)
    {
        b.box(name + QStringLiteral("Box"), {8, squareY, 6, 6}, QColor(), {AllSides, rs::Grey, kDesignPxMm});
        b.text(name, {20, textY, 160, 12}, text, rs::times(14.25), HAlign::Left, VAlign::Center);
    }

    PageBuilder b;
};

}  // namespace

ReportDocument BuildSchoolBlank()
{
    ReportDocument doc;
    doc.marginsMm = QMarginsF(20, 10, 10, 10);
    doc.pages.resize(1);
    BlankBuilder f(doc.pages[0]);
    PageBuilder &b = f.b;

    b.box(QStringLiteral("stampBox"), {0, -0.3, 44, 20}, QColor(), {AllSides, rs::Silver, kDesignPxMm});
    b.text(QStringLiteral("stampText"), {4, 2.7, 35, 13},
           QStringLiteral("відбиток кутового \nштампа навчального \nзакладу"), rs::times(9.75).withColor(rs::Silver),
           HAlign::Center, VAlign::Center);
    b.text(QStringLiteral("heading"), {0, 30, 180, 12}, QStringLiteral("Довідка"), rs::times(15.75),
           HAlign::Center, VAlign::Center);

    f.label(QStringLiteral("issuedTo"), {0, 40.7, 19, 12}, QStringLiteral("Видана"), VAlign::Bottom);
    f.captioned(QStringLiteral("nameLine"), {19, 52.7, 161, 12}, TopSide, QStringLiteral("прізвище, ім’я, по батькові"));
    f.field(QStringLiteral("nameLine2"), {0, 52.7, 180, 12}, BottomSide);

    f.label(QStringLiteral("statement"), {0, 64.7, 135, 12},
            QStringLiteral("про те, що він (вона) здобуває повну загальну середню освіту в"), VAlign::Bottom);
    f.field(QStringLiteral("statementField"), {135, 64.7, 45, 12}, TopSide | BottomSide);
    f.captioned(QStringLiteral("schoolName"), {0, 88.7, 180, 12}, TopSide | BottomSide,
                QStringLiteral("повна назва навчального закладу"));

    f.label(QStringLiteral("address"), {0, 100.7, 64, 12}, QStringLiteral("Адреса навчального закладу:"));
    f.field(QStringLiteral("addressField"), {64, 100.7, 116, 12}, TopSide | BottomSide);
    f.field(QStringLiteral("addressLine2"), {0, 112.7, 181, 12}, BottomSide);
    f.field(QStringLiteral("addressLine3"), {0, 124.7, 180, 12}, TopSide | BottomSide);

    f.label(QStringLiteral("expectedDate"), {0, 136.7, 157, 12},
            QStringLiteral("Очікувана дата отримання атестата про повну загальну середню освіту:"));
    f.captioned(QStringLiteral("month"), {0, 157.7, 73, 12}, TopSide, QStringLiteral("місяць"));
    f.captioned(QStringLiteral("year"), {83, 157.7, 38, 12}, TopSide, QStringLiteral("рік"));
    f.label(QStringLiteral("schoolType"), {0, 157.7, 152, 12},
            QStringLiteral("Тип навчального закладу (позначити необхідне): "), VAlign::Bottom);

    f.option(QStringLiteral("option1"), 173, 169.7, QStringLiteral("загальноосвітній навчальний заклад;"));
    f.option(QStringLiteral("option2"), 185, 181.7, QStringLiteral("професійно-технічний навчальний заклад;"));
    f.option(QStringLiteral("option3"), 196.7, 193.7, QStringLiteral("вищий навчальний заклад І-ІІ рівнів акредитації "));

    f.label(QStringLiteral("issuedFor"), {0, 205.7, 51, 12}, QStringLiteral("Видана для подання до"));
    f.field(QStringLiteral("issuedForField"), {51, 205.7, 129, 12}, BottomSide);
    f.label(QStringLiteral("recipient"), {0, 217.7, 116, 12}, QString::fromUtf8(kSchoolBlankRecipient), VAlign::Bottom);

    f.label(QStringLiteral("director"), {0, 235.2, 26, 12}, QStringLiteral("Директор"));
    f.field(QStringLiteral("signatureField"), {26, 235.2, 71, 12}, BottomSide);
    f.field(QStringLiteral("directorNameField"), {101, 235.2, 79, 12}, BottomSide);
    b.text(QStringLiteral("signatureCaption"), {26, 247.2, 71, 6}, QStringLiteral("підпис"), rs::times(9.75),
           HAlign::Center);
    b.text(QStringLiteral("directorNameCaption"), {101, 247.2, 79, 6}, QStringLiteral("ініціали, прізвище"),
           rs::times(9.75), HAlign::Center);
    b.text(QStringLiteral("sealMark"), {12, 247.2, 14, 12}, QStringLiteral("М.П."),
           rs::times(14.25, true).withColor(rs::Grey));
    return doc;
}
