#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <stdexcept>

enum class FieldType { Integer, String, Date, Guid, Blob };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int width = 0;  // characters (Windows-1251 bytes) for String and Guid; 0 otherwise
};

// The value a field of the given definition stores for v. Text longer than a String field's
// width is cut on whole characters (the stored rows were one byte a character, and every
// document prints the field in a box of that width). A Guid is a key: one longer than its
// width would name another row once cut, so it is refused with TableError.
QVariant fitToField(const FieldDef &def, const QVariant &v);

// Raised for a misuse of a table (unknown field, no current row, writing a read-only table,
// a key wider than its field).
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One in-memory table: typed fields, rows in stored order, a current row, hash indexes for
// keys, an optional filter rule and an edit state. Every value is a QVariant; an invalid
// (default-constructed) QVariant is Null, which is distinct from an empty string.
//
// Rows are addressed two ways: by storage index (0..rowCount()-1, every row whatever the
// filter) and by position among the rows the filter accepts (0..visibleCount()-1).
class Table : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Row = QVector<QVariant>;
    using FilterRule = std::function<bool(const Table &, int row)>;

    Table(QString name, QList<FieldDef> fields, QObject *parent = nullptr);

    const QString &tableName() const { return m_name; }
    const QList<FieldDef> &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    int fieldIndex(const QString &name) const;  // -1 when the table has no such field
    int requireField(const QString &name) const;  // throws TableError when missing

    // Storage (every row, whatever the filter).
    int rowCount() const { return m_rowCount; }
    const QVariant &raw(int row, int field) const { return m_values[cell(row, field)]; }
    QVariant raw(int row, const QString &field) const { return m_values[cell(row, requireField(field))]; }
    Row rowAt(int row) const { return m_values.mid(cell(row, 0), fieldCount()); }
    QVariant valueAt(int row, int field) const;  // like raw() but computes calculated fields
    QVariant valueAt(int row, const QString &field) const { return valueAt(row, requireField(field)); }
    // Replaces every row; rebuilds the indexes and the filter; the current row becomes the first.
    void setRows(const QVector<Row> &rows);
    // The same from values laid out row after row, fieldCount() of them a row.
    void setValues(QVector<QVariant> values);
    void clearRows();
    // Changes whenever rows are replaced or appended or a value is written: lets a view keep
    // what it derived from the rows across signals that announce no real change.
    quint64 version() const { return m_version; }

    // Opening and state. A closed table has no current row.
    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    void append();  // adds an all-Null row at the end, makes it current, state Insert
    void edit();    // state Edit on the current row
    void post();    // back to Browse
    // A read-only table refuses every write but a new load of its rows (setRows, setValues),
    // except to the fields named writable (a reference table that also holds a choice).
    void setReadOnly(bool ro, const QStringList &writableFields = {});
    bool isReadOnly() const { return m_readOnly; }
    bool isFieldWritable(int field) const { return !m_readOnly || m_writable.contains(field); }

    // Filter. The rule is applied when the filter is switched on, and again each time it is
    // switched off and on (refilter()). With the filter off every row is visible.
    void setFilterRule(FilterRule rule) { m_filterRule = std::move(rule); }
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    void refilter();  // off and on again, announced as one change (one filterApplied)
    int visibleCount() const { return m_filtered ? int(m_visible.size()) : rowCount(); }
    int visibleRow(int pos) const { return m_filtered ? m_visible[pos] : pos; }
    bool isVisible(int row) const { return !m_filtered || m_visibleMask[row]; }
    int positionOf(int row) const;  // position among visible rows, -1 when hidden

    // Cursor over the visible rows.
    int currentRow() const { return m_current; }  // storage index, -1 when none
    int recNo() const { return m_current < 0 ? -1 : positionOf(m_current); }
    bool first();
    bool last();
    bool next();   // false at the end (the current row stays)
    bool prior();  // false at the start
    bool eof() const { return m_eof; }
    bool isEmpty() const { return visibleCount() == 0; }
    bool setCurrentRow(int row);  // storage index; false (unchanged) when hidden or out of range

    // Fields of the current row.
    QVariant value(const QString &field) const;
    QVariant value(int field) const;
    QString text(const QString &field) const { return value(field).toString(); }  // Null -> ""
    bool isNull(const QString &field) const { return value(field).isNull(); }
    void setValue(const QString &field, const QVariant &v);
    // Writes go through fitToField; a read-only field throws TableError.
    void setValue(int field, const QVariant &v);
    void setRawValue(int row, int field, const QVariant &v);  // any row, no state check

    // Keys. An index covers every stored row; locate() and lookup() honour the filter.
    void addIndex(const QString &field);
    bool hasIndex(const QString &field) const;
    QList<int> rowsWithValue(const QString &field, const QVariant &key) const;  // all rows, stored order
    int findRow(const QString &field, const QVariant &key) const;  // first visible row, -1 when none
    bool locate(const QString &field, const QVariant &key);
    bool locate(const QStringList &fields, const QVariantList &keys);
    QVariant lookup(const QString &keyField, const QVariant &key, const QString &resultField) const;
    // The first stored row whose key text is keyText, whatever the filter; -1 when none. Uses
    // (and if need be makes) the field's index, so that other readers of the same keys share it.
    int firstStoredRow(int field, const QString &keyText) const;
    // Builds every index that a write or a load left to be built on first use: for a quiet
    // moment, so that the first lookup a user waits for finds it ready.
    void prepareIndexes() const;

    // Calculated fields: a field whose value is computed from the row whenever it is read.
    void setCalculated(const QString &field, std::function<QVariant(const Table &, int row)> calc);

    // Display freezing, for walks that should not make views repaint.
    void disableControls() { ++m_frozen; }
    void enableControls();
    bool controlsDisabled() const { return m_frozen > 0; }

    static QString keyText(const QVariant &v);

signals:
    void valueChanged(int row, int field);
    void currentChanged(int row);
    void rowsReset();      // rows replaced or appended
    void filterApplied();  // the set of visible rows may have changed
    void stateChanged();

private:
    void rebuildIndexes();
    void applyFilter();
    void checkField(int field) const;
    void setCurrentInternal(int row);

    QString m_name;
    QList<FieldDef> m_fields;
    QHash<QString, int> m_fieldIndex;
    // Every value in one block, row after row: one allocation for a whole directory.
    qsizetype cell(int row, int field) const { return qsizetype(row) * m_fields.size() + field; }
    QVector<QVariant> m_values;
    int m_rowCount = 0;
    // A key index: the first row of each key, and for every row the next row with the same
    // key (stored order). Rebuilt lazily after a write to the field.
    struct Index {
        QHash<QString, int> head;
        QVector<int> next;
        bool dirty = true;
    };
    const Index &index(int field) const;
    mutable QHash<int, Index> m_indexes;
    QHash<int, std::function<QVariant(const Table &, int)>> m_calculated;
    FilterRule m_filterRule;
    bool m_filtered = false;
    QVector<int> m_visible;
    QVector<bool> m_visibleMask;
    int m_current = -1;
    bool m_eof = true;
    State m_state = State::Inactive;
    bool m_readOnly = false;
    QSet<int> m_writable;
    int m_frozen = 0;
    quint64 m_version = 0;
};
