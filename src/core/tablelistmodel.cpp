#include "core/tablelistmodel.h"

TableListModel::TableListModel(Table *table, QStringList fields, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_fields(std::move(fields))
{
    for (const QString &f : m_fields) {
        m_fieldIndex.append(m_table->requireField(f));
        m_headers.append(f);
    }
    m_rowCount = m_table->visibleCount();
    connect(m_table, &Table::filterApplied, this, &TableListModel::tableReset);
    connect(m_table, &Table::rowsReset, this, &TableListModel::tableReset);
    connect(m_table, &Table::valueChanged, this, &TableListModel::tableValueChanged);
}

void TableListModel::setAttached(bool attached)
{
    if (attached != m_detached)
        return;
    m_detached = !attached;
    if (attached && m_stale) {
        m_stale = false;
        tableReset();
    }
}

void TableListModel::tableReset()
{
    if (m_detached) {
        m_stale = true;
        return;
    }
    beginResetModel();
    m_rowCount = m_table->visibleCount();
    endResetModel();
}

void TableListModel::tableValueChanged(int row, int field)
{
    if (m_detached)
        return;
    const int column = int(m_fieldIndex.indexOf(field));
    const QModelIndex i = indexOfTableRow(row);
    if (column >= 0 && i.isValid())
        emit dataChanged(index(i.row(), column), index(i.row(), column));
}

int TableListModel::tableRow(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_table->visibleCount()
        || m_stale)
        return -1;
    return m_table->visibleRow(index.row());
}

QModelIndex TableListModel::indexOfTableRow(int row) const
{
    const int pos = m_stale ? -1 : m_table->positionOf(row);
    return pos < 0 || pos >= m_rowCount ? QModelIndex() : index(pos, 0);
}

bool TableListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                   int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_headers[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

int TableListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int TableListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant TableListModel::data(const QModelIndex &index, int role) const
{
    const int row = tableRow(index);
    if (row < 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_table->valueAt(row, m_fieldIndex[index.column()]);
}

QVariant TableListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole) && section >= 0
        && section < m_headers.size())
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TableListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
