#include "wizard/steppage.h"

#include "core/dm.h"
#include "ui/msgdlg.h"
#include "wizard/stepeditors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

#include <utility>

namespace StepPage {

QList<RecordFault> PutRecordRightAndTell(int step)
{
    const QList<RecordFault> faults = RecordFaults(*DM, DM->CurrRegID, step);
    PutRecordRight(*DM, faults);
    QStringList notes;
    for (const RecordFault &f : faults) {
        if (f.message.isEmpty())
            continue;
        // A refusal of the applicant's own choice on this step is an error; a value put right
        // because another one changed is a warning, all of them in one dialog.
        if (f.rule == RecordRule::BirthCertificate)
            ErrorDlg(f.message);
        else
            notes << f.message;
    }
    if (!notes.isEmpty())
        WarningDlg(notes.join(QStringLiteral("\r\r")));
    return faults;
}

bool StepKeepsRecordRules(int step) { return !FaultAtStep(RecordFaults(*DM, DM->CurrRegID, step), step); }

QColor panelColour() { return QColor(244, 248, 253); }

QFont tahoma(qreal pointSize, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

void styleEditor(QWidget *w)
{
    w->setFont(tahoma(8, true));
    QPalette p = w->palette();
    // Only the usable states: a disabled editor keeps the toolkit's disabled look.
    p.setColor(QPalette::Active, QPalette::Base, panelColour());
    p.setColor(QPalette::Inactive, QPalette::Base, panelColour());
    w->setPalette(p);
}

QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QRect &r, bool wrap)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(wrap);
    // A label given no width takes the width of its text.
    if (r.width() > 0) {
        l->setGeometry(r);
    } else {
        l->move(r.topLeft());
        l->adjustSize();
    }
    return l;
}

void setTag(QObject *o, int tag) { o->setProperty("Tag", tag); }
int tagOf(const QObject *o) { return o->property("Tag").toInt(); }

QVariant fieldOf(const char *field) { return DM->mdStudent->value(QString::fromLatin1(field)); }

}  // namespace StepPage

namespace {

// A disabled button gets no clicks of its own: its events still pass its filters, so a press
// and release on it while it is disabled are caught here. Only while the page is shown: the
// steps share one "Далі".
class GreyClickFilter : public QObject {
public:
    GreyClickFilter(QAbstractButton *button, DataStepPage *page)
        : QObject(page), m_button(button), m_page(page)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (m_button->isEnabled() || !m_page->isVisible())
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Taken here, so the press does not fall through to the panel (which would start
            // moving the window).
            m_pressed = static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton;
            return true;
        case QEvent::MouseButtonRelease:
            if (std::exchange(m_pressed, false)
                && m_button->rect().contains(static_cast<QMouseEvent *>(e)->position().toPoint()))
                m_page->explainForward();
            return true;
        default:
            return false;
        }
    }

private:
    QAbstractButton *m_button;
    DataStepPage *m_page;
    bool m_pressed = false;
};

}  // namespace

void DataStepPage::setForwardButton(QAbstractButton *b)
{
    m_forward = b;
    if (b)
        new GreyClickFilter(b, this);
}

void DataStepPage::explainForward()
{
    QWidget *focus = window()->focusWidget();
    if (auto *editor = qobject_cast<FieldLineEdit *>(focus); editor && isAncestorOf(editor)) {
        if (!editor->post())
            return;
    }
    runCheck();
    if (m_forward && m_forward->isEnabled()) {
        FocusIfCan(m_forward);
        return;
    }
    const Missing m = firstMissing();
    if (m.ask.isEmpty())
        return;
    WarningDlg(m.ask);
    FocusIfCan(m.control);
}

bool DataStepPage::focusFirstMissing()
{
    return FocusIfCan(firstMissing().control);
}
