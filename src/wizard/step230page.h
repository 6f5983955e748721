#pragma once

#include <QWidget>

class TfrmMain;

// Page of step 230 (subjects and test languages). The shell calls Step230CheckEditorsState on
// every entry, then focuses "Далі" or Step230cbx01 and gives every empty, usable language
// selector Step230lcb01 ... Step230lcb16 (found by name) the default test language. The
// subject boxes and selectors belong to this class.
class TStep230Page : public QWidget {
    Q_OBJECT
public:
    TStep230Page(TfrmMain *frm, QWidget *parent = nullptr);

    // The step's check; sets the enabled state of "Далі".
    void Step230CheckEditorsState();

    // The language an empty selector receives when the step is entered.
    void SetDefaultTestLanguage(int langId) { m_defaultLangID = langId; }
    int defaultTestLanguage() const { return m_defaultLangID; }

private:
    TfrmMain *m_frm;
    int m_defaultLangID = 1;
};
