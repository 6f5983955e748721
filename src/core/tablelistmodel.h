#pragma once

#include "core/table.h"

#include <QAbstractTableModel>
#include <QStringList>

// A flat Qt model over the rows a table's filter accepts, one column per named field.
// It reads the table in place (row r of the model is the table's r-th visible row) and
// copies nothing; a filter change or a new set of rows resets it.
//
// While detached it ignores the table's changes, so a view stays still during a long
// re-filter; attaching again resets it once.
class TableListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TableListModel(Table *table, QStringList fields, QObject *parent = nullptr);

    Table *table() const { return m_table; }
    int fieldColumn(const QString &field) const { return int(m_fields.indexOf(field)); }

    void setAttached(bool attached);
    bool isAttached() const { return !m_detached; }

    // Storage row of the table behind an index, -1 for an invalid one.
    int tableRow(const QModelIndex &index) const;
    // Index (column 0) of a storage row; invalid when the filter hides it.
    QModelIndex indexOfTableRow(int row) const;


    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void tableReset();
    void tableValueChanged(int row, int field);

    Table *m_table;
    QStringList m_fields;
    QVector<int> m_fieldIndex;
    QStringList m_headers;
    int m_rowCount = 0;  // as of the last reset, so the count never moves behind a view's back
    bool m_detached = false;
    bool m_stale = false;
};
