#include "wizard/stepeditors.h"

#include "core/steprules.h"
#include "core/textcut.h"
#include "core/textinput.h"
#include "core/table.h"
#include "ui/msgdlg.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include <utility>

namespace {

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return Table::keyText(a) == Table::keyText(b);
}

bool isEnterKey(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// A field of fixed shape (dates, telephones, postal codes): each change is shaped whole, and
// what it refuses or leaves out is said once the change is over.
class ShapingValidator : public QValidator {
public:
    ShapingValidator(FieldLineEdit *editor, FieldLineEdit::Shaper shaper)
        : QValidator(editor), m_editor(editor), m_shaper(std::move(shaper))
    {
    }
    State validate(QString &input, int &pos) const override
    {
        int cursor = pos;
        const bool oneKey = m_editor->typingOneKey();
        const ShapedInput shaped = m_shaper(input, &cursor, !oneKey);
        if (!shaped.note.isEmpty() && !oneKey)
            m_editor->tellShaping(shaped.note);
        if (!shaped.text)
            return Invalid;
        if (*shaped.text != input) {
            input = *shaped.text;
            pos = qBound(0, cursor, int(input.size()));
        }
        else {
            pos = cursor;
        }
        return Acceptable;
    }

private:
    FieldLineEdit *m_editor;
    FieldLineEdit::Shaper m_shaper;
};

}  // namespace

FieldLineEdit::Shaper ShaperKeepingTheEnd(std::function<ShapedInput(const QString &, bool)> shape)
{
    return [shape = std::move(shape)](const QString &text, int *cursor, bool pasted) {
        ShapedInput r = shape(text, pasted);
        if (r.text && cursor)
            *cursor = qMax(0, int(r.text->size()) - int(text.size() - *cursor));
        return r;
    };
}

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

}  // namespace

// What a one-line text field keeps of what is typed, pasted or dropped: no line breaks,
// controls or invisible format characters (they would move or garble the printed card), capitals
// when asked, and no more than the field's width, cut on whole characters. The width is applied
// here rather than by QLineEdit::maxLength, which cuts a paste before it is cleaned and so can
// halve an emoji or count characters that are then removed.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    qsizetype width = -1;
    bool upperCase = false;

    QString clean(const QString &s) const
    {
        QString out = SanitizeSingleLine(s);
        if (upperCase)
            out = out.toUpper();
        return width >= 0 ? cutToWholeChars(out, width) : out;
    }
    State validate(QString &input, int &pos) const override
    {
        const QString cleaned = clean(input);
        if (cleaned != input) {
            pos = int(std::min(clean(input.left(pos)).size(), cleaned.size()));
            input = cleaned;
        }
        return Acceptable;
    }
};

// ---------------------------------------------------------------------------------------------

FieldBinding::~FieldBinding() { unbind(); }

void FieldBinding::bind(Table *table, const QString &field, QObject *owner, Show show)
{
    unbind();
    m_table = table;
    m_field = table->requireField(field);
    m_show = std::move(show);
    m_conn = QObject::connect(table, &Table::valueChanged, owner, [this](int row, int f) {
        if (!m_writing && f == m_field && m_table && row == m_table->currentRow())
            m_show(read());
    });
    m_show(read());
}

void FieldBinding::unbind()
{
    QObject::disconnect(m_conn);
    m_table = nullptr;
    m_field = -1;
}

QVariant FieldBinding::read() const
{
    return m_table ? m_table->value(m_field) : QVariant();
}

void FieldBinding::write(const QVariant &value)
{
    if (!m_table)
        return;
    m_writing = true;
    m_table->setValue(m_field, value);
    m_writing = false;
}

// ---------------------------------------------------------------------------------------------

