#include "core/dm.h"
#include "core/edition.h"
#include "core/wildmatch.h"

namespace {

// The text of a field, viewed in place when the row holds a string (the filters run over
// every row at each re-application, so they avoid copying values out of the rows).
QStringView textOf(const QVariant &v, QString &buffer)
{
    if (v.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(v.constData());
    buffer = v.toString();
    return buffer;
}

}  // namespace

bool TDM::mdKOATUUFilterRecord(const Table &t, int row) const
{
    const bool own = &t == mdKOATUU;
    const int terType = own ? m_filterCols.terType : t.requireField("TerType");
    switch (TerFilterMode) {
    case 0: {
        const int type = t.raw(row, terType).toInt();
        const int regID = own ? m_filterCols.regID : t.requireField("RegID");
        QString buffer;
        return type != 0 && type != 8 && textOf(t.raw(row, regID), buffer) == CurrRegID;
    }
    case 1: {
        const QVariant &v = t.raw(row, terType);
        if (v.isNull())
            return false;
        const int type = v.toInt();
        return type >= 0 && type <= 3;
    }
    default:
        return false;
    }
}

bool TDM::mdSchoolsFilterRecord(const Table &t, int row) const
{
    const bool own = &t == mdSchools;
    const int isPrison = own ? m_filterCols.isPrison : t.requireField("IsPrison");
    const int terPlace = own ? m_filterCols.terPlace : t.requireField("TerPlace");
    if (t.raw(row, isPrison).toInt() != PrisonEdition)
        return false;
    if (m_schoolMaskOf != CurrTerMask || m_schoolMask.isNull()) {
        m_schoolMaskOf = CurrTerMask;
        m_schoolMask = CurrTerMask;
        m_schoolMask.replace(u'%', u'*').replace(u'_', u'?');
    }
    QString buffer;
    return WildMatch(textOf(t.raw(row, terPlace), buffer), m_schoolMask, true);
}
