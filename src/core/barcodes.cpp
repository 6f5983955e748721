#include "core/barcodes.h"

#include "core/dm.h"
#include "core/ean13.h"

namespace {

const QString Filler = QStringLiteral("*****");

QString lastChars(const QString &s, int n) { return s.right(n); }

// A part in the middle of a payload must have its full width, or every later part would
// shift into the wrong place of the code. The wizard never lets such a record through; a
// record that gets here anyway stops the printing with a message instead of a wrong card.
QString fixedPart(const QString &part, int width, const QString &barcode, const QString &what)
{
    if (part.size() != width)
        throw EBarCodeError(QStringLiteral("Неможливо сформувати штрих-код %1: %2 має бути з %3 "
                                           "символів, а не «%4».")
                                .arg(barcode, what).arg(width).arg(part));
    return part;
}

}  // namespace

QString PhonePayload(const QString &phones)
{
    QString taken = phones.left(10);
    const qsizetype semi = phones.indexOf(u';');
    if (semi >= 5)  // at the sixth character or later
        taken = phones.left(semi);
    // Digits only: a sign, blanks or a ";" would not give a number of ten digits.
    bool digits = !taken.isEmpty();
    for (QChar c : taken)
        digits = digits && c >= u'0' && c <= u'9';
    bool ok = false;
    if (digits)
        taken.toInt(&ok);
    return ok ? lastChars(QStringLiteral("0000000000") + taken, 10) : QStringLiteral("0000000000");
}

QString DayNumberText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    // The reader takes the five places after the school number as one number of days: a birth
    // before 18.05.1927 (day 10000) is written with leading zeros, so that it keeps its value
    // and the places after it stay where the reader looks for them.
    const qint64 days = QDate(1899, 12, 30).daysTo(date);
    if (days < 0)
        return QString::number(days);  // no day number: refused where a payload needs one
    return QString::number(days).rightJustified(5, u'0').left(5);
}

void TDM::GetSelectedSubjs()
{
    mdSubjLang->close();
    mdSubjLang->clearRows();
    mdSubjLang->open();
    mdSubjLang->append();

    const int fSubj = mdSubjects->requireField("SubjID");
    const int fName = mdSubjects->requireField("SubjName");
    const int fChecked = mdSubjects->requireField("Checked");
    const int fCanLang = mdSubjects->requireField("CanSelectLang");
    const int fLang = mdSubjects->requireField("LangID");
    const int fTransLang = mdSubjLangTrans->requireField("LangID");
    const int fSLID = mdSubjLangTrans->requireField("SLID");

    QString code;
    int i = 0;
    // The subjects' own cursor is left alone: step 230 shows it.
    for (int pos = 0; pos < mdSubjects->visibleCount() && i < MaxSubjCnt; ++pos) {
        const int row = mdSubjects->visibleRow(pos);
        if (mdSubjects->valueAt(row, fChecked).toInt() == 0)
            continue;
        ++i;
        const QString n = QString::number(i);
        const QVariant subjID = mdSubjects->valueAt(row, fSubj);
        const int langID = mdSubjects->valueAt(row, fLang).toInt();  // Null counts as 0
        mdSubjLang->setValue("Subj" + n, subjID.toInt());
        mdSubjLang->setValue("Subj" + n + "Name", mdSubjects->valueAt(row, fName));
        QString lang = Filler;
        if (mdSubjects->valueAt(row, fCanLang).toInt() != 0) {
            const QVariant name = mdLangs->lookup("LangID", langID, "LangName");
            if (!name.isNull())
                lang = name.toString();
        }
        mdSubjLang->setValue("Lang" + n + "Name", lang);
        // A pair missing from the directory cannot come from step 230; "00" keeps the code
        // eight digits long so that the bulletin language stays in its place.
        QString slid = QStringLiteral("00");
        for (int t : mdSubjLangTrans->rowsWithValue("SubjID", subjID))
            if (mdSubjLangTrans->isVisible(t) && mdSubjLangTrans->valueAt(t, fTransLang).toInt() == langID) {
                slid = mdSubjLangTrans->valueAt(t, fSLID).toString();
                break;
            }
        code += slid;
    }
    for (int k = i + 1; k <= MaxSubjCnt; ++k) {
        const QString n = QString::number(k);
        mdSubjLang->setValue("Subj" + n, 0);
        mdSubjLang->setValue("Subj" + n + "Name", Filler);
        mdSubjLang->setValue("Lang" + n + "Name", Filler);
        code += QStringLiteral("00");
    }
    mdSubjLang->setValue("BarCode", code);
    mdSubjLang->post();
}

void TDM::GenerateBarCodes()
{
    const Table &st = *mdStudent;
    const auto text = [&](const char *field) { return st.text(QString::fromLatin1(field)); };

    const QString bc12 = AddEAN13CheckDigit("12" + text("RegNum"));
    const QString bc13 = AddEAN13CheckDigit("13" + text("TerPlace"));
    const QString bc19 = AddEAN13CheckDigit("19" + mdSubjLang->text("BarCode")
                                            + lastChars("00" + text("BullLang"), 2));

    const QString regType = text("RegType");
    QString school = QStringLiteral("00000");
    if (regType == u"101" || regType == u"104") {
        const QList<int> rows = mdSchools->rowsWithValue("EOID", st.value("SCID"));  // whatever the filter
        const QString eonid = rows.isEmpty() ? QString() : mdSchools->valueAt(rows.first(), "EONID").toString();
        school = fixedPart(eonid.left(5), 5, "15", QStringLiteral("номер навчального закладу"));
    }
    const QString birth = fixedPart(DayNumberText(st.value("BirthDay").toDate()), 5, "15",
                                    QStringLiteral("дата народження"));
    const QString bc15 = AddEAN13CheckDigit("15" + school + birth);

    const QString bc17 = AddEAN13CheckDigit(
        "17" + fixedPart(text("DocType"), 1, "17", QStringLiteral("тип документа"))
        + fixedPart(lastChars(regType, 1), 1, "17", QStringLiteral("категорія"))
        + fixedPart(text("Umovi"), 1, "17", QStringLiteral("код умов"))
        + lastChars("00" + text("StreetType"), 2)
        + fixedPart(text("PostIndex"), 5, "17", QStringLiteral("поштовий індекс")));

    const QString bc18 = AddEAN13CheckDigit("18" + PhonePayload(text("Phones")));

    ReportVars.set("BarCode12", bc12);
    ReportVars.set("BarCode13", bc13);
    ReportVars.set("BarCode15", bc15);
    ReportVars.set("BarCode17", bc17);
    ReportVars.set("BarCode18", bc18);
    ReportVars.set("BarCode19", bc19);
}
