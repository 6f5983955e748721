#pragma once

#include "core/tetris.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QTimer;
class QToolButton;

// The falling-blocks game window, reached from the About box. Modal; it can be closed only
// while no game is started.
class TfrmTetris : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTetris(QWidget *parent = nullptr);
    ~TfrmTetris() override;

    // Creates the window, shows it modally and frees it when it closes.
    static void Appear(QWidget *parent = nullptr);

    // The window's outer height for a given menu-bar height.
    static int outerHeightFor(int menuHeight) { return 40 + 304 + menuHeight + 30; }
    // The platform's usual menu-bar height.
    static int menuBarHeight();

    bool gameStarted() const { return FGameStarted; }
    TetrisGame &game() { return m_game; }
    QTimer *timer() const { return Timer1; }

public Q_SLOTS:
    void btnStartClick();
    void btnPauseClick();
    void btnStopClick();
    void mnuExitClick();
    void Timer1Timer();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    // Handles a key of the game; false when the key is none of the game's.
    bool FormKeyDown(int key);
    // Moves or rotates the figure when allowed, and shows it.
    void shift(bool allowed, void (TetrisGame::*move)());
    void setspeed(int level);
    void newgame();
    void stopgame();
    void afterMove(const TetrisGame::Landing &l);
    void showWell(bool withFigure = true);
    void showNext();
    void clearPictures();
    void setButtons(bool start, bool pause, bool stop);

    TetrisGame m_game;
    bool FGameStarted = false;
    bool m_heightFitted = false;

    QWidget *m_page = nullptr;
    QToolButton *btnStart = nullptr;
    QToolButton *btnPause = nullptr;
    QToolButton *btnStop = nullptr;
    QToolButton *btnExit = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *lbScore = nullptr;
    QLabel *lbSpeed = nullptr;
    QTimer *Timer1 = nullptr;
    QImage m_well;
    QImage m_next;
};
