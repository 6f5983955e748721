#include "fixture.h"
#include "tools.h"

#include "core/report/regcard.h"
#include "core/report/report.h"
#include "documents/pdfexport.h"
#include "documents/pdfprotect.h"
#include "documents/systemopen.h"
#include "rules/qstring_print.h"
#include "support/standinopener.h"
#include "ui/msgdlg.h"

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QAbstractItemView>
#include <QUrl>
#include <QAbstractProxyModel>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A home folder of the test's own for as long as it lives (Qt's test mode takes the documents
// folder as HOME/Documents).
class TempHome {
public:
    explicit TempHome(const QString &home) : m_saved(qgetenv("HOME"))
    {
        QDir().mkpath(home);
        qputenv("HOME", QFile::encodeName(home));
    }
    ~TempHome() { qputenv("HOME", m_saved); }

private:
    QByteArray m_saved;
};

}  // namespace

class PdfExportTest : public ExportTest {
protected:
    void TearDown() override
    {
        for (const QString &f : m_immutable)
            RunTool(QStringLiteral("chattr"), {QStringLiteral("-i"), f});
        ExportTest::TearDown();
    }

    ReportDocument cardDoc() { return dm->rptRegCard->prepare(); }
    QString path(const QString &name) const { return tmp.filePath(name); }
    QStringList entries(const QString &dir) const
    {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // A folder this process cannot write into: read-only for an ordinary user, immutable for root
    // (empty when the file system cannot make it so).
    QString unwritableFolder()
    {
        const QString dir = path(QStringLiteral("ro"));
        QDir().mkpath(dir);
        if (geteuid() != 0) {
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            return dir;
        }
        return makeImmutable(dir) ? dir : QString();
    }
    bool makeImmutable(const QString &f)
    {
        if (RunTool(QStringLiteral("chattr"), {QStringLiteral("+i"), f}).exitCode != 0)
            return false;
        m_immutable << f;
        return true;
    }

private:
    QStringList m_immutable;
};

TEST_F(PdfExportTest, ProtectionAllowsOnlyPrintingAndNeedsTheOwnerPasswordForChanges)
{
    const QString file = path(QStringLiteral("Картка.pdf"));
    ASSERT_EQ(WriteProtectedPdf(cardDoc(), file), QString());

    ExpectPrintOnlyProtection(file, PdfOwnerPassword());

    // Fonts are embedded.
    const ToolResult fonts = RunTool(QStringLiteral("pdffonts"), {file});
    const QStringList rows = fonts.out.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(rows.isEmpty()) << fonts.out.toStdString();
    for (const QString &row : rows)
        EXPECT_TRUE(row.contains(QStringLiteral(" yes "))) << row.toStdString();

    // Viewer preferences.
    QPDF q;
    q.processFile(QFile::encodeName(file).constData(), PdfOwnerPassword().constData());
    QPDFObjectHandle prefs = q.getRoot().getKey("/ViewerPreferences");
    ASSERT_TRUE(prefs.isDictionary());
    for (const char *key : {"/HideToolbar", "/HideMenubar", "/HideWindowUI"})
        EXPECT_TRUE(prefs.getKey(key).isBool() && prefs.getKey(key).getBoolValue()) << key;
    for (const char *key : {"/FitWindow", "/CenterWindow"})
        EXPECT_TRUE(prefs.getKey(key).isBool() && !prefs.getKey(key).getBoolValue()) << key;
    EXPECT_EQ(prefs.getKey("/PrintScaling").getName(), "/None");
    // The document is named and its language given, for viewers and screen readers; author
    // and subject are none of ours.
    EXPECT_EQ(q.getRoot().getKey("/Lang").getUTF8Value(), "uk");
    QPDFObjectHandle info = q.getTrailer().getKey("/Info");
    for (const char *key : {"/Author", "/Subject"})
        EXPECT_TRUE(!info.isDictionary() || !info.hasKey(key) || info.getKey(key).getUTF8Value().empty()) << key;
}

// The title as a viewer reads it, for every document: its own Ukrainian name.
TEST_F(PdfExportTest, EveryDocumentIsTitledWithItsOwnName)
{
    for (TReport *report : {dm->rptRegCard, dm->rptOther, dm->rptInstruction, dm->rptTERSAState, dm->rptSickList,
                            dm->rptSchoolBlank}) {
        const ReportDocument doc = report->prepare();
        SCOPED_TRACE(doc.title.toStdString());
        const QString file = path(QStringLiteral("titled.pdf"));
        ASSERT_EQ(WriteProtectedPdf(doc, file), QString());
        const ToolResult info = RunTool(QStringLiteral("pdfinfo"), {file});
        ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
        const QRegularExpression title(QStringLiteral("^Title: +(.*)$"), QRegularExpression::MultilineOption);
        EXPECT_EQ(title.match(info.out).captured(1), doc.title) << info.out.toStdString();
    }
}

TEST_F(PdfExportTest, ExistingFileIsReplacedWholeAndNothingElseIsLeft)
{
    const QString file = path(QStringLiteral("Картка.pdf"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(200000, 'x'));
    }
    ASSERT_EQ(WriteProtectedPdf(cardDoc(), file), QString());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_FALSE(bytes.contains(QByteArray(100, 'x')));
    EXPECT_EQ(entries(tmp.path()), QStringList{QStringLiteral("Картка.pdf")});
}

TEST_F(PdfExportTest, UnwritableFolderGivesAReasonAndNoFile)
{
    const QString dir = unwritableFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "no way to make a folder unwritable here";
    const QStringList before = entries(dir);
    EXPECT_NE(WriteProtectedPdf(cardDoc(), dir + QStringLiteral("/Картка.pdf")), QString());
    EXPECT_EQ(entries(dir), before);
}

TEST_F(PdfExportTest, SaveDialogProposesTheNameOfTheTagAndKeepsTheLastOneOtherwise)
{
    const TempHome home(path(QStringLiteral("home")));
    QDir().mkpath(path(QStringLiteral("home/Documents")));
    QStringList seen;
    SaveDialogScript svd([&](QFileDialog &d) {
        seen << d.selectedFiles().value(0);
        d.reject();
    });
    EXPECT_EQ(dm->frxPDFExport1BeginExport(tagRegCard), QString());
    EXPECT_EQ(dm->frxPDFExport1BeginExport(tagOther), QString());
    EXPECT_EQ(dm->frxPDFExport1BeginExport(7), QString());  // no name of its own
    EXPECT_EQ(dm->frxPDFExport1BeginExport(tagTERSAState), QString());
    const QString dir = path(QStringLiteral("home/Documents/"));
    EXPECT_EQ(seen, (QStringList{dir + QStringLiteral("Картка.pdf"), dir + QStringLiteral("Опис.pdf"),
                                 dir + QStringLiteral("Опис.pdf"), dir + QStringLiteral("Положення про ТЕРСА 2013.pdf")}));

    const QFileDialog &d = *dm->SVD;
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d.defaultSuffix(), QStringLiteral("pdf"));
    EXPECT_EQ(d.nameFilters(), QStringList{QStringLiteral("Файли PDF (*.pdf)")});
    EXPECT_TRUE(d.testOption(QFileDialog::DontConfirmOverwrite));
}

