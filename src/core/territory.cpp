#include "core/dm.h"
#include "core/edition.h"
#include "core/wildmatch.h"

bool TDM::mdKOATUUFilterRecord(const Table &t, int row) const
{
    static const int terType = t.fieldIndex("TerType");
    static const int regID = t.fieldIndex("RegID");
    const int type = t.raw(row, terType).toInt();
    switch (TerFilterMode) {
    case 0:
        return type != 0 && type != 8 && t.raw(row, regID).toString() == CurrRegID;
    case 1:
        return type >= 0 && type <= 3;
    default:
        return false;
    }
}

bool TDM::mdSchoolsFilterRecord(const Table &t, int row) const
{
    static const int isPrison = t.fieldIndex("IsPrison");
    static const int terPlace = t.fieldIndex("TerPlace");
    if (t.raw(row, isPrison).toInt() != PrisonEdition)
        return false;
    QString mask = CurrTerMask;
    mask.replace(u'%', u'*').replace(u'_', u'?');
    return WildMatch(t.raw(row, terPlace).toString(), mask, true);
}
