// The program itself, started as a user starts it on an X server of the test's own, with a fresh
// home, temporary and runtime folder: a document exported from its preview by the keyboard and
// the program left through "Вихід". Nothing of the run may stay behind.
#include "app/appsettings.h"
#include "app/fonts.h"
#include "core/dm.h"
#include "rules/qstring_print.h"
#include "support/testing.h"
#include "wizard/mainform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <functional>
#include <utility>
#include <unistd.h>

namespace {

// An Xvfb of the test's own; it names its display on standard output (-displayfd 1).
class Xvfb {
public:
    Xvfb()
    {
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                                QStringLiteral("tcp"), QStringLiteral("-noreset")});
        QByteArray out;
        for (QElapsedTimer t; !t.isValid() || t.elapsed() < 10000;) {
            if (!t.isValid())
                t.start();
            if (!m_server.waitForReadyRead(200) && m_server.state() == QProcess::NotRunning)
                return;
            out += m_server.readAllStandardOutput();
            if (out.contains('\n'))
                break;
        }
        if (out.contains('\n'))
            display = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
    }
    ~Xvfb() { stop(); }
    void stop()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    QString display;

private:
    QProcess m_server;
};

struct Window {
    QString id;
    int width = 0, height = 0;
    QString name;
};

class ProgramRunTest : public ::testing::Test {
protected:
    QString xdotool(const QStringList &args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x.display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    QList<Window> windows() const
    {
        QList<Window> out;
        const QStringList ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                         QString::number(program.processId())})
                                    .split(u'\n', Qt::SkipEmptyParts);
        for (const QString &id : ids) {
            Window w{id};
            for (const QString &line : xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}).split(u'\n')) {
                if (line.startsWith(QStringLiteral("WIDTH=")))
                    w.width = line.mid(6).toInt();
                if (line.startsWith(QStringLiteral("HEIGHT=")))
                    w.height = line.mid(7).toInt();
            }
            w.name = xdotool({QStringLiteral("getwindowname"), id});
            out << w;
        }
        return out;
    }

    // Waits for a visible window of the program that the test accepts.
    Window waitFor(const std::function<bool(const Window &)> &wanted, int ms = 60000) const
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && program.state() == QProcess::Running) {
            for (const Window &w : windows())
                if (wanted(w))
                    return w;
            QThread::msleep(200);
        }
        return {};
    }

    void key(const Window &w, const QStringList &keys) const
    {
        xdotool(QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync"), w.id, QStringLiteral("key")} + keys);
    }

    // With TERSA_SHOT_DIR set, the screen is saved as <dir>/<name>.png for a look by eye.
    void shot(const char *name) const
    {
        const QString dir = qEnvironmentVariable("TERSA_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QThread::msleep(500);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x.display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                           QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png"))});
        p.waitForFinished(10000);
    }

    static QStringList everythingIn(const QString &dir)
    {
        QStringList out;
        for (QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            out << it.next();
        return out;
    }

    // The program's world: its own home, temporary and runtime folders, and bin/ first on PATH.
    void prepareWorld()
    {
        ASSERT_TRUE(work.isValid());
        w.setPath(work.path());
        for (const char *d : {"home", "tmp", "xdg", "bin", "out"})
            ASSERT_TRUE(w.mkpath(QString::fromLatin1(d)));
        QFile::setPermissions(w.filePath(QStringLiteral("xdg")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    static void writeFile(const QString &path, const QString &text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(text.toUtf8());
    }

    // wrapper: a command line the program is started through (its path comes last); extra:
    // more of the environment.
    void startProgram(const QStringList &wrapper = {}, const QProcessEnvironment &extra = {})
    {
        QProcessEnvironment env = extra;
        env.insert(QStringLiteral("PATH"), w.filePath(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin"));
        env.insert(QStringLiteral("HOME"), w.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("TMPDIR"), w.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), w.filePath(QStringLiteral("xdg")));
        env.insert(QStringLiteral("DISPLAY"), x.display);
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        // A sanitizer build's program runs under the same sanitizer settings as the test.
        for (const char *v : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(v))
                env.insert(QString::fromLatin1(v), qEnvironmentVariable(v));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        const QString path = QStringLiteral(TERSA_BINARY_DIR "/src/tersa");
        if (wrapper.isEmpty())
            program.start(path, {});
        else
            program.start(wrapper.first(), wrapper.mid(1) << path);
        ASSERT_TRUE(program.waitForStarted());
    }

    // The main window, once the printer question (without a printer the program asks first;
    // "Так" is two Tabs from the focus) is answered.
    Window waitForMainWindow()
    {
        bool answered = false;
        return waitFor([&](const Window &win) {
            if (win.width == 436 && !answered) {
                key(win, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")});
                answered = true;
            }
            return win.width == 833 && win.height == 515;
        });
    }

    Xvfb x;
    QTemporaryDir work;
    QDir w;
    QProcess program;
};

bool haveXdotool() { return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(); }

// Where the side link of the school blank is in the main window: the same window built here.
QPoint schoolBlankLink()
{
    testing_support::loadedDM();
    SetApplicationHints(*qApp);
    TfrmMain frm;
    frm.show();
    const QWidget *link = frm.findChild<QLabel *>(QStringLiteral("lbDoc3"));
    if (!link)
        return {};
    return link->mapTo(&frm, link->rect().center());
}

// Starts the program where Wine's fonts folder, and with it the Tahoma the program loads by its
// path, is empty: a mount namespace of its own with an empty folder over it (root, or a user
// namespace). Nothing to hide when the folder is not there.
QStringList withoutWineFonts()
{
    const QString wineFonts = QStringLiteral("/usr/share/wine/fonts");
    if (!QFileInfo::exists(wineFonts))
        return {};
    QStringList wrapper{QStringLiteral("unshare"), QStringLiteral("--mount"), QStringLiteral("--propagation"),
                        QStringLiteral("private")};
    if (geteuid() != 0)
        wrapper << QStringLiteral("--map-root-user");
    return wrapper << QStringLiteral("--") << QStringLiteral("sh") << QStringLiteral("-c")
                   << QStringLiteral("mount -t tmpfs tmpfs %1 && exec \"$0\"").arg(wineFonts);
}

// The runs [begin, end) of 0 .. n-1 where has() holds.
QList<std::pair<int, int>> runsOf(int n, const std::function<bool(int)> &has)
{
    QList<std::pair<int, int>> runs;
    for (int i = 0; i < n;) {
        while (i < n && !has(i))
            ++i;
        const int begin = i;
        while (i < n && has(i))
            ++i;
        if (begin < i)
            runs.append({begin, i});
    }
    return runs;
}

// How many different shapes the dark marks on a light picture take: each band of rows with ink
// is cut at the columns without any. Letters give many; the boxes drawn for characters no face
// can show are all alike.
int distinctShapes(const QImage &img)
{
    const auto ink = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    QSet<QByteArray> shapes;
    const auto rowInk = [&](int y) { return !runsOf(img.width(), [&](int x) { return ink(x, y); }).isEmpty(); };
    for (const auto &[top, bottom] : runsOf(img.height(), rowInk)) {
        const auto columnInk = [&](int x) { return !runsOf(bottom - top, [&](int r) { return ink(x, top + r); }).isEmpty(); };
        for (const auto &[left, right] : runsOf(img.width(), columnInk)) {
            QByteArray shape;
            for (int r = top; r < bottom; ++r) {
                for (int c = left; c < right; ++c)
                    shape += ink(c, r) ? '#' : '.';
                shape += '\n';
            }
            shapes.insert(shape);
        }
    }
    return shapes.size();
}

}  // namespace

// Without any font on the system (fontconfig given no folder, Tahoma hidden) the program still
// refuses to start, in words one can read: on standard error and in its message window, drawn
// in the face compiled into it for this message.
TEST_F(ProgramRunTest, WithNoFontAtAllTheRefusalCanBeRead)
{
    if (!haveXdotool() || QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        GTEST_SKIP() << "xdotool or import is not installed (scripts/deps.sh installs them)";
    ASSERT_FALSE(x.display.isEmpty()) << "no Xvfb";
    ASSERT_NO_FATAL_FAILURE(prepareWorld());
    const QString conf = w.filePath(QStringLiteral("fonts.conf"));
    ASSERT_NO_FATAL_FAILURE(
        writeFile(conf, QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><cachedir>%1</cachedir></fontconfig>\n")
                            .arg(w.filePath(QStringLiteral("fc-cache")))));
    QProcessEnvironment env;
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
    ASSERT_NO_FATAL_FAILURE(startProgram(withoutWineFonts(), env));
    const Window dlg = waitFor([](const Window &win) { return win.width == 436; }, 30000);
    QString output = QString::fromUtf8(program.readAll());
    if (dlg.id.isEmpty() && geteuid() != 0 && output.contains(QStringLiteral("unshare")))
        GTEST_SKIP() << "no user namespace to hide Wine's fonts in: " << output.toStdString();
    ASSERT_FALSE(dlg.id.isEmpty()) << "no message window: " << output.toStdString();

    QThread::msleep(500);  // painted
    const QString file = w.filePath(QStringLiteral("refusal.png"));
    QProcess grab;
    QProcessEnvironment grabEnv = QProcessEnvironment::systemEnvironment();
    grabEnv.insert(QStringLiteral("DISPLAY"), x.display);
    grab.setProcessEnvironment(grabEnv);
    grab.start(QStringLiteral("import"), {QStringLiteral("-window"), dlg.id, file});
    ASSERT_TRUE(grab.waitForFinished(20000));
    const QImage window(file);
    ASSERT_FALSE(window.isNull()) << grab.readAllStandardError().toStdString();
    shot("program_no_fonts");
    // The text's view: 88 px from the left, 39 from the top, 340 wide, above the buttons.
    const QImage text = window.copy(88, 39, 340, window.height() - 39 - 40);
    EXPECT_GE(distinctShapes(text), 25) << "the message is not drawn in letters";

    key(dlg, {QStringLiteral("Tab"), QStringLiteral("space")});  // "OK"
    ASSERT_TRUE(program.waitForFinished(20000)) << "still running after the refusal";
    output += QString::fromUtf8(program.readAll());
    EXPECT_EQ(program.exitCode(), 1) << output.toStdString();
    const QString told = QStringLiteral("tersa: ")
                         + MissingFontsMessage({QStringLiteral("Tahoma (пакунок fonts-wine)"),
                                                QStringLiteral("Liberation Serif (пакунок fonts-liberation2)"),
                                                QStringLiteral("Liberation Sans (пакунок fonts-liberation2)")})
                               .replace(u'\r', u'\n')
                         + u'\n';
    EXPECT_TRUE(output.contains(told)) << output.toStdString();
}

TEST_F(ProgramRunTest, ExportingADocumentAndQuittingLeavesNothingOfTheRun)
{
    if (!haveXdotool())
        GTEST_SKIP() << "xdotool is not installed (scripts/deps.sh installs it)";
    ASSERT_FALSE(x.display.isEmpty()) << "no Xvfb";
    ASSERT_NO_FATAL_FAILURE(prepareWorld());
    // The system's PDF viewer: a stand-in that notes what it was asked to open.
    const QString opener = w.filePath(QStringLiteral("bin/xdg-open"));
    ASSERT_NO_FATAL_FAILURE(
        writeFile(opener, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(w.filePath(QStringLiteral("opened")))));
    QFile::setPermissions(opener, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QPoint link = schoolBlankLink();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const Window main = waitForMainWindow();
    ASSERT_FALSE(main.id.isEmpty()) << "no main window: " << program.readAll().toStdString();

    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), main.id, QString::number(link.x()),
             QString::number(link.y()), QStringLiteral("click"), QStringLiteral("1")});
    const Window preview = waitFor([](const Window &win) { return win.name == QStringLiteral("Довідка"); }, 20000);
    ASSERT_FALSE(preview.id.isEmpty()) << "the link opened no preview";
    shot("program_preview");

    // Ctrl+S: the save dialog, its name field ready; a path of the test's own typed over it.
    key(preview, {QStringLiteral("ctrl+s")});
    const Window save = waitFor([&](const Window &win) { return win.id != main.id && win.id != preview.id; }, 20000);
    ASSERT_FALSE(save.id.isEmpty()) << "no save dialog";
    const QString target = w.filePath(QStringLiteral("out/blank.pdf"));
    key(save, {QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("type"), QStringLiteral("--window"), save.id, target});
    shot("program_save_dialog");
    key(save, {QStringLiteral("Return")});

    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000 && !QFile::exists(w.filePath(QStringLiteral("opened"))))
        QThread::msleep(100);
    QFile pdf(target);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << "nothing exported";
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    QFile opened(w.filePath(QStringLiteral("opened")));
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly)) << "the exported file was not opened";
    EXPECT_EQ(QUrl(QString::fromUtf8(opened.readAll()).trimmed()).toLocalFile(), target);

    key(preview, {QStringLiteral("Escape")});
    // "Вихід" is the first button of the bottom bar.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), main.id, QStringLiteral("64"), QStringLiteral("480"),
             QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(program.waitForFinished(20000)) << "still running after \"Вихід\"";
    const QString output = QString::fromUtf8(program.readAll());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("QBasicTimer"))) << output.toStdString();

    for (const char *d : {"home", "tmp", "xdg"})
        EXPECT_EQ(everythingIn(w.filePath(QString::fromLatin1(d))), QStringList()) << d;
}

