#pragma once

#include "ui/msgdlg.h"

#include <QDialog>
#include <QPoint>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class TShape;
class TWrappedText;

// The program's own message window: borderless, translucent, a frame and a bold title in the
// colour of the kind, the text wrapped at 340 px with the window growing one line per line up
// to the height of the screen (a longer text scrolls).
// It is built so that an Enter pressed as it appears answers nothing: the focus starts in a
// hidden one-line box and no button is the default one.
class TfrmDoalog : public QDialog {
    Q_OBJECT
public:
    // Shows the message modally and returns the answer (TModalResult). The window exists only
    // during the call.
    static int Dlg(const QString &MsgText, TMsgDlgType MsgType, QWidget *AOwner = nullptr);

    // Called with the dialog once it is shown, from inside its modal loop (see TDlgAnswerer).
    // Returns the hook it replaces.
    using ShowHook = std::function<void(TfrmDoalog &)>;
    static ShowHook setShowHook(ShowHook hook);
    // The sound of an error message; replaceable so a test can hear it.
    static std::function<void()> setBeep(std::function<void()> beep);

    TMsgDlgType kind() const { return m_kind; }
    QString messageText() const { return m_text; }

    TShape *sh;
    QLabel *im;
    QLabel *lbTitle;
    TWrappedText *lbCaption;  // the text, wrapped at 340 px; breaks words wider than a line
    QScrollArea *scCaption;   // shows lbCaption; scrolls when the window has reached the screen's height
    QLineEdit *edEnter;
    QPushButton *bYes;
    QPushButton *bNo;
    QPushButton *bOk;

    // Line height of the caption's font, the step by which the window grows.
    int lineHeight() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

public slots:
    void reject() override;

private:
    explicit TfrmDoalog(QWidget *AOwner);
    void prepare(const QString &MsgText, TMsgDlgType MsgType);
    QPushButton *makeButton(const QString &name, const QString &caption, const QString &glyph,
                            int left, int width, int answer);
    void placeButtonsAndEnter();

    TMsgDlgType m_kind = mtInformation;
    QString m_text;
    QPoint ptDiscord;
    bool m_dragging = false;
    bool m_hookRun = false;
};
