#pragma once

#include <QList>
#include <QString>

#include <functional>

class QAbstractButton;
class TfrmDoalog;

// Kinds of message; the value is also the number of the kind's picture.
enum TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };

// Answers (modal results) of the message dialog.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// The only ways the program shows a message. Each blocks until the user answers; a carriage
// return in the text starts a new line.
int InfoDlg(const QString &MsgText);
int WarningDlg(const QString &MsgText);
int ErrorDlg(const QString &MsgText);   // also sounds the system beep
bool ConfirmDlg(const QString &MsgText);  // true only for "Так"

// Puts the mouse pointer on the centre of the button; nothing when there is no button.
void MoveCursorToButton(QAbstractButton *Button);

// Answering the dialog without a person (tests, scripted runs).
//
// The dialog is a real modal window with its own event loop. While a TDlgAnswerer lives,
// every dialog that appears is answered from inside that loop, once the window is shown and
// the focus is in its hidden Enter catcher: the next answer of the list is given by clicking
// the button that gives it (mrYes clicks "Так", mrNo "Ні", mrOk "OK"); mrCancel, or an answer
// whose button is not shown, closes the window the way a window manager would. When the list
// is used up every further dialog is cancelled. Each dialog is recorded in `shown`.
//
// For finer control (sending keys, reading the geometry, dragging) pass a function instead:
// it gets the shown dialog and must make it close (e.g. click a button or call close()).
class TDlgAnswerer {
public:
    struct Shown {
        TMsgDlgType kind;
        QString text;
    };
    using Script = std::function<void(TfrmDoalog &)>;

    explicit TDlgAnswerer(QList<int> answers = {});
    explicit TDlgAnswerer(Script script);
    ~TDlgAnswerer();
    TDlgAnswerer(const TDlgAnswerer &) = delete;
    TDlgAnswerer &operator=(const TDlgAnswerer &) = delete;

    QList<Shown> shown;

private:
    void answer(TfrmDoalog &dlg);

    QList<int> m_answers;
    Script m_script;
    std::function<void(TfrmDoalog &)> m_previous;
};
