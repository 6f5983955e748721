// Random records within the editors' limits, hostile characters included, through the same
// checks as the limit fixtures: the report check for every record, the PDF words and the decoded
// barcodes for a sample (a PDF, its rendering and zbarimg take seconds a record).
#include "documents/limits.h"

#include "core/textcut.h"
#include "core/textinput.h"

#include <random>

using namespace limits_test;

namespace {

class RandomRecords {
public:
    explicit RandomRecords(unsigned seed) : rng(seed) {}

    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(int percent) { return between(1, 100) <= percent; }

    // Up to width characters of letters, digits, punctuation and, now and then, what a paste
    // brings: line breaks, tabs, direction overrides, invisible joiners, emoji.
    QString text(int width, bool upper = false)
    {
        static const QString letters = QStringLiteral("абвгґдеєжзиіїйклмнопрстуфхцчшщьюяЩШЖЮ'-., /0123456789ABCxyz");
        static const QStringList hostile = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\t"),
                                            QStringLiteral("\u202E"), QStringLiteral("\u2066"), QStringLiteral("\u200D"),
                                            QStringLiteral("\u00AD"), QStringLiteral("\u0301"),
                                            QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("\x01")};
        QString s;
        const int n = between(0, width + 5);
        while (s.size() < n)
            s += chance(8) ? hostile[between(0, hostile.size() - 1)] : QString(letters[between(0, letters.size() - 1)]);
        if (upper)
            s = s.toUpper();
        // Most go in as an editor keeps them; some are written to the record as they are.
        return chance(80) ? cutToWholeChars(SanitizeSingleLine(s), width) : cutToWholeChars(s, width);
    }

    std::mt19937 rng;
};

}  // namespace

TEST_F(LimitsTest, RandomRecordsPrintWhole)
{
    RandomRecords gen(20130518);
    Table *sc = dm->mdSchools, *k = dm->mdKOATUU;
    constexpr int records = 300, sampleEvery = 60;
    for (int i = 0; i < records; ++i) {
        SCOPED_TRACE(i);
        LimitRecord r;
        const int categories[] = {101, 102, 103, 104, 109};
        r.regType = categories[gen.between(0, 4)];
        r.streetType = gen.between(0, 13);
        r.street = gen.text(50);
        r.house = gen.text(20, true);
        r.flat = gen.text(10, true);
        r.umovi = gen.chance(50) ? 9 : 0;
        r.conclusionNum = gen.text(50);
        if (r.conclusionNum.trimmed().isEmpty())
            r.conclusionNum = QStringLiteral("1");
        r.translate = gen.between(0, 3);
        r.subjects.clear();
        const int ids[] = {1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17};
        for (int s = gen.between(1, 4); r.subjects.size() < s;) {
            const int id = ids[gen.between(0, 13)];
            if (!r.subjects.contains(id))
                r.subjects << id;
        }
        QString phones;
        for (int n = gen.chance(20) ? 0 : gen.between(5, 26); phones.size() < n;)
            phones += QChar(gen.chance(10) ? u';' : QChar(u'0' + gen.between(0, 9)));
        r.phones = phones;
        r.docType = gen.between(1, 3);
        r.bullLang = gen.between(1, 7);
        r.fullCentre = gen.chance(30);
        SCOPED_TRACE(QStringLiteral("street «%1» house «%2» flat «%3» conclusion «%4»")
                         .arg(r.street, r.house, r.flat, r.conclusionNum).toStdString());
        apply(r);
        // Another school and place than the longest ones, and another birth date.
        const bool prison = r.regType == 104;
        int school;
        do
            school = gen.between(0, sc->rowCount() - 1);
        while (sc->valueAt(school, "IsPrison").toInt() != (prison ? 1 : 0));
        setStudent("SCID", sc->valueAt(school, "EOID"));
        if (!prison) {
            int place;
            do
                place = gen.between(0, k->rowCount() - 1);
            while (k->valueAt(place, "TerType").toInt() == 0 || k->valueAt(place, "TerType").toInt() == 8);
            setStudent("TerPlace", k->valueAt(place, "TerID"));
        }
        const QDate birth = QDate(1900, 1, 1).addDays(gen.between(0, 35000));
        setStudent("BirthDay", birth);
        dm->GetFullAddress();
        dm->GetFullSchool();
        dm->GenerateBarCodes();

        const ReportDocument card = BuildRegCard(*dm);
        dm->mdRegCenters->first();
        const ReportDocument sheet = BuildControlSheet(*dm);
        for (const ReportDocument *doc : {&card, &sheet})
            for (const ReportProblem &p : ReportProblems(*doc))
                ADD_FAILURE() << p.item.toStdString() << ": " << p.message.toStdString() << " [" << p.text.toStdString() << "]";
        // The birth date reads back from barcode 15 whatever the year.
        EXPECT_EQ(QDate(1899, 12, 30).addDays(dm->ReportVars.text("BarCode15").mid(7, 5).toInt()), birth);
        if (i % sampleEvery == 0)
            exportAndCheck(QStringLiteral("random%1").arg(i));
        if (HasFailure())
            break;
    }
}
