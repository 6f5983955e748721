#include "core/report/regcard.h"

#include "core/dm.h"
#include "core/report/reportbuilder.h"
#include "core/report/reportmetrics.h"
#include "core/textinput.h"

namespace {

const QString kSection2School =
    QStringLiteral("II. Відомості про навчальний заклад/здобуття повної загальної середньої освіти");
const QString kSection2Prison = QStringLiteral("II. Відомості про установу виконання покарань");

constexpr double kAddressTop = 157.8, kSchoolTop = 168.1, kGrowingHeight = 5;
// Sizes below which a text is not made smaller: the applicant's values stay readable at 6 pt;
// the regional centre's, which the operator sets once, may go to 5 pt before they are refused.
constexpr double kMinValuePt = 6, kMinCentrePt = 5;
// The smallest size at which a conclusion number keeps its box beside the caption; a longer one
// gets a line of its own.
constexpr double kMinConclusionBoxPt = 7;
// The main block may grow down to this line and no further: below it lies the foot block with
// the second photograph and the barcodes.
constexpr double kMainBlockLimit = kRegCardFootTop - 1.8;
constexpr double kBarWidth = 32.7, kBarHeight = 7;
constexpr double kBarModule = 1.2 * kDesignPxMm;

QString dateText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

class CardBuilder {
public:
    // growPt: the size of the texts that grow downward (address, school line, a long
    // conclusion number); smaller when the main block would otherwise reach the foot block.
    CardBuilder(const TDM &dm, ReportPage &page, double growPt)
        : dm(dm), page(page), main(page), foot(page, kRegCardFootTop), growPt(growPt)
    {
    }

    // The lowest edge of the main block's elements, from the top margin.
    double mainBottom = 0;

    void build()
    {
        // The address and the school line grow; what lies below each of them moves down.
        const ReportFont bold = rs::tahoma(growPt, true);
        const double lh = LineHeightMm(bold);
        const double addressGrowth = std::max<qsizetype>(WrapText(student("FullAddress"), bold, 154).size() - 1, 0) * lh
                                     + std::max(LineHeightMm(bold) - kGrowingHeight, 0.0);
        const double schoolGrowth = std::max<qsizetype>(WrapText(student("FullSchoolInfo"), bold, 198).size() - 1, 0) * lh
                                    + std::max(LineHeightMm(bold) - kGrowingHeight, 0.0);
        main.setShiftRule([=](double y) {
            double s = 0;
            if (y >= kAddressTop + kGrowingHeight - 0.01)
                s += addressGrowth;
            if (y >= kSchoolTop + kGrowingHeight - 0.01)
                s += schoolGrowth;
            return s;
        });
        application();
        personalData();
        sections();
        for (const ReportItem &it : page.items)
            mainBottom = std::max(mainBottom, it.r.bottom());
        footBlock();
    }

private:
    QString student(const char *field) const { return dm.mdStudent->text(QString::fromLatin1(field)); }

    void barcode(PageBuilder &b, const QString &var, double x, double y, bool digitsField)
    {
        const QString digits = dm.ReportVars.text(var);
        b.barcode(var, {x, y, kBarWidth, kBarHeight}, digits, kBarModule);
        if (digitsField)
            b.text(var + QStringLiteral(".digits"), {x, y + 7, 33, 5}, digits, rs::tahoma(),
                   HAlign::Center);
    }

    void photoFrame(PageBuilder &b, double y, double textY, const QString &caption)
    {
        b.box(QStringLiteral("photo"), {2, y, 30, 40}, QColor(), {AllSides, Qt::black, kDesignPxMm});
        b.text(QStringLiteral("photoText"), {2, textY, 30, 5}, caption,
               rs::tahoma(8.25, true).withColor(rs::Silver), HAlign::Center);
    }

