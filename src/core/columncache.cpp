#include "core/columncache.h"

void TextColumn::rebuild(const Table &t, int field)
{
    m_table = &t;
    m_field = field;
    m_version = t.version();
    m_chars.clear();
    m_start.resize(t.rowCount() + 1);
    for (int r = 0; r < t.rowCount(); ++r) {
        m_start[r] = int(m_chars.size());
        const QString s = t.raw(r, field).toString();
        m_chars.append(s);
    }
    m_start[t.rowCount()] = int(m_chars.size());
}

void IntColumn::rebuild(const Table &t, int field)
{
    m_table = &t;
    m_field = field;
    m_version = t.version();
    m_values.resize(t.rowCount());
    m_null.resize(t.rowCount());
    for (int r = 0; r < t.rowCount(); ++r) {
        const QVariant &v = t.raw(r, field);
        m_null[r] = !v.isValid();
        m_values[r] = v.toInt();
    }
}
