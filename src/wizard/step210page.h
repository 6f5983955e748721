#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TfrmMain;

// Page of step 210 (postal address, special conditions, foreign documents). The shell creates
// it with the controls it reaches by name: the address panel and its labels and editors (the
// penitentiary edition disables them), the place button and the postal-code editor (entry
// focus), the two foreign-document boxes (entry caption and visibility) and the editors whose
// Enter key moves on. Layout, bindings, checks and the other controls belong to this class.
class TStep210Page : public QWidget {
    Q_OBJECT
public:
    TStep210Page(TfrmMain *frm, QWidget *parent = nullptr);

    // The step's check; sets the enabled state of "Далі".
    void Step210CheckEditorsState();
    // Translate after the foreign-document boxes changed: the sum of the ticked boxes (1 for
    // the identity document, 2 for the education document).
    void Step210UpdateTranslate();

    QGroupBox *Step210gbxAddress;
    QLabel *Step210lbAddressInfo;
    QLabel *Step210lbTerAddress;
    QPushButton *Step210btnGetAddress;
    QLabel *Step210lbPostIndex;
    QLineEdit *Step210edPostIndex;
    QLabel *Step210lbStreetType;
    QComboBox *Step210edStreetType;
    QLabel *Step210lbStreetName;
    QLineEdit *Step210edStreetName;
    QLabel *Step210lbHouseNum;
    QLineEdit *Step210edHouseNum;
    QLabel *Step210lbFlatNum;
    QLineEdit *Step210edFlatNum;
    QLineEdit *Step210edOtherNum;
    QDateEdit *Step210edOtherDate;
    QCheckBox *Step210cbxDocs;
    QCheckBox *Step210cbxSchool;

private:
    TfrmMain *m_frm;
};
