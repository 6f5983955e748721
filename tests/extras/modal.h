#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Hands the next modal window that opens (one that is not `except`) to `f` once it shows,
// so a test can look at it and close it. Gives up after about two seconds.
inline void onNextModal(std::function<void(QWidget *)> f, QWidget *except = nullptr)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, f, except, tries] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w != except && w->isVisible()) {
            poll->stop();
            poll->deleteLater();
            f(w);
        } else if (++*tries > 200) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}
