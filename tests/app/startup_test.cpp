#include "app/appsettings.h"
#include "app/localize.h"
#include "app/printers.h"
#include "app/startform.h"
#include "app/startup.h"
#include "core/dm.h"
#include "ui/msgdlg.h"
#include "wizard/mainform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QWindow>

namespace {

class TFixedPrinters : public TPrinterList {
public:
    explicit TFixedPrinters(QStringList names, bool serviceRunning = true)
        : m_names(std::move(names)), m_running(serviceRunning) {}
    QStringList printerNames() const override { return m_names; }
    bool serviceRunning() const override { return m_running; }

private:
    QStringList m_names;
    bool m_running;
};

struct Stage {
    int stage;
    QString text;
    int position;
    int maximum;
    int opacity;
    qint64 at;
};

// Each test starts the program afresh: no data module yet.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        delete DM;
        DM = nullptr;
        clock.start();
    }
    std::unique_ptr<TfrmMain> start(const TPrinterList &printers, int *exitCode)
    {
        return StartProgram(*qApp, printers, exitCode, [this](TfrmStart &s, int stage) {
            stages.append({stage, s.lbInfo->text(), s.prbStatus->value(), s.prbStatus->maximum(), s.opacity(),
                           clock.elapsed()});
            if (onStage)
                onStage(s, stage);
        });
    }

    QList<Stage> stages;
    QElapsedTimer clock;
    std::function<void(TfrmStart &, int)> onStage;
};

}  // namespace

TEST_F(StartupTest, PrinterQuestionOnlyWithoutARealPrinter)
{
    struct Case {
        QStringList printers;
        bool asks;
    } cases[] = {
        {{}, true},
        {{QStringLiteral("Microsoft XPS Document Writer")}, true},
        {{QStringLiteral("Microsoft Office Document Image Writer")}, true},
        {{QStringLiteral("TersaPDF")}, false},
        {{QStringLiteral("Microsoft XPS Document Writer"), QStringLiteral("Microsoft Office Document Image Writer")},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.printers.join(" | ").toStdString());
        TDlgAnswerer answer({mrYes});
        EXPECT_TRUE(PrinterCheck(TFixedPrinters(c.printers)));
        ASSERT_EQ(answer.shown.size(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(answer.shown[0].kind, mtConfirmation);
            EXPECT_EQ(answer.shown[0].text,
                      QStringLiteral("На вашому робочому місці не встановлено жодного принтера!\r"
                                     "Продовжувати, незважаючи на це?"));
        }
    }
    TDlgAnswerer closed;  // closing the question is no consent
    EXPECT_FALSE(PrinterCheck(TFixedPrinters({})));
}

TEST_F(StartupTest, AStoppedPrintServiceIsAskedAboutAsSuch)
{
    TDlgAnswerer answer({mrYes});
    EXPECT_TRUE(PrinterCheck(TFixedPrinters({}, false)));
    ASSERT_EQ(answer.shown.size(), 1);
    EXPECT_EQ(answer.shown[0].kind, mtConfirmation);
    EXPECT_EQ(answer.shown[0].text, QStringLiteral("Служба друку на вашому робочому місці не працює, тому жоден "
                                                   "принтер недоступний!\rПродовжувати, незважаючи на це?"));
}

TEST_F(StartupTest, NoToThePrinterQuestionEndsQuietly)
{
    TDlgAnswerer answer({mrNo});
    int exitCode = -1;
    const std::unique_ptr<TfrmMain> frm = start(TFixedPrinters({}), &exitCode);
    EXPECT_EQ(frm, nullptr);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(answer.shown.size(), 1);  // the question, and nothing after it
    EXPECT_TRUE(stages.isEmpty());      // no splash
    ASSERT_NE(DM, nullptr);
    EXPECT_FALSE(DM->mdSchools->isActive());
    EXPECT_FALSE(DM->mdProcess->isActive());
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << qPrintable(w->objectName());
}

TEST_F(StartupTest, SplashLoadsInFiveTimedStagesThenTheMainWindow)
{
    TDlgAnswerer answer({mrYes});
    const std::unique_ptr<TfrmMain> frm = start(TFixedPrinters({}), nullptr);
    ASSERT_NE(frm, nullptr);
    EXPECT_EQ(answer.shown.size(), 1);  // the printer question came before the splash

    const QString texts[] = {QStringLiteral("Перевірка пам'яті"),
                             QStringLiteral("Завантаження довідника навчальних закладів"),
                             QStringLiteral("Завантаження довідника територіального устрою України"),
                             QStringLiteral("Завантаження інших довідників"), QStringLiteral("Запуск"),
                             QStringLiteral("Запуск")};
    const int opacities[] = {130, 161, 192, 223, 254, 255};
    ASSERT_EQ(stages.size(), 6);
    for (int i = 0; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stages[i].stage, i);
        EXPECT_EQ(stages[i].text, texts[i]);
        EXPECT_EQ(stages[i].position, i);
        EXPECT_EQ(stages[i].maximum, 5);
        EXPECT_EQ(stages[i].opacity, opacities[i]);
        // One tick of the 1000 ms timer after the previous stage ended.
        if (i > 0)
            EXPECT_GE(stages[i].at - stages[i - 1].at, 950);
    }

    // The applicant record: one empty row, in edit state.
    Table *st = DM->mdStudent;
    EXPECT_EQ(st->rowCount(), 1);
    EXPECT_EQ(st->state(), Table::State::Edit);
    for (int f = 0; f < st->fieldCount(); ++f)
        EXPECT_TRUE(st->value(f).isNull()) << qPrintable(st->fields()[f].name);
    // The step table on its first row, the main window on step 100.
    EXPECT_EQ(DM->mdProcess->value(QStringLiteral("PageTag")).toInt(), 100);
    EXPECT_EQ(frm->pcSteps->currentIndex(), 0);
    EXPECT_GT(DM->mdSchools->rowCount(), 10000);
    EXPECT_GT(DM->mdKOATUU->rowCount(), 20000);
    for (Table *t : DM->smallTables())
        EXPECT_TRUE(t->isActive()) << qPrintable(t->tableName());
    for (Table *t : {DM->mdSubjLang, DM->mdOther, DM->mdTERSAState, DM->mdEOTypes})
        EXPECT_FALSE(t->isActive()) << qPrintable(t->tableName());

    // Stage 4 put Qt's own texts into Ukrainian.
    EXPECT_EQ(QCoreApplication::translate("QPrintSettingsOutput", "Pages"), QStringLiteral("Сторінки"));
    EXPECT_NE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copy"));
}

