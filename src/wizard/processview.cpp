#include "wizard/processview.h"

#include "core/table.h"
#include "wizard/mainform.h"

#include <QFont>
#include <QPainter>

namespace {
const QColor kCurrentText(0, 0, 113);
const QColor kCurrentBack(171, 197, 216);
}  // namespace

TProcessModel::TProcessModel(Table *process, const TfrmMain *frm, QObject *parent)
    : QAbstractTableModel(parent), m_process(process), m_frm(frm)
{
    connect(process, &Table::currentChanged, this, &TProcessModel::refresh);
    connect(process, &Table::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(process, &Table::filterApplied, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

void TProcessModel::refresh()
{
    if (m_process->controlsDisabled() || rowCount() == 0)
        return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TProcessModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_process->isActive() ? 0 : m_process->visibleCount();
}

int TProcessModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

QVariant TProcessModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = m_process->visibleRow(index.row());
    const bool current = row == m_process->currentRow();
    switch (role) {
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(m_frm->stepPicture(row)) : QVariant();
    case Qt::DisplayRole:
        return index.column() == 1 ? m_process->valueAt(row, QStringLiteral("PageName")) : QVariant();
    case Qt::FontRole:
        if (current) {
            QFont f(QStringLiteral("Tahoma"));
            f.setPointSize(8);
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        return current ? QVariant(kCurrentText) : QVariant();
    case Qt::BackgroundRole:
        return current ? QVariant(kCurrentBack) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

void TProcessPictureDelegate::paint(QPainter *p, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const QVariant back = index.data(Qt::BackgroundRole);
    p->fillRect(option.rect, back.isValid() ? back.value<QColor>() : option.palette.color(QPalette::Button));
    const QPixmap pm = index.data(Qt::DecorationRole).value<QPixmap>();
    if (pm.isNull())
        return;
    const QSize s = pm.deviceIndependentSize().toSize();
    p->drawPixmap(QRect(option.rect.center() - QPoint(s.width() / 2, s.height() / 2) + QPoint(1, 1), s), pm);
}
