#pragma once

#include "wizard/steppage.h"

#include <QMap>

class LookupCombo;
class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;

// Step 230: up to four subjects, at most one foreign language, and the test language of the
// subjects that offer one. The choice lives in mdSubjects (Checked, LangID).
class Step230Page : public DataStepPage {
    Q_OBJECT
public:
    explicit Step230Page(QWidget *parent = nullptr);

    // Actions on entering the step: the check, the focus, the default language in empty
    // selectors.
    void enterStep();
    // The language an empty selector receives when the step is entered.
    void SetDefaultTestLanguage(int langId) { m_defaultLangID = langId; }

    void Step230CheckEditorsState();
    Missing firstMissing() override;
    void Step230cbx01Click(QCheckBox *sender);
    void Step230lcb01PropertiesEditValueChanged(LookupCombo *sender);
    int SubjCnt() const;
    int ForeignCnt() const;

    // Subject numbers in screen order, top to bottom.
    static const QList<int> &screenOrder();
    QCheckBox *box(int subjID) const;       // Step230cbxNN, nullptr when there is none
    LookupCombo *selector(int subjID) const;  // Step230lcbNN

    QLabel *cxLabel8, *Step400lbSubjName, *Step400lbLangName;
    QFrame *Bevel1, *Bevel2, *Bevel3;

protected:
    void runCheck() override { Step230CheckEditorsState(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_defaultLangID = 1;
    QMap<int, QCheckBox *> m_boxes;
    QMap<int, LookupCombo *> m_selectors;
};
