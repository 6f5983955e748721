#pragma once

#include "ui/desktopopen.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

namespace testing_support {

// The desktop's opener for one test: a stand-in xdg-open first on PATH that writes down what it
// was given and ends with `exitCode`, or (exitCode < 0) no opener on PATH at all.
class StandInOpener {
public:
    explicit StandInOpener(int exitCode) : m_oldPath(qgetenv("PATH"))
    {
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        if (exitCode >= 0) {
            QFile f(bin + QStringLiteral("/xdg-open"));
            if (f.open(QIODevice::WriteOnly))
                f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" > '%1'\nexit %2\n")
                            .arg(m_dir.filePath(QStringLiteral("asked")))
                            .arg(exitCode)
                            .toUtf8());
            f.close();
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv("PATH", QFile::encodeName(bin) + ":/usr/bin:/bin");
        } else {
            qputenv("PATH", QFile::encodeName(bin));
        }
    }
    ~StandInOpener() { qputenv("PATH", m_oldPath); }
    StandInOpener(const StandInOpener &) = delete;
    StandInOpener &operator=(const StandInOpener &) = delete;

    // Waits until every opener started has ended and its outcome was handled.
    static bool waitForOpeners(int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (RunningDesktopOpeners() > 0 && t.elapsed() < ms)
            QTest::qWait(20);
        QCoreApplication::processEvents();
        return RunningDesktopOpeners() == 0;
    }
    // What the stand-in was asked to open (empty when it never ran).
    QString asked() const
    {
        QFile f(m_dir.filePath(QStringLiteral("asked")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

}  // namespace testing_support
