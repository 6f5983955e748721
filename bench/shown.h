#pragma once

// What the window benches time a window to: shown, exposed, and its first frame painted.

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

inline void untilShown(QWidget *w)
{
    w->show();
    QElapsedTimer t;
    t.start();
    while ((!w->windowHandle() || !w->windowHandle()->isExposed()) && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
}
