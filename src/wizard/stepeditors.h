#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>

#include <functional>

#include "core/steprules.h"
#include "core/table.h"

// Binds one editor to one field of the current row of a table (the applicant record): the
// editor writes through it at once, and shows the field again whenever something else writes
// it. An unbound editor keeps its own value and writes nothing.
class FieldBinding {
public:
    using Show = std::function<void(const QVariant &)>;

    FieldBinding() = default;
    FieldBinding(const FieldBinding &) = delete;
    FieldBinding &operator=(const FieldBinding &) = delete;
    ~FieldBinding();

    // `owner` scopes the connection; `show` is called with the field's value now and after
    // every later write to the field that did not come from this binding.
    void bind(Table *table, const QString &field, QObject *owner, Show show);
    void unbind();
    bool isBound() const { return m_table != nullptr; }
    QVariant read() const;
    void write(const QVariant &value);

private:
    QPointer<Table> m_table;
    int m_field = -1;
    bool m_writing = false;
    Show m_show;
    QMetaObject::Connection m_conn;
};

// A one-line editor of a record field. Text editors write every change at once; editors with
// an acceptance check (dates, telephone, postal code) write when the value is accepted: on
// leaving the editor, on Enter, or when a step check posts it. A refused value is emptied, the
// refusal is shown in the message dialog and the editor takes the focus back.
class FieldLineEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Text, Date };
    // Gives the refusal message for a text, or an empty string when the text is accepted.
    using Check = std::function<QString(const QString &)>;

    explicit FieldLineEdit(Kind kind, QWidget *parent = nullptr);

    void bindTo(Table *table, const QString &field);
    void unbind() { m_binding.unbind(); }
    bool isBound() const { return m_binding.isBound(); }

    void setCheck(Check check) { m_check = std::move(check); }
    // At most this many characters are kept (cut on whole characters).
    void setFieldWidth(int width);
    // Letters typed become capitals.
    void setUpperCase();
    // Gives what the field keeps of the text a change would leave (see ShapedInput); `pasted`
    // is false for a single key typed.
    using Shaper = std::function<ShapedInput(const QString &text, int *cursor, bool pasted)>;
    // Restricts the field to a shape: what is kept of each change, what is refused and why.
    // The shaper keeps the field's width itself (a paste is shaped whole, not cut first).
    void setTypingShaper(Shaper shaper);
    // Says what a change refused or left out, once the change is over (not for a single key:
    // a key that does nothing is answer enough).
    void tellShaping(const QString &note);
    bool typingOneKey() const { return m_oneKey; }

    // The value the text stands for: Null for an empty text or a text that is no date.
    QVariant editValue() const;
    // Shows a value without writing it anywhere.
    void setEditValue(const QVariant &value);
    // Sets the value and writes it, as if typed and accepted.
    void setAndPost(const QVariant &value);
    // Accepts (or refuses) the typed text and writes it. Returns false when refused.
    bool post();

signals:
    // The written value changed (by typing, acceptance or setAndPost).
    void editValueChanged();

protected:
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void store(const QVariant &value);
    // A typed text that is complete and acceptable is written at once; anything short of it
    // leaves the field empty until it is complete, or until leaving accepts or refuses it.
    void acceptWhileTyping();
    QString textOf(const QVariant &value) const;
    void showText(const QString &text);

    Kind m_kind;
    // The cleaning of a free text field; null once a typing pattern restricts the field.
    class OneLineValidator *m_oneLine = nullptr;
    Check m_check;
    FieldBinding m_binding;
    QVariant m_posted;
    bool m_pending = false;   // typed text not yet accepted
    bool m_refusing = false;  // the refusal dialog is up
    bool m_typing = false;    // a keystroke's value is being written
    bool m_oneKey = false;    // a single key's text is going in
    bool m_shaped = false;    // a shaper keeps the field's shape and width
    bool m_settingText = false;  // the program shows a value
    QString m_toTell;         // a shaping note waiting to be shown
};

// A shaper for a field whose changes are made at the cursor: the cursor stays as far from the
// end of the text as it was.
FieldLineEdit::Shaper ShaperKeepingTheEnd(std::function<ShapedInput(const QString &, bool pasted)> shape);

// A fixed list of the rows of a reference table: shows one field, stands for the key field.
// Typing only searches the rows. The rows follow the table's filter. A change made by the user
// is written at once.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    LookupCombo(Table *list, const QString &keyField, const QString &listField,
                QWidget *parent = nullptr);

    void bindTo(Table *table, const QString &field);

    QVariant keyValue() const;
    // Shows a key (Null or a key without a row shows nothing) without writing it.
    void setKeyValue(const QVariant &key);
    // Sets the key and writes it, as a choice of the user would.
    void setAndPost(const QVariant &key);
    // Writes the shown key (emits editValueChanged when it differs from the last written one).
    void post();
    void reload();

    // Called when the list is about to drop down and after it closed.
    std::function<void()> onInitPopup;
    std::function<void()> onCloseUp;

    void showPopup() override;
    void hidePopup() override;

signals:
    void editValueChanged();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    Table *m_list;
    QString m_keyField, m_listField;
    FieldBinding m_binding;
    QVariant m_posted;
    bool m_popupOpen = false;
};

// Moves the focus to the next control in tab order, as Enter does in the step editors.
void FocusNextControl(QWidget *from);
// Gives the widget the focus when it can take it (visible and enabled); true when it did.
bool FocusIfCan(QWidget *w);
