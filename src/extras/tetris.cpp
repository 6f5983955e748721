#include "extras/tetris.h"

#include "core/tetrispaint.h"
#include "ui/msgdlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

enum class Glyph { Start, Pause, Stop, Exit };

// Small pictures for the tool-bar buttons.
QIcon glyph(Glyph g)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    switch (g) {
    case Glyph::Start: {
        QPainterPath tri;
        tri.moveTo(4, 2);
        tri.lineTo(13, 8);
        tri.lineTo(4, 14);
        tri.closeSubpath();
        p.setBrush(QColor(0, 160, 0));
        p.drawPath(tri);
        break;
    }
    case Glyph::Pause:
        p.setBrush(QColor(0, 0, 200));
        p.drawRect(QRectF(3.5, 2.5, 3, 11));
        p.drawRect(QRectF(9.5, 2.5, 3, 11));
        break;
    case Glyph::Stop:
        p.setBrush(QColor(210, 0, 0));
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        break;
    case Glyph::Exit:
        p.setPen(QPen(QColor(160, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    return QIcon(pm);
}

QFrame *sunkenPanel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    panel->setGeometry(geometry);
    return panel;
}

QLabel *label(QWidget *parent, const char *name, const QRect &geometry, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    return l;
}

const QString GameOverText = QStringLiteral("Нажаль... Все...");

}  // namespace

int TfrmTetris::menuBarHeight()
{
    // No desktop setting holds a menu height here; a menu bar of the current style is as
    // tall as the platform's menu bars are.
    QMenuBar bar;
    bar.addMenu(QStringLiteral("Файл"));
    return bar.sizeHint().height();
}

TfrmTetris::TfrmTetris(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmTetris"));
    setWindowTitle(QStringLiteral("     Відпочинемо?      "));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(320, outerHeightFor(menuBarHeight()));

    // A page without tabs holds everything; it takes the focus while a game runs.
    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("tsGame"));
    m_page->setGeometry(rect());
    m_page->setFocusPolicy(Qt::StrongFocus);

    auto *bar = new QWidget(m_page);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setGeometry(0, 0, width(), 24);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    auto button = [&](QToolButton *&b, const char *name, const QString &text, Glyph g,
                      const QKeySequence &key, void (TfrmTetris::*click)()) {
        b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(text);
        b->setIcon(glyph(g));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedHeight(24);
        connect(b, &QToolButton::clicked, this, click);
        if (!key.isEmpty()) {
            // A shortcut presses its button only while that button is enabled.
            auto *sc = new QShortcut(key, this);
            QToolButton *target = b;
            connect(sc, &QShortcut::activated, this, [target] {
                if (target->isEnabled())
                    target->click();
            });
        }
        barLayout->addWidget(b);
    };
    button(btnStart, "btnStart", QStringLiteral("Старт"), Glyph::Start, QKeySequence(Qt::Key_F2),
           &TfrmTetris::btnStartClick);
    button(btnPause, "btnPause", QStringLiteral("Пауза"), Glyph::Pause,
           QKeySequence(Qt::Key_Escape), &TfrmTetris::btnPauseClick);
    button(btnStop, "btnStop", QStringLiteral("Стоп"), Glyph::Stop, QKeySequence(Qt::Key_Delete),
           &TfrmTetris::btnStopClick);
    barLayout->addStretch(1);
    button(btnExit, "btnExit", QStringLiteral("Закрити"), Glyph::Exit, QKeySequence(),
           &TfrmTetris::mnuExitClick);

    QFrame *panel1 = sunkenPanel(m_page, "Panel1", QRect(20, 40, 154, 304));
    Image1 = label(panel1, "Image1", QRect(2, 2, TetrisPaint::WellWidth, TetrisPaint::WellHeight));
    QFrame *panel2 = sunkenPanel(m_page, "Panel2", QRect(194, 40, 64, 64));
    Image2 = label(panel2, "Image2", QRect(2, 2, TetrisPaint::NextSize, TetrisPaint::NextSize));

    label(m_page, "cxLabel1", QRect(199, 154, 65, 17), QStringLiteral("Рахунок"));
    lbScore = label(m_page, "lbScore", QRect(264, 154, 47, 17));
    label(m_page, "cxLabel2", QRect(199, 177, 65, 17), QStringLiteral("Швидкість"));
    lbSpeed = label(m_page, "lbSpeed", QRect(264, 177, 47, 17));
    for (QLabel *value : {lbScore, lbSpeed}) {
        QFont f = value->font();
        f.setBold(true);
        value->setFont(f);
        value->setAlignment(Qt::AlignCenter);
    }

    m_well = QImage(TetrisPaint::WellWidth, TetrisPaint::WellHeight, QImage::Format_RGB32);
    m_next = QImage(TetrisPaint::NextSize, TetrisPaint::NextSize, QImage::Format_RGB32);
    clearPictures();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TfrmTetris::Timer1Timer);

    setButtons(true, false, false);

    // The window sees every key before its controls do.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

