// The built program started from a terminal: what it answers before any window, with and
// without a display. Qt must never get as far as its own abort.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace {

struct Answer {
    bool normalExit = false;
    int code = -1;
    QString out, err;
};

// Runs the program with no display of any kind unless one is given.
Answer run(const QStringList &args, const QString &display = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(v));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TERSA_BINARY_DIR "/src/tersa"), args);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit, p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(CommandLineRunTest, HelpVersionAndWrongOptionsAnswerWithoutADisplay)
{
    struct Case {
        QStringList args;
        int code;
        const char *out;  // a part of standard output ("" for none at all)
        const char *err;  // a part of standard error ("" for none at all)
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, "Використання: tersa", ""},
        {{QStringLiteral("-h")}, 0, "--version", ""},
        {{QStringLiteral("--version")}, 0, "Версія " TERSA_VERSION, ""},
        {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--help")}, 0, "Використання: tersa", ""},
        {{QStringLiteral("--bogus")}, 2, "", "невідомий параметр «--bogus»"},
        {{QStringLiteral("-display")}, 2, "", "«-display»"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Answer a = run(c.args);
        EXPECT_TRUE(a.normalExit);
        EXPECT_EQ(a.code, c.code) << a.err.toStdString();
        const QString out = QString::fromUtf8(c.out), err = QString::fromUtf8(c.err);
        EXPECT_TRUE(out.isEmpty() ? a.out.isEmpty() : a.out.contains(out)) << a.out.toStdString();
        EXPECT_TRUE(err.isEmpty() ? a.err.isEmpty() : a.err.contains(err)) << a.err.toStdString();
    }
}

TEST(CommandLineRunTest, NoUsableDisplayIsOneUkrainianLineAndExitCodeOne)
{
    // No display at all, one that names no server, and one given on the command line that is
    // not there either.
    const struct {
        QStringList args;
        QString display;
    } cases[] = {
        {{}, {}},
        {{}, QStringLiteral(":9997")},
        {{QStringLiteral("-display"), QStringLiteral(":9998")}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.args.join(u' ') + QStringLiteral(" DISPLAY=") + c.display).toStdString());
        const Answer a = run(c.args, c.display);
        EXPECT_TRUE(a.normalExit) << "ended by a signal: " << a.err.toStdString();
        EXPECT_EQ(a.code, 1);
        EXPECT_EQ(a.out, QString());
        EXPECT_EQ(a.err.count(u'\n'), 1) << a.err.toStdString();
        EXPECT_TRUE(a.err.startsWith(QStringLiteral("tersa: немає доступного графічного сеансу"))) << a.err.toStdString();
    }
}