FieldLineEdit::FieldLineEdit(Kind kind, QWidget *parent) : QLineEdit(parent), m_kind(kind)
{
    if (kind == Kind::Date)
        setValidator(new ShapingValidator(
            this, [](const QString &t, int *cursor, bool) { return ShapeTypedDateInput(t, cursor); }));
    else
        setValidator(m_oneLine = new OneLineValidator(this));
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_kind == Kind::Text && !m_check) {
            store(editValue());
            return;
        }
        m_pending = true;
        acceptWhileTyping();
    });
}

void FieldLineEdit::acceptWhileTyping()
{
    const QString t = text();
    const QVariant value = editValue();
    const bool acceptable = !t.isEmpty() && !value.isNull() && (!m_check || m_check(t).isEmpty());
    // The step check this sets off posts every editor: this one is still being typed in.
    m_typing = true;
    if (acceptable) {
        m_pending = false;
        store(value);
    }
    else {
        store(QVariant());
    }
    m_typing = false;
}

void FieldLineEdit::bindTo(Table *table, const QString &field)
{
    const FieldDef &def = table->fields().at(table->requireField(field));
    if (def.type == FieldType::String && def.width > 0)
        setFieldWidth(def.width);
    m_binding.bind(table, field, this, [this](const QVariant &v) { setEditValue(v); });
}

void FieldLineEdit::setFieldWidth(int width)
{
    if (m_oneLine)
        m_oneLine->width = width;
    else if (!m_shaped)
        setMaxLength(width);
}

void FieldLineEdit::setUpperCase()
{
    if (m_oneLine)
        m_oneLine->upperCase = true;
}

void FieldLineEdit::setTypingShaper(Shaper shaper)
{
    setValidator(new ShapingValidator(this, std::move(shaper)));
    m_oneLine = nullptr;
    m_shaped = true;
    // QLineEdit would cut a paste to its length before the shaper sees it ("050 123-45-67;
    // +38(044)..." losing the end of its second number to the blanks of the first).
    setMaxLength(32767);
}

void FieldLineEdit::tellShaping(const QString &note)
{
    // A text set by the program, or the same change validated twice, says nothing new.
    if (m_settingText || note == m_toTell)
        return;
    const bool waiting = !m_toTell.isEmpty();
    m_toTell = note;
    if (waiting)
        return;
    // Not from inside the editor's change: the dialog's own event loop would run in the middle
    // of it.
    QTimer::singleShot(0, this, [this] {
        const QString note = std::exchange(m_toTell, QString());
        if (note.isEmpty())
            return;
        WarningDlg(note);
        FocusIfCan(this);
    });
}

QVariant FieldLineEdit::editValue() const
{
    if (m_kind == Kind::Date)
        return DateValueOf(text());
    return text().isEmpty() ? QVariant() : QVariant(text());
}

QString FieldLineEdit::textOf(const QVariant &value) const
{
    if (value.isNull())
        return {};
    if (m_kind == Kind::Date)
        return value.toDate().toString(kDateFormat);
    return value.toString();
}

void FieldLineEdit::showText(const QString &text)
{
    m_settingText = true;
    setText(text);
    m_settingText = false;
}

void FieldLineEdit::setEditValue(const QVariant &value)
{
    showText(textOf(value));
    m_posted = value;
    m_pending = false;
}

void FieldLineEdit::setAndPost(const QVariant &value)
{
    showText(textOf(value));
    m_pending = false;
    store(value);
}

void FieldLineEdit::store(const QVariant &value)
{
    m_binding.write(value);
    if (!sameValue(value, m_posted)) {
        m_posted = value;
        emit editValueChanged();
    }
}

bool FieldLineEdit::post()
{
    if (!m_pending || m_refusing || m_typing)
        return true;
    m_pending = false;
    const QString refusal = m_check ? m_check(text()) : QString();
    if (refusal.isEmpty()) {
        store(editValue());
        return true;
    }
    m_refusing = true;
    clear();
    ErrorDlg(refusal);
    FocusIfCan(this);
    m_refusing = false;
    store(QVariant());
    return false;
}

void FieldLineEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // Another window taking over (the message dialog, a picker) is not leaving the editor.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        post();
}

