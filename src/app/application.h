#pragma once

#include <QApplication>
#include <QString>

// The program's application object: the one place every event passes through, which makes it
// the place for what must hold for every window.
//
// - A failure that reaches the event loop (an exception out of any handler) ends the event,
//   not the program: the user is told in the program's message dialog and goes on where they
//   were, with everything typed so far kept. The technical reason goes to the standard error
//   stream; it is English and would mean nothing to the applicant.
// - Enter (either key) on a focused push button presses it, as Space does, in every window.
// - A focused control shows its focus mark from the start, not only after a first Tab.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *e) override;

    // What the user is told when a handler fails.
    static QString failureText();
    int failureCount() const { return m_failures; }

private:
    void failed(const char *what);

    int m_failures = 0;
    bool m_telling = false;
};
