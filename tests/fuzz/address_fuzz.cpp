// The full postal address of the card over the real directories: street type and place drawn
// from their tables, street, house and flat as any text. The address is the parts joined by
// ", " in their order, cut to the field's 255 units on whole characters (as is each typed
// part to its own field); the place hash is ten digits.
#include "fuzzsupport.h"

#include "core/dm.h"
#include "core/textinput.h"

#include <memory>
#include <string>
#include <tuple>

namespace {

TDM &dataModule()
{
    static const std::unique_ptr<TDM> dm = [] {
        auto dm = std::make_unique<TDM>();
        dm->openTable(dm->mdStreetTypes);
        dm->openTable(dm->mdKOATUU);
        dm->prepareStudent();
        return dm;
    }();
    return *dm;
}

// The first character raised where its capital is one the record can hold, that is one that
// SanitizeSingleLine keeps.
QString firstUpper(const QString &s)
{
    const QString up = s.left(1).toUpper();
    return SanitizeSingleLine(up) == up ? up + s.mid(1) : s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    TDM &dm = dataModule();
    Table &st = *dm.mdStudent;
    const Table &streetTypes = *dm.mdStreetTypes;
    const Table &units = *dm.mdKOATUU;

    const int typeRow = in.ConsumeIntegralInRange(0, streetTypes.rowCount());  // one past the end: Null
    const QVariant streetType = typeRow < streetTypes.rowCount() ? streetTypes.raw(typeRow, "StTypeID") : QVariant();
    const int unit = in.ConsumeIntegralInRange(0, units.rowCount() - 1);
    QString postIndex;
    for (int i = 0; i < 5; ++i)
        postIndex += QChar(u'0' + in.ConsumeIntegralInRange(0, 9));
    const QString street = fuzz::text(in, 80), house = fuzz::text(in, 30), flat = fuzz::text(in, 20);

    st.setValue("StreetType", streetType);
    st.setValue("StreetName", street);
    st.setValue("HouseNum", house);
    st.setValue("FlatNum", flat);
    st.setValue("TerPlace", units.raw(unit, "TerID"));
    st.setValue("PostIndex", postIndex);
    dm.GetFullAddress();

    // What the record kept: the longest whole-character beginning of each text within its field.
    for (const auto &[field, given, width] : {std::tuple{"StreetName", street, 50}, std::tuple{"HouseNum", house, 20},
                                              std::tuple{"FlatNum", flat, 10}})
        FUZZ_CHECK(st.text(QString::fromLatin1(field)) == fuzz::wholeBeginning(given, width),
                   QString::fromLatin1(field) + u' ' + fuzz::visible(given) + QStringLiteral(" keeps ")
                       + fuzz::visible(st.text(QString::fromLatin1(field))));
    const QString s = firstUpper(TrimmedSingleLine(st.text("StreetName")));
    const QString h = TrimmedSingleLine(st.text("HouseNum")), f = TrimmedSingleLine(st.text("FlatNum"));
    QString want;
    const auto add = [&](const QString &part) { want += (want.isEmpty() ? QString() : QStringLiteral(", ")) + part; };
    if (!streetType.isNull() && streetType.toInt() != 0)
        want = streetTypes.raw(typeRow, "StTypeShort").toString() + u' ' + s;
    if (!h.isEmpty())
        add(QStringLiteral("буд.") + h);
    if (!f.isEmpty())
        add(QStringLiteral("кв.") + f);
    add(units.raw(unit, "TerAddress").toString());
    want += QStringLiteral(", ") + postIndex;

    const QString got = st.text("FullAddress");
    const QString detail = QStringLiteral("street %1, house %2, flat %3, type %4, unit %5:\n   got  %6\n   want %7")
                               .arg(fuzz::visible(street), fuzz::visible(house), fuzz::visible(flat),
                                    streetType.toString(), units.raw(unit, "TerID").toString(),
                                    fuzz::visible(got), fuzz::visible(want));
    // Cut only where the field is full, and never inside a character.
    FUZZ_CHECK(got == fuzz::wholeBeginning(want, 255), detail);
    const QString hash = st.text("PlaceHash");
    bool digits = hash.size() == 10;
    for (QChar c : hash)
        digits = digits && c >= u'0' && c <= u'9';
    FUZZ_CHECK(digits, fuzz::visible(hash));
    return 0;
}
