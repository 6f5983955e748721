/*
 * Builds step 230's grid of subject check boxes and language selectors from mdSubjects, then keeps
 * that table's Checked and LangID fields in step with the screen. The constructor creates one box
 * and one LookupCombo per subject in screenOrder, keyed by subject number in m_boxes and
 * m_selectors and tagged with it, so each handler finds its table row through tagOf and
 * subjectRow. Ticking a box writes Checked, sets or clears the language, and re-enables every box
 * through SubjectBoxEnabled with fresh counts. Each tick ends in Step230CheckEditorsState, which
 * enables the forward button when any box is ticked and calls DM->GetRegNum.
 */
#include "wizard/page230.h"

#include "core/dm.h"
#include "core/steprules.h"
#include "wizard/stepeditors.h"
#include "wizard/steppage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

using namespace StepPage;

namespace {

// Top coordinate of each row, indexed by position in screenOrder, so it needs as many entries as
// that list (fourteen); the wider gaps after the second and tenth rows leave room for Bevel3 and
// Bevel2.
const int kRowTop[] = {76, 107, 131, 155, 178, 202, 226, 250, 274, 298, 329, 353, 377, 401};

// Zero-pads to two digits, so subject 5 yields "05" and the object name Step230cbx05.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QFrame *line(QWidget *parent, const char *name, QFrame::Shape shape, const QRect &r)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(shape);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(r);
    return f;
}

QLabel *columnHeader(QWidget *parent, const char *name, const QString &text, const QRect &r)
{
    QLabel *l = addLabel(parent, name, text, r);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel { border-bottom: 1px solid #7F9DB9; }"));
    l->setFont(tahoma(8, true));
    return l;
}

// Row of mdSubjects with the subject, -1 when there is none.
int subjectRow(int subjID)
{
    // When several rows share a subject number, the first one is used.
    const QList<int> rows = DM->mdSubjects->rowsWithValue("SubjID", subjID);
    return rows.isEmpty() ? -1 : rows.first();
}

void setSubjectField(int row, const char *field, const QVariant &v)
{
    Table &t = *DM->mdSubjects;
    t.setRawValue(row, t.requireField(QString::fromLatin1(field)), v);
}

}  // namespace

const QList<int> &Step230Page::screenOrder()
{
    // Built once; the numbers skip 9 to 11 and put 17 before 16, and kRowTop follows positions in
    // this list, not the numbers themselves.
    static const QList<int> order = {1, 2, 3, 4, 5, 6, 7, 8, 17, 16, 12, 13, 14, 15};
    return order;
}

Step230Page::Step230Page(QWidget *parent) : DataStepPage(parent)
{
    setObjectName(QStringLiteral("Step230Page"));
    setFixedSize(Width, Height);
    setFont(tahoma(8));

    cxLabel8 = addLabel(this, "cxLabel8",
                        QStringLiteral("Здійсніть вибір предметів, із яких Ви бажаєте пройти ТЕРСА"),
                        QRect(0, 0, Width, 43), true);
    cxLabel8->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    cxLabel8->setContentsMargins(0, 8, 0, 0);
    cxLabel8->setStyleSheet(QStringLiteral("QLabel { border-bottom: 1px solid #7F9DB9; }"));
    cxLabel8->setFont(tahoma(10, true));
    Step400lbSubjName = columnHeader(this, "Step400lbSubjName", QStringLiteral("Назва предмета"),
                                     QRect(3, 49, 295, 18));
    Step400lbLangName = columnHeader(this, "Step400lbLangName", QStringLiteral("Мова складання тесту "),
                                     QRect(296, 49, 289, 18));
    Bevel1 = line(this, "Bevel1", QFrame::VLine, QRect(295, 67, 3, Height - 67));
    Bevel3 = line(this, "Bevel3", QFrame::HLine, QRect(3, 100, 582, 3));
    Bevel2 = line(this, "Bevel2", QFrame::HLine, QRect(3, 322, 582, 3));

    Table &subjects = *DM->mdSubjects;
    const QList<int> &order = screenOrder();
    for (int i = 0; i < order.size(); ++i) {
        const int id = order[i];
        const int row = subjectRow(id);
        // A subject with no row still gets a box, with an empty caption, and a hidden selector, so
        // box() and selector() return a widget for every number in screenOrder.
        auto *cbx = new QCheckBox(row < 0 ? QString() : subjects.valueAt(row, "SubjName").toString(), this);
        cbx->setObjectName(QStringLiteral("Step230cbx") + twoDigits(id));
        cbx->setGeometry(58, kRowTop[i], 221, 21);
        cbx->setFont(tahoma(8.25));
        setTag(cbx, id);
        m_boxes.insert(id, cbx);
        // The lambda hands over the box itself, so one handler serves all fourteen boxes.
        connect(cbx, &QCheckBox::clicked, this, [this, cbx] { Step230cbx01Click(cbx); });
        cbx->installEventFilter(this);

        // Subject 17 takes its languages from mdLangsLitW; every other subject uses mdLangs.
        auto *lcb = new LookupCombo(id == 17 ? DM->mdLangsLitW : DM->mdLangs, "LangID", "LangName", this);
        lcb->setObjectName(QStringLiteral("Step230lcb") + twoDigits(id));
        lcb->setGeometry(322, kRowTop[i], 212, 21);
        styleEditor(lcb);
        lcb->setFont(tahoma(8.25, true));
        lcb->setEnabled(false);
        // The selector is shown only when the subject's CanSelectLang is exactly 1.
        lcb->setVisible(row >= 0 && subjects.valueAt(row, "CanSelectLang").toInt() == 1);
        setTag(lcb, id);
        m_selectors.insert(id, lcb);
        connect(lcb, &LookupCombo::editValueChanged, this,
                [this, lcb] { Step230lcb01PropertiesEditValueChanged(lcb); });
    }
    // Tab order: the boxes top to bottom, then the selectors top to bottom.
    QWidget *prev = nullptr;
    // The first pass chains the fourteen boxes, the second continues with the fourteen selectors,
    // carrying prev across both.
    for (int pass = 0; pass < 2; ++pass)
        for (int id : order) {
            QWidget *w = pass == 0 ? static_cast<QWidget *>(m_boxes[id]) : m_selectors[id];
            if (prev)
                QWidget::setTabOrder(prev, w);
            prev = w;
        }
}

