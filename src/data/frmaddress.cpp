#include "data/frmaddress.h"

#include "core/dm.h"
#include "core/unittreemodel.h"
#include "core/wildmatch.h"
#include "data/directoryview.h"
#include "data/waitnotice.h"
#include "ui/shape.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TfrmAddress::TfrmAddress(QWidget *parent)
    : DirectoryPicker(parent, QStringLiteral("Визначення розташування"), QSize(337, 515))
{
    setObjectName("frmAddress");
    Shape1->setGeometry(rect());

    cxLabel1 = new QLabel(QStringLiteral("Виберіть регіон:"), this);
    cxLabel1->setObjectName("cxLabel1");

    lcbRegions = new QComboBox(this);
    lcbRegions->setObjectName("lcbRegions");
    lcbRegions->setMaxVisibleItems(10);
    Table *regions = DM->mdRegions;
    for (int pos = 0; pos < regions->visibleCount(); ++pos) {
        const int r = regions->visibleRow(pos);
        lcbRegions->addItem(regions->valueAt(r, "RegName").toString(), regions->valueAt(r, "RegID"));
    }
    lcbRegions->setCurrentIndex(-1);
    connect(lcbRegions, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_regionValue = lcbRegions->itemData(i);
        lcbRegionsPropertiesEditValueChanged();
    });

    cxLabel2 = new QLabel(QStringLiteral("Укажіть назву міста, району міста, району, села, селища"), this);
    cxLabel2->setObjectName("cxLabel2");
    cxLabel2->setWordWrap(true);

    tlKOATUU->setHeaderHidden(true);
    new ViewColumn("tlKOATUUTerName", tlKOATUU, UnitTreeModel::TerNameColumn, true);
    new ViewColumn("tlKOATUUTerID", tlKOATUU, UnitTreeModel::TerIDColumn, false);
    new ViewColumn("tlKOATUUParentID", tlKOATUU, UnitTreeModel::ParentIDColumn, false);
    new ViewColumn("tlKOATUUTerType", tlKOATUU, UnitTreeModel::TerTypeColumn, false);
    tlKOATUU->setColumnHidden(UnitTreeModel::TerMaskColumn, true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(cxLabel1);
    layout->addWidget(lcbRegions);
    layout->addSpacing(6);
    layout->addWidget(cxLabel2);
    layout->addWidget(tlKOATUU, 1);
    layout->addSpacing(4);
    layout->addLayout(buttons);

    setTabOrder(lcbRegions, tlKOATUU);
    setTabOrder(tlKOATUU, btnOk);
    setTabOrder(btnOk, btnCancel);
}

void TfrmAddress::putRegion(const QVariant &regID)
{
    m_regionValue = regID;
    {
        const QSignalBlocker quiet(lcbRegions);
        lcbRegions->setCurrentIndex(lcbRegions->findData(regID));
    }
    lcbRegionsPropertiesEditValueChanged();
}

void TfrmAddress::lcbRegionsPropertiesEditValueChanged()
{
    WaitNotice::Scope wait(QStringLiteral("Завантаження довідника"));
    for (QWidget *w : {static_cast<QWidget *>(btnOk), static_cast<QWidget *>(btnCancel),
                       static_cast<QWidget *>(lcbRegions), static_cast<QWidget *>(tlKOATUU)})
        w->setEnabled(false);
    setTreeAttached(false);
    repaint();
    // "Обрати" stays disabled until the focus rule has looked at the new tree.
    const auto restore = qScopeGuard([this] {
        for (QWidget *w : {static_cast<QWidget *>(lcbRegions), static_cast<QWidget *>(tlKOATUU),
                           static_cast<QWidget *>(btnCancel)})
            w->setEnabled(true);
        setTreeAttached(true);
        focusCurrentUnit();
        repaint();
    });
    DM->CurrRegID = m_regionValue.toString();
    DM->mdKOATUU->refilter();
}

void TfrmAddress::tlKOATUUFocusedNodeChanged()
{
    const QModelIndex node = tlKOATUU->currentIndex();
    if (!node.isValid())
        return;
    if (!tlKOATUU->isExpanded(node))
        tlKOATUU->expand(node);
    const int row = focusedUnit();
    const Table *units = DM->mdKOATUU;
    const int type = units->valueAt(row, "TerType").toInt();
    const QString terID = units->valueAt(row, "TerID").toString();
    const bool addressable =
        (type >= 3 && type <= 6)
        || (type == 1 && !WildMatch(TDM::DividedCities, "*" + terID + "*", true));
    btnOk->setEnabled(addressable);
}

void TfrmAddress::Prepare(const QVariant &AValue, const QString &ARegID)
{
    m_value = AValue;
    const bool noRegion = ARegID.isEmpty() || ARegID == "99" || ARegID == "00";
    const QVariant V = noRegion ? QVariant() : QVariant(ARegID);
    DM->TerFilterMode = 0;
    QVariant R = QStringLiteral("99");
    if (!AValue.isNull())
        R = AValue.toString().left(2);
    else if (!V.isNull())
        R = V;
    putRegion(R);

    WaitNotice::Scope wait(QStringLiteral("Персоналізація довідника"));
    Table *units = DM->mdKOATUU;
    if (AValue.isNull())
        units->refilter();
    if (AValue.isNull() || !units->locate("TerID", AValue))
        units->first();
    focusCurrentUnit();
}

QVariant TfrmAddress::Answer() const
{
    if (result() == QDialog::Accepted)
        return DM->mdKOATUU->currentRow() < 0 ? QVariant() : DM->mdKOATUU->value("TerID");
    return m_value;
}

QVariant TfrmAddress::GetAddress(const QVariant &AValue, const QString &ARegID)
{
    TfrmAddress form(QApplication::activeWindow());
    form.Prepare(AValue, ARegID);
    form.exec();
    return form.Answer();
}
