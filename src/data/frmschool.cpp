#include "data/frmschool.h"

#include "core/dm.h"
#include "core/tablelistmodel.h"
#include "core/unittreemodel.h"
#include "data/directoryview.h"
#include "data/waitnotice.h"
#include "ui/shape.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const int TreeWidth = 215;

// The unit that contains a place: its city, district or city district.
QString containingUnit(const QString &terPlace)
{
    return terPlace.left(5) + QStringLiteral("00000");
}

// Storage row of a school, whatever the school filter lets through; -1 when there is none.
int anyRowOf(const QVariant &eoid)
{
    const QList<int> rows = DM->mdSchools->rowsWithValue("EOID", eoid);
    return rows.isEmpty() ? -1 : rows.first();
}

// While alive, the widgets of one window are not told that they were enabled or disabled, so
// none of them asks to be repainted for it. Only for changes that are undone before the next
// paint: the widgets then look as they did, and the repaint would redraw both views whole.
class EnableChangesUnseen : public QObject {
public:
    explicit EnableChangesUnseen(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~EnableChangesUnseen() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::EnabledChange || !watched->isWidgetType())
            return false;
        return static_cast<QWidget *>(watched)->window() == m_window;
    }

private:
    QWidget *const m_window;
};

}  // namespace

TfrmSchool::TfrmSchool(QWidget *parent)
    : DirectoryPicker(parent, QStringLiteral("Визначення навчального закладу"), QSize(833, 515))
{
    setObjectName("frmSchool");

    tlKOATUUTerName = new ViewColumn("tlKOATUUTerName", tlKOATUU, UnitTreeModel::TerNameColumn, true);
    tlKOATUUTerName->setCaption(QStringLiteral("Оберіть місцезнаходження навчального закладу"));
    new ViewColumn("tlKOATUUTerID", tlKOATUU, UnitTreeModel::TerIDColumn, false);
    new ViewColumn("tlKOATUUParentID", tlKOATUU, UnitTreeModel::ParentIDColumn, false);
    new ViewColumn("tlKOATUUTerMask", tlKOATUU, UnitTreeModel::TerMaskColumn, false);
    tlKOATUU->setColumnHidden(UnitTreeModel::TerTypeColumn, true);

    grdSchools = new QWidget(Shape1);
    grdSchools->setObjectName("grdSchools");
    m_schools = new TableListModel(DM->mdSchools, {"EOName", "EOID", "EONID"}, this);
    m_seen = new QSortFilterProxyModel(this);
    m_seen->setSourceModel(m_schools);
    m_seen->setFilterKeyColumn(0);
    m_seen->setFilterCaseSensitivity(Qt::CaseInsensitive);

    viewSchools = new DirectoryView(grdSchools);
    viewSchools->setObjectName("viewSchools");
    viewSchools->setModel(m_seen);
    viewSchools->setRootIsDecorated(false);
    viewSchools->setItemsExpandable(false);
    viewSchools->setHeaderHidden(true);
    viewSchools->setAlternatingRowColors(true);
    viewSchoolsEOName = new ViewColumn("viewSchoolsEOName", viewSchools, 0, true);
    viewSchoolsEOName->setCaption(QStringLiteral("Навчальний заклад"));
    new ViewColumn("viewSchoolsEOID", viewSchools, 1, false);
    new ViewColumn("viewSchoolsEONID", viewSchools, 2, false);
    connect(viewSchools->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmSchool::listCurrentChanged);

    // The filter row narrows only what is seen: the school filter and CurrTerMask stay.
    viewSchoolsFilterRow = new QLineEdit(grdSchools);
    viewSchoolsFilterRow->setObjectName("viewSchoolsFilterRow");
    viewSchoolsFilterRow->setClearButtonEnabled(true);
    viewSchoolsFilterRow->setPlaceholderText(viewSchoolsEOName->caption());
    connect(viewSchoolsFilterRow, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_seen->setFilterFixedString(text);
        if (!viewSchools->currentIndex().isValid())
            focusFirstSchool();
    });

    auto *grid = new QVBoxLayout(grdSchools);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(viewSchoolsFilterRow);
    grid->addWidget(viewSchools, 1);

    Splitter1 = new QSplitter(Qt::Horizontal, Shape1);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(tlKOATUU);
    Splitter1->addWidget(grdSchools);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({TreeWidth, width() - TreeWidth});

    auto *shape = new QVBoxLayout(Shape1);
    shape->setContentsMargins(2, 2, 2, 2);
    shape->addWidget(Splitter1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->setContentsMargins(0, 0, 10, 0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(8);
    layout->addWidget(Shape1, 1);
    layout->addLayout(buttons);

    // Tab goes as the eye does: units, the filter row, the list, then the buttons.
    setTabOrder(tlKOATUU, viewSchoolsFilterRow);
    setTabOrder(viewSchoolsFilterRow, viewSchools);
    setTabOrder(viewSchools, btnOk);
    setTabOrder(btnOk, btnCancel);
}

int TfrmSchool::focusedSchool() const
{
    return m_schools->tableRow(m_seen->mapToSource(viewSchools->currentIndex()));
}

void TfrmSchool::listCurrentChanged()
{
    if (const int row = focusedSchool(); row >= 0)
        DM->mdSchools->setCurrentRow(row);
}

void TfrmSchool::focusFirstSchool()
{
    DM->mdSchools->first();
    const QModelIndex first = m_seen->index(0, 0);
    viewSchools->setCurrentIndex(first);
    if (first.isValid())
        viewSchools->scrollTo(first);
}

void TfrmSchool::tlKOATUUFocusedNodeChanged()
{
    const int unit = focusedUnit();
    if (unit < 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The views are enabled again below, before anything is painted.
    const EnableChangesUnseen unseen(this);
    // Disabling the focused view would push the focus elsewhere for good.
    QWidget *hadFocus = QApplication::focusWidget();
    // Parked on the window itself: a disabled focus widget hands the focus on to the next
    // control, which would repaint for nothing.
    if (hadFocus && hadFocus->window() == this)
        setFocus(Qt::OtherFocusReason);
    tlKOATUU->setEnabled(false);
    grdSchools->setEnabled(false);
    const auto restore = qScopeGuard([this, hadFocus] {
        m_schools->setAttached(true);
        grdSchools->setEnabled(true);
        tlKOATUU->setEnabled(true);
        if (hadFocus && hadFocus->window() == this)
            hadFocus->setFocus();
        QApplication::restoreOverrideCursor();
        focusFirstSchool();
    });
    DM->CurrTerMask = DM->mdKOATUU->valueAt(unit, "TerMask").toString();
    m_schools->setAttached(false);
    // No repaint of the disabled views here: the filter takes a millisecond or two, so it
    // would only flicker, and it doubled the cost of a focus change.
    DM->mdSchools->refilter();
}

void TfrmSchool::Prepare(const QVariant &AValue, const QString &ARegID, bool IsPrison)
{
    m_value = AValue;
    WaitNotice::Scope wait(QStringLiteral("Завантаження довідника"));
    Table *units = DM->mdKOATUU;
    Table *schools = DM->mdSchools;

    DM->TerFilterMode = 1;
    tlKOATUU->setUpdatesEnabled(false);
    setTreeAttached(false);
    {
        const auto release = qScopeGuard([this] {
            setTreeAttached(true);
            tlKOATUU->setUpdatesEnabled(true);
        });
        units->refilter();

        QString unitID;
        if (!AValue.isNull()) {
            // Among all rows: the list may still be filtered to a unit browsed last time.
            const int school = anyRowOf(AValue);
            if (school >= 0)
                unitID = containingUnit(schools->valueAt(school, "TerPlace").toString());
        } else if (ARegID.size() == 10) {
            // Step 200 passes the applicant's place once step 210 has set it.
            unitID = containingUnit(ARegID);
        } else if (!ARegID.isEmpty()) {
            unitID = ARegID + QStringLiteral("00000000");
        }
        if (!unitID.isEmpty())
            units->locate("TerID", unitID);
    }
    focusCurrentUnit();

    if (!AValue.isNull()) {
        const QModelIndex chosen = m_seen->mapFromSource(m_schools->indexOfTableRow(anyRowOf(AValue)));
        if (chosen.isValid()) {
            viewSchools->setCurrentIndex(chosen);
            viewSchools->scrollTo(chosen, QAbstractItemView::PositionAtCenter);
        }
    }

    const QModelIndex unit = tlKOATUU->currentIndex();
    if (unit.isValid() && m_units->rowCount(unit) > 0 && !(AValue.isNull() && ARegID == "00"))
        tlKOATUU->expand(unit);

    if (IsPrison) {
        tlKOATUUTerName->setCaption(QStringLiteral("Оберіть місцезнаходження установи"));
        viewSchoolsEOName->setCaption(QStringLiteral("Оберіть установу"));
        viewSchoolsFilterRow->setPlaceholderText(viewSchoolsEOName->caption());
    }
}

QVariant TfrmSchool::Answer() const
{
    if (result() != QDialog::Accepted)
        return m_value;
    // "Обрати" over an empty list chooses nothing: the school chosen before stays.
    const int row = focusedSchool();
    return row < 0 ? m_value : DM->mdSchools->valueAt(row, "EOID");
}

QVariant TfrmSchool::GetSchool(const QVariant &AValue, const QString &ARegID, bool IsPrison)
{
    TfrmSchool form(QApplication::activeWindow());
    form.Prepare(AValue, ARegID, IsPrison);
    form.exec();
    return form.Answer();
}