QCheckBox *Step230Page::box(int subjID) const { return m_boxes.value(subjID); }
LookupCombo *Step230Page::selector(int subjID) const { return m_selectors.value(subjID); }

int Step230Page::SubjCnt() const { return ::SubjCnt(*DM->mdSubjects); }
int Step230Page::ForeignCnt() const { return ::ForeignCnt(*DM->mdSubjects); }

void Step230Page::Step230cbx01Click(QCheckBox *sender)
{
    const int id = tagOf(sender);
    LookupCombo *lcb = selector(id);
    const int row = subjectRow(id);
    // A box whose subject has no row skips straight to the check.
    if (lcb && row >= 0) {
        const bool ticked = sender->isChecked();
        const bool canSelect = DM->mdSubjects->valueAt(row, "CanSelectLang").toInt() != 0;
        lcb->setEnabled(canSelect && ticked);
        QFont f = sender->font();
        f.setBold(ticked);
        if (ticked) {
            // The default language is posted only when the subject allows choosing one; unticking
            // always posts 0.
            if (lcb->isEnabled())
                lcb->setAndPost(TDM::DefLangID);
            setSubjectField(row, "Checked", 1);
        } else {
            lcb->setAndPost(0);
            setSubjectField(row, "Checked", 0);
        }
        sender->setFont(f);

        // The counts are taken after Checked was written, so they already include the box just
        // changed.
        const int n = SubjCnt();
        const int fc = ForeignCnt();
        for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
            QCheckBox *cbx = it.value();
            LookupCombo *sel = selector(it.key());
            if (!sel)
                continue;
            cbx->setEnabled(SubjectBoxEnabled(it.key(), cbx->isChecked(), n, fc));
            // Here every selector's enabled state simply follows its own box's tick.
            sel->setEnabled(cbx->isChecked());
        }
    }
    Step230CheckEditorsState();
}

void Step230Page::Step230lcb01PropertiesEditValueChanged(LookupCombo *sender)
{
    const int row = subjectRow(tagOf(sender));
    if (row >= 0)
        setSubjectField(row, "LangID", sender->keyValue().isNull() ? 0 : sender->keyValue().toInt());
    DM->GetRegNum();
}

void Step230Page::Step230CheckEditorsState()
{
    bool any = false;
    for (QCheckBox *cbx : m_boxes)
        any = any || cbx->isChecked();
    // The forward button may be absent, so it is tested first.
    if (m_forward)
        m_forward->setEnabled(any);
    DM->GetRegNum();
}

DataStepPage::Missing Step230Page::firstMissing()
{
    // When no subject is counted, the message points at subject 1's box.
    if (SubjCnt() > 0)
        return {};
    return {box(1), QStringLiteral("Щоб перейти далі, позначте хоча б один предмет, з якого Ви бажаєте "
                                   "пройти ТЕРСА.")};
}

bool Step230Page::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a subject leads on as "Далі" does: fourteen boxes and their selectors stand
    // between them in tab order.
    if (event->type() == QEvent::KeyPress && m_boxes.key(qobject_cast<QCheckBox *>(watched), 0) != 0) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_forward && m_forward->isEnabled())
                m_forward->click();
            else
                explainForward();
            // The key is consumed whether the step moved on or only explained why it could not.
            return true;
        }
    }
    return DataStepPage::eventFilter(watched, event);
}

void Step230Page::enterStep()
{
    Step230CheckEditorsState();
    // Focus goes to the forward button and falls back to subject 1's box when that is not
    // possible.
    if (!FocusIfCan(m_forward))
        FocusIfCan(box(1));
    for (int id : screenOrder()) {
        LookupCombo *lcb = selector(id);
        // Subject 17 is skipped because its selector uses a different language table; only
        // visible, enabled, empty selectors receive m_defaultLangID, which is 1 unless
        // SetDefaultTestLanguage changed it.
        if (id != 17 && !lcb->isHidden() && lcb->isEnabled() && lcb->currentText().isEmpty())
            lcb->setAndPost(m_defaultLangID);
    }
}