// When the splash goes the main window only has to be shown: it is made during the last
// stage, hidden, once the directories it reads are loaded.
TEST_F(StartupTest, MainWindowIsMadeWhileTheSplashStillShows)
{
    QList<int> madeAt;  // stages after which a main window existed
    onStage = [&](TfrmStart &, int stage) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmMain *>(w)) {
                madeAt << stage;
                EXPECT_FALSE(w->isVisible()) << "shown before the splash has gone";
            }
    };
    TDlgAnswerer answer({mrYes});
    const std::unique_ptr<TfrmMain> frm = start(TFixedPrinters({}), nullptr);
    ASSERT_NE(frm, nullptr);
    EXPECT_EQ(madeAt, (QList<int>{TfrmStart::StageCount - 1, TfrmStart::StageCount}));
    EXPECT_EQ(frm->pcSteps->currentIndex(), 0);
    int mainWindows = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        mainWindows += qobject_cast<TfrmMain *>(w) != nullptr;
    EXPECT_EQ(mainWindows, 1) << "the window made during the splash is the one returned";
}

TEST_F(StartupTest, SplashCannotBeClosedBeforeItsStagesAreDone)
{
    // Escape, a close of the window (as a window manager asks for it) and a plain close(),
    // after each of the first four stages: the stages go on and the main window comes
    // only after the last one.
    struct Attempt {
        const char *what;
        std::function<void(TfrmStart &)> act;
    };
    const Attempt attempts[] = {
        {"Escape", [](TfrmStart &s) { QTest::keyClick(&s, Qt::Key_Escape); }},
        {"window close", [](TfrmStart &s) { s.windowHandle()->close(); }},
        {"close()", [](TfrmStart &s) { s.close(); }},
    };
    QStringList stillShown;
    onStage = [&](TfrmStart &s, int stage) {
        if (stage == 0 || stage >= TfrmStart::StageCount)
            return;  // not shown yet; closed by itself
        for (const Attempt &a : attempts) {
            a.act(s);
            QCoreApplication::processEvents();
            if (s.isVisible())
                stillShown << QStringLiteral("%1@%2").arg(QString::fromLatin1(a.what)).arg(stage);
        }
    };
    TDlgAnswerer answer({mrYes});
    const std::unique_ptr<TfrmMain> frm = start(TFixedPrinters({}), nullptr);
    ASSERT_EQ(stages.size(), 6) << "the splash ended before its stages were done";
    EXPECT_EQ(stillShown.size(), 3 * 4) << stillShown.join(' ').toStdString();
    ASSERT_NE(frm, nullptr);
    EXPECT_EQ(DM->mdStudent->rowCount(), 1);
    EXPECT_EQ(DM->mdStudent->state(), Table::State::Edit);
    EXPECT_TRUE(DM->mdRegTypes->isActive());
}

