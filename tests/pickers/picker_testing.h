#pragma once

// Helpers for driving the pickers as a user would: clicks on named controls, typing, and
// running the modal entry points with the actions posted into their loop.

#include "core/dm.h"
#include "core/unittreemodel.h"
#include "data/directorypicker.h"
#include "data/directoryview.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace picker_testing {

template <class W>
W *child(QWidget *form, const char *name)
{
    W *w = form->findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << "no control " << name;
    return w;
}

inline DirectoryView *tree(QWidget *form) { return child<DirectoryView>(form, "tlKOATUU"); }

inline UnitTreeModel *units(QWidget *form)
{
    return qobject_cast<UnitTreeModel *>(tree(form)->model());
}

// The node of a unit in the picker's tree (invalid when the tree does not hold it).
inline QModelIndex nodeOf(QWidget *form, const QString &terID)
{
    const Table *t = DM->mdKOATUU;
    const QList<int> rows = t->rowsWithValue("TerID", terID);
    return rows.isEmpty() ? QModelIndex() : units(form)->indexOfRow(rows.first());
}

inline QString text(const QModelIndex &index) { return index.data().toString(); }

inline QString focusedID(QWidget *form)
{
    const QModelIndex i = tree(form)->currentIndex();
    return i.siblingAtColumn(UnitTreeModel::TerIDColumn).data().toString();
}

// Clicks a row of a view as the user would: its parents opened and the row scrolled into sight.
inline void clickRow(QTreeView *view, const QModelIndex &index)
{
    ASSERT_TRUE(index.isValid());
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        view->expand(p);
    view->scrollTo(index);
    const QRect r = view->visualRect(index);
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

inline void clickUnit(QWidget *form, const QString &terID)
{
    clickRow(tree(form), nodeOf(form, terID));
}

// Types text into a widget key by key; QTest's own typing knows only ASCII.
inline void type(QWidget *widget, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch),
                            Qt::NoModifier);
}

// Types as a person at the keyboard does: Shift pressed on its own before a capital and
// released after it.
inline void typeWithShift(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        const bool capital = ch.isUpper();
        if (capital)
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_Shift, QString(), Qt::NoModifier);
        const Qt::KeyboardModifiers mods = capital ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch), mods);
        if (capital)
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_Shift, QString(), Qt::ShiftModifier);
    }
}

// Drops a list down and clicks one of its entries.
inline void choose(QComboBox *list, const QString &entry)
{
    const int row = list->findText(entry);
    ASSERT_GE(row, 0) << entry.toStdString();
    list->showPopup();
    QAbstractItemView *popup = list->view();
    const QModelIndex index = popup->model()->index(row, list->modelColumn());
    popup->scrollTo(index);
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(index).center());
}

inline void press(QWidget *form, const char *button)
{
    QTest::mouseClick(child<QPushButton>(form, button), Qt::LeftButton);
}

// Runs a modal entry point (`open`) while `act` drives the window it shows, and returns what
// the entry point returned. If the window never shows, or `act` leaves it open, a watchdog
// closes it so the test fails instead of hanging.
template <class Picker>
QVariant runModal(const std::function<QVariant()> &open, const std::function<void(Picker *)> &act)
{
    bool acted = false;
    QTimer starter;
    starter.setSingleShot(true);
    QObject::connect(&starter, &QTimer::timeout, [&act, &acted] {
        if (auto *form = qobject_cast<Picker *>(QApplication::activeModalWidget())) {
            acted = true;
            act(form);
        }
    });
    starter.start(0);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto *form = qobject_cast<DirectoryPicker *>(QApplication::activeModalWidget()))
            form->done(QDialog::Rejected);
    });
    watchdog.start(10000);
    const QVariant result = open();
    EXPECT_TRUE(acted) << "the picker was not shown modally";
    EXPECT_TRUE(watchdog.isActive()) << "the picker had to be closed by the watchdog";
    return result;
}

// Test fixture: the loaded data module, shared by every test of the program.
class PickerTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::loadedDM(); }
};

}  // namespace picker_testing
