#include "data/directorypicker.h"

#include "core/dm.h"
#include "core/unittreemodel.h"
#include "data/directoryview.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPushButton>

DirectoryPicker::DirectoryPicker(QWidget *parent, const QString &caption, QSize size)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(caption);
    setFixedSize(size);

    Shape1 = new QFrame(this);
    Shape1->setObjectName("Shape1");
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setAutoFillBackground(true);

    m_units = new UnitTreeModel(DM->mdKOATUU, this);
    tlKOATUU = new DirectoryView(this);
    tlKOATUU->setObjectName("tlKOATUU");
    tlKOATUU->setModel(m_units);
    tlKOATUU->setSearchColumn(UnitTreeModel::TerNameColumn);
    connect(tlKOATUU->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DirectoryPicker::treeCurrentChanged);

    btnOk = new QPushButton(QStringLiteral("Обрати"), this);
    btnOk->setObjectName("btnOk");
    btnCancel = new QPushButton(QStringLiteral("Відмовитися"), this);
    btnCancel->setObjectName("btnCancel");
    // Enter does not close the window: only a deliberate press of a button does.
    for (QPushButton *b : {btnOk, btnCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(btnOk, &QPushButton::clicked, this, &DirectoryPicker::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &DirectoryPicker::btnCancelClick);
}

void DirectoryPicker::reject()
{
    if (CanCloseForm)
        QDialog::reject();
}

void DirectoryPicker::closeEvent(QCloseEvent *event)
{
    if (CanCloseForm)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void DirectoryPicker::btnOkClick()
{
    CanCloseForm = true;
    accept();
}

void DirectoryPicker::btnCancelClick()
{
    CanCloseForm = true;
    reject();
}

void DirectoryPicker::setTreeAttached(bool attached)
{
    m_units->setAttached(attached);
}

int DirectoryPicker::focusedUnit() const
{
    return m_units->storageRow(tlKOATUU->currentIndex());
}

void DirectoryPicker::focusCurrentUnit()
{
    const QModelIndex index = m_units->indexOfRow(DM->mdKOATUU->currentRow());
    m_following = true;
    tlKOATUU->setCurrentIndex(index);
    m_following = false;
    if (index.isValid())
        tlKOATUU->scrollTo(index);
    tlKOATUUFocusedNodeChanged();
}

void DirectoryPicker::treeCurrentChanged()
{
    if (m_following || !m_units->isAttached())
        return;
    const int row = focusedUnit();
    if (row >= 0)
        DM->mdKOATUU->setCurrentRow(row);
    tlKOATUUFocusedNodeChanged();
}
