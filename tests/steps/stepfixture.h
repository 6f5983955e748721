#pragma once

// Shared by the step tests of both editions (header only: each edition is its own program).

#include "core/dm.h"
#include "support/testing.h"
#include "ui/msgdlg.h"
#include "wizard/stepeditors.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace steptest {

// The moment the date rules compare with: a fixed day, so that "today" and "tomorrow" are known.
inline QDateTime fixedNow() { return QDateTime(QDate(2012, 11, 14), QTime(12, 0)); }

// Everything a run changes, back to the state after the splash and the main window's creation.
inline void resetRun()
{
    TDM &dm = testing_support::loadedDM();
    dm.prepareStudent();
    Table &s = *dm.mdSubjects;
    for (int r = 0; r < s.rowCount(); ++r) {
        s.setRawValue(r, s.requireField("Checked"), 0);
        s.setRawValue(r, s.requireField("LangID"), 0);
    }
    dm.CurrRegID = QStringLiteral("00");
    dm.TerFilterMode = 1;
    dm.CurrTerMask = QStringLiteral("0000000000");
    dm.RegInProgress = false;
    dm.mdRegTypes->setFiltered(true);
    dm.mdKOATUU->setFiltered(true);
    dm.mdSchools->setFiltered(true);
}

// A step page in a window of its own, beside the wizard's "Далі", shown and active so that
// focus and keyboard behave as on screen.
template <class Page>
struct Hosted {
    QWidget window;
    QPushButton *forward;
    Page *page;

    // A page of a later step keeps what the earlier steps entered: `fresh` false.
    explicit Hosted(bool fresh = true)
    {
        if (fresh)
            resetRun();
        page = new Page(&window);
        forward = new QPushButton(QStringLiteral("Далі"), &window);
        forward->setObjectName(QStringLiteral("btnForward"));
        forward->setGeometry(620, 390, 110, 44);
        forward->setEnabled(false);
        page->setForwardButton(forward);
        window.resize(740, 450);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    template <class W>
    W *find(const char *name) const
    {
        W *w = window.findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

// A message dialog or a picker takes the activation away; the applicant's next click on the
// wizard brings it back.
inline void activate(QWidget *w)
{
    if (QApplication::activeWindow() != w->window()) {
        QApplication::setActiveWindow(w->window());
        QCoreApplication::processEvents();
    }
}

// The control that has the focus in the window, or would have it once the window is active.
inline QWidget *focused(QWidget *w) { return w->window()->focusWidget(); }

inline void typeInto(QWidget *w, const QString &text)
{
    activate(w);
    w->setFocus(Qt::MouseFocusReason);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->selectAll();
    // QTest maps only Latin-1 keys; a Cyrillic letter goes as the text of a key without a code.
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(w, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Pastes into an emptied editor with Ctrl+V, and lets what the paste says be shown.
inline void pasteInto(QLineEdit *e, const QString &text)
{
    activate(e);
    e->setFocus(Qt::MouseFocusReason);
    e->clear();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

// Leaves the editor as the applicant does, with Tab.
inline void leave(QWidget *w)
{
    activate(w);
    QTest::keyClick(w, Qt::Key_Tab);
}

inline void typeAndLeave(QWidget *w, const QString &text)
{
    typeInto(w, text);
    leave(w);
}

// Drops the list down and picks the row whose key is `key` with the keyboard.
inline void choose(LookupCombo *c, const QVariant &key)
{
    activate(c);
    c->setFocus(Qt::MouseFocusReason);
    c->showPopup();
    int row = -1;
    for (int i = 0; i < c->count() && row < 0; ++i)
        if (Table::keyText(c->itemData(i)) == Table::keyText(key))
            row = i;
    ASSERT_GE(row, 0) << "no row with key " << Table::keyText(key).toStdString();
    QAbstractItemView *v = c->view();
    v->setCurrentIndex(v->model()->index(row, 0));
    QTest::keyClick(v, Qt::Key_Return);
    QCoreApplication::processEvents();
}

inline QString texts(const QList<TDlgAnswerer::Shown> &shown)
{
    QStringList out;
    for (const auto &s : shown)
        out << s.text;
    return out.join(QStringLiteral(" | "));
}

inline QVariant field(const char *name) { return DM->mdStudent->value(QString::fromLatin1(name)); }

// Tells whether a new registration number has been drawn since it was last asked.
struct RegNumWatch {
    QString last = field("RegNum").toString();
    bool fresh()
    {
        const QString n = field("RegNum").toString();
        const bool changed = n.size() == 10 && n != last;
        last = n;
        return changed;
    }
};

}  // namespace steptest