TEST_F(PdfExportTest, ExportWritesTheChosenFileAndOpensIt)
{
    const QString file = path(QStringLiteral("мій.pdf"));
    TDlgAnswerer messages;
    SaveDialogScript svd([&](QFileDialog &d) {
        d.selectFile(file);
        static_cast<QDialog &>(d).accept();
    });
    EXPECT_TRUE(ExportReportPdf(cardDoc()));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(opened, QStringList{file});
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(PdfExportTest, CancelledExportWritesNothingAndSaysNothing)
{
    TDlgAnswerer messages;
    SaveDialogScript svd([&](QFileDialog &d) {
        d.setDirectory(tmp.path());
        d.reject();
    });
    EXPECT_FALSE(ExportReportPdf(cardDoc()));
    EXPECT_EQ(svd.appearances, 1);
    EXPECT_TRUE(entries(tmp.path()).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The folder stops taking files between the choice and the writing (the dialog has checked it).
TEST_F(PdfExportTest, UnwritableTargetIsReportedWithTheFileName)
{
    const QString file = path(QStringLiteral("ro/Картка.pdf"));
    QDir().mkpath(path(QStringLiteral("ro")));
    TDlgAnswerer messages({mrOk});
    SaveDialogScript svd([&](QFileDialog &d) {
        d.selectFile(file);
        static_cast<QDialog &>(d).accept();
        ASSERT_FALSE(d.isVisible());
        ASSERT_FALSE(unwritableFolder().isEmpty()) << "no way to make a folder unwritable here";
    });
    EXPECT_FALSE(ExportReportPdf(cardDoc()));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, mtError);
    EXPECT_TRUE(messages.shown[0].text.contains(file)) << messages.shown[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(opened.isEmpty());
}

namespace {

QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The save dialog answered as a user does it: the whole path typed into the name field, then
// "Зберегти".
void typeAndSave(QFileDialog &d, const QString &file)
{
    QLineEdit *name = d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    // Typing into the field lets go of a file picked in the list; Qt does that only while the
    // field has the focus, which a window under test does not get.
    for (auto *list : d.findChildren<QAbstractItemView *>())
        list->clearSelection();
    name->setText(file);
    static_cast<QDialog &>(d).accept();
}

bool writeFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// A folder that runs out of room: a small tmpfs of its own when the test may mount one (root),
// otherwise an ordinary folder where the process may not write past a file size (RLIMIT_FSIZE),
// so that a write fails half-way as on a full disk.
class FullDisk {
public:
    explicit FullDisk(const QString &dir) : m_dir(dir)
    {
        QDir().mkpath(dir);
        if (geteuid() == 0 && RunTool(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                                QStringLiteral("-o"), QStringLiteral("size=256k"),
                                                                QStringLiteral("tmpfs"), dir})
                                      .exitCode == 0)
            m_mounted = true;
    }
    ~FullDisk()
    {
        limit(false);
        if (m_mounted)
            RunTool(QStringLiteral("umount"), {m_dir});
    }
    bool mounted() const { return m_mounted; }

    // Leaves about `free` bytes for what is written next.
    void leave(qint64 free)
    {
        if (m_mounted) {
            const QString filler = m_dir + QStringLiteral("/filler");
            QFile f(filler);
            f.open(QIODevice::WriteOnly);
            const QByteArray block(4096, 'f');
            while (f.write(block) == block.size() && f.flush()) {
            }
            f.close();
            QFile::resize(filler, std::max<qint64>(0, QFileInfo(filler).size() - free));
        } else {
            m_free = free;
        }
    }
    // Without a mount, the limit holds while an export runs.
    void limit(bool on)
    {
        if (m_mounted)
            return;
        if (on) {
            getrlimit(RLIMIT_FSIZE, &m_saved);
            signal(SIGXFSZ, SIG_IGN);
            rlimit l = m_saved;
            l.rlim_cur = rlim_t(m_free);
            setrlimit(RLIMIT_FSIZE, &l);
            m_limited = true;
        } else if (m_limited) {
            setrlimit(RLIMIT_FSIZE, &m_saved);
            m_limited = false;
        }
    }

private:
    QString m_dir;
    bool m_mounted = false;
    bool m_limited = false;
    qint64 m_free = 0;
    rlimit m_saved{};
};

}  // namespace

TEST_F(PdfExportTest, AFullDiskLeavesTheOlderFileWholeAndSaysWhyInUkrainian)
{
    dm->openTable(dm->mdTERSAState);
    struct Case {
        const char *what;
        TReport *report;
    } cases[] = {{"small (Довідка)", dm->rptSchoolBlank}, {"large (Положення)", dm->rptTERSAState}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString dir = path(QString::fromLatin1(c.what).section(u' ', 0, 0));
        FullDisk disk(dir);
        const ReportDocument doc = c.report->prepare();
        // The older file: a complete export of the same document.
        const QString good = dir + QStringLiteral("/good.pdf");
        ASSERT_EQ(WriteProtectedPdf(doc, good), QString());
        const QByteArray older = readAll(good);
        ASSERT_GT(older.size(), 12 * 1024);
        disk.leave(12 * 1024);
        const QStringList before = entries(dir);

        TDlgAnswerer messages({mrOk});
        SaveDialogScript svd([&](QFileDialog &d) { typeAndSave(d, good); });
        disk.limit(true);
        const bool written = ExportReportPdf(doc);
        disk.limit(false);
        EXPECT_FALSE(written);
        EXPECT_EQ(readAll(good), older) << "the older file was damaged";
        EXPECT_EQ(entries(dir), before);
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].kind, mtError);
        const QString text = messages.shown[0].text;
        EXPECT_TRUE(text.contains(good)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("На диску не вистачає місця: файл займає"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Файл, що вже мав цю назву, залишився без змін."))) << text.toStdString();
    }
}

TEST_F(PdfExportTest, AFolderThatCannotBeWrittenOrIsNotThereIsNamedInUkrainian)
{
    const QString ro = unwritableFolder();
    const QString missing = path(QStringLiteral("немає/ще"));
    // A disk mounted read-only, as a locked card or stick is: only root may mount one here.
    const QString roDisk = path(QStringLiteral("диск"));
    QDir().mkpath(roDisk);
    const bool mounted = geteuid() == 0
                         && RunTool(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                              QStringLiteral("ro,size=64k"), QStringLiteral("tmpfs"), roDisk})
                                    .exitCode == 0;
    ASSERT_TRUE(mounted || geteuid() != 0) << "root could not mount a read-only disk";
    const struct Unmount {
        bool on;
        QString dir;
        ~Unmount()
        {
            if (on)
                RunTool(QStringLiteral("umount"), {dir});
        }
    } unmount{mounted, roDisk};
    struct Case {
        QString dir;
        QString reason;
    } cases[] = {
        {ro, QStringLiteral("Немає дозволу на запис у теку «%1».").arg(ro)},
        {missing, QStringLiteral("Теки «%1» не існує.").arg(missing)},
        {mounted ? roDisk : QString(), QStringLiteral("Диск, на якому лежить тека «%1», відкрито лише для читання").arg(roDisk)},
    };
    for (const Case &c : cases) {
        if (c.dir.isEmpty())
            continue;  // no way to make a folder unwritable here
        SCOPED_TRACE(c.dir.toStdString());
        const QString why = WriteProtectedPdf(cardDoc(), c.dir + QStringLiteral("/Картка.pdf"));
        EXPECT_TRUE(why.startsWith(c.reason)) << why.toStdString();
        EXPECT_TRUE(!QFileInfo::exists(c.dir) || entries(c.dir).isEmpty());
    }
}

// The program's folder is the system's and takes no file of an ordinary user: the dialog starts
// in the user's documents folder, else in the home folder, and later opens where the user last
// saved in this run, whatever folder a cancelled choice had reached.
TEST_F(PdfExportTest, TheSaveDialogStartsInTheUsersFolderAndThenWhereTheLastFileWent)
{
    const QString homePath = path(QStringLiteral("дім"));
    const TempHome home(homePath);
    const QString documents = homePath + QStringLiteral("/Documents");
    const QString chosen = path(QStringLiteral("обрана"));
    QDir().mkpath(chosen);

    QStringList folders;
    int step = 0;
    SaveDialogScript svd([&](QFileDialog &d) {
        folders << d.directory().absolutePath();
        if (++step == 3)
            typeAndSave(d, chosen + QStringLiteral("/Картка.pdf"));
        else {
            d.setDirectory(tmp.path());
            d.reject();
        }
    });
    // A new data module, a new dialog: once without a documents folder, once with one.
    dm->frxPDFExport1BeginExport(tagRegCard);
    delete dm->SVD;
    dm->SVD = nullptr;
    QDir().mkpath(documents);
    dm->frxPDFExport1BeginExport(tagRegCard);
    EXPECT_TRUE(ExportReportPdf(cardDoc()));
    dm->frxPDFExport1BeginExport(tagOther);
    dm->frxPDFExport1BeginExport(tagOther);
    EXPECT_EQ(folders, (QStringList{homePath, documents, documents, chosen, chosen}));
    EXPECT_EQ(opened, QStringList{chosen + QStringLiteral("/Картка.pdf")});
}

// Whatever would make the export fail is found while the dialog is open: it says why, stays open,
// and takes the next choice that can be written.
TEST_F(PdfExportTest, TheSaveDialogRefusesANameThatCannotBeWrittenAndStaysOpen)
{
    const QString ro = unwritableFolder();
    ASSERT_FALSE(ro.isEmpty()) << "no way to make a folder unwritable here";
    const QString missing = path(QStringLiteral("немає/ще"));
    const QString kept = path(QStringLiteral("захищений.pdf"));
    ASSERT_TRUE(writeFile(kept, "older"));
    ASSERT_TRUE(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const struct Case {
        QString file;
        QString reason;
    } cases[] = {
        {missing + QStringLiteral("/Картка.pdf"), QStringLiteral("Теки «%1» не існує.").arg(missing)},
        {ro + QStringLiteral("/Картка.pdf"), QStringLiteral("Немає дозволу на запис у теку «%1».").arg(ro)},
        {kept, QStringLiteral("Файл «захищений.pdf» захищено від запису")},
        {path(QString(200, u'ш') + QStringLiteral(".pdf")), QStringLiteral("Назва файлу задовга")},
    };
    const QString good = path(QStringLiteral("Картка.pdf"));
    TDlgAnswerer messages(QList<int>(std::size(cases), mrOk));
    int shown = 0;
    SaveDialogScript svd([&](QFileDialog &d) {
        ++shown;
        for (const Case &c : cases) {
            typeAndSave(d, c.file);
            EXPECT_TRUE(d.isVisible()) << "the dialog took " << c.file.toStdString();
        }
        typeAndSave(d, good);
        if (d.isVisible()) {
            ADD_FAILURE() << "a name that can be written was refused: " << messages.shown.back().text.toStdString();
            d.reject();
        }
    });
    EXPECT_TRUE(ExportReportPdf(cardDoc()));
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(messages.shown.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < messages.shown.size(); ++i) {
        EXPECT_EQ(messages.shown[i].kind, mtError);
        EXPECT_TRUE(messages.shown[i].text.startsWith(cases[i].reason)) << messages.shown[i].text.toStdString();
    }
    EXPECT_EQ(readAll(kept), QByteArray("older"));
    EXPECT_TRUE(entries(ro).isEmpty());
    EXPECT_EQ(opened, QStringList{good});
}

TEST_F(PdfExportTest, AnExportStoppedHalfWayLeavesNothingThatLooksLikeADocument)
{
    const ReportDocument doc = cardDoc();
    const QString scratch = path(QStringLiteral("scratch.pdf"));
    ASSERT_EQ(WriteProtectedPdf(doc, scratch), QString());
    const QByteArray bytes = readAll(scratch);
    QFile::remove(scratch);

    for (TFileReplaceStep step : {TFileReplaceStep::Written, TFileReplaceStep::Named}) {
        SCOPED_TRACE(int(step));
        const QString dir = path(QStringLiteral("stop%1").arg(int(step)));
        QDir().mkpath(dir);
        const QString good = dir + QStringLiteral("/good.pdf");
        ASSERT_TRUE(writeFile(good, "older document"));
        // The export runs in a child process killed at that step, as a crash or a power cut would.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ReplaceFileContents(good, bytes, [step](TFileReplaceStep now) {
                if (now == step)
                    kill(getpid(), SIGKILL);
            });
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the export was not stopped";

        EXPECT_EQ(readAll(good), QByteArray("older document"));
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("good.pdf")})
            << "a file the user sees was left";
        for (const QString &name : entries(dir))
            EXPECT_TRUE(name == QStringLiteral("good.pdf") || (name.startsWith(u'.') && !name.endsWith(QStringLiteral(".pdf"))))
                << name.toStdString();
        // The next export to that folder takes away what the stopped one left.
        ASSERT_EQ(WriteProtectedPdf(doc, dir + QStringLiteral("/next.pdf")), QString());
        EXPECT_EQ(entries(dir), (QStringList{QStringLiteral("good.pdf"), QStringLiteral("next.pdf")}));
    }
}