TfrmTetris::~TfrmTetris() = default;

void TfrmTetris::Appear(QWidget *parent)
{
    TfrmTetris f(parent);
    f.exec();
}

void TfrmTetris::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_heightFitted)
        return;
    m_heightFitted = true;
    // The height rule is for the whole window; the window manager's frame, where one is
    // known, comes off the client area.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const int client = outerHeightFor(menuBarHeight()) - frame.top() - frame.bottom();
    if (client != height() && client > 40 + 304) {
        setFixedSize(width(), client);
        m_page->setGeometry(rect());
    }
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TfrmTetris::setButtons(bool start, bool pause, bool stop)
{
    btnStart->setEnabled(start);
    btnPause->setEnabled(pause);
    btnStop->setEnabled(stop);
}

void TfrmTetris::clearPictures()
{
    const QColor face = palette().color(QPalette::Button);
    m_well.fill(face);
    m_next.fill(face);
    Image1->setPixmap(QPixmap::fromImage(m_well));
    Image2->setPixmap(QPixmap::fromImage(m_next));
}

void TfrmTetris::showWell(bool withFigure)
{
    TetrisPaint::paintWell(m_well, m_game, withFigure);
    Image1->setPixmap(QPixmap::fromImage(m_well));
}

void TfrmTetris::showNext()
{
    TetrisPaint::paintNext(m_next, m_game);
    Image2->setPixmap(QPixmap::fromImage(m_next));
}

void TfrmTetris::setspeed(int level)
{
    lbSpeed->setText(QString::number(level));
    Timer1->setInterval(TetrisGame::intervalForLevel(level));
}

void TfrmTetris::newgame()
{
    m_game.newGame();
    lbScore->setText(QStringLiteral("0"));
    setspeed(1);
    showWell();
    showNext();
    Timer1->start();
}

void TfrmTetris::stopgame()
{
    Timer1->stop();
    m_game.stop();
    clearPictures();
    lbScore->clear();
    lbSpeed->clear();
    FGameStarted = false;
}

void TfrmTetris::btnStartClick()
{
    if (FGameStarted) {
        Timer1->start();
    } else {
        m_page->setFocus();
        FGameStarted = true;
        btnExit->setEnabled(false);
        newgame();
    }
    setButtons(false, true, true);
}

void TfrmTetris::btnPauseClick()
{
    Timer1->stop();
    setButtons(true, false, true);
}

void TfrmTetris::btnStopClick()
{
    stopgame();
    setButtons(true, false, false);
    btnExit->setEnabled(true);
}

void TfrmTetris::mnuExitClick()
{
    close();
}

void TfrmTetris::Timer1Timer()
{
    afterMove(m_game.tick());
}

void TfrmTetris::afterMove(const TetrisGame::Landing &l)
{
    if (l.landed) {
        if (m_game.total() >= 300)
            setspeed(m_game.level());
        lbScore->setText(QString::number(m_game.total()));
    }
    if (l.gameOver) {
        Timer1->stop();
        showWell(false);  // the last figure is fixed in the well, nothing is in play
        InfoDlg(GameOverText);
        btnStopClick();
        return;
    }
    showWell();
    if (l.landed)
        showNext();
}

void TfrmTetris::shift(bool allowed, void (TetrisGame::*move)())
{
    if (!allowed)
        return;
    (m_game.*move)();
    showWell();
}

bool TfrmTetris::FormKeyDown(int key)
{
    const bool running = FGameStarted && Timer1->isActive();
    switch (key) {
    case Qt::Key_Pause:
        if (FGameStarted) {
            if (Timer1->isActive())
                Timer1->stop();
            else
                Timer1->start();
        }
        return true;
    case Qt::Key_Space:
        if (running)
            afterMove(m_game.drop());
        return true;
    case Qt::Key_Left:
        shift(running && m_game.canMoveLeft(), &TetrisGame::moveLeft);
        return true;
    case Qt::Key_Right:
        shift(running && m_game.canMoveRight(), &TetrisGame::moveRight);
        return true;
    case Qt::Key_Up:
        shift(running && m_game.canRotate(), &TetrisGame::rotate);
        return true;
    case Qt::Key_Down:
        if (running)
            afterMove(m_game.tick());
        return true;
    default:
        return false;
    }
}

bool TfrmTetris::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent *>(e)->key()))
        return true;
    return QDialog::eventFilter(watched, e);
}

void TfrmTetris::keyPressEvent(QKeyEvent *e)
{
    if (FormKeyDown(e->key()))
        return;
    // Escape belongs to the Pause button; the window is closed only with "Закрити".
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmTetris::closeEvent(QCloseEvent *e)
{
    if (FGameStarted) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
