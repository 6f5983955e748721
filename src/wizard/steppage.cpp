#include "wizard/steppage.h"

#include "core/dm.h"
#include "ui/msgdlg.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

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
