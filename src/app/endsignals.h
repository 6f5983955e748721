#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) end the program through its
// ordinary way out instead of killing it where it stands: every event loop ends (an open modal
// window as if closed), main() goes on to its end, and what the run made and changed (its
// folder of settings, the keyboard group) is given back. One object at a time; while it lives
// the three signals are its own, after it the system's defaults are back.
class TEndSignals : public QObject {
    Q_OBJECT
public:
    explicit TEndSignals(QObject *parent = nullptr);
    ~TEndSignals() override;

    // The signal that asked the program to end, 0 while none has.
    int received() const { return m_received; }
    // The exit code for a program ended by that signal, as a shell reports one killed by it.
    int exitCode() const { return 128 + m_received; }

private:
    void readSignal();

    int m_fds[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    int m_received = 0;
};
