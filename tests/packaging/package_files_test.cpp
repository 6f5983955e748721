// What the packages install beside the programs, and how the programs are built, as the
// desktop and Debian's checks see them.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace {

struct Edition {
    const char *program;
    const char *desktopId;
};
constexpr Edition kEditions[] = {{"tersa", "example.tersa.Tersa"}, {"tersa-prison", "example.tersa.TersaPrison"}};

struct Output {
    int code = -1;
    QString text;  // standard output and error together
};

Output run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

}  // namespace

// desktop-file-validate says nothing at all about a sound entry: no error, no warning, no hint
// (two main categories, for one, put the program in two menus).
TEST(PackageFilesTest, MenuEntriesPassDesktopFileValidate)
{
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    for (const Edition &e : kEditions) {
        const QString file = QStringLiteral(TERSA_BINARY_DIR "/packaging/%1/%2.desktop")
                                 .arg(QString::fromLatin1(e.program), QString::fromLatin1(e.desktopId));
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFile::exists(file));
        const Output v = run(QStringLiteral("desktop-file-validate"), {file});
        EXPECT_EQ(v.code, 0);
        EXPECT_EQ(v.text, QString());
    }
}

TEST(PackageFilesTest, EveryEditionHasItsIconAsPngFrom16To256Pixels)
{
    for (const Edition &e : kEditions) {
        QImage largest;
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            const QString file = QStringLiteral(TERSA_BINARY_DIR "/src/icons/%1x%1/%2.png").arg(size).arg(QString::fromLatin1(e.desktopId));
            SCOPED_TRACE(file.toStdString());
            QImage png(file);
            ASSERT_FALSE(png.isNull());
            EXPECT_EQ(png.size(), QSize(size, size));
            // Drawn, not blank: the corners are clear, the middle is not.
            EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0);
            EXPECT_EQ(qAlpha(png.pixel(size / 2, size / 2)), 255);
            largest = png;
        }
        // The two editions are told apart by their colours.
        static QImage first;
        if (first.isNull())
            first = largest;
        else
            EXPECT_NE(first, largest);
    }
}

// Debian's hardening: a stack protector, checked string and memory calls (_FORTIFY_SOURCE),
// and relocations made read-only after being bound at start (RELRO with BIND_NOW), in a
// position-independent program.
TEST(PackageFilesTest, ProgramsAreBuiltWithDebiansHardening)
{
    for (const Edition &e : kEditions) {
        const QString program = QStringLiteral(TERSA_BINARY_DIR "/src/") + QString::fromLatin1(e.program);
        SCOPED_TRACE(program.toStdString());
        const Output header = run(QStringLiteral("readelf"), {QStringLiteral("-W"), QStringLiteral("-h"), QStringLiteral("-l"),
                                                             QStringLiteral("-d"), program});
        ASSERT_EQ(header.code, 0) << header.text.toStdString();
        EXPECT_TRUE(header.text.contains(QStringLiteral("DYN (Position-Independent Executable file)")));
        EXPECT_TRUE(header.text.contains(QStringLiteral("GNU_RELRO")));
        EXPECT_TRUE(header.text.contains(QStringLiteral("BIND_NOW")));
        const Output symbols = run(QStringLiteral("readelf"), {QStringLiteral("-W"), QStringLiteral("--dyn-syms"), program});
        ASSERT_EQ(symbols.code, 0);
        EXPECT_TRUE(symbols.text.contains(QStringLiteral("__stack_chk_fail")));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // The sanitizers put their own checks on these calls: their builds leave the checked
        // ones out.
        EXPECT_TRUE(symbols.text.contains(QStringLiteral("_chk@"))) << "no checked libc call";
#endif
    }
}
