#include "core/barcodes.h"
#include "core/ean13.h"

#include "barcode_image.h"
#include "fixture_dm.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using rules_test::hasValidCheckDigit;

const QStringList BarCodeNames{"BarCode12", "BarCode13", "BarCode15", "BarCode17", "BarCode18", "BarCode19"};

// -- subjects ------------------------------------------------------------------------------

struct SubjectsCase {
    const char *name;
    QList<QPair<int, int>> ticked;  // SubjID, LangID
    QString barCode;
    QStringList subjNames;  // slots 1 to 4
    QStringList langNames;
    QList<int> subjIDs;
};

TEST(GetSelectedSubjs, FillsFourSlotsInSubjectOrder)
{
    const QString F = QStringLiteral("*****");
    const SubjectsCase cases[] = {
        {"none", {}, "00000000", {F, F, F, F}, {F, F, F, F}, {0, 0, 0, 0}},
        {"Ukrainian, mathematics in Ukrainian, English",
         {{12, 0}, {3, 1}, {1, 0}},  // ticked in any order, listed by SubjID
         "01115800",
         {"Українська мова і література", "Математика", "Англійська мова", F},
         {F, "українська", F, F},
         {1, 3, 12, 0}},
        {"four subjects, no filler",
         {{1, 0}, {2, 2}, {3, 1}, {5, 2}},
         "01041128",
         {"Українська мова і література", "Історія України", "Математика", "Фізика"},
         {F, "російська", "українська", "російська"},
         {1, 2, 3, 5}},
        {"five ticked: the first four by SubjID",
         {{17, 1}, {1, 0}, {2, 0}, {3, 0}, {5, 0}},
         "01021026",
         {"Українська мова і література", "Історія України", "Математика", "Фізика"},
         {F, F, F, F},
         {1, 2, 3, 5}},
        {"a language the directory lacks shows the filler, its pair code stays",
         {{3, 3}},
         "13000000",
         {"Математика", F, F, F},
         {F, F, F, F},
         {3, 0, 0, 0}},
        {"a pair the directory lacks keeps the code eight digits", {{12, 2}, {17, 2}}, "00650000",
         {"Англійська мова", "Світова література", F, F}, {F, "російська", F, F}, {12, 17, 0, 0}},
    };
    auto dm = rules_test::fixtureDM();
    for (const SubjectsCase &c : cases) {
        SCOPED_TRACE(c.name);
        rules_test::tickSubjects(*dm, c.ticked);
        dm->mdSubjects->first();
        dm->GetSelectedSubjs();
        const Table &sl = *dm->mdSubjLang;
        ASSERT_EQ(sl.rowCount(), 1);
        EXPECT_EQ(sl.text("BarCode"), c.barCode);
        for (int k = 1; k <= 4; ++k) {
            const QString n = QString::number(k);
            EXPECT_EQ(sl.value("Subj" + n).toInt(), c.subjIDs[k - 1]) << k;
            EXPECT_EQ(sl.text("Subj" + n + "Name"), c.subjNames[k - 1]) << k;
            EXPECT_EQ(sl.text("Lang" + n + "Name"), c.langNames[k - 1]) << k;
        }
        EXPECT_TRUE(sl.isNull("Subj5"));
        EXPECT_TRUE(sl.isNull("Subj5Name"));
        EXPECT_EQ(sl.state(), Table::State::Browse);
        EXPECT_EQ(dm->mdSubjects->currentRow(), 0) << "the subjects' cursor stays where step 230 left it";
    }
}

// -- telephone and dates -------------------------------------------------------------------