namespace {

// Runs work in a child process as the user nobody and returns the text it gives back: another
// user of the computer, for files of the test's (root's) own.
QString asAnotherUser(const std::function<QString()> &work)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const bool changed = ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
        const QByteArray out = changed ? work().toUtf8() : QByteArrayLiteral("could not become nobody");
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], out.constData(), size_t(out.size()));
        _exit(0);
    }
    ::close(pipeFds[1]);
    QByteArray got;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, n);
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    return QString::fromUtf8(got);
}

}  // namespace

// A file its owner protected from writing, and another user's file in a folder open to all, are
// left as they are; the message names the file, not the folder, which takes files well.
TEST_F(PdfExportTest, AProtectedOrAnotherUsersFileIsLeftAloneAndNamed)
{
    const QByteArray bytes = "new contents";
    const QString readOnly = path(QStringLiteral("лише читання.pdf"));
    ASSERT_TRUE(writeFile(readOnly, "older"));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QString why = FileReplaceReason(ReplaceFileContents(readOnly, bytes), readOnly, bytes.size());
    EXPECT_EQ(why, QStringLiteral("Файл «лише читання.pdf» захищено від запису, тож програма його не замінює: "
                                  "введіть іншу назву або зніміть із файлу захист."));
    EXPECT_EQ(readAll(readOnly), QByteArray("older"));

    if (geteuid() != 0)
        GTEST_SKIP() << "another user's file and an immutable one need root to set up";
    // Writable by its mode, but made immutable: only the rename finds out.
    const QString immutable = path(QStringLiteral("незмінний.pdf"));
    ASSERT_TRUE(writeFile(immutable, "older"));
    ASSERT_TRUE(makeImmutable(immutable));
    why = FileReplaceReason(ReplaceFileContents(immutable, bytes), immutable, bytes.size());
    EXPECT_TRUE(why.startsWith(QStringLiteral("Файл «незмінний.pdf» захищено від запису"))) << why.toStdString();
    EXPECT_EQ(readAll(immutable), QByteArray("older"));

    ASSERT_TRUE(QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                      | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    for (const mode_t folderMode : {mode_t(01777), mode_t(0777)}) {
        SCOPED_TRACE(folderMode);
        const QString shared = path(QStringLiteral("спільна%1").arg(folderMode, 0, 8));
        QDir().mkpath(shared);
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), folderMode), 0);
        const QString file = shared + QStringLiteral("/Картка.pdf");
        ASSERT_TRUE(writeFile(file, "root's"));
        why = asAnotherUser([&] { return FileReplaceReason(ReplaceFileContents(file, bytes), file, bytes.size()); });
        EXPECT_EQ(why, QStringLiteral("Файл «Картка.pdf» належить іншому користувачеві, і змінювати його вам не "
                                      "дозволено, тож введіть іншу назву файлу."));
        EXPECT_EQ(readAll(file), QByteArray("root's"));
        EXPECT_EQ(entries(shared), QStringList{QStringLiteral("Картка.pdf")});
        // A new name in the same folder is written.
        EXPECT_EQ(asAnotherUser([&] { return FileReplaceReason(ReplaceFileContents(shared + "/мій.pdf", bytes), file, 1); }),
                  QString());
    }
}

