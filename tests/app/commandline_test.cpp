#include "app/commandline.h"
#include "app/endsignals.h"
#include "app/identity.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <vector>

namespace {

struct CommandLineCase {
    std::vector<const char *> args;  // after the program's name
    TCommandLine::Action action;
    const char *platform = "";
    const char *display = "";
    const char *named = "";  // what a wrong line's sentence must quote
};

TCommandLine read(const std::vector<const char *> &args)
{
    std::vector<const char *> argv{"tersa"};
    argv.insert(argv.end(), args.begin(), args.end());
    return ReadCommandLine(int(argv.size()), argv.data());
}

}  // namespace

TEST(CommandLineTest, OwnOptionsAreAnsweredQtOptionsPassAndAnythingElseIsNamed)
{
    const CommandLineCase cases[] = {
        {{}, TCommandLine::Run},
        {{"--help"}, TCommandLine::Help},
        {{"-h"}, TCommandLine::Help},
        {{"--version"}, TCommandLine::Version},
        {{"--version", "--help"}, TCommandLine::Help},
        // Qt's own, with one dash or two, their values taken along.
        {{"-platform", "offscreen", "--help"}, TCommandLine::Help, "offscreen"},
        {{"--platform", "xcb", "-display", ":7"}, TCommandLine::Run, "xcb", ":7"},
        {{"-style=fusion", "-reverse", "-name", "--help"}, TCommandLine::Run},
        {{"-stylesheet", "a.qss", "-qwindowtitle", "x y"}, TCommandLine::Run},
        // Wrong: named, whatever else the line asks for.
        {{"--bogus"}, TCommandLine::Wrong, "", "", "«--bogus»"},
        {{"--help", "-x"}, TCommandLine::Wrong, "", "", "«-x»"},
        {{"--version=2"}, TCommandLine::Wrong, "", "", "«--version=2»"},
        {{"-platform=offscreen"}, TCommandLine::Wrong, "", "", "«-platform=offscreen»"},  // Qt would not see it
        {{"-display"}, TCommandLine::Wrong, "", "", "«-display»"},
        {{"Картка.pdf"}, TCommandLine::Wrong, "", "", "«Картка.pdf»"},
        {{"--", "--help"}, TCommandLine::Wrong, "", "", "«--help»"},
        {{"-"}, TCommandLine::Wrong, "", "", "«-»"},
    };
    for (const CommandLineCase &c : cases) {
        QStringList line;
        for (const char *a : c.args)
            line << QString::fromUtf8(a);
        SCOPED_TRACE(line.join(u' ').toStdString());
        const TCommandLine cl = read(c.args);
        EXPECT_EQ(cl.action, c.action);
        EXPECT_EQ(cl.platform, QByteArray(c.platform));
        EXPECT_EQ(cl.display, QByteArray(c.display));
        if (c.action == TCommandLine::Wrong) {
            EXPECT_TRUE(cl.wrong.contains(QString::fromUtf8(c.named))) << cl.wrong.toStdString();
        }
    }
}

// The display check itself runs against real servers in the program tests; here only what
// needs no server: a platform other than X11 is not second-guessed, and nothing reachable
// without a Wayland session is a missing display.
TEST(CommandLineTest, OnlyAnUnreachableX11WithoutWaylandIsAMissingDisplay)
{
    const QByteArray savedDisplay = qgetenv("DISPLAY"), savedWayland = qgetenv("WAYLAND_DISPLAY"),
                     savedPlatform = qgetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    const bool bare = NoUsableDisplay(read({}));
    const bool offscreen = NoUsableDisplay(read({"-platform", "offscreen"}));
    const bool unreachable = NoUsableDisplay(read({"-display", "/nonexistent/socket:0"}));
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    const bool withWayland = NoUsableDisplay(read({}));
    const bool xcbAskedForWithWayland = NoUsableDisplay(read({"-platform", "xcb"}));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool offscreenFromEnvironment = NoUsableDisplay(read({}));
    for (auto [name, value] : {std::pair{"DISPLAY", savedDisplay}, std::pair{"WAYLAND_DISPLAY", savedWayland},
                               std::pair{"QT_QPA_PLATFORM", savedPlatform}})
        value.isNull() ? qunsetenv(name) : qputenv(name, value);

    EXPECT_TRUE(bare);
    EXPECT_FALSE(offscreen);
    EXPECT_TRUE(unreachable);
    EXPECT_FALSE(withWayland);
    EXPECT_TRUE(xcbAskedForWithWayland);
    EXPECT_FALSE(offscreenFromEnvironment);
}

TEST(EndSignalsTest, ASignalEndsTheOpenModalWindowAndEveryOneAfterIt)
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        TEndSignals ends;
        QDialog first, second;
        QTimer::singleShot(50, [&] {
            if (first.isVisible())
                std::raise(sig);
        });
        // A guard: the test fails instead of hanging when the signal does not end the window.
        QTimer::singleShot(10000, &first, &QDialog::accept);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(first.exec(), QDialog::Rejected);
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_EQ(ends.received(), sig);
        EXPECT_EQ(ends.exitCode(), 128 + sig);

        // A question asked on the way out must not hold the program.
        QTimer::singleShot(10000, &second, &QDialog::accept);
        t.restart();
        EXPECT_EQ(second.exec(), QDialog::Rejected);
        EXPECT_LT(t.elapsed(), 5000);
        // Loops run again only once the application's own loop starts afresh.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
}

TEST(ProgramIdentityTest, TheDesktopFileNameNamesTheInstalledMenuEntryAndTheIconHasEverySize)
{
    SetProgramIdentity(*qGuiApp);
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("example.tersa.Tersa"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("tersa"));
    EXPECT_TRUE(QFile::exists(QStringLiteral(TERSA_BINARY_DIR "/packaging/tersa/") + QGuiApplication::desktopFileName() +
                              QStringLiteral(".desktop")));
    QList<int> sizes;
    for (const QSize &s : QGuiApplication::windowIcon().availableSizes())
        sizes << s.width();
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
}
