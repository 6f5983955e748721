#include "core/unittreemodel.h"

#include "core/table.h"

UnitTreeModel::UnitTreeModel(Table *units, QObject *parent) : QAbstractItemModel(parent), m_table(units)
{
    static const char *const names[ColumnCount] = {"TerName", "TerID", "ParentID", "TerType", "TerMask"};
    for (int c = 0; c < ColumnCount; ++c)
        m_fields[c] = units->requireField(QString::fromLatin1(names[c]));
    connect(units, &Table::rowsReset, this, &UnitTreeModel::onRowsReset);
    connect(units, &Table::filterApplied, this, &UnitTreeModel::onFilterApplied);
    buildKeys();
    buildTree();
}

void UnitTreeModel::setAttached(bool attached)
{
    if (attached == m_attached)
        return;
    m_attached = attached;
    if (attached)
        rebuild();
}

void UnitTreeModel::rebuild()
{
    beginResetModel();
    // The links between rows are found again only when the rows have changed (a table that
    // replaces its rows re-applies its filter before it announces them).
    if (m_keysVersion != m_table->version())
        buildKeys();
    buildTree();
    endResetModel();
}

void UnitTreeModel::onRowsReset()
{
    // A table with its controls disabled announces its rows again when they are enabled.
    if (!m_attached || m_table->controlsDisabled())
        return;
    rebuild();
}

void UnitTreeModel::onFilterApplied()
{
    if (!m_attached || m_table->controlsDisabled())
        return;
    rebuild();
}

void UnitTreeModel::buildKeys()
{
    // The rows change rarely and the filter often: each row's parent row is found once here,
    // so that a rebuild after a filter change needs no key lookups. The table's own index of the
    // key serves (the pickers locate units by it too), so the codes are hashed once in a run.
    const int n = m_table->rowCount();
    const int key = m_fields[TerIDColumn];
    const int parentKey = m_fields[ParentIDColumn];
    m_keysVersion = m_table->version();
    m_parentRow.resize(n);
    for (int r = 0; r < n; ++r) {
        const QVariant &pk = m_table->raw(r, parentKey);
        const int p = pk.isNull() ? -1 : m_table->firstStoredRow(key, pk.toString());
        m_parentRow[r] = p == r ? -1 : p;
    }
}

void UnitTreeModel::buildTree()
{
    const int n = m_table->rowCount();
    const int visible = m_table->visibleCount();
    m_parentOf.resize(n);
    m_position.resize(n);
    m_childStart.resize(n);
    m_childCount.resize(n);
    m_roots.clear();

    for (int pos = 0; pos < visible; ++pos)
        m_childCount[m_table->visibleRow(pos)] = 0;
    for (int pos = 0; pos < visible; ++pos) {
        const int r = m_table->visibleRow(pos);
        int p = m_parentRow[r];
        if (p >= 0 && !m_table->isVisible(p))
            p = -1;
        m_parentOf[r] = p;
        if (p < 0) {
            m_position[r] = int(m_roots.size());
            m_roots.append(r);
        } else {
            m_position[r] = m_childCount[p]++;
        }
    }
    // Children grouped by parent, each group in table order.
    int start = 0;
    for (int pos = 0; pos < visible; ++pos) {
        const int r = m_table->visibleRow(pos);
        m_childStart[r] = start;
        start += m_childCount[r];
    }
    m_children.resize(start);
    for (int pos = 0; pos < visible; ++pos) {
        const int r = m_table->visibleRow(pos);
        if (const int p = m_parentOf[r]; p >= 0)
            m_children[m_childStart[p] + m_position[r]] = r;
    }
}

const int *UnitTreeModel::childrenOf(int storageRow, int *count) const
{
    if (storageRow < 0) {
        *count = int(m_roots.size());
        return m_roots.constData();
    }
    *count = m_childCount[storageRow];
    return m_children.constData() + m_childStart[storageRow];
}

QModelIndex UnitTreeModel::indexOfRow(int storageRow, int column) const
{
    if (storageRow < 0 || storageRow >= m_parentOf.size() || !m_table->isVisible(storageRow)
        || column < 0 || column >= ColumnCount)
        return {};
    return createIndex(m_position[storageRow], column, quintptr(storageRow));
}

int UnitTreeModel::storageRow(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this ? int(index.internalId()) : -1;
}

QModelIndex UnitTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column >= ColumnCount || row < 0 || (parent.isValid() && parent.column() != 0))
        return {};
    int count = 0;
    const int *kids = childrenOf(storageRow(parent), &count);
    if (row >= count)
        return {};
    return createIndex(row, column, quintptr(kids[row]));
}

QModelIndex UnitTreeModel::parent(const QModelIndex &child) const
{
    const int r = storageRow(child);
    if (r < 0)
        return {};
    return indexOfRow(m_parentOf[r]);
}

int UnitTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    int count = 0;
    childrenOf(storageRow(parent), &count);
    return count;
}

int UnitTreeModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant UnitTreeModel::data(const QModelIndex &index, int role) const
{
    const int r = storageRow(index);
    if (r < 0 || r >= m_table->rowCount())
        return {};
    if (role == StorageRowRole)
        return r;
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_table->raw(r, m_fields[index.column()]);
    return {};
}

Qt::ItemFlags UnitTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (rowCount(index.siblingAtColumn(0)) == 0)
        f |= Qt::ItemNeverHasChildren;
    return f;
}

QVariant UnitTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_header[section];
}

bool UnitTreeModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_header[section] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}
