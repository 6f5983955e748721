#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QTimer;
class TShape;

// The splash: while it shows, the compiled directories are opened in five stages, one per
// timer tick, and it grows less transparent with each stage. It cannot be closed before the
// stages are done (Escape, a window manager's close): a program that went on with half of its
// directories would fail at the first step that needs the rest.
class TfrmStart : public QDialog {
    Q_OBJECT
public:
    static constexpr int StageCount = 5;
    static constexpr int TimerInterval = 1000;  // ms
    static constexpr int StartOpacity = 130;    // of 255

    // Called after creation (stage 0) and after the work of each stage, with the splash as it
    // then stands; lets a caller follow the stages.
    using StageHook = std::function<void(TfrmStart &, int stage)>;

    // Shows the splash modally until its five stages are done and frees it. Returns true only
    // when every stage has run; false when a directory could not be loaded (the user has been
    // told; the program cannot go on).
    static bool Appear(const StageHook &onStage = {});

    int opacity() const { return m_opacity; }
    bool loadFailed() const { return m_failed; }
    bool loadFinished() const { return m_finished; }

    TShape *Shape1;
    QLabel *Image1;
    QLabel *lbInfo;
    QProgressBar *prbStatus;
    QTimer *timer;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    explicit TfrmStart(StageHook onStage, QWidget *parent = nullptr);
    void FormCreate();
    void timerTimer();
    void runStage(int stage);
    void setInfo(const QString &text);
    void setOpacity(int value);

    int m_opacity = 255;
    bool m_failed = false;
    bool m_finished = false;
    StageHook m_onStage;
};
