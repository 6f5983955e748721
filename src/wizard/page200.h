#pragma once

#include "wizard/steppage.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class FieldLineEdit;
class LookupCombo;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QToolButton;

// Step 200: region, birth date, identity document, telephone, bulletin language, category and,
// for the categories that need one, the school (or penitentiary institution).
class Step200Page : public DataStepPage {
    Q_OBJECT
public:
    explicit Step200Page(QWidget *parent = nullptr);

    // The picker behind "Вибрати" (TfrmSchool::GetSchool by default).
    void setSchoolPicker(StepPage::SchoolPicker p) { m_getSchool = std::move(p); }
    // The clock the date rules compare with (tests fix it).
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    // The edition as the main window applies it when it is created: the region label, and in
    // the penitentiary edition the one category put in at once with its editor disabled.
    void applyEdition();
    // Actions on entering the step: the check, then the focus.
    void enterStep();
    // Puts a category into the category editor and posts it to the applicant record.
    void SetRegType(const QVariant &regTypeId);

    void Step200CheckEditorsState();
    Missing firstMissing() override;

    // Handlers.
    void Step200RegionPropertiesEditValueChanged();
    void Step200lcbRegTypePropertiesEditValueChanged();
    void Step200edSCIDPropertiesEditValueChanged();
    void Step200btnGetSchoolClick();
    void Step200edRegTypeEnter();
    void Step200lcbRegTypePropertiesInitPopup();
    void Step200edRegTypePropertiesCloseUp();

    QLabel *cxLabel7, *Step200lbRegName, *Step200lbBirthDay, *Step200lbDocType, *Step200lbPhones,
        *cxLabel1, *Step200lbStudyLang, *cxLabel2, *cxLabel3, *Step200mSchool;
    LookupCombo *Step200edRegion, *Step200edDocType, *Step200edBullLang, *Step200edRegType;
    FieldLineEdit *Step200edBirthDay, *Step200edPhones, *Step200edSCID;
    QGroupBox *gbxEOInfo;
    QToolButton *Step200btnGetSchool;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A click on the grey "Далі" ends the choice of a region as leaving the list does.
    void runCheck() override { settleRegion(); }

private:
    void buildControls();
    void setTabOrder();
    QDateTime now() const { return m_now ? m_now() : QDateTime::currentDateTime(); }
    // The mdRegTypes row of the record's category is current; false when there is none.
    bool locateCategory();
    // After the school picker: "Далі" when the step is complete, else the first control that
    // still wants a value, else the school button.
    void focusAfterSchoolChoice();
    // The chosen school's text, or "<Не визначено>".
    void showSchoolText();
    // Penitentiary edition: the region and the address become the institution's.
    void takeInstitution(const QVariant &eoid);

    StepPage::SchoolPicker m_getSchool;
    std::function<QDateTime()> m_now;
    bool m_inCheck = false;
    // Set while the region the applicant left is checked against the rest of the record.
    bool m_regionSettling = false;
    void settleRegion();
};
