#include "extras/tetris.h"

#include "ui/msgdlg.h"
#include "ui/doalogform.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

const QRgb Block = qRgb(1, 2, 3);

struct TetrisWindow : ::testing::Test {
    TfrmTetris w;

    void SetUp() override
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    void TearDown() override
    {
        if (w.gameStarted())
            w.btnStopClick();
    }

    // Keys go where the user's keys would: to the control with the focus.
    void press(Qt::Key key)
    {
        QWidget *target = w.focusWidget() ? w.focusWidget() : &w;
        QTest::keyClick(target, key);
    }
    // Starts a game whose figure does not fall by itself while a test moves it.
    void startGame()
    {
        press(Qt::Key_F2);
        w.timer()->setInterval(60 * 1000);
    }
    QToolButton *button(const char *name) { return w.findChild<QToolButton *>(name); }
    QString labelText(const char *name) { return w.findChild<QLabel *>(name)->text(); }
    bool running() { return w.timer()->isActive(); }
    // Start, Pause, Stop, Close enabled, as a string like "1010".
    std::string buttons()
    {
        std::string s;
        for (const char *n : {"btnStart", "btnPause", "btnStop", "btnExit"})
            s += button(n)->isEnabled() ? '1' : '0';
        return s;
    }
    struct Pos { int x, y, rotation; };
    Pos pos() { return {w.game().x(), w.game().y(), w.game().rotation()}; }
};

TEST_F(TetrisWindow, OpensWithNoGameAndTheHeightRule)
{
    EXPECT_EQ(w.windowTitle(), QStringLiteral("     Відпочинемо?      "));
    EXPECT_EQ(w.width(), 320);
    // The rule is for the whole window, frame included.
    EXPECT_EQ(w.frameGeometry().height(), TfrmTetris::outerHeightFor(TfrmTetris::menuBarHeight()));
    EXPECT_GT(w.findChild<QWidget *>("Panel1")->geometry().bottom(), 300);
    EXPECT_LT(w.findChild<QWidget *>("Panel1")->geometry().bottom(), w.height());
    EXPECT_GT(TfrmTetris::menuBarHeight(), 10);
    EXPECT_EQ(buttons(), "1001");
    EXPECT_EQ(labelText("lbScore"), "");
    EXPECT_EQ(labelText("lbSpeed"), "");
    EXPECT_FALSE(running());
}

TEST_F(TetrisWindow, BeforeStartOnlyF2Acts)
{
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space,
                        Qt::Key_Pause, Qt::Key_Escape, Qt::Key_Delete, Qt::Key_Return}) {
        press(key);
        EXPECT_FALSE(w.gameStarted()) << key;
        EXPECT_FALSE(running()) << key;
        EXPECT_TRUE(w.isVisible()) << key;
        EXPECT_EQ(buttons(), "1001") << key;
    }
    press(Qt::Key_F2);
    EXPECT_TRUE(w.gameStarted());
    EXPECT_TRUE(running());
    EXPECT_EQ(buttons(), "0110");
    EXPECT_EQ(labelText("lbScore"), "0");
    EXPECT_EQ(labelText("lbSpeed"), "1");
    EXPECT_EQ(w.timer()->interval(), 500);
    EXPECT_LE(w.game().y(), 0) << "the first figure starts above the well";
}

TEST_F(TetrisWindow, KeysMoveTheFigureWhileRunning)
{
    startGame();
    struct Case { Qt::Key key; int dx, dy, drotation; };
    const Case cases[] = {
        {Qt::Key_Left, -1, 0, 0}, {Qt::Key_Right, 1, 0, 0}, {Qt::Key_Up, 0, 0, 1},
        {Qt::Key_Down, 0, 1, 0},
    };
    for (const Case &c : cases) {
        w.game().placeFigure(3, 1, 4, 5, Block);
        press(c.key);
        EXPECT_EQ(w.game().x(), 4 + c.dx) << c.key;
        EXPECT_EQ(w.game().y(), 5 + c.dy) << c.key;
        EXPECT_EQ(w.game().rotation(), 1 + c.drotation) << c.key;
    }
    // Space drops the figure to the floor and brings in the next one.
    w.game().placeFigure(10, 1, 2, 5, Block);
    press(Qt::Key_Space);
    EXPECT_EQ(w.game().cell(20, 2), int(Block));
    EXPECT_LE(w.game().y(), 0);
    // Refused moves leave the figure where it is.
    w.game().placeFigure(5, 1, 1, 5, Block);
    press(Qt::Key_Left);
    EXPECT_EQ(w.game().x(), 1);
}

