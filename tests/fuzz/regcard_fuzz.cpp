// The registration card over a random record of the kind the wizard lets through: rows drawn
// from the real directories, texts typed into the one-line fields, dates and numbers within
// the steps' rules. Every text the card places stays within its box, the main block ends
// above the foot block, nothing leaves the page, and the six barcodes are 13 digits with a
// correct check digit, the same on their symbols and digits fields.
#include "fuzzsupport.h"

#include "core/dm.h"
#include "core/ean13.h"
#include "core/report/regcard.h"
#include "core/report/reportcheck.h"
#include "core/report/reportmetrics.h"
#include "core/steprules.h"
#include "core/textcut.h"
#include "core/textinput.h"

#include <QRegularExpression>

#include <memory>

namespace {

// The day the fuzzed applicant registers: fixed, so that every input replays the same way.
const QDateTime kNow(QDate(2013, 3, 1), QTime(12, 0));

TDM &dataModule()
{
    static const std::unique_ptr<TDM> dm = [] {
        fuzz::guiApp();
        auto dm = std::make_unique<TDM>();
        dm->openAll();
        return dm;
    }();
    return *dm;
}

int anyRow(FuzzedDataProvider &in, const Table &t) { return in.ConsumeIntegralInRange(0, t.rowCount() - 1); }

QString digits(FuzzedDataProvider &in, int n, const char *alphabet = "0123456789")
{
    const std::string a(alphabet);
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'\0' + a[in.ConsumeIntegralInRange<size_t>(0, a.size() - 1)]);
    return s;
}

// What a one-line editor of the step keeps of a typed or pasted text.
void typed(Table &st, const char *field, const QString &text)
{
    const QString name = QString::fromLatin1(field);
    st.setValue(name, cutToWholeChars(SanitizeSingleLine(text), st.fields()[st.requireField(name)].width));
}

// The current row of a directory, as the print sequence positions it.
QVariant positioned(FuzzedDataProvider &in, Table &t, const char *key)
{
    const int row = anyRow(in, t);
    t.setCurrentRow(row);
    return t.raw(row, QString::fromLatin1(key));
}

// Returns false for a record the steps would refuse.
bool fillRecord(FuzzedDataProvider &in, TDM &dm)
{
    Table &st = *dm.mdStudent;
    st.setValue("RegNum", digits(in, 10));
    const QVariant regType = dm.mdRegTypes->raw(anyRow(in, *dm.mdRegTypes), "RegTypeID");
    st.setValue("RegType", regType);
    st.setValue("SCID", QVariant());
    if (regType.toInt() == 101 || regType.toInt() == 104) {
        const Table &schools = *dm.mdSchools;
        const int isPrison = regType.toInt() == 104;
        for (int tries = 0; tries < 20 && st.isNull("SCID"); ++tries) {
            const int row = anyRow(in, schools);
            if (schools.raw(row, "IsPrison").toInt() == isPrison)
                st.setValue("SCID", schools.raw(row, "EOID"));
        }
        if (st.isNull("SCID"))
            return false;
    }
    st.setValue("DocType", positioned(in, *dm.mdDocTypes, "DocTypeID"));
    st.setValue("BullLang", positioned(in, *dm.mdStudyLangs, "LangID"));
    positioned(in, *dm.mdRegCenters, "RCID");

    const QDate birth = QDate(1900, 1, 1).addDays(in.ConsumeIntegralInRange(0, 41000));
    const QString birthText = birth.toString(QStringLiteral("dd.MM.yyyy"));
    if (!BirthDateRefusal(birthText, kNow).isEmpty() || BirthCertRefused(birth, st.value("DocType")))
        return false;
    st.setValue("BirthDay", DateValueOf(birthText));

    const int phoneLength = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange(5, 26);
    st.setValue("Phones", digits(in, phoneLength, "0123456789;"));

    const Table &units = *dm.mdKOATUU;
    st.setValue("TerPlace", units.raw(anyRow(in, units), "TerID"));
    st.setValue("PostIndex", digits(in, 5));
    st.setValue("StreetType", dm.mdStreetTypes->raw(anyRow(in, *dm.mdStreetTypes), "StTypeID"));
    typed(st, "StreetName", fuzz::text(in, 120));
    typed(st, "HouseNum", fuzz::text(in, 40));
    typed(st, "FlatNum", fuzz::text(in, 30));

    const QVariant umovi = positioned(in, *dm.mdUmovi, "UMID");
    st.setValue("Umovi", umovi);
    st.setValue("ConclusionNum", QVariant());
    st.setValue("ConclusionDate", QVariant());
    if (umovi.toInt() != 0) {
        typed(st, "ConclusionNum", fuzz::text(in, 120));
        const QDate given = birth.addDays(in.ConsumeIntegralInRange<qint64>(0, birth.daysTo(kNow.date())));
        st.setValue("ConclusionDate", given);
    }

    // Up to six subjects ticked, each with a language its pairs allow.
    Table &subjects = *dm.mdSubjects;
    const int checked = subjects.requireField("Checked"), lang = subjects.requireField("LangID");
    for (int r = 0; r < subjects.rowCount(); ++r) {
        const bool tick = in.ConsumeIntegralInRange(0, 3) == 0;
        subjects.setRawValue(r, checked, tick ? 1 : 0);
        const QList<int> pairs = dm.mdSubjLangTrans->rowsWithValue("SubjID", subjects.raw(r, "SubjID"));
        subjects.setRawValue(r, lang, pairs.isEmpty() ? QVariant(0)
                                                       : dm.mdSubjLangTrans->raw(
                                                             pairs[in.ConsumeIntegralInRange<qsizetype>(0, pairs.size() - 1)],
                                                             "LangID"));
    }
    return true;
}