    void application()
    {
        photoFrame(main, 0.7, 18.2, QStringLiteral("ФОТО 1"));
        main.mark(50, 0.8);
        const Table &rc = *dm.mdRegCenters;
        main.fittedText(QStringLiteral("addressee"), {80, 0.8, 102, 13},
                        QStringLiteral("Директорові ") + rc.text("RCNameR") + u'\n' + rc.text("BossD"), rs::tahoma(),
                        kMinCentrePt);
        main.panel({79.9, 14.2, 120, 18});
        main.writingLine({81.4, 15.5, 116, 5});
        main.text(QStringLiteral("nameCaption"), {81.9, 20.5, 116, 3}, QStringLiteral("(прізвище, ініціали)"),
                  rs::arial(8.25).withColor(rs::Grey), HAlign::Center);
        main.writingLine({81.3, 23.7, 116, 5});
        barcode(main, QStringLiteral("BarCode12"), 40, 17.8, true);
        main.text(QStringLiteral("heading"), {40, 34.2, 161, 5}, QStringLiteral("ЗАЯВА"),
                  rs::tahoma(12, true), HAlign::Center);
        main.panel({2, 42.4, 198, 56});
        // The watermark lies over the six lower writing lines and under the top one.
        const double lines[] = {44.0, 49.9, 55.9, 61.9, 67.9, 73.9, 79.9};
        for (int i = 1; i < 7; ++i)
            main.writingLine({4.5, lines[i], 193.5, 5});
        ReportFont mark = rs::arial(99.75, true).withColor(rs::PanelGrey);
        mark.spacingPx = 50;
        main.text(QStringLiteral("watermark"), {2, 42.1, 198, 43}, QStringLiteral("2013"), mark,
                  HAlign::Center, VAlign::Center);
        main.writingLine({4.5, lines[0], 193.5, 5});
        main.box(QStringLiteral("markBox"), {8, 87.1, 9, 9}, Qt::white, {AllSides, rs::Silver, kDesignPxMm});
        main.mark(10, 89.1);
        const ReportFont small = rs::tahoma(8.25).withColor(rs::Grey);
        main.box(QStringLiteral("dateLine"), {41.5, 86.4, 32.5, 8}, Qt::white, {BottomSide, Qt::black, kDesignPxMm});
        main.text(QStringLiteral("dateCaption"), {41.5, 94.4, 32.5, 4}, QStringLiteral("Дата"), small, HAlign::Center);
        main.box(QStringLiteral("signLine"), {148, 86.4, 50, 8}, Qt::white, {BottomSide, Qt::black, kDesignPxMm});
        main.text(QStringLiteral("signCaption"), {148, 94.4, 49.5, 4}, QStringLiteral("Підпис"), small,
                  HAlign::Center);
        main.line(QStringLiteral("separator"), {0, 99.8}, {200, 99.8}, rs::Grey, 2 * kDesignPxMm);
    }

    void sectionTitle(const QString &name, QRectF r, const QString &text, double ruleY, double ruleEnd = 200)
    {
        main.text(name, r, text, rs::tahoma().withColor(rs::Grey), HAlign::Left, VAlign::Bottom);
        main.line(name + QStringLiteral(".rule"), {0, ruleY}, {ruleEnd, ruleY}, rs::Grey, kDesignPxMm);
    }

