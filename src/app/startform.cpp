#include "app/startform.h"

#include "app/keyboard.h"
#include "app/localize.h"
#include "core/dm.h"
#include "data/directorypicker.h"
#include "ui/msgdlg.h"
#include "ui/pictures.h"
#include "ui/shape.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <memory>

TfrmStart::TfrmStart(StageHook onStage, QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_onStage(std::move(onStage))
{
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(QStringLiteral("ТЕРСА 2013"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    setFixedSize(339, 163);

    Shape1 = new TShape(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setBrushColor(QColor(244, 248, 253));
    Shape1->setPenColor(QColor(120, 146, 180));
    Shape1->setPenWidth(1);
    Shape1->setGeometry(rect());

    // The logo is drawn to fit the 305 x 80 box, centred, keeping its proportions.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 21, 305, 80);
    Image1->setAlignment(Qt::AlignCenter);
    const QSize logo = QSize(317, 138).scaled(Image1->size(), Qt::KeepAspectRatio);
    Image1->setPixmap(Picture(QStringLiteral("logo"), logo));

    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setGeometry(16, 110, 305, 27);
    lbInfo->setWordWrap(true);
    lbInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    prbStatus = new QProgressBar(this);
    prbStatus->setObjectName(QStringLiteral("prbStatus"));
    prbStatus->setGeometry(16, 127, 305, 17);
    prbStatus->setTextVisible(false);
    // Separate lit blocks with a gradient: the look of an LED bar.
    prbStatus->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid rgb(120, 146, 180); border-radius: 2px; background: transparent; }"
        "QProgressBar::chunk { margin: 2px 1px; width: 9px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #9be38f, stop:0.5 #2fa83a, stop:1 #1d7a27); }"));

    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("timer"));
    connect(timer, &QTimer::timeout, this, &TfrmStart::timerTimer);

    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - QPoint(width() / 2, height() / 2));
    FormCreate();
}

void TfrmStart::FormCreate()
{
    timer->setInterval(TimerInterval);
    prbStatus->setRange(0, StageCount);
    prbStatus->setValue(0);
    setOpacity(StartOpacity);
    QCoreApplication::processEvents();
    timer->start();
    lbInfo->setText(QStringLiteral("Перевірка пам'яті"));
    if (m_onStage)
        m_onStage(*this, 0);
}

void TfrmStart::setOpacity(int value)
{
    m_opacity = value;
    setWindowOpacity(value / 255.0);
}

void TfrmStart::setInfo(const QString &text)
{
    lbInfo->setText(text);
    // Painted now, before the long work of the stage starts.
    lbInfo->repaint();
    QCoreApplication::processEvents();
}

void TfrmStart::timerTimer()
{
    timer->stop();  // a stage may outlast the interval; ticks never overlap
    const int stage = prbStatus->value() + 1;
    prbStatus->setValue(stage);
    setOpacity(qMin(255, m_opacity + 125 / (StageCount - 1)));
    try {
        runStage(stage);
    } catch (const std::exception &e) {
        // No directory, no registration: say so and end the program.
        qWarning("%s", e.what());
        m_failed = true;
        ErrorDlg(QStringLiteral("Не вдалося завантажити довідники програми.\rРоботу програми буде завершено."));
        QDialog::reject();
        return;
    }
    if (m_onStage)
        m_onStage(*this, stage);
    if (stage >= StageCount)
        return;  // the window is closed; the timer dies with it
    timer->start();
}

void TfrmStart::runStage(int stage)
{
    switch (stage) {
    case 1:
        setInfo(QStringLiteral("Завантаження довідника навчальних закладів"));
        DM->openTable(DM->mdSchools);
        break;
    case 2:
        setInfo(QStringLiteral("Завантаження довідника територіального устрою України"));
        DM->openTable(DM->mdKOATUU);
        break;
    case 3:
        setInfo(QStringLiteral("Завантаження інших довідників"));
        DM->prepareStudent();
        for (Table *t : DM->smallTables())
            DM->openTable(t);
        break;
    case 4:
        setInfo(QStringLiteral("Запуск"));
        SwitchToUkrainianLayout();
        LocalizeLibraryStrings();
        PrepareDirectoryPickers();
        break;
    default:
        m_finished = true;
        accept();
        break;
    }
}

void TfrmStart::reject()
{
    // Escape and every other way of cancelling: the stages run on.
}

void TfrmStart::closeEvent(QCloseEvent *e)
{
    if (m_finished || m_failed)
        QDialog::closeEvent(e);
    else
        e->ignore();
}

bool TfrmStart::Appear(const StageHook &onStage)
{
    // Freed on every way out of the modal loop.
    std::unique_ptr<TfrmStart> frm(new TfrmStart(onStage));
    frm->exec();
    return frm->loadFinished() && !frm->loadFailed();
}