constexpr double kSlackMm = 0.05;

// The elements that print values of the record, the directories and the barcodes; the others
// print the card's own fixed texts, which no record changes.
bool printsValue(const QString &name)
{
    static const QStringList names{
        QStringLiteral("addressee"), QStringLiteral("cardNumber"), QStringLiteral("DocTypeName"),
        QStringLiteral("BirthDay"), QStringLiteral("Phones"), QStringLiteral("FullAddress"),
        QStringLiteral("FullSchoolInfo"), QStringLiteral("BullLang"), QStringLiteral("Umovi"),
        QStringLiteral("ConclusionNum"), QStringLiteral("ConclusionDate")};
    return names.contains(name) || name.startsWith(QStringLiteral("subjRow")) || name.endsWith(QStringLiteral(".digits"));
}

QString describe(const ReportItem &it)
{
    QStringList lines;
    for (const QString &line : it.lines)
        lines << fuzz::visible(line);
    return QStringLiteral("%1 at %2, %3, %4 x %5 (%6 pt, lines of %7 mm): %8 in lines %9")
        .arg(it.name)
        .arg(it.r.x())
        .arg(it.r.y())
        .arg(it.r.width())
        .arg(it.r.height())
        .arg(it.runs.isEmpty() ? 0.0 : it.runs[0].font.pt)
        .arg(it.lineHeightMm)
        .arg(fuzz::visible(it.plainText().left(300)), lines.join(u' '));
}

void checkText(const ReportItem &it, const QSizeF &printable)
{
    const bool turned = it.rotation == 90;
    const double across = turned ? it.r.height() : it.r.width();
    if (it.runs.size() == 1) {
        const ReportFont &font = it.runs[0].font;
        for (const QString &line : it.lines)
            FUZZ_CHECK(TextWidthMm(line, font) <= across + kSlackMm, describe(it) + u' ' + fuzz::visible(line));
        // Down the box the report check has its say (ink within the box, above).
        // Nothing of the text is lost in the wrapping but white space, of any kind: a
        // no-break space at a line's end goes like any other ("\\s" alone knows only ASCII's).
        const auto noSpace = [](QString t) {
            t.removeIf([](QChar c) { return c.isSpace(); });
            return t;
        };
        const QString kept = noSpace(it.lines.join(QString()));
        const QString given = noSpace(it.runs[0].text);
        FUZZ_CHECK(kept == given, describe(it));
    } else {
        double width = 0;
        for (const TextRun &run : it.runs)
            width += TextWidthMm(run.text, run.font);
        FUZZ_CHECK(width <= across + kSlackMm, describe(it));
    }
    FUZZ_CHECK(it.r.left() >= -kSlackMm && it.r.top() >= -kSlackMm && it.r.right() <= printable.width() + kSlackMm
                   && it.r.bottom() <= printable.height() + kSlackMm,
               describe(it));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    TDM &dm = dataModule();
    if (!fillRecord(in, dm))
        return 0;
    dm.GetSelectedSubjs();
    dm.GetFullAddress();
    dm.GetFullSchool();
    try {
        dm.GenerateBarCodes();
    } catch (const EBarCodeError &e) {
        fuzz::fail("a record the steps accept has its barcodes", e.message());
    }
    const ReportDocument card = BuildRegCard(dm);
    FUZZ_CHECK(card.pages.size() == 1, QString::number(card.pages.size()));
    // A record the steps accept gives a card that passes the check before printing.
    const QVector<ReportProblem> problems = ReportProblems(card);
    if (!problems.isEmpty())
        fuzz::fail("the card of an accepted record is printable",
                   problems[0].item + u' ' + fuzz::visible(problems[0].text) + u' ' + problems[0].message);
    const QSizeF printable = card.printableMm();

    // The foot block is built last: the items from the end that start at its top or below.
    const QVector<ReportItem> &items = card.pages[0].items;
    qsizetype footFrom = items.size();
    while (footFrom > 0 && items[footFrom - 1].r.top() >= kRegCardFootTop - kSlackMm)
        --footFrom;
    int barcodes = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ReportItem &it = items[i];
        if (it.kind == ReportItem::Kind::Text && printsValue(it.name))
            checkText(it, printable);
        if (it.kind == ReportItem::Kind::Barcode) {
            ++barcodes;
            const QString var = it.name.section(u'.', 0, 0);
            FUZZ_CHECK(fuzz::validEan13(it.digits), describe(it) + u' ' + it.digits);
            FUZZ_CHECK(it.digits == dm.ReportVars.text(var), describe(it));
        }
        if (it.name.endsWith(QStringLiteral(".digits")))
            FUZZ_CHECK(it.plainText() == dm.ReportVars.text(it.name.section(u'.', 0, 0)), describe(it));
        // The main block never reaches the foot block, which never moves.
        if (i < footFrom)
            FUZZ_CHECK(it.r.bottom() <= kRegCardFootTop + kSlackMm, describe(it));
    }
    FUZZ_CHECK(barcodes == 7, QString::number(barcodes));  // six, and barcode 12 once more turned
    for (const char *var : {"BarCode12", "BarCode13", "BarCode15", "BarCode17", "BarCode18", "BarCode19"})
        FUZZ_CHECK(fuzz::validEan13(dm.ReportVars.text(QString::fromLatin1(var))), QString::fromLatin1(var));
    return 0;
}