// A link keeps leading where it led, and the file there gets the new contents; a link to a file
// not made yet makes it.
TEST_F(PdfExportTest, ALinkIsWrittenThroughAndStaysALink)
{
    QDir().mkpath(path(QStringLiteral("справжня")));
    const QString real = path(QStringLiteral("справжня/Картка 2013.pdf"));
    ASSERT_TRUE(writeFile(real, "older"));
    const struct Case {
        QString link, linkTarget, real;
    } cases[] = {
        {path(QStringLiteral("Картка.pdf")), QStringLiteral("справжня/Картка 2013.pdf"), real},
        {path(QStringLiteral("Опис.pdf")), QStringLiteral("справжня/Опис 2013.pdf"), path(QStringLiteral("справжня/Опис 2013.pdf"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        ASSERT_TRUE(QFile::link(c.linkTarget, c.link));
        ASSERT_EQ(WriteProtectedPdf(cardDoc(), c.link), QString());
        EXPECT_EQ(QFileInfo(c.link).symLinkTarget(), c.real);
        EXPECT_TRUE(readAll(c.real).startsWith("%PDF-"));
    }
    EXPECT_EQ(entries(path(QStringLiteral("справжня"))),
              (QStringList{QStringLiteral("Картка 2013.pdf"), QStringLiteral("Опис 2013.pdf")}));
}

TEST_F(PdfExportTest, ANameTooLongIsSaidToBeSo)
{
    const QString file = path(QString(200, u'ш') + QStringLiteral(".pdf"));
    EXPECT_EQ(WriteProtectedPdf(cardDoc(), file), QStringLiteral("Назва файлу задовга, тож введіть коротшу."));
}

// Two programs exporting into one folder: the second one's clearing of leftovers spares the
// working file of the first, which is still being written.
TEST_F(PdfExportTest, AnotherExportIntoTheSameFolderLeavesARunningOneAlone)
{
    const QString first = path(QStringLiteral("перший.pdf")), second = path(QStringLiteral("другий.pdf"));
    int named[2], goOn[2];
    ASSERT_EQ(::pipe(named), 0);
    ASSERT_EQ(::pipe(goOn), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const TFileReplaceResult r = ReplaceFileContents(first, "first", [&](TFileReplaceStep step) {
            if (step != TFileReplaceStep::Named)
                return;
            char c = 0;
            [[maybe_unused]] ssize_t n = ::write(named[1], "n", 1);
            n = ::read(goOn[0], &c, 1);
        });
        _exit(int(r.failure));
    }
    char c = 0;
    ASSERT_EQ(::read(named[0], &c, 1), 1);
    EXPECT_TRUE(ReplaceFileContents(second, "second"));
    ASSERT_EQ(::write(goOn[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), int(TFileReplaceResult::None)) << "the first export failed";
    EXPECT_EQ(readAll(first), QByteArray("first"));
    EXPECT_EQ(readAll(second), QByteArray("second"));
    EXPECT_EQ(entries(tmp.path()), (QStringList{QStringLiteral("другий.pdf"), QStringLiteral("перший.pdf")}));
}

// Whatever else takes the working file away mid-write (an older version of the program, a
// cleaning tool), the folder is there and is not blamed.
TEST_F(PdfExportTest, AWorkingFileTakenAwayMidWriteIsNotBlamedOnTheFolder)
{
    const QString file = path(QStringLiteral("Картка.pdf"));
    const TFileReplaceResult r = ReplaceFileContents(file, "new", [&](TFileReplaceStep step) {
        if (step == TFileReplaceStep::Named)
            for (const QString &name : entries(tmp.path()))
                QFile::remove(path(name));
    });
    EXPECT_EQ(FileReplaceReason(r, file, 3),
              QStringLiteral("Поки файл записувався, інша програма видалила його робочу копію з теки «%1», тож "
                             "спробуйте зберегти файл ще раз.")
                  .arg(tmp.path()));
    EXPECT_FALSE(QFile::exists(file));
}

// A leftover whose maker cannot be asked (another computer, an older version) goes only once no
// export could still be writing it.
TEST_F(PdfExportTest, LeftoversOfUnknownMakersGoOnlyWhenOld)
{
    const QDateTime now = QDateTime::currentDateTime();
    const struct Case {
        const char *name;
        QDateTime modified;
        bool kept;
    } cases[] = {
        {".tersa-3f9k2a.part", now, true},
        {".tersa-0123456789-1-3f9k2b.part", now.addSecs(-3600), true},
        {".tersa-3f9k2c.part", now.addDays(-2), false},
        {".tersa-0123456789-1-3f9k2d.part", now.addDays(-2), false},
    };
    QStringList expected{QStringLiteral("next.pdf")};
    for (const Case &c : cases) {
        const QString file = path(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeFile(file, "part"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(c.modified, QFileDevice::FileModificationTime));
        if (c.kept)
            expected << QString::fromLatin1(c.name);
    }
    ASSERT_TRUE(ReplaceFileContents(path(QStringLiteral("next.pdf")), "next"));
    expected.sort();
    QStringList left = entries(tmp.path());
    left.sort();
    EXPECT_EQ(left, expected);
}

TEST_F(PdfExportTest, WithoutAViewerTheUserIsToldWhereTheFileIs)
{
    const QString file = path(QStringLiteral("Картка.pdf"));
    SetSystemOpener([](const QString &) { return false; });
    TDlgAnswerer messages({mrOk});
    SaveDialogScript svd([&](QFileDialog &d) {
        d.selectFile(file);
        static_cast<QDialog &>(d).accept();
    });
    EXPECT_TRUE(ExportReportPdf(cardDoc()));
    EXPECT_TRUE(readAll(file).startsWith("%PDF-"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, mtWarning);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Файл збережено:\r") + file))
        << messages.shown[0].text.toStdString();
}

// The desktop's opener run for real (a stand-in that ends as a missing or failing viewer
// would make it end): the user hears of every failure, and the file is saved all the same.
struct ViewerCase {
    const char *name;
    int exitCode;        // the stand-in's; -1: no xdg-open at all
    const char *reason;  // in the warning; nullptr: no warning
    friend void PrintTo(const ViewerCase &c, std::ostream *os) { *os << c.name; }
};

class PdfExportViewer : public PdfExportTest, public ::testing::WithParamInterface<ViewerCase> {};

TEST_P(PdfExportViewer, AViewerThatOpensNothingIsToldToTheUser)
{
    const ViewerCase &c = GetParam();
    const SystemOpener recorder = SetSystemOpener({});
    testing_support::StandInOpener opener(c.exitCode);
    const QString file = path(QStringLiteral("Картка.pdf"));
    TDlgAnswerer messages({mrOk});
    SaveDialogScript svd([&](QFileDialog &d) {
        d.selectFile(file);
        static_cast<QDialog &>(d).accept();
    });
    EXPECT_TRUE(ExportReportPdf(cardDoc()));
    EXPECT_TRUE(opener.waitForOpeners());
    SetSystemOpener(recorder);
    EXPECT_TRUE(readAll(file).startsWith("%PDF-"));
    if (c.exitCode >= 0)
        EXPECT_EQ(QUrl(opener.asked()).toLocalFile(), file);
    if (!c.reason) {
        EXPECT_TRUE(messages.shown.isEmpty());
        return;
    }
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, mtWarning);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Файл збережено:\r") + file))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(messages.shown[0].text.contains(QString::fromUtf8(c.reason))) << messages.shown[0].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, PdfExportViewer,
    ::testing::Values(ViewerCase{"opened", 0, nullptr},
                      ViewerCase{"noViewerForPdf", 3, "не знайдено програми для перегляду файлів PDF"},
                      ViewerCase{"viewerFailed", 4, "завершилася з помилкою (код 4)"},
                      ViewerCase{"noOpener", -1, "не знайдено програми для перегляду файлів PDF"}),
    [](const ::testing::TestParamInfo<ViewerCase> &i) { return std::string(i.param.name); });

TEST_F(PdfExportTest, TheSaveDialogWritesDatesAsTheProgramDoes)
{
    const QString file = path(QStringLiteral("старий.pdf"));
    ASSERT_TRUE(writeFile(file, "x"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2013, 5, 7), QTime(9, 5)), QFileDevice::FileModificationTime));
    }
    QString seen;
    SaveDialogScript svd([&](QFileDialog &d) {
        d.setDirectory(tmp.path());
        QAbstractItemModel *m = d.proxyModel();
        ASSERT_TRUE(m);
        auto *files = qobject_cast<QFileSystemModel *>(m->property("sourceModel").value<QObject *>());
        ASSERT_TRUE(files);
        QTRY_VERIFY_WITH_TIMEOUT(files->index(file).isValid() && files->rowCount(files->index(tmp.path())) > 0, 5000);
        seen = m->data(d.proxyModel()->mapFromSource(files->index(file).siblingAtColumn(3))).toString();
        // Shown whole, not cut in the middle.
        auto *list = d.findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_TRUE(list);
        QTRY_VERIFY_WITH_TIMEOUT(list->header()->sectionSize(3) > list->fontMetrics().horizontalAdvance(seen), 5000);
        d.reject();
    });
    DM->frxPDFExport1BeginExport(tagRegCard);
    EXPECT_EQ(seen, QStringLiteral("07.05.2013 09:05"));
}
