#include "core/regnum.h"

#include "fixture_dm.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

namespace {

const QString Place = QStringLiteral("Залізничний район міста, м.Сімферополь, Автономна Республіка Крим, 95006");

struct AddressCase {
    const char *name;
    QVariant streetType;
    QVariant street, house, flat;
    QString expected;
};

class GetFullAddressTest : public ::testing::Test {
protected:
    std::unique_ptr<TDM> dm = rules_test::fixtureDM();

    QString address(const AddressCase &c)
    {
        Table &st = *dm->mdStudent;
        st.setValue("TerPlace", "0110136300");
        st.setValue("PostIndex", "95006");
        st.setValue("StreetType", c.streetType);
        st.setValue("StreetName", c.street);
        st.setValue("HouseNum", c.house);
        st.setValue("FlatNum", c.flat);
        dm->GetFullAddress();
        return st.text("FullAddress");
    }
};

TEST_F(GetFullAddressTest, ComposesStreetHouseFlatPlaceAndPostalCode)
{
    const QVariant null;
    const AddressCase cases[] = {
        {"street, house and flat", 1, "садова", "12А", "5", "вул. Садова, буд.12А, кв.5, " + Place},
        {"a short form ending in a space", 2, "Садовий", "3", "", "бульвар  Садовий, буд.3, " + Place},
        {"no street", 0, null, "7", null, "буд.7, " + Place},
        {"nothing but the place", 0, null, null, null, Place},
        {"blanks trimmed, first letter raised", 4, "  садова ", null, null, "пров. Садова, " + Place},
        {"control characters trimmed", 1, "\tсадова\r\n", " 1 ", "\t", "вул. Садова, буд.1, " + Place},
        {"the rest of the name as typed", 1, "сАДОВА вулиця", "1", null, "вул. САДОВА вулиця, буд.1, " + Place},
        {"street type 0 drops a typed street", 0, "Садова", "7", null, "буд.7, " + Place},
        {"flat first with no street and no house", 0, null, "", "5", "кв.5, " + Place},
        {"a street type without a space", 10, "Садова", null, "5", "дільниця Садова, кв.5, " + Place},
        // The documents' faces draw only what the record's character set holds: a letter outside it
        // (here beyond the BMP) is left out whole, never halved, and the next letter is raised.
        {"a first letter outside the record's characters left out whole", 1, "\U00010428ліс", null, null,
         "вул. Ліс, " + Place},
        // Raised only where the capital is in the record's set too: that of "µ" is the Greek "Μ".
        {"a first character whose capital the record cannot hold is kept", 1, "µ-район", null, null,
         "вул. µ-район, " + Place},
        {"Cyrillic letters of the set raised within it", 1, "ґрунтова", null, null, "вул. Ґрунтова, " + Place},
        {"a Latin letter raised", 1, "q-сквер", null, null, "вул. Q-сквер, " + Place},
    };
    for (const AddressCase &c : cases)
        EXPECT_EQ(address(c), c.expected) << c.name;
}

TEST_F(GetFullAddressTest, UnitFoundWhateverTheDirectoryFilter)
{
    const AddressCase c{"", 1, "садова", "12А", "5", "вул. Садова, буд.12А, кв.5, " + Place};
    dm->mdKOATUU->setFiltered(true);
    for (const auto &[mode, region] : {std::pair{0, "80"}, {0, "99"}, {1, "00"}, {0, "01"}}) {
        dm->TerFilterMode = mode;
        dm->CurrRegID = QString::fromLatin1(region);
        dm->mdKOATUU->refilter();
        EXPECT_EQ(address(c), c.expected) << mode << " " << region;
    }
}

TEST_F(GetFullAddressTest, PlaceHashIsTenDigitsOverStreetHouseAndFlat)
{
    address({"", 1, "  садова", "12А ", "5", {}});
    const QString hash = dm->mdStudent->text("PlaceHash");
    EXPECT_EQ(hash, TenDigits(TextHash32(QStringLiteral("Садова12А5"))));
    address({"", 1, "садова", "12А", "6", {}});
    EXPECT_NE(dm->mdStudent->text("PlaceHash"), hash);
    EXPECT_EQ(dm->mdStudent->text("PlaceHash").size(), 10);
}

TEST_F(GetFullAddressTest, CutTo255Characters)
{
    const QString longStreet(50, u'ш');
    const QString longHouse(20, u'1');
    const QString a = address({"", 2, longStreet, longHouse, "1234567890", {}});
    EXPECT_TRUE(a.startsWith("бульвар  Ш") && a.endsWith(Place)) << "within the width nothing is cut";
    Table &st = *dm->mdStudent;
    st.setValue("TerPlace", "0110136300");
    // A longer text than any stored unit gives is cut, not refused.
    dm->mdKOATUU->setRawValue(2, dm->mdKOATUU->requireField("TerAddress"), QString(240, u'а'));
    dm->GetFullAddress();
    EXPECT_EQ(st.text("FullAddress").size(), 255);
    // A character of two code units across the limit is left out whole, not halved.
    const QString emoji = QStringLiteral("\U0001F600");
    dm->mdKOATUU->setRawValue(2, dm->mdKOATUU->requireField("TerAddress"), QString(247, u'а') + emoji);
    address({"", 0, {}, "1", {}, {}});
    EXPECT_EQ(st.text("FullAddress"), QStringLiteral("буд.1, ") + QString(247, u'а'));
}

}  // namespace