// Task bars and window lists match a window to its menu entry by its class, and show its icon.
TEST_F(ProgramRunTest, TheMainWindowCarriesTheProgramsClassAndIcon)
{
    if (!haveXdotool() || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        GTEST_SKIP() << "xdotool or xprop is not installed (scripts/deps.sh installs them)";
    ASSERT_FALSE(x.display.isEmpty()) << "no Xvfb";
    ASSERT_NO_FATAL_FAILURE(prepareWorld());
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const Window main = waitForMainWindow();
    ASSERT_FALSE(main.id.isEmpty()) << "no main window: " << program.readAll().toStdString();

    QProcess xprop;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display);
    xprop.setProcessEnvironment(env);
    // -len: xprop leaves out what follows its first 64 kB, here the icons after the largest.
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-len"), QStringLiteral("1000000"), QStringLiteral("-id"), main.id,
                                          QStringLiteral("WM_CLASS"), QStringLiteral("_NET_WM_ICON")});
    ASSERT_TRUE(xprop.waitForFinished(10000));
    const QString props = QString::fromUtf8(xprop.readAllStandardOutput());
    // The class is what the menu entry's StartupWMClass names.
    EXPECT_TRUE(props.contains(QStringLiteral("WM_CLASS(STRING) = \"tersa\", \"tersa\""))) << props.toStdString();
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(props.contains(QStringLiteral("Icon (%1 x %1)").arg(size))) << size;
    program.kill();
}

// Ended by the session (logout, kill) or by its X server going away, the program still leaves
// nothing of its run behind.
TEST_F(ProgramRunTest, ASignalOrALostXServerLeavesNothingOfTheRun)
{
    if (!haveXdotool())
        GTEST_SKIP() << "xdotool is not installed (scripts/deps.sh installs it)";
    for (const bool lostServer : {false, true}) {
        SCOPED_TRACE(lostServer ? "X server lost" : "SIGTERM");
        ASSERT_FALSE(x.display.isEmpty()) << "no Xvfb";
        ASSERT_NO_FATAL_FAILURE(prepareWorld());
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_FALSE(waitForMainWindow().id.isEmpty()) << "no main window: " << program.readAll().toStdString();
        if (lostServer)
            x.stop();
        else
            ::kill(pid_t(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(20000)) << "still running";
        const QString output = QString::fromUtf8(program.readAll());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
        if (!lostServer)
            EXPECT_EQ(program.exitCode(), 128 + SIGTERM) << output.toStdString();
        for (const char *d : {"home", "tmp", "xdg"})
            EXPECT_EQ(everythingIn(w.filePath(QString::fromLatin1(d))), QStringList()) << d;
    }
}