TEST_F(StartupTest, HintsAndDatesHoldForTheWholeProgram)
{
    // Whatever the workstation's locale was.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetApplicationHints(*qApp);
    SetProgramDateFormats(*qApp);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(249, 245, 219));
    EXPECT_EQ(qApp->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 300);

    QDateEdit edit;
    edit.setToolTip(QStringLiteral("Уведіть дату народження"));
    edit.ensurePolished();
    EXPECT_EQ(edit.displayFormat(), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(edit.toolTipDuration(), 3000);
    edit.setDate(QDate(1980, 4, 17));
    EXPECT_EQ(edit.text(), QStringLiteral("17.04.1980"));
    // An editor given a format of its own keeps it.
    QDateEdit own;
    own.setDisplayFormat(QStringLiteral("yyyy"));
    own.ensurePolished();
    EXPECT_EQ(own.displayFormat(), QStringLiteral("yyyy"));
}

namespace {

TEST(ToolkitSettings, TheFileDialogsHistoryStaysWithTheRun)
{
    // Where Qt would keep it otherwise: a config folder of the test's own.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());

    QObject owner;
    QObject *folder = KeepToolkitSettingsForThisRun(&owner);
    const QString runFile = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    EXPECT_FALSE(runFile.startsWith(home.path())) << runFile.toStdString();
    {
        QFileDialog dialog(nullptr, QString(), home.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    }  // the dialog writes its folder history as it goes
    EXPECT_TRUE(QFile::exists(runFile)) << "the dialog wrote nothing: the test shows nothing";
    EXPECT_TRUE(QDir(home.path()).isEmpty()) << "Qt's settings reached the user's folder";

    delete folder;
    EXPECT_FALSE(QFile::exists(runFile)) << "the run's settings outlived the run";
}

}  // namespace

// Without Qt's Ukrainian translation the save and print dialogs would be English: the program
// stops at start with a message that names the package, as for a missing font.
TEST(LibraryTranslation, AMissingOrUnreadableTranslationIsNamedWithItsPackage)
{
    EXPECT_EQ(MissingLibraryTranslation(), QString()) << "Qt's own translations";
    QTemporaryDir empty, broken;
    ASSERT_TRUE(empty.isValid() && broken.isValid());
    {
        QFile f(broken.filePath(QStringLiteral("qtbase_uk.qm")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a translation");
    }
    for (const QString &folder : {empty.path(), broken.path()}) {
        const QString m = MissingLibraryTranslation(folder);
        EXPECT_EQ(m, QStringLiteral("Не знайдено українського перекладу стандартних вікон (збереження файлу, друку) "
                                    "у теці «%1»: установіть пакунок qt6-translations-l10n і запустіть програму "
                                    "знову.")
                         .arg(folder));
    }
}
