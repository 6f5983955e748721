#include "core/table.h"

#include "core/textcut.h"

#include <QDate>

QVariant fitToField(const FieldDef &def, const QVariant &v)
{
    if (def.width <= 0 || v.isNull() || (def.type != FieldType::String && def.type != FieldType::Guid))
        return v;
    const QString text = v.toString();
    if (text.size() <= def.width)
        return v;
    if (def.type == FieldType::Guid)
        throw TableError(QStringLiteral("%1: key %2 is wider than %3 characters")
                             .arg(def.name, text).arg(def.width).toStdString());
    return cutToWholeChars(text, def.width);
}

Table::Table(QString name, QList<FieldDef> fields, QObject *parent)
    : QObject(parent), m_name(std::move(name)), m_fields(std::move(fields))
{
    setObjectName(m_name);
    for (int i = 0; i < m_fields.size(); ++i)
        m_fieldIndex.insert(m_fields[i].name, i);
}

int Table::fieldIndex(const QString &name) const
{
    return m_fieldIndex.value(name, -1);
}

int Table::requireField(const QString &name) const
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw TableError(QStringLiteral("%1: no field %2").arg(m_name, name).toStdString());
    return f;
}

void Table::checkField(int field) const
{
    if (field < 0 || field >= fieldCount())
        throw TableError(QStringLiteral("%1: no field #%2").arg(m_name).arg(field).toStdString());
}

QString Table::keyText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

void Table::setRows(const QVector<Row> &rows)
{
    QVector<QVariant> values;
    values.reserve(rows.size() * fieldCount());
    for (const Row &r : rows)
        for (int f = 0; f < fieldCount(); ++f)
            values.append(f < r.size() ? r[f] : QVariant());
    setValues(std::move(values));
}

void Table::setValues(QVector<QVariant> values)
{
    if (!values.isEmpty() && (fieldCount() == 0 || values.size() % fieldCount() != 0))
        throw TableError(QStringLiteral("%1: %2 values do not make whole rows")
                             .arg(m_name).arg(values.size()).toStdString());
    m_values = std::move(values);
    m_rowCount = fieldCount() ? int(m_values.size() / fieldCount()) : 0;
    ++m_version;
    // The old current row may lie beyond the new rows: forget it before the filter looks at it.
    m_current = -1;
    rebuildIndexes();
    applyFilter();  // makes the first accepted row current when the table is open
    emit rowsReset();
}

void Table::clearRows()
{
    setRows({});
}

void Table::open()
{
    if (m_state == State::Inactive)
        m_state = State::Browse;
    first();
    emit stateChanged();
}

void Table::close()
{
    m_state = State::Inactive;
    m_current = -1;
    m_eof = true;
    emit stateChanged();
}

void Table::append()
{
    if (!isActive())
        throw TableError(QStringLiteral("%1: append on a closed table").arg(m_name).toStdString());
    if (m_readOnly)
        throw TableError(QStringLiteral("%1 is read-only: no row appended").arg(m_name).toStdString());
    m_values.resize(m_values.size() + fieldCount());
    ++m_rowCount;
    ++m_version;
    const int row = rowCount() - 1;
    for (Index &idx : m_indexes)
        idx.dirty = true;
    m_visibleMask.append(true);
    if (m_filtered) {
        if (m_filterRule && !m_filterRule(*this, row))
            m_visibleMask[row] = false;
        else
            m_visible.append(row);
    }
    m_state = State::Insert;
    setCurrentInternal(row);
    emit rowsReset();
    emit stateChanged();
}

void Table::setReadOnly(bool ro, const QStringList &writableFields)
{
    QSet<int> writable;
    for (const QString &f : writableFields)
        writable.insert(requireField(f));
    m_readOnly = ro;
    m_writable = std::move(writable);
}

void Table::edit()
{
    if (m_current < 0)
        throw TableError(QStringLiteral("%1: edit without a current row").arg(m_name).toStdString());
    m_state = State::Edit;
    emit stateChanged();
}

