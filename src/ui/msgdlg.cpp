#include "ui/msgdlg.h"

#include "ui/doalogform.h"

#include <QAbstractButton>
#include <QCursor>
#include <QPushButton>

int InfoDlg(const QString &MsgText) { return TfrmDoalog::Dlg(MsgText, mtInformation); }
int WarningDlg(const QString &MsgText) { return TfrmDoalog::Dlg(MsgText, mtWarning); }
int ErrorDlg(const QString &MsgText) { return TfrmDoalog::Dlg(MsgText, mtError); }
bool ConfirmDlg(const QString &MsgText) { return TfrmDoalog::Dlg(MsgText, mtConfirmation) == mrYes; }

void MoveCursorToButton(QAbstractButton *Button)
{
    if (!Button)
        return;
    QCursor::setPos(Button->mapToGlobal(QPoint(Button->width() / 2, Button->height() / 2)));
}

TDlgAnswerer::TDlgAnswerer(QList<int> answers) : m_answers(std::move(answers))
{
    m_previous = TfrmDoalog::setShowHook([this](TfrmDoalog &dlg) { answer(dlg); });
}

TDlgAnswerer::TDlgAnswerer(Script script) : m_script(std::move(script))
{
    m_previous = TfrmDoalog::setShowHook([this](TfrmDoalog &dlg) { answer(dlg); });
}

TDlgAnswerer::~TDlgAnswerer() { TfrmDoalog::setShowHook(std::move(m_previous)); }

void TDlgAnswerer::answer(TfrmDoalog &dlg)
{
    shown.append({dlg.kind(), dlg.messageText()});
    if (m_script) {
        m_script(dlg);
        return;
    }
    const int a = m_answers.isEmpty() ? int(mrCancel) : m_answers.takeFirst();
    QPushButton *button = a == mrYes ? dlg.bYes : a == mrNo ? dlg.bNo : a == mrOk ? dlg.bOk : nullptr;
    if (button && !button->isHidden())
        button->click();
    else
        dlg.close();
}
