#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

class Table;
class TfrmMain;

// The step table as the step list shows it: a picture column and the step's name; the current
// step in bold dark blue on a highlighted row.
class TProcessModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TProcessModel(Table *process, const TfrmMain *frm, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void refresh();

    Table *m_process;
    const TfrmMain *m_frm;
};

// Draws the step picture centred in its cell, over the row's background.
class TProcessPictureDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
