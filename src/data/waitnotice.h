#pragma once

#include <QObject>
#include <QString>

// The wait notice of the pickers: shows the data module's wait window (wtWait) with a text
// while a directory is re-filtered, and hides it again; it also announces both, for whoever
// follows what the pickers tell the user. A notice that cannot be shown stops nothing.
class WaitNotice : public QObject {
    Q_OBJECT
public:
    static WaitNotice *instance();

    static void show(const QString &text);
    static void hide();

    // Shows the notice for the life of the scope; hides it however the scope is left.
    class Scope {
    public:
        explicit Scope(const QString &text) { show(text); }
        ~Scope() { hide(); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

signals:
    void shown(const QString &text);
    void hidden();
};
