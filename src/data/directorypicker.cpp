#include "data/directorypicker.h"

#include "core/dm.h"
#include "core/unittreemodel.h"
#include "data/directoryview.h"
#include "ui/shape.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QShowEvent>

namespace {

// One tree model for the whole run, kept by the data module: the links between the units are
// worked out once, not at every opening of a picker. The pickers are modal, so never share it
// at the same time.
UnitTreeModel *unitTree()
{
    const QString name = QStringLiteral("unitTree");
    auto *model = DM->findChild<UnitTreeModel *>(name, Qt::FindDirectChildrenOnly);
    if (!model) {
        model = new UnitTreeModel(DM->mdKOATUU, DM);
        model->setObjectName(name);
    }
    return model;
}

}  // namespace

void PrepareDirectoryPickers()
{
    DM->prepareDirectories();
    // Left detached: until a picker opens, the filter's changes are nobody's business.
    unitTree()->setAttached(false);
}

DirectoryPicker::DirectoryPicker(QWidget *parent, const QString &caption, QSize size)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(caption);
    setFixedSize(size);
    // The font of the program's windows, as the main window and its step pages use.
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);

    // Without a border of its own the window needs the shape's frame to stand out.
    Shape1 = new TShape(this);
    Shape1->setObjectName("Shape1");
    Shape1->setBrushColor(palette().color(QPalette::Window));
    Shape1->setPenColor(QColor(0, 0, 128));
    Shape1->setPenWidth(2);

    m_units = unitTree();
    m_units->setAttached(true);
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

void DirectoryPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only now has the tree its real height to place the unit in.
    revealFocusedUnit();
    // Typing a name in the tree is how a unit is found: the keyboard starts there.
    tlKOATUU->setFocus(Qt::OtherFocusReason);
}

void DirectoryPicker::revealFocusedUnit()
{
    const QModelIndex current = tlKOATUU->currentIndex();
    if (!current.isValid())
        return;
    tlKOATUU->scrollTo(current, QAbstractItemView::PositionAtCenter);
    // The unit above says which one this is (villages of the same name lie in many districts).
    const QModelIndex parent = current.parent();
    if (!parent.isValid())
        return;
    const QRect seen = tlKOATUU->viewport()->rect();
    if (seen.contains(tlKOATUU->visualRect(parent)))
        return;
    tlKOATUU->scrollTo(parent, QAbstractItemView::PositionAtTop);
    tlKOATUU->scrollTo(current, QAbstractItemView::EnsureVisible);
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
        tlKOATUU->scrollTo(index, QAbstractItemView::PositionAtCenter);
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