void Table::post()
{
    if (m_state == State::Edit || m_state == State::Insert) {
        m_state = State::Browse;
        emit stateChanged();
    }
}

void Table::setFiltered(bool on)
{
    m_filtered = on;
    applyFilter();
}

void Table::refilter()
{
    // Off and on again in one pass: views see one change, not the whole table in between.
    setFiltered(true);
}

void Table::applyFilter()
{
    m_visible.clear();
    m_visibleMask.fill(true, rowCount());
    if (m_filtered) {
        m_visible.reserve(rowCount());
        bool *mask = m_visibleMask.data();
        for (int r = 0; r < rowCount(); ++r) {
            const bool ok = !m_filterRule || m_filterRule(*this, r);
            mask[r] = ok;
            if (ok)
                m_visible.append(r);
        }
    }
    if (m_current >= 0 && !isVisible(m_current))
        first();
    else if (m_current < 0 && isActive())
        first();
    emit filterApplied();
}

int Table::positionOf(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    if (!m_filtered)
        return row;
    if (!m_visibleMask[row])
        return -1;
    const auto it = std::lower_bound(m_visible.begin(), m_visible.end(), row);
    return int(it - m_visible.begin());
}

void Table::setCurrentInternal(int row)
{
    m_current = row;
    m_eof = row < 0;
    emit currentChanged(row);
}

bool Table::first()
{
    setCurrentInternal(visibleCount() > 0 ? visibleRow(0) : -1);
    return m_current >= 0;
}

bool Table::last()
{
    setCurrentInternal(visibleCount() > 0 ? visibleRow(visibleCount() - 1) : -1);
    return m_current >= 0;
}

bool Table::next()
{
    const int pos = recNo();
    if (pos < 0 || pos + 1 >= visibleCount()) {
        m_eof = true;
        return false;
    }
    setCurrentInternal(visibleRow(pos + 1));
    return true;
}

bool Table::prior()
{
    const int pos = recNo();
    if (pos <= 0)
        return false;
    setCurrentInternal(visibleRow(pos - 1));
    return true;
}

bool Table::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount() || !isVisible(row))
        return false;
    setCurrentInternal(row);
    return true;
}

QVariant Table::value(const QString &field) const
{
    return value(requireField(field));
}

QVariant Table::value(int field) const
{
    checkField(field);
    if (m_current < 0)
        return QVariant();
    return valueAt(m_current, field);
}

QVariant Table::valueAt(int row, int field) const
{
    if (auto it = m_calculated.constFind(field); it != m_calculated.constEnd())
        return it.value()(*this, row);
    return m_values[cell(row, field)];
}

void Table::setValue(const QString &field, const QVariant &v)
{
    setValue(requireField(field), v);
}

void Table::setValue(int field, const QVariant &v)
{
    checkField(field);
    if (m_current < 0)
        throw TableError(QStringLiteral("%1: no current row to write %2")
                             .arg(m_name, m_fields[field].name).toStdString());
    setRawValue(m_current, field, v);
}

void Table::setRawValue(int row, int field, const QVariant &given)
{
    checkField(field);
    if (row < 0 || row >= rowCount())
        throw TableError(QStringLiteral("%1: no row %2 to write %3")
                             .arg(m_name).arg(row).arg(m_fields[field].name).toStdString());
    if (!isFieldWritable(field))
        throw TableError(QStringLiteral("%1 is read-only: %2 not written")
                             .arg(m_name, m_fields[field].name).toStdString());
    const QVariant v = fitToField(m_fields[field], given);
    QVariant &slot = m_values[cell(row, field)];
    if (slot == v && slot.isNull() == v.isNull())
        return;
    if (auto it = m_indexes.find(field); it != m_indexes.end())
        it->dirty = true;
    slot = v;
    ++m_version;
    emit valueChanged(row, field);
}

