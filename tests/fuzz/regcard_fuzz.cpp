// The registration card over a random record of the kind the wizard lets through: rows drawn
// from the real directories, texts typed into the one-line fields, dates and numbers within
// the steps' rules. Every text the card places stays within its box, the main block ends
// above the foot block, nothing leaves the page, and the six barcodes carry the record's values
// (as the record target works them out), the same on their symbols and digits fields.
#include "fuzzrecord.h"
#include "fuzzsupport.h"

#include "core/dm.h"
#include "core/ean13.h"
#include "core/report/regcard.h"
#include "core/report/reportcheck.h"
#include "core/report/reportmetrics.h"
#include "core/steprules.h"

namespace {

// The day the fuzzed applicant registers: fixed, so that every input replays the same way.
const QDateTime kNow(QDate(2013, 3, 1), QTime(12, 0));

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
    fuzz::guiApp();
    TDM &dm = fuzz::recordModule();
    const QDate birth = QDate(1900, 1, 1).addDays(in.ConsumeIntegralInRange(0, 41000));
    if (!fuzz::fillRecord(in, dm, birth, kNow))
        return 0;
    // A record the steps refuse never reaches the card.
    if (!BirthDateRefusal(birth.toString(QStringLiteral("dd.MM.yyyy")), kNow).isEmpty()
        || BirthCertRefused(birth, dm.mdStudent->value("DocType")))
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
    // The values printed are the record's (the record target checks the same over more records).
    const QMap<QString, QString> want = fuzz::expectedBarcodes(dm);
    FUZZ_CHECK(want.size() == 6, QString::number(want.size()));
    for (auto it = want.cbegin(); it != want.cend(); ++it)
        FUZZ_CHECK(dm.ReportVars.text(it.key()) == it.value(), it.key() + u' ' + dm.ReportVars.text(it.key()) + u' ' + it.value());
    return 0;
}