    void personalData()
    {
        const ReportFont text = rs::tahoma();
        const ReportFont bold = rs::tahoma(9.75, true);
        main.runs(QStringLiteral("cardNumber"), {0, 100.8, 200, 6},
                  {{QStringLiteral("Реєстраційна картка № "), rs::tahoma(12)},
                   {student("RegNum"), rs::tahoma(12, true)}},
                  HAlign::Center);
        ReportItem &s1 = main.text(QStringLiteral("section1"), {0, 104.8, 32, 5}, QStringLiteral("I. Особисті дані"),
                                   text.withColor(rs::Grey), HAlign::Left, VAlign::Bottom);
        s1.frame = {BottomSide, rs::Grey, kDesignPxMm};
        main.line(QStringLiteral("section1.rule"), {0, 109.8}, {200, 109.8}, rs::Grey, kDesignPxMm);

        main.panel({31, 111.4, 169, 26});
        const QString labels[] = {QStringLiteral("Прізвище"), QStringLiteral("Ім'я"), QStringLiteral("По батькові")};
        for (int i = 0; i < 3; ++i) {
            const double y = 112.8 + 8 * i;
            main.text(QStringLiteral("nameLabel"), {2, y, 27, 7}, labels[i], text, HAlign::Left, VAlign::Center);
            main.cells(QStringLiteral("nameCell"), 32, y, 28);
        }

        main.text(QStringLiteral("documentLabel"), {2, 137.8, 50, 5}, QStringLiteral("Документ, що засвідчує особу"), text);
        main.fittedText(QStringLiteral("DocTypeName"), {55, 137.8, 62, 5}, dm.mdDocTypes->text("DocTypeName"), bold,
                        kMinValuePt);
        main.panel({2, 142.4, 198, 10});
        main.text(QStringLiteral("seriesLabel"), {5, 143.8, 11, 7}, QStringLiteral("СЕРІЯ"), text, HAlign::Left,
                  VAlign::Center);
        main.cells(QStringLiteral("seriesCell"), 20, 143.8, 10);
        main.text(QStringLiteral("numberLabel"), {94, 143.8, 13, 7}, QStringLiteral("НОМЕР"), text, HAlign::Left,
                  VAlign::Center);
        main.cells(QStringLiteral("numberCell"), 110, 143.8, 15);

        main.text(QStringLiteral("birthLabel"), {2, 152.8, 31, 5}, QStringLiteral("Дата народження"), text);
        main.text(QStringLiteral("BirthDay"), {33, 152.8, 28, 5}, dateText(dm.mdStudent->value("BirthDay")), bold);
        main.text(QStringLiteral("phoneLabel"), {70, 152.8, 41, 5}, QStringLiteral("Контактний телефон(-и)"), text);
        const QString phones = student("Phones");
        main.fittedText(QStringLiteral("Phones"), {111, 152.8, 89, 5},
                        phones.isEmpty() ? QStringLiteral("<не вказано>") : phones, bold, kMinValuePt);
        main.text(QStringLiteral("addressLabel"), {2, kAddressTop, 44, 5}, QStringLiteral("Адреса місця проживання"),
                  text);
        main.growingText(QStringLiteral("FullAddress"), {46, kAddressTop, 154, kGrowingHeight}, student("FullAddress"),
                         bold.withSize(growPt));
    }

    void sections()
    {
        const ReportFont text = rs::tahoma();
        const ReportFont bold = rs::tahoma(9.75, true);
        const bool prison = dm.mdStudent->value("RegType").toInt() == 104;
        sectionTitle(QStringLiteral("section2"), {0, 162.8, 200, 5}, prison ? kSection2Prison : kSection2School, 167.8);
        main.growingText(QStringLiteral("FullSchoolInfo"), {2, kSchoolTop, 198, kGrowingHeight},
                         student("FullSchoolInfo"), bold.withSize(growPt));

        sectionTitle(QStringLiteral("section3"), {0, 173.4, 178, 6},
                     QStringLiteral("III. Перелік предметів і мова, якою бажаєте скласти тести"), 179.4);
        const Frame thin{AllSides, Qt::black, kDesignPxMm};
        const double colX[] = {17, 31, 121}, colW[] = {14, 90, 55};
        const QString header[] = {QStringLiteral("№ з/п"), QStringLiteral("Предмет"),
                                  QStringLiteral("Мова складання тесту")};
        for (int c = 0; c < 3; ++c)
            main.text(QStringLiteral("subjHeader"), {colX[c], 182.8, colW[c], 5}, header[c], text, HAlign::Center,
                      VAlign::Center).frame = thin;
        const Table &sl = *dm.mdSubjLang;
        for (int k = 1; k <= 4; ++k) {
            const double y = 187.8 + 5 * (k - 1);
            const QString n = QString::number(k);
            const QString cells[] = {n, sl.text(QStringLiteral("Subj%1Name").arg(k)),
                                     sl.text(QStringLiteral("Lang%1Name").arg(k))};
            for (int c = 0; c < 3; ++c)
                main.fittedText(QStringLiteral("subjRow") + n, {colX[c], y, colW[c], 5}, cells[c], c ? bold : text,
                                kMinValuePt, HAlign::Center, VAlign::Center)
                    .frame = thin;
        }
        main.barcode(QStringLiteral("BarCode12.turned"), {179, 180.8, 9.2, 27.3}, dm.ReportVars.text("BarCode12"),
                     kDesignPxMm, 90);
        main.mark(192, 194.4);

        sectionTitle(QStringLiteral("section4"), {0, 208.9, 196, 6},
                     QStringLiteral("IV. Мова, якою необхідно здійснити переклад інформаційного бюлетеня "
                                    "\"ТЕРСА. 2013 рік\""),
                     214.9);
        main.fittedText(QStringLiteral("BullLang"), {2, 215.1, 118, 5}, dm.mdStudyLangs->text("LangName"), bold,
                        kMinValuePt);

        sectionTitle(QStringLiteral("section5"), {0, 220.6, 178, 6},
                     QStringLiteral("V. Особливі умови проходження ТЕРСА"), 226.8, 201);
        conditions();
    }