void Table::addIndex(const QString &field)
{
    m_indexes.insert(requireField(field), Index{});
}

bool Table::hasIndex(const QString &field) const
{
    return m_indexes.contains(fieldIndex(field));
}

void Table::rebuildIndexes()
{
    for (Index &idx : m_indexes)
        idx.dirty = true;
}

const Table::Index &Table::index(int field) const
{
    Index &idx = m_indexes[field];
    if (!idx.dirty)
        return idx;
    idx.head.clear();
    idx.head.reserve(rowCount());
    idx.next.resize(rowCount());
    // Walk backwards so each chain comes out in stored order.
    for (int r = rowCount() - 1; r >= 0; --r) {
        // One hash per row: operator[] adds the key when it is new.
        const qsizetype keysBefore = idx.head.size();
        int &head = idx.head[keyText(m_values[cell(r, field)])];
        idx.next[r] = idx.head.size() != keysBefore ? -1 : head;
        head = r;
    }
    idx.dirty = false;
    return idx;
}

int Table::firstStoredRow(int field, const QString &keyText) const
{
    // The chains are in stored order, so a key's head is its first row.
    return index(field).head.value(keyText, -1);
}

void Table::prepareIndexes() const
{
    for (auto it = m_indexes.keyBegin(); it != m_indexes.keyEnd(); ++it)
        index(*it);
}

QList<int> Table::rowsWithValue(const QString &field, const QVariant &key) const
{
    const int f = requireField(field);
    QList<int> out;
    if (m_indexes.contains(f)) {
        const Index &idx = index(f);
        for (int r = idx.head.value(keyText(key), -1); r >= 0; r = idx.next[r])
            if (m_values[cell(r, f)].isNull() == key.isNull())
                out.append(r);
        return out;
    }
    const QString k = keyText(key);
    for (int r = 0; r < rowCount(); ++r)
        if (m_values[cell(r, f)].isNull() == key.isNull() && keyText(m_values[cell(r, f)]) == k)
            out.append(r);
    return out;
}

int Table::findRow(const QString &field, const QVariant &key) const
{
    if (key.isNull())
        return -1;
    const int f = requireField(field);
    if (m_indexes.contains(f)) {
        const Index &idx = index(f);
        for (int r = idx.head.value(keyText(key), -1); r >= 0; r = idx.next[r])
            if (isVisible(r) && !m_values[cell(r, f)].isNull())
                return r;
        return -1;
    }
    for (int r : rowsWithValue(field, key))
        if (isVisible(r))
            return r;
    return -1;
}

bool Table::locate(const QString &field, const QVariant &key)
{
    const int r = findRow(field, key);
    if (r < 0)
        return false;
    setCurrentInternal(r);
    return true;
}

bool Table::locate(const QStringList &fields, const QVariantList &keys)
{
    if (fields.isEmpty() || fields.size() != keys.size())
        return false;
    QList<int> idx;
    for (const QString &f : fields)
        idx.append(requireField(f));
    for (int r : rowsWithValue(fields[0], keys[0])) {
        if (!isVisible(r))
            continue;
        bool all = true;
        for (int i = 1; i < idx.size() && all; ++i) {
            const QVariant &v = m_values[cell(r, idx[i])];
            all = !v.isNull() && !keys[i].isNull() && keyText(v) == keyText(keys[i]);
        }
        if (all) {
            setCurrentInternal(r);
            return true;
        }
    }
    return false;
}

QVariant Table::lookup(const QString &keyField, const QVariant &key, const QString &resultField) const
{
    const int rf = requireField(resultField);
    const int r = findRow(keyField, key);
    return r < 0 ? QVariant() : valueAt(r, rf);
}

void Table::setCalculated(const QString &field, std::function<QVariant(const Table &, int)> calc)
{
    m_calculated.insert(requireField(field), std::move(calc));
}

void Table::enableControls()
{
    if (m_frozen > 0 && --m_frozen == 0)
        emit rowsReset();
}
