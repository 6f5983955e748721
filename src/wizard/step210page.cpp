#include "wizard/step210page.h"

#include "core/dm.h"
#include "wizard/mainform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

template <class W>
W *make(QWidget *parent, const char *name, const QRect &place)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(place);
    return w;
}

}  // namespace

TStep210Page::TStep210Page(TfrmMain *frm, QWidget *parent) : QWidget(parent), m_frm(frm)
{
    Step210gbxAddress = make<QGroupBox>(this, "Step210gbxAddress", QRect(0, 0, 600, 217));
    QWidget *a = Step210gbxAddress;
    Step210lbAddressInfo = make<QLabel>(a, "Step210lbAddressInfo", QRect(4, 4, 590, 44));
    Step210lbTerAddress = make<QLabel>(a, "Step210lbTerAddress", QRect(4, 52, 250, 17));
    Step210btnGetAddress = make<QPushButton>(a, "Step210btnGetAddress", QRect(530, 52, 60, 60));
    Step210lbPostIndex = make<QLabel>(a, "Step210lbPostIndex", QRect(4, 120, 120, 17));
    Step210edPostIndex = make<QLineEdit>(a, "Step210edPostIndex", QRect(130, 118, 80, 21));
    Step210lbStreetType = make<QLabel>(a, "Step210lbStreetType", QRect(4, 144, 120, 17));
    Step210edStreetType = make<QComboBox>(a, "Step210edStreetType", QRect(130, 142, 120, 21));
    Step210lbStreetName = make<QLabel>(a, "Step210lbStreetName", QRect(260, 144, 100, 17));
    Step210edStreetName = make<QLineEdit>(a, "Step210edStreetName", QRect(360, 142, 230, 21));
    Step210lbHouseNum = make<QLabel>(a, "Step210lbHouseNum", QRect(4, 170, 160, 17));
    Step210edHouseNum = make<QLineEdit>(a, "Step210edHouseNum", QRect(170, 168, 80, 21));
    Step210lbFlatNum = make<QLabel>(a, "Step210lbFlatNum", QRect(260, 170, 80, 17));
    Step210edFlatNum = make<QLineEdit>(a, "Step210edFlatNum", QRect(360, 168, 80, 21));
    Step210edOtherNum = make<QLineEdit>(this, "Step210edOtherNum", QRect(300, 250, 200, 21));
    Step210edOtherDate = make<QDateEdit>(this, "Step210edOtherDate", QRect(300, 276, 120, 21));
    Step210cbxDocs = make<QCheckBox>(this, "Step210cbxDocs", QRect(20, 360, 400, 19));
    Step210cbxDocs->setText(QStringLiteral("паспорт/свідоцтво про народження/паспортний документ"));
    Step210cbxSchool = make<QCheckBox>(this, "Step210cbxSchool", QRect(20, 384, 400, 19));
    Step210cbxSchool->setText(QStringLiteral("документ про отримання повної загальної середньої освіти"));
}

void TStep210Page::Step210CheckEditorsState()
{
    // Until the step's inputs exist nothing here is complete.
    m_frm->btnForward->setEnabled(false);
}

void TStep210Page::Step210UpdateTranslate()
{
    const int value = (Step210cbxDocs->isChecked() ? 1 : 0) + (Step210cbxSchool->isChecked() ? 2 : 0);
    DM->mdStudent->setValue(QStringLiteral("Translate"), value);
}
