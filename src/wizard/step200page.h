#pragma once

#include <QVariant>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class TfrmMain;

// Page of step 200 (category and personal data). The shell creates it with the controls it
// needs by name (the region label it words by edition, the category editor it fixes in the
// penitentiary edition, the editors whose Enter key moves on) and calls
// Step200CheckEditorsState on every entry. Layout, bindings, checks and the other controls of
// the step belong to this class.
class TStep200Page : public QWidget {
    Q_OBJECT
public:
    TStep200Page(TfrmMain *frm, QWidget *parent = nullptr);

    // The step's check; sets the enabled state of "Далі".
    void Step200CheckEditorsState();
    // Puts a category into the category editor and posts it to the applicant record.
    void SetRegType(const QVariant &regTypeId);

    QLabel *Step200lbRegName;
    QComboBox *Step200edRegion;
    QDateEdit *Step200edBirthDay;
    QComboBox *Step200edDocType;
    QLineEdit *Step200edPhones;
    QComboBox *Step200edBullLang;
    QComboBox *Step200edRegType;

private:
    TfrmMain *m_frm;
};