TEST(PhonePayload, FirstNumberOrZeros)
{
    const struct {
        const char *phones, *payload;
    } cases[] = {
        {"0501234567;0441234567", "0501234567"},
        {"0501234567", "0501234567"},
        {"380501234567", "0000000000"},  // the first ten digits exceed 32 bits
        {"2147483647", "2147483647"},
        {"2147483648", "0000000000"},
        {"1234;5678", "0000000000"},  // ";" at position 5: the ten characters are no number
        {"12345;678", "0000012345"},  // ";" at position 6: the part before it
        {"1234567", "0001234567"},
        {"", "0000000000"},
        {"-501234567", "0000000000"},
        {" 501234567", "0000000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PhonePayload(QString::fromLatin1(c.phones)), QString::fromLatin1(c.payload)) << c.phones;
}

TEST(DayNumberText, DaysFrom30December1899)
{
    EXPECT_EQ(DayNumberText(QDate(1996, 1, 1)), "35065");
    // Before day 10000 (18.05.1927) the number keeps five places with leading zeros.
    EXPECT_EQ(DayNumberText(QDate(1899, 12, 30)), "00000");
    EXPECT_EQ(DayNumberText(QDate(1900, 1, 1)), "00002");
    EXPECT_EQ(DayNumberText(QDate(1920, 1, 1)), "07306");
    EXPECT_EQ(DayNumberText(QDate(1927, 5, 17)), "09999");
    EXPECT_EQ(DayNumberText(QDate(1927, 5, 18)), "10000");
    EXPECT_EQ(DayNumberText(QDate(1899, 1, 1)), "-363");
    EXPECT_EQ(DayNumberText(QDate(1995, 9, 1)), "34943");
    EXPECT_EQ(DayNumberText(QDate()), "");
}

// -- the six values ------------------------------------------------------------------------

struct Record {
    QString regNum = "0000100416";
    QString terPlace = "0110136300";
    QDate birthDay{1996, 1, 1};
    int regType = 101;
    QVariant scid = "{E1600EB8-CDF1-4E23-892E-F495717413A0}";
    int docType = 1;
    int umovi = 0;
    QVariant streetType = 1;
    QString postIndex = "95006";
    QString phones = "0501234567;0441234567";
    QVariant bullLang = 1;
    QList<QPair<int, int>> subjects{{1, 0}, {3, 1}, {12, 0}};
};

class GenerateBarCodesTest : public ::testing::Test {
protected:
    std::unique_ptr<TDM> dm = rules_test::fixtureDM();

    void run(const Record &r)
    {
        Table &st = *dm->mdStudent;
        st.setValue("RegNum", r.regNum);
        st.setValue("TerPlace", r.terPlace);
        st.setValue("BirthDay", r.birthDay);
        st.setValue("RegType", r.regType);
        st.setValue("SCID", r.scid);
        st.setValue("DocType", r.docType);
        st.setValue("Umovi", r.umovi);
        st.setValue("StreetType", r.streetType);
        st.setValue("PostIndex", r.postIndex);
        st.setValue("Phones", r.phones);
        st.setValue("BullLang", r.bullLang);
        rules_test::tickSubjects(*dm, r.subjects);
        dm->GetSelectedSubjs();
        dm->GenerateBarCodes();
    }
    QString var(const char *name) const { return dm->ReportVars.text(QString::fromLatin1(name)); }
};

TEST_F(GenerateBarCodesTest, LayoutOfTheSixValues)
{
    run(Record{});
    EXPECT_EQ(var("BarCode12"), AddEAN13CheckDigit("120000100416"));
    EXPECT_EQ(var("BarCode13"), AddEAN13CheckDigit("130110136300"));
    EXPECT_EQ(var("BarCode15"), AddEAN13CheckDigit("150000235065"));
    EXPECT_EQ(var("BarCode17"), AddEAN13CheckDigit("171100195006"));
    EXPECT_EQ(var("BarCode18"), AddEAN13CheckDigit("180501234567"));
    EXPECT_EQ(var("BarCode19"), AddEAN13CheckDigit("190111580001"));
    EXPECT_EQ(var("BarCode12"), "1200001004161");
}

TEST_F(GenerateBarCodesTest, SchoolNumberOnlyForCategories101And104)
{
    const struct {
        int regType;
        const char *scid;
        const char *bc15, *bc17;
    } cases[] = {
        {101, "{E1600EB8-CDF1-4E23-892E-F495717413A0}", "150000235065", "171100195006"},
        {104, "{FFC81D0B-399F-4375-8F9A-3C4D33776835}", "150059735065", "171400195006"},
        {102, "{E1600EB8-CDF1-4E23-892E-F495717413A0}", "150000035065", "171200195006"},
        {103, nullptr, "150000035065", "171300195006"},
        {109, nullptr, "150000035065", "171900195006"},
    };
    // The school is looked up whatever the school list's filter shows (here: nothing).
    dm->mdSchools->setFiltered(true);
    ASSERT_EQ(dm->mdSchools->visibleCount(), 0);
    for (const auto &c : cases) {
        Record r;
        r.regType = c.regType;
        r.scid = c.scid ? QVariant(QString::fromLatin1(c.scid)) : QVariant();
        run(r);
        EXPECT_EQ(var("BarCode15"), AddEAN13CheckDigit(c.bc15)) << c.regType;
        EXPECT_EQ(var("BarCode17"), AddEAN13CheckDigit(c.bc17)) << c.regType;
    }
}

TEST_F(GenerateBarCodesTest, FieldsPaddedAsTheLayoutSays)
{
    Record r;
    r.terPlace = "";
    r.streetType = 12;
    r.bullLang = 7;
    r.phones = "380501234567";
    r.subjects = {};
    run(r);
    EXPECT_EQ(var("BarCode13"), "1300000000000");
    EXPECT_EQ(var("BarCode17"), AddEAN13CheckDigit("171101295006"));
    EXPECT_EQ(var("BarCode18"), AddEAN13CheckDigit("180000000000"));
    EXPECT_EQ(var("BarCode19"), AddEAN13CheckDigit("190000000007"));

    r.streetType = QVariant();  // no street type gives "00"
    r.bullLang = QVariant();
    run(r);
    EXPECT_EQ(var("BarCode17"), AddEAN13CheckDigit("171100095006"));
    EXPECT_EQ(var("BarCode19"), AddEAN13CheckDigit("190000000000"));
}

TEST_F(GenerateBarCodesTest, ANonDigitStopsWithoutTouchingTheVariables)
{
    run(Record{});
    const QString before = var("BarCode17");
    Record r;
    r.postIndex = "95a06";
    EXPECT_THROW(run(r), EBarCodeError);
    EXPECT_EQ(var("BarCode17"), before);
    EXPECT_EQ(var("BarCode12"), "1200001004161");
}

// Every birth date step 200 accepts (from 01.01.1900) gives a card whose later places stay put.
TEST_F(GenerateBarCodesTest, EarlyBirthDatesKeepFiveDigits)
{
    for (const QDate d : {QDate(1900, 1, 1), QDate(1920, 1, 1), QDate(1927, 5, 17)}) {
        Record r;
        r.birthDay = d;
        run(r);
        EXPECT_EQ(var("BarCode15"), AddEAN13CheckDigit("15" + QStringLiteral("00002") + DayNumberText(d)))
            << d.toString().toStdString();
        EXPECT_EQ(QDate(1899, 12, 30).addDays(var("BarCode15").mid(7, 5).toInt()), d);
    }
}

// A postal code of fewer than five digits would shift into the check digit's place unseen.
TEST_F(GenerateBarCodesTest, APostalCodeOfOtherThanFiveDigitsStops)
{
    // (Six digits never reach the record: its five-character field cuts them.)
    for (const char *code : {"9500", "", "95 06"}) {
        Record r;
        r.postIndex = QString::fromLatin1(code);
        EXPECT_THROW(run(r), EBarCodeError) << code;
    }
}

TEST_F(GenerateBarCodesTest, AMissingPartInTheMiddleOfAPayloadStops)
{
    // Each would shift the parts after it into the wrong places of the code.
    Record noSchool;
    noSchool.scid = QVariant();
    EXPECT_THROW(run(noSchool), EBarCodeError);
    Record noBirthDay;
    noBirthDay.birthDay = QDate();
    EXPECT_THROW(run(noBirthDay), EBarCodeError);
    Record tooOld;
    tooOld.birthDay = QDate(1899, 1, 1);  // a negative day number
    EXPECT_THROW(run(tooOld), EBarCodeError);
    try {
        Record noUmovi;
        noUmovi.umovi = 10;
        run(noUmovi);
        ADD_FAILURE() << "no error";
    } catch (const EBarCodeError &e) {
        EXPECT_TRUE(e.message().contains("17")) << e.what();
    }
}

QList<Record> sampleRecords()
{
    return {Record{},
            Record{.regNum = "4294967295", .terPlace = "8036100000", .birthDay = {1995, 12, 31}, .regType = 109,
                   .scid = {}, .docType = 3, .umovi = 9, .streetType = 0, .postIndex = "03039",
                   .phones = "1234;5678", .bullLang = 5, .subjects = {{1, 0}, {2, 2}, {3, 1}, {17, 1}}},
            Record{.regNum = "0000000007", .terPlace = "0120480401", .birthDay = {1980, 2, 29}, .regType = 104,
                   .scid = "{FFC81D0B-399F-4375-8F9A-3C4D33776835}", .docType = 2, .umovi = 0,
                   .streetType = 10, .postIndex = "98400", .phones = "0990000001;", .bullLang = 2,
                   .subjects = {{5, 2}}}};
}

TEST_F(GenerateBarCodesTest, EveryValueHasThirteenDigitsAndAValidCheckDigit)
{
    for (const Record &r : sampleRecords()) {
        run(r);
        for (const QString &name : BarCodeNames) {
            const QString v = dm->ReportVars.text(name);
            EXPECT_TRUE(hasValidCheckDigit(v)) << name.toStdString() << " = " << v.toStdString();
            EXPECT_EQ(v.left(2), name.right(2));
        }
    }
}

TEST_F(GenerateBarCodesTest, ADecoderReadsEachValueAsTheCardDrawsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Record &r : sampleRecords()) {
        run(r);
        for (const QString &name : BarCodeNames) {
            const QString v = dm->ReportVars.text(name);
            const QString png = rules_test::renderSymbol(dir, v, 300, rules_test::cardStyle());
            EXPECT_EQ(rules_test::decodeImage(png), v) << name.toStdString();
        }
    }
}

}  // namespace
