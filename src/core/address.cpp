#include "core/dm.h"
#include "core/regnum.h"
#include "core/textinput.h"
#include "core/textcut.h"

namespace {

// Leading and trailing blanks and control characters removed; Null gives the empty text. What
// the editors keep out (line breaks, direction overrides) is kept out here too, whatever wrote
// the record.
QString trimmedText(const QVariant &v) { return TrimmedSingleLine(v.toString()); }

void appendPart(QString &a, const QString &separator, const QString &part)
{
    if (!a.isEmpty())
        a += separator;
    a += part;
}

}  // namespace

void TDM::GetFullAddress()
{
    Table &st = *mdStudent;
    const QString street = WithCapitalFirst(trimmedText(st.value("StreetName")));
    const QString house = trimmedText(st.value("HouseNum"));
    const QString flat = trimmedText(st.value("FlatNum"));

    QString a;
    const QVariant streetType = st.value("StreetType");
    if (!streetType.isNull() && streetType.toInt() != 0) {
        const QList<int> rows = mdStreetTypes->rowsWithValue("StTypeID", streetType.toInt());
        const QString shortForm = rows.isEmpty() ? QString() : mdStreetTypes->valueAt(rows.first(), "StTypeShort").toString();
        a = shortForm + u' ' + street;
    }
    if (!house.isEmpty())
        appendPart(a, QStringLiteral(", "), QStringLiteral("буд.") + house);
    if (!flat.isEmpty())
        appendPart(a, QStringLiteral(", "), QStringLiteral("кв.") + flat);
    // Whatever filter the pickers left on the directory, the unit is looked up among all rows.
    const QList<int> units = mdKOATUU->rowsWithValue("TerID", st.value("TerPlace"));
    appendPart(a, QStringLiteral(", "), units.isEmpty() ? QString() : mdKOATUU->valueAt(units.first(), "TerAddress").toString());
    a += QStringLiteral(", ") + st.text("PostIndex");

    st.setValue("FullAddress", cutToWholeChars(a, 255));
    st.setValue("PlaceHash", TenDigits(TextHash32(QString(street + house + flat))));
}