TEST_F(TetrisWindow, PausedIgnoresMovesUntilResumed)
{
    startGame();
    press(Qt::Key_Escape);
    EXPECT_FALSE(running());
    EXPECT_TRUE(w.isVisible()) << "Escape pauses; it never closes the window";
    EXPECT_EQ(buttons(), "1010");
    w.game().placeFigure(3, 1, 4, 5, Block);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space}) {
        press(key);
        EXPECT_EQ(pos().x, 4) << key;
        EXPECT_EQ(pos().y, 5) << key;
        EXPECT_EQ(pos().rotation, 1) << key;
    }
    press(Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());

    // The Pause key restarts and stops the fall without touching the tool bar.
    press(Qt::Key_Pause);
    EXPECT_TRUE(running());
    EXPECT_EQ(buttons(), "1010");
    press(Qt::Key_Left);
    EXPECT_EQ(pos().x, 3);
    press(Qt::Key_Pause);
    EXPECT_FALSE(running());

    press(Qt::Key_F2);
    EXPECT_TRUE(running());
    EXPECT_EQ(buttons(), "0110");
    EXPECT_EQ(pos().x, 3) << "resuming keeps the game";
}

TEST_F(TetrisWindow, ClosesOnlyWithoutAGame)
{
    startGame();
    w.close();
    EXPECT_TRUE(w.isVisible());
    press(Qt::Key_Delete);
    EXPECT_FALSE(w.gameStarted());
    EXPECT_FALSE(running());
    EXPECT_EQ(buttons(), "1001");
    EXPECT_EQ(labelText("lbScore"), "");
    button("btnExit")->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(TetrisWindow, ThirtyRowsSwitchToLevelTwo)
{
    startGame();
    for (int i = 0; i < 30; ++i) {
        for (int c = 2; c <= 10; ++c)
            w.game().setCell(20, c, Block);
        w.game().placeFigure(10, 1, 1, 1, Block);
        press(Qt::Key_Space);
    }
    EXPECT_EQ(labelText("lbScore"), "300");
    EXPECT_EQ(labelText("lbSpeed"), "2");
    EXPECT_EQ(w.timer()->interval(), 400);
    EXPECT_TRUE(running());
}

TEST_F(TetrisWindow, LandingInRowZeroEndsTheGame)
{
    startGame();
    w.game().placeFigure(5, 1, 4, -1, Block);
    w.game().setCell(1, 5, qRgb(0, 0, 255));
    bool timerStoppedMeanwhile = false;
    TDlgAnswerer answerer([&](TfrmDoalog &dlg) {
        timerStoppedMeanwhile = !w.timer()->isActive();
        dlg.close();
    });
    w.Timer1Timer();
    ASSERT_EQ(answerer.shown.size(), 1);
    EXPECT_EQ(answerer.shown[0].kind, mtInformation);
    EXPECT_EQ(answerer.shown[0].text, QStringLiteral("Нажаль... Все..."));
    EXPECT_TRUE(timerStoppedMeanwhile);
    EXPECT_FALSE(w.gameStarted());
    EXPECT_FALSE(running());
    EXPECT_EQ(buttons(), "1001");
    EXPECT_EQ(labelText("lbScore"), "");
    EXPECT_EQ(w.game().cell(1, 5), 0) << "the well is emptied";
    // Both pictures are back to the face colour.
    const QColor face = w.palette().color(QPalette::Button);
    for (const char *name : {"Image1", "Image2"}) {
        const QImage img = w.findChild<QLabel *>(name)->pixmap().toImage();
        ASSERT_FALSE(img.isNull()) << name;
        EXPECT_EQ(img.pixelColor(5, 5), face) << name;
        EXPECT_EQ(img.pixelColor(img.width() - 1, img.height() - 1), face) << name;
    }
}

}  // namespace
