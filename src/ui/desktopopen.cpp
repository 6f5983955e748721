#include "ui/desktopopen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <atomic>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

std::atomic<int> gRunning{0};

// xdg-open's exit status when it found no program for the file or the address.
constexpr int kNoHandlerStatus = 3;

// Starts the opener in a session of its own, with nothing to read and its output dropped (a
// viewer may write for as long as it runs); its complaints stay on the program's standard error.
// The program does not wait for it at exit: a viewer the applicant opened outlives the wizard.
pid_t spawnOpener(const QString &opener, const QString &argument)
{
    const QByteArray program = QFile::encodeName(opener);
    const QByteArray arg = argument.toUtf8();
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(arg.constData()), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.constData(), &files, &attr, argv, environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

}  // namespace

void OpenOnDesktop(const QString &target, DesktopOpenFailed failed)
{
    const QUrl url = QUrl::fromUserInput(target);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        // No xdg-utils: Qt's own search for a desktop's tool is the last chance, and it can only
        // tell whether it found one.
        if (!QDesktopServices::openUrl(url) && failed)
            failed({DesktopOpenFailure::NoOpener, 0});
        return;
    }
    const pid_t pid = spawnOpener(opener, url.toString(QUrl::FullyEncoded));
    if (pid < 0) {
        if (failed)
            failed({DesktopOpenFailure::NoOpener, 0});
        return;
    }
    ++gRunning;
    // The opener's end is looked for a few times a second; most end at once, after handing
    // the file over, and only a desktop without its own launcher keeps one until the viewer closes.
    auto *watch = new QTimer(QCoreApplication::instance());
    watch->setInterval(100);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, pid, failed] {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == 0)
            return;
        watch->stop();
        watch->deleteLater();
        --gRunning;
        // done < 0: the opener's end was taken by someone else, its outcome is not known.
        if (!failed || done != pid || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            return;
        if (WIFEXITED(status))
            failed({WEXITSTATUS(status) == kNoHandlerStatus ? DesktopOpenFailure::NoHandler
                                                             : DesktopOpenFailure::Failed,
                    WEXITSTATUS(status)});
        else
            failed({DesktopOpenFailure::Failed, -1});
    });
    watch->start();
}

int RunningDesktopOpeners()
{
    return gRunning.load();
}
