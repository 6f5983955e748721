#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace steptest {

// Runs `open` (a click that opens a picker modally) while `act` drives the picker once it is
// the modal window. The picker may process events before its loop starts (it shows the wait
// window), so the window is looked for until it is there; a watchdog rejects a picker that
// `act` left open, so the test fails instead of hanging.
template <class Picker>
void drivePicker(const std::function<void()> &open, const std::function<void(Picker *)> &act)
{
    bool acted = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *form = qobject_cast<Picker *>(QApplication::activeModalWidget());
        if (acted || !form || !form->isVisible())
            return;
        acted = true;
        act(form);
    });
    poll.start();
    bool timedOut = false;
    QTimer::singleShot(10000, [&timedOut] {
        if (auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            timedOut = true;
            form->done(QDialog::Rejected);
        }
    });
    open();
    EXPECT_TRUE(acted) << "the picker was not shown";
    EXPECT_FALSE(timedOut) << "the picker was left open";
}

}  // namespace steptest
