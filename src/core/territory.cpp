#include "core/dm.h"
#include "core/edition.h"
#include "core/wildmatch.h"

// Both filters run over every row at each re-application, while a picker waits; they read
// their fields from packed copies (columncache.h) rather than from the rows.

namespace {

// Equal texts, compared in place: the region codes are two characters, too short to pay for
// the library's general comparison.
bool sameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

}  // namespace

bool TDM::mdKOATUUFilterRecord(const Table &t, int row) const
{
    const bool own = &t == mdKOATUU;
    const int terType = own ? m_filterCols.terType : t.requireField("TerType");
    m_terTypeColumn.sync(t, terType);
    switch (TerFilterMode) {
    case 0: {
        // The region first: it rejects most rows without reading their kind.
        const int regID = own ? m_filterCols.regID : t.requireField("RegID");
        m_regIDColumn.sync(t, regID);
        if (!sameText(m_regIDColumn.at(row), CurrRegID))
            return false;
        const int type = m_terTypeColumn.at(row);  // Null reads as 0
        return type != 0 && type != 8;
    }
    case 1: {
        const int type = m_terTypeColumn.at(row);
        return !m_terTypeColumn.isNull(row) && type >= 0 && type <= 3;
    }
    default:
        return false;
    }
}

bool TDM::mdSchoolsFilterRecord(const Table &t, int row) const
{
    const bool own = &t == mdSchools;
    m_terPlaceColumn.sync(t, own ? m_filterCols.terPlace : t.requireField("TerPlace"));
    m_isPrisonColumn.sync(t, own ? m_filterCols.isPrison : t.requireField("IsPrison"));
    // Once made, the mask shares CurrTerMask's text until CurrTerMask is assigned again.
    if (m_schoolMaskOf.constData() != CurrTerMask.constData() || m_schoolMaskOf.size() != CurrTerMask.size()
        || !m_schoolMaskMade) {
        m_schoolMaskOf = CurrTerMask;
        m_schoolMaskMade = true;
        QString mask = CurrTerMask;
        m_schoolMask = WildMask(mask.replace(u'%', u'*').replace(u'_', u'?'), true);
    }
    return m_isPrisonColumn.at(row) == PrisonEdition && m_schoolMask.matches(m_terPlaceColumn.at(row));
}

void TDM::prepareDirectories() const
{
    mdKOATUU->prepareIndexes();
    mdSchools->prepareIndexes();
    m_terTypeColumn.sync(*mdKOATUU, m_filterCols.terType);
    m_regIDColumn.sync(*mdKOATUU, m_filterCols.regID);
    m_terPlaceColumn.sync(*mdSchools, m_filterCols.terPlace);
    m_isPrisonColumn.sync(*mdSchools, m_filterCols.isPrison);
}
