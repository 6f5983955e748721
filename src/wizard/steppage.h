#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

#include "core/recordrules.h"

class QAbstractButton;
class QLabel;

// What the three data-step pages share: the wizard's forward button they enable, the pickers
// they open, and the look of their controls.
namespace StepPage {

// The wizard's pages are 604 x 444 pixels.
inline constexpr int Width = 604;
inline constexpr int Height = 444;

QColor panelColour();  // RGB(244, 248, 253)
QFont tahoma(qreal pointSize, bool bold = false);
// Editors: bold Tahoma 8 pt on the panel colour.
void styleEditor(QWidget *w);

QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QRect &r,
                 bool wrap = false);
// Sets the wizard-style Tag (step number, subject number, answer value) of a control.
void setTag(QObject *o, int tag);
int tagOf(const QObject *o);
// The key of a record field as the wizard compares it; Null stays Null.
QVariant fieldOf(const char *field);

// Asks the record's rules after a change made on `step`, puts right every value that now breaks
// one (whichever step holds it) and tells the applicant what was put right and where to enter
// it again. Gives the faults that were found.
QList<RecordFault> PutRecordRightAndTell(int step);
// Whether the record keeps every rule whose value is held by `step`.
bool StepKeepsRecordRules(int step);

// The territorial-unit picker: (current TerPlace, region code) -> chosen TerID.
using AddressPicker = std::function<QVariant(const QVariant &, const QString &)>;
// The school picker: (current SCID, unit code, penitentiary category) -> chosen EOID.
using SchoolPicker = std::function<QVariant(const QVariant &, const QString &, bool)>;

}  // namespace StepPage

namespace StepPage {

// Names a new control, puts it in its place and gives it its hint.
template <class W>
W *placed(W *w, const char *name, const QRect &r, const QString &hint = {})
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(r);
    if (!hint.isEmpty())
        w->setToolTip(hint);
    return w;
}

}  // namespace StepPage

// A data step's page (200, 210, 230): it enables the wizard's "Далі" by its check, and tells
// what it still lacks when the applicant tries to go on without it.
class DataStepPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // What the step still lacks: the control that takes it (none when the page cannot offer
    // one) and the sentence that asks for it. Both empty when the step lacks nothing.
    struct Missing {
        QWidget *control = nullptr;
        QString ask;
    };

    // The wizard's "Далі". A click on it while it is grey is no dead click: it says what is
    // still missing or wrong (explainForward); the button keeps its grey look.
    void setForwardButton(QAbstractButton *b);

    // The first value the step lacks, top to bottom of the page.
    virtual Missing firstMissing() = 0;
    // A value still being typed is accepted or refused (with its own reason) first; then what
    // the step lacks is said, and the focus put there.
    void explainForward();
    // The focus to the first value the step lacks; false when it lacks none the page can take.
    bool focusFirstMissing();

protected:
    virtual void runCheck() = 0;

    QAbstractButton *m_forward = nullptr;
};
