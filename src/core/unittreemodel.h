#pragma once

#include <QAbstractItemModel>
#include <QVector>

class Table;

// The territorial units that the directory's filter accepts, as a tree for the two pickers:
// a node's key is TerID and its parent the accepted row whose TerID equals its ParentID; a row
// that names itself (a region) or no accepted row is a root. Siblings keep the table's order.
//
// The model adapts the table and copies no rows: an index carries the row's storage number,
// and the model keeps only the links between accepted rows. It rebuilds them (a model reset)
// whenever the table re-applies its filter or replaces its rows, unless it is detached.
class UnitTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // Column 0 is the one the pickers show; the others are there to be hidden.
    enum Column { TerNameColumn, TerIDColumn, ParentIDColumn, TerTypeColumn, TerMaskColumn, ColumnCount };
    enum Role { StorageRowRole = Qt::UserRole + 1 };

    explicit UnitTreeModel(Table *units, QObject *parent = nullptr);

    Table *table() const { return m_table; }

    // While detached the model ignores the table's changes; attaching again rebuilds it.
    void setAttached(bool attached);
    bool isAttached() const { return m_attached; }
    void rebuild();

    // The node of a stored row (invalid when the filter does not accept it), and back.
    QModelIndex indexOfRow(int storageRow, int column = TerNameColumn) const;
    int storageRow(const QModelIndex &index) const;  // -1 for the invisible root

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

private:
    void onRowsReset();
    void onFilterApplied();
    void buildKeys();
    void buildTree();
    // The children of a node: roots for -1.
    const int *childrenOf(int storageRow, int *count) const;

    Table *m_table;
    int m_fields[ColumnCount];
    bool m_attached = true;
    quint64 m_keysVersion = 0;
    QVector<int> m_parentRow;  // by storage row: the first row whose TerID is its ParentID, or -1

    // Indexed by storage row; meaningful for accepted rows only.
    QVector<int> m_parentOf;     // parent's storage row, -1 for a root
    QVector<int> m_position;     // place among its siblings
    QVector<int> m_childStart;   // first child in m_children
    QVector<int> m_childCount;
    QVector<int> m_children;     // storage rows, grouped by parent, in table order
    QVector<int> m_roots;
    QVariant m_header[ColumnCount];
};
