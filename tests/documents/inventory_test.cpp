#include "fixture.h"

#include "core/report/controlsheet.h"
#include "core/report/richtext.h"

#include <QTextDocument>

namespace {

const QString kCard = QStringLiteral("Заява-реєстраційна картка");
const QString kPassport = QStringLiteral("Копія паспорта");
const QString kBirthCert = QStringLiteral("Копія свідоцтва про народження");
const QString kSchool = QStringLiteral("Довідка з навчального закладу");
const QString kConclusion = QStringLiteral("Висновок закладу охорони здоров'я");
const QString kPassportTr = QStringLiteral(
    "Переклад паспорта державною мовою, засвідчений в установленому законодавством порядку");
const QString kEducationTr = QStringLiteral(
    "Переклад документа про отримання повної загальної середньої освіти державною мовою, засвідчений в "
    "установленому законодавством порядку");

struct OpysCase {
    int regType, docType, umovi, translate;
    QStringList names;  // rows 1.. in order; the rest must be empty, numbers included
};

}  // namespace

class InventoryTest : public DocumentsTest {
protected:
    std::array<QString, 7> names() const
    {
        std::array<QString, 7> n;
        for (int k = 0; k < 7; ++k)
            n[k] = dm->mdOther->text(QStringLiteral("name%1").arg(k + 1));
        return n;
    }
};

TEST_F(InventoryTest, GetOpysListsTheEnclosuresWithoutGaps)
{
    const OpysCase cases[] = {
        {101, 1, 0, 0, {kCard, kPassport, kSchool}},
        {102, 2, 9, 0, {kCard, kBirthCert, kSchool, kConclusion}},
        {104, 1, 0, 0, {kCard, kPassport, QStringLiteral("Довідка з пенітенціарної установи")}},
        {105, 1, 0, 0, {kCard, kPassport, QStringLiteral("Документ про навчання за кордоном")}},
        {109, 1, 0, 1, {kCard, kPassport, QStringLiteral("Копія атестата"), kPassportTr}},
        {109, 1, 0, 2, {kCard, kPassport, QStringLiteral("Копія атестата"), kEducationTr}},
        {109, 1, 9, 3, {kCard, kPassport, QStringLiteral("Копія атестата"), kConclusion, kPassportTr, kEducationTr}},
        // An unknown category keeps row 3 numbered with no text.
        {107, 1, 0, 0, {kCard, kPassport, QString()}},
    };
    for (const OpysCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "RegType " << c.regType << " Umovi " << c.umovi << " Translate "
                                        << c.translate);
        setStudent("RegType", c.regType);
        setStudent("DocType", c.docType);
        setStudent("Umovi", c.umovi);
        setStudent("Translate", c.translate);
        dm->GetOpys();
        ASSERT_EQ(dm->mdOther->rowCount(), 1);
        EXPECT_EQ(dm->mdOther->state(), Table::State::Browse);
        for (int k = 1; k <= 7; ++k) {
            const bool used = k <= c.names.size();
            EXPECT_EQ(dm->mdOther->text(QStringLiteral("n%1").arg(k)), used ? QString::number(k) : QString()) << k;
            EXPECT_EQ(dm->mdOther->text(QStringLiteral("name%1").arg(k)), used ? c.names[k - 1] : QString()) << k;
        }
    }
}

TEST_F(InventoryTest, RowHeightRule)
{
    struct Case {
        int umovi, translate;
        std::array<double, 7> height;
        bool row7;
    } cases[] = {
        // Nothing long: seven rows of 6 mm, row 7 printed empty.
        {0, 0, {6, 6, 6, 6, 6, 6, 6}, true},
        // Two long rows (5 and 6) share the space of three: 9 mm each.
        {9, 3, {6, 6, 6, 6, 9, 9, 6}, false},
        // One long row takes two rows.
        {0, 1, {6, 6, 6, 12, 6, 6, 6}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "Umovi " << c.umovi << " Translate " << c.translate);
        setStudent("Umovi", c.umovi);
        setStudent("Translate", c.translate);
        dm->GetOpys();
        const InventoryRows rows = LayoutInventoryRows(names());
        double top = 201.2;
        for (int k = 0; k < 7; ++k) {
            EXPECT_NEAR(rows.height[k], c.height[k], 1e-9) << "row " << k + 1;
            EXPECT_NEAR(rows.top[k], top, 1e-9) << "row " << k + 1;
            top += rows.height[k];
        }
        EXPECT_EQ(rows.printed[6], c.row7);
        // The printed rows never reach below the totals line.
        for (int k = 0; k < 7; ++k)
            if (rows.printed[k])
                EXPECT_LE(rows.top[k] + rows.height[k], 243.2 + 1e-9) << "row " << k + 1;

        // Both copies of the printed sheet carry the rule; the totals stay where they are.
        const ReportDocument sheet = BuildControlSheet(*dm);
        for (const QString copy : {QString(), QStringLiteral(".right")}) {
            for (int k = 0; k < 7; ++k) {
                const ReportItem *name = sheet.pages[0].find(QStringLiteral("row%1.1").arg(k + 1) + copy);
                ASSERT_EQ(name != nullptr, rows.printed[k]) << "row " << k + 1 << copy.toStdString();
                if (name) {
                    EXPECT_NEAR(name->r.top(), rows.top[k], 1e-9);
                    EXPECT_NEAR(name->r.height(), rows.height[k], 1e-9);
                }
            }
            EXPECT_NEAR(sheet.pages[0].find(QStringLiteral("totalLabel") + copy)->r.top(), 243.2, 1e-9);
        }
    }
}

TEST_F(InventoryTest, QuantitiesValuesAndTotalsArePrintedEmpty)
{
    setStudent("Umovi", 9);
    dm->GetOpys();
    const ReportDocument sheet = BuildControlSheet(*dm);
    int checked = 0;
    for (const ReportItem &it : sheet.pages[0].items) {
        if (it.name.startsWith(QStringLiteral("TotalValue"))
            || (it.name.startsWith(QStringLiteral("row")) && (it.name.contains(QStringLiteral(".2")) ||
                                                              it.name.contains(QStringLiteral(".3"))))) {
            EXPECT_TRUE(it.plainText().isEmpty()) << it.name.toStdString();
            ++checked;
        }
    }
    // Seven rows of two cells and one total, in each copy.
    EXPECT_EQ(checked, 2 * (7 * 2 + 1));
}

TEST_F(InventoryTest, SheetTextFillsEveryValueAndKeepsNoPlaceholder)
{
    dm->GetOpys();
    const ReportDocument sheet = BuildControlSheet(*dm);
    const ReportItem *text = sheet.pages[0].find(QStringLiteral("sheetText"));
    ASSERT_TRUE(text && text->doc);
    const QString plain = text->doc->toPlainText();
    EXPECT_FALSE(plain.contains(QStringLiteral("@@")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Заява-реєстраційна картка № 0123456789")));
    EXPECT_TRUE(plain.contains(QStringLiteral("до Київського регіонального центру оцінювання якості освіти (а/с 37, "
                                              "м. Київ, 03150) комплект")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Телефон інформаційної підтримки Київського регіонального центру "
                                              "оцінювання якості освіти: (044) 284-11-11.")));
    EXPECT_EQ(sheet.pages[0].find(QStringLiteral("titleNumber"))->plainText(),
              QStringLiteral("до заяви-реєстраційної картки № 0123456789"));
    // The whole text fits the upper half.
    EXPECT_LE(RichTextHeightMm(*text->doc), text->r.height());
}
