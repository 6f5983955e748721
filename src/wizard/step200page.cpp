#include "wizard/step200page.h"

#include "core/dm.h"
#include "wizard/mainform.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

TStep200Page::TStep200Page(TfrmMain *frm, QWidget *parent) : QWidget(parent), m_frm(frm)
{
    Step200lbRegName = new QLabel(this);
    Step200lbRegName->setObjectName(QStringLiteral("Step200lbRegName"));
    Step200lbRegName->setGeometry(5, 43, 275, 33);
    Step200lbRegName->setWordWrap(true);

    auto combo = [this](const char *name, int x, int y, int w) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(x, y, w, 21);
        return c;
    };
    // Created in the step's tab order.
    Step200edRegion = combo("Step200edRegion", 327, 49, 256);
    Step200edBirthDay = new QDateEdit(this);
    Step200edBirthDay->setObjectName(QStringLiteral("Step200edBirthDay"));
    Step200edBirthDay->setGeometry(327, 80, 169, 21);
    Step200edDocType = combo("Step200edDocType", 327, 108, 256);
    Step200edPhones = new QLineEdit(this);
    Step200edPhones->setObjectName(QStringLiteral("Step200edPhones"));
    Step200edPhones->setGeometry(216, 139, 367, 21);
    Step200edBullLang = combo("Step200edBullLang", 369, 209, 214);
    Step200edRegType = combo("Step200edRegType", 224, 282, 359);
}

void TStep200Page::Step200CheckEditorsState()
{
    // Until the step's inputs exist nothing here is complete.
    m_frm->btnForward->setEnabled(false);
}

void TStep200Page::SetRegType(const QVariant &regTypeId)
{
    int i = Step200edRegType->findData(regTypeId);
    if (i < 0) {
        Step200edRegType->addItem(DM->mdRegTypes->lookup(QStringLiteral("RegTypeID"), regTypeId,
                                                         QStringLiteral("RegTypeName")).toString(),
                                  regTypeId);
        i = Step200edRegType->count() - 1;
    }
    Step200edRegType->setCurrentIndex(i);
    DM->mdStudent->setValue(QStringLiteral("RegType"), regTypeId);
}
