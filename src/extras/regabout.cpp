#include "extras/regabout.h"

#include "core/aboutinfo.h"
#include "core/dm.h"
#include "extras/linkopener.h"
#include "extras/tetris.h"
#include "ui/programwindow.h"
#include "ui/shape.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#ifndef TERSA_PORTAL_URL
#define TERSA_PORTAL_URL "https://www.tersa.example"
#endif

namespace {

TShape *shape(QWidget *parent, const char *name, const QRect &geometry, QColor fill, int outline)
{
    auto *sh = new TShape(parent);
    sh->setObjectName(QLatin1String(name));
    sh->setGeometry(geometry);
    sh->setBrushColor(fill);
    sh->setPenColor(Qt::black);
    sh->setPenWidth(outline);
    return sh;
}

// The information sign: a white letter i on a blue disc, 32 x 32.
QPixmap infoSign()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient disc(QPointF(12, 10), 22);
    disc.setColorAt(0, QColor(90, 150, 255));
    disc.setColorAt(1, QColor(0, 40, 170));
    p.setBrush(disc);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(13.5, 5.5, 5, 5));
    p.drawRoundedRect(QRectF(13.5, 12.5, 5, 14), 1.5, 1.5);
    return pm;
}

QLabel *linkBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setTextFormat(Qt::RichText);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    l->setFocusPolicy(Qt::StrongFocus);
    l->setCursor(Qt::PointingHandCursor);
    l->setAutoFillBackground(true);
    l->setBackgroundRole(QPalette::Button);
    QObject::connect(l, &QLabel::linkActivated,
                     [](const QString &address) { LinkOpener::open(QUrl::fromUserInput(address)); });
    return l;
}

void setLink(QLabel *box, const QString &address)
{
    box->setProperty("address", address);
    const QString shown = address.toHtmlEscaped();
    box->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff\">%1</a>").arg(shown));
    box->setToolTip(address);
}

}  // namespace

QString TfrmAbout::portalAddress()
{
    return QStringLiteral(TERSA_PORTAL_URL);
}

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(337, 197);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);

    shape(this, "Shape1", rect(), palette().color(QPalette::Button), 1);
    shape(this, "Shape2", QRect(8, 8, 68, 181), Qt::black, 0);

    imInfo = new QLabel(this);
    imInfo->setObjectName(QStringLiteral("imInfo"));
    imInfo->setGeometry(24, 24, 32, 32);
    imInfo->setPixmap(infoSign());
    imInfo->setCursor(Qt::PointingHandCursor);
    imInfo->installEventFilter(this);

    auto *box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("cxGroupBox1"));
    box->setGeometry(84, 3, 245, 149);
    auto *about = new QLabel(
        QStringLiteral("                      ПРОГРАМА                    створення "
                       "заяви-реєстраційної картки особи,яка бажає пройти ТЕРСА в 2013 році"),
        box);
    about->setObjectName(QStringLiteral("cxLabel2"));
    about->setGeometry(5, 11, 235, 61);
    about->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    about->setWordWrap(true);
    lbvi = new QLabel(QStringLiteral("Версія"), box);
    lbvi->setObjectName(QStringLiteral("lbvi"));
    lbvi->setGeometry(5, 78, 235, 17);
    lbvi->setAlignment(Qt::AlignCenter);

    hlVELAND = linkBox(this, "hlVELAND", QRect(82, 152, 143, 17));
    hlRegCenter = linkBox(this, "hlRegCenter", QRect(82, 171, 168, 17));
    hlRegCenter->hide();
    for (QLabel *l : {hlVELAND, hlRegCenter})
        l->installEventFilter(this);

    cxButton1 = new QPushButton(QStringLiteral("Закрити"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setGeometry(256, 164, 73, 25);
    cxButton1->setDefault(true);
    cxButton1->setCursor(Qt::PointingHandCursor);
    connect(cxButton1, &QPushButton::clicked, this, [this] { done(1); });

    FormCreate();
    cxButton1->setFocus();
}

TfrmAbout::~TfrmAbout()
{
    // The pointer is application-wide: it must not stay a hand once the window is gone,
    // whatever had the focus when it closed.
    hlVELANDExit();
}

void TfrmAbout::FormCreate()
{
    lbvi->setText(VersionText(ProgramVersion()));
    // One more line of the label's height for each further line (the stand-in centres' note).
    lbvi->resize(lbvi->width(), 17 * int(lbvi->text().count(u'\n') + 1));
    setLink(hlVELAND, portalAddress());
    if (DM && LocateRegCenterOfPlace(*DM)) {
        setLink(hlRegCenter, DM->mdRegCenters->text(QStringLiteral("WebSite")));
        hlRegCenter->show();
    }
}

void TfrmAbout::Appear()
{
    QWidget *owner = ProgramMainWindow();
    TfrmAbout f(owner);
    // Over the middle of the main window; the toolkit's own placement would
    // keep clear of window-manager frames it only guesses at.
    if (owner)
        f.move(owner->frameGeometry().center() - QPoint(f.width() / 2, f.height() / 2));
    f.exec();
}

void TfrmAbout::hlVELANDEnter()
{
    if (m_handCursor)
        return;
    QApplication::setOverrideCursor(Qt::PointingHandCursor);
    m_handCursor = true;
}

void TfrmAbout::hlVELANDExit()
{
    if (!m_handCursor)
        return;
    QApplication::restoreOverrideCursor();
    m_handCursor = false;
}

bool TfrmAbout::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == imInfo && e->type() == QEvent::MouseButtonDblClick) {
        TfrmTetris::Appear(this);
        return true;
    }
    if (watched == hlVELAND || watched == hlRegCenter) {
        if (e->type() == QEvent::KeyPress) {
            // Enter is the box's answer wherever the focus stands, as the hint of the default
            // button promises; a focused link would otherwise take it and open a browser. The
            // link still opens from the keyboard, with Space, as a button does.
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                cxButton1->click();
                return true;
            }
            if (key == Qt::Key_Space) {
                LinkOpener::open(QUrl::fromUserInput(watched->property("address").toString()));
                return true;
            }
        }
        if (e->type() == QEvent::FocusIn)
            hlVELANDEnter();
        else if (e->type() == QEvent::FocusOut)
            hlVELANDExit();
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmAbout::keyPressEvent(QKeyEvent *e)
{
    // There is no cancel button: Escape leaves the window open.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
