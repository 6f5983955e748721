#pragma once

#include "core/table.h"

#include <QString>
#include <QStringView>
#include <QVector>

// A packed copy of one field of every row, for rules that visit every row at each
// re-application (the directory filters). The values of a table live in one allocation per
// row and one per text, scattered over the heap; a rule that reads one field of 30,000 rows
// spends most of its time waiting for memory. The copy keeps the field's values side by side
// and is made again whenever the table's rows change (Table::version()).
class TextColumn {
public:
    // Makes the copy when the table or field differs from the last call or the rows changed.
    void sync(const Table &t, int field)
    {
        if (&t != m_table || field != m_field || t.version() != m_version)
            rebuild(t, field);
    }
    QStringView at(int row) const
    {
        return QStringView(m_chars).sliced(m_start[row], m_start[row + 1] - m_start[row]);
    }

private:
    void rebuild(const Table &t, int field);

    const Table *m_table = nullptr;
    int m_field = -1;
    quint64 m_version = 0;
    QString m_chars;
    QVector<int> m_start;  // rowCount + 1 offsets into m_chars
};

class IntColumn {
public:
    void sync(const Table &t, int field)
    {
        if (&t != m_table || field != m_field || t.version() != m_version)
            rebuild(t, field);
    }
    bool isNull(int row) const { return m_null[row]; }
    int at(int row) const { return m_values[row]; }  // 0 for Null

private:
    void rebuild(const Table &t, int field);

    const Table *m_table = nullptr;
    int m_field = -1;
    quint64 m_version = 0;
    QVector<int> m_values;
    QVector<bool> m_null;
};