    // Section V: the condition, and with special conditions the conclusion's number and date on
    // the same line. A number too long for its box there takes the next line from the caption to
    // the right edge (the date moves up beside the condition) and wraps, growing, only beyond that.
    void conditions()
    {
        const ReportFont text = rs::tahoma();
        const ReportFont bold = rs::tahoma(9.75, true);
        const QString desc = dm.mdUmovi->text("Desc");
        if (dm.mdStudent->value("Umovi").toInt() == 0) {
            main.fittedText(QStringLiteral("Umovi"), {2, 227.3, 108, 5}, desc, bold, kMinValuePt);
            return;
        }
        const QString number = SanitizeSingleLine(student("ConclusionNum"));
        // Up to the date's caption (at 142), not over it.
        const QRectF numberBox(125.7, 227.3, 16.3, 5);
        const bool ownLine = !PageBuilder::fits(number, bold.withSize(kMinConclusionBoxPt), numberBox.size());
        // The condition ends where the caption beside it begins.
        main.fittedText(QStringLiteral("Umovi"), {2, 227.3, ownLine ? 138.0 : 77.5, 5}, desc, bold, kMinValuePt);
        if (ownLine) {
            main.fittedText(QStringLiteral("conclusionNumLabel"), {2, 232.3, 46, 5},
                            QStringLiteral("Номер медичного висновку"), text, kMinValuePt);
            main.growingText(QStringLiteral("ConclusionNum"), {48, 232.3, 152, 5}, number, bold.withSize(growPt));
        } else {
            main.fittedText(QStringLiteral("conclusionNumLabel"), {79.5, 227.3, 46, 5},
                            QStringLiteral("Номер медичного висновку"), text, kMinValuePt);
            main.fittedText(QStringLiteral("ConclusionNum"), numberBox, number, bold, kMinConclusionBoxPt);
        }
        main.fittedText(QStringLiteral("conclusionDateLabel"), {142, 227.3, 35, 5}, QStringLiteral("Дата видачі висновку"),
                        text, kMinValuePt);
        main.fittedText(QStringLiteral("ConclusionDate"), {177, 227.3, 23, 5},
                        dateText(dm.mdStudent->value("ConclusionDate")), bold, kMinValuePt);
    }

    void footBlock()
    {
        photoFrame(foot, 0.1, 17.6, QStringLiteral("ФОТО 2"));
        barcode(foot, QStringLiteral("BarCode13"), 43, 1.0, true);
        foot.mark(40, 16.2);
        barcode(foot, QStringLiteral("BarCode15"), 82, 9.4, true);
        barcode(foot, QStringLiteral("BarCode17"), 121, 18.0, true);
        barcode(foot, QStringLiteral("BarCode19"), 160, 27.0, true);
        barcode(foot, QStringLiteral("BarCode18"), 43, 27.0, false);
    }

    const TDM &dm;
    ReportPage &page;
    PageBuilder main, foot;
    double growPt;
};

}  // namespace

ReportDocument BuildRegCard(const TDM &dm)
{
    ReportDocument doc;
    doc.marginsMm = QMarginsF(5, 4, 4, 4);
    // The growing texts get smaller, a quarter point at a time, until the main block keeps clear
    // of the foot block; at the smallest size the card is left as it is and the check refuses it.
    for (double pt = 9.75;; pt -= 0.25) {
        doc.pages = {ReportPage()};
        CardBuilder card(dm, doc.pages[0], pt);
        card.build();
        if (card.mainBottom <= kMainBlockLimit || pt <= kMinValuePt)
            break;
    }
    return doc;
}
