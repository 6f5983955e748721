#pragma once

// A few schools and an institution in Бахчисарайський район, which the compiled directory
// lacks, appended once to the loaded mdSchools. Every expectation of the tests is computed
// from the table itself, so the extra rows change no other test.

#include "core/dm.h"

#include <QString>

namespace picker_testing {

inline const QString AromatneSchool = "{0E5A0000-0000-4000-8000-000000000001}";
inline const QString BakhchysaraiSchool = "{0E5A0000-0000-4000-8000-000000000002}";
inline const QString BakhchysaraiColony = "{0E5A0000-0000-4000-8000-000000000003}";

inline void addBakhchysaraiSchools()
{
    Table *t = DM->mdSchools;
    if (!t->rowsWithValue("EOID", AromatneSchool).isEmpty())
        return;
    struct Row {
        QString eoid, eonid, name, place, address;
        int prison;
    };
    const QString district = "Бахчисарайський район, Автономна Республіка Крим";
    const Row rows[] = {
        {AromatneSchool, "99001",
         "Ароматненська загальноосвітня школа І-ІІІ ступенів імені героїв-визволителів "
         "Бахчисарайської районної ради Автономної Республіки Крим",
         "0120480401", "с.Ароматне, " + district, 0},
        {BakhchysaraiSchool, "99002", "Бахчисарайська гімназія", "0120410100", "м.Бахчисарай, " + district, 0},
        {BakhchysaraiColony, "99003", "Бахчисарайська виправна колонія", "0120410100",
         "м.Бахчисарай, " + district, 1},
    };
    // The directory is read-only for the program; the test adds its rows as a new load would.
    t->setReadOnly(false);
    for (const Row &r : rows) {
        t->append();
        t->setValue("EOID", r.eoid);
        t->setValue("EONID", r.eonid);
        t->setValue("EOName", r.name);
        t->setValue("TerPlace", r.place);
        t->setValue("TerAddress", r.address);
        t->setValue("StreetType", 1);
        t->setValue("StreetName", "Шкільна");
        t->setValue("HouseNum", "1");
        t->setValue("PostIndex", "98400");
        t->setValue("EOType", r.prison ? 35 : 1);
        t->setValue("IsPrison", r.prison);
        t->post();
    }
    t->setReadOnly(true);
}

}  // namespace picker_testing
