#pragma once

#include "wizard/steppage.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class FieldLineEdit;
class LookupCombo;
class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

// Step 210: the postal address, special testing conditions and foreign-language documents.
class Step210Page : public DataStepPage {
    Q_OBJECT
public:
    explicit Step210Page(QWidget *parent = nullptr);

    // The picker behind "Вибрати" (TfrmAddress::GetAddress by default).
    void setAddressPicker(StepPage::AddressPicker p) { m_getAddress = std::move(p); }
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    // The address controls are usable only in the ordinary edition (the penitentiary one takes
    // the institution's address, copied on step 200).
    void applyEdition();
    // Actions on entering the step: the check, the focus, the caption of the identity-document
    // box and whether the school-document box is offered.
    void enterStep();

    void Step210CheckEditorsState();
    Missing firstMissing() override;

    // Handlers.
    void Step210btnGetAddressClick();
    void Step210edTerPlacePropertiesEditValueChanged();
    void Step210edStreetTypePropertiesEditValueChanged();
    void Step210rbtConclusionClick(QRadioButton *sender);
    void Step210rbtTranslateClick();
    void Step210cbxClick();

    QGroupBox *Step210gbxAddress, *Step210gbxUmovi, *Step210gbxTranslate;
    QLabel *Step210lbAddressInfo, *Step210lbTerAddress, *Step210lbPostIndex, *Step210lbStreetType,
        *Step210lbStreetName, *Step210lbHouseNum, *Step210lbFlatNum, *cxLabel5, *Step210lbOtherNum,
        *Step210lbOtherDate, *cxLabel6;
    QPlainTextEdit *Step210mTerAddress;
    QToolButton *Step210btnGetAddress;
    FieldLineEdit *Step210edPostIndex, *Step210edStreetName, *Step210edHouseNum, *Step210edFlatNum,
        *Step210edTerPlace, *Step210edOtherNum, *Step210edOtherDate;
    LookupCombo *Step210edStreetType;
    QRadioButton *Step210rbtWithOutConclusion, *Step210rbtHaveConclusion, *Step210rbtNoTranslate,
        *Step210rbtHaveTranslate;
    QCheckBox *Step210cbxDocs, *Step210cbxSchool;

protected:
    void runCheck() override { Step210CheckEditorsState(); }

private:
    void buildAddressPanel();
    void buildConditionsPanel();
    void buildTranslatePanel();
    void setTabOrder();
    void showPlaceText();
    QDateTime now() const { return m_now ? m_now() : QDateTime::currentDateTime(); }
    int conditionsAnswer() const;
    bool conclusionDateWanted() const;
    int translateAnswer() const;
    void storeTranslate();

    StepPage::AddressPicker m_getAddress;
    std::function<QDateTime()> m_now;
    bool m_inCheck = false;
    int m_conditionsAnswered = -1;  // the conditions answer the editors were last set for
};
