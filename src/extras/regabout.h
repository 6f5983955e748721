#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: program name, version, the portal link and, when the applicant's settlement
// belongs to a regional centre, that centre's web site. A double click on the information
// picture opens the game.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);
    ~TfrmAbout() override;

    // Creates the window, shows it modally over the active window and frees it when it closes.
    static void Appear();

    static QString portalAddress();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void FormCreate();
    void hlVELANDEnter();
    void hlVELANDExit();

    QLabel *imInfo = nullptr;
    QLabel *lbvi = nullptr;
    QLabel *hlVELAND = nullptr;
    QLabel *hlRegCenter = nullptr;
    QPushButton *cxButton1 = nullptr;
    bool m_handCursor = false;
};
