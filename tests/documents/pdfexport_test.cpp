#include "fixture.h"
#include "tools.h"

#include "core/report/regcard.h"
#include "core/report/report.h"
#include "documents/pdfexport.h"
#include "documents/pdfprotect.h"
#include "documents/systemopen.h"
#include "rules/qstring_print.h"
#include "ui/msgdlg.h"

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

class PdfExportTest : public ExportTest {
protected:
    void TearDown() override
    {
        if (!m_immutable.isEmpty())
            RunTool(QStringLiteral("chattr"), {QStringLiteral("-i"), m_immutable});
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
        if (RunTool(QStringLiteral("chattr"), {QStringLiteral("+i"), dir}).exitCode != 0)
            return QString();
        m_immutable = dir;
        return dir;
    }

private:
    QString m_immutable;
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
    QStringList seen;
    SaveDialogScript svd([&](QFileDialog &d) {
        seen << d.selectedFiles().value(0);
        d.reject();
    });
    EXPECT_EQ(dm->frxPDFExport1BeginExport(tagRegCard), QString());
    EXPECT_EQ(dm->frxPDFExport1BeginExport(tagOther), QString());
    EXPECT_EQ(dm->frxPDFExport1BeginExport(7), QString());  // no name of its own
    EXPECT_EQ(dm->frxPDFExport1BeginExport(tagTERSAState), QString());
    const QString dir = QCoreApplication::applicationDirPath() + u'/';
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

TEST_F(PdfExportTest, UnwritableTargetIsReportedWithTheFileName)
{
    const QString dir = unwritableFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "no way to make a folder unwritable here";
    const QString file = dir + QStringLiteral("/Картка.pdf");
    TDlgAnswerer messages({mrOk});
    SaveDialogScript svd([&](QFileDialog &d) {
        d.selectFile(file);
        static_cast<QDialog &>(d).accept();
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
    struct Case {
        QString dir;
        QString reason;
    } cases[] = {
        {ro, QStringLiteral("Немає дозволу на запис у теку «%1».").arg(ro)},
        {missing, QStringLiteral("Теки «%1» не існує.").arg(missing)},
    };
    for (const Case &c : cases) {
        if (c.dir.isEmpty())
            continue;  // no way to make a folder unwritable here
        SCOPED_TRACE(c.dir.toStdString());
        const QString why = WriteProtectedPdf(cardDoc(), c.dir + QStringLiteral("/Картка.pdf"));
        EXPECT_TRUE(why.startsWith(c.reason)) << why.toStdString();
        EXPECT_TRUE(!QFileInfo::exists(c.dir) || entries(c.dir).isEmpty());
    }

    // The save dialog refuses a folder that is not there and stays open for another choice.
    const QString good = path(QStringLiteral("Картка.pdf"));
    TDlgAnswerer messages({mrOk});
    int shown = 0;
    SaveDialogScript svd([&](QFileDialog &d) {
        ++shown;
        typeAndSave(d, missing + QStringLiteral("/Картка.pdf"));
        EXPECT_TRUE(d.isVisible()) << "the dialog took a folder that is not there";
        typeAndSave(d, good);
    });
    EXPECT_TRUE(ExportReportPdf(cardDoc()));
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, mtError);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Теки «%1» не існує.").arg(missing)))
        << messages.shown[0].text.toStdString();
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