void FieldLineEdit::keyPressEvent(QKeyEvent *e)
{
    if (isEnterKey(e)) {
        if (post())
            FocusNextControl(this);
        e->accept();
        return;
    }
    // A digit typed into a day, month or year that has all its digits takes the place of the
    // one at the cursor: put in beside it, it would push the rest of the date out of shape.
    if (m_kind == Kind::Date && !hasSelectedText() && e->text().size() == 1
        && e->text().at(0).isDigit() && e->text().at(0).unicode() < 0x80) {
        const int at = DateOverwritePosition(text(), cursorPosition());
        if (at >= 0)
            setSelection(at, 1);
    }
    m_oneKey = e->text().size() == 1 && e->text().at(0).isPrint() && !e->matches(QKeySequence::Paste);
    QLineEdit::keyPressEvent(e);
    m_oneKey = false;
}

// ---------------------------------------------------------------------------------------------

LookupCombo::LookupCombo(Table *list, const QString &keyField, const QString &listField,
                         QWidget *parent)
    : QComboBox(parent), m_list(list), m_keyField(keyField), m_listField(listField)
{
    setEditable(false);
    reload();
    connect(list, &Table::filterApplied, this, &LookupCombo::reload);
    connect(list, &Table::rowsReset, this, &LookupCombo::reload);
    connect(this, &QComboBox::activated, this, &LookupCombo::post);
}

void LookupCombo::reload()
{
    const QVariant key = keyValue();
    const bool blocked = blockSignals(true);
    clear();
    const int k = m_list->requireField(m_keyField);
    const int l = m_list->requireField(m_listField);
    for (int pos = 0; pos < m_list->visibleCount(); ++pos) {
        const int row = m_list->visibleRow(pos);
        addItem(m_list->valueAt(row, l).toString(), m_list->valueAt(row, k));
    }
    setKeyValue(key);
    blockSignals(blocked);
}

void LookupCombo::bindTo(Table *table, const QString &field)
{
    m_binding.bind(table, field, this, [this](const QVariant &v) {
        setKeyValue(v);
        m_posted = v;
    });
}

QVariant LookupCombo::keyValue() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
}

void LookupCombo::setKeyValue(const QVariant &key)
{
    int found = -1;
    if (!key.isNull())
        for (int i = 0; i < count() && found < 0; ++i)
            if (sameValue(itemData(i), key))
                found = i;
    setCurrentIndex(found);
}

void LookupCombo::setAndPost(const QVariant &key)
{
    setKeyValue(key);
    post();
}

void LookupCombo::post()
{
    const QVariant v = keyValue();
    m_binding.write(v);
    if (!sameValue(v, m_posted)) {
        m_posted = v;
        emit editValueChanged();
    }
}

void LookupCombo::showPopup()
{
    if (onInitPopup)
        onInitPopup();
    QComboBox::showPopup();
    m_popupOpen = view()->window()->isVisible();
}

void LookupCombo::hidePopup()
{
    // Qt also calls this when the editor is hidden (its page left) with no list open: only a
    // list the user had open and closed is a close-up.
    const bool closedByUser = m_popupOpen;
    m_popupOpen = false;
    QComboBox::hidePopup();
    // The choice made in the list is committed after the list closes; act on it then.
    if (closedByUser && onCloseUp)
        QTimer::singleShot(0, this, [this] {
            if (onCloseUp)
                onCloseUp();
        });
}

void LookupCombo::keyPressEvent(QKeyEvent *e)
{
    if (isEnterKey(e)) {
        FocusNextControl(this);
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------

void FocusNextControl(QWidget *from)
{
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->window() == from->window() && (w->focusPolicy() & Qt::TabFocus) && w->isVisible()
            && w->isEnabled() && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool FocusIfCan(QWidget *w)
{
    if (!w || !w->isVisible() || !w->isEnabled())
        return false;
    w->setFocus(Qt::OtherFocusReason);
    return true;
}
