#include "ui/doalogform.h"

#include "ui/pictures.h"
#include "ui/shape.h"
#include "ui/wrappedtext.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <memory>

namespace {

constexpr int kDesignWidth = 436;
constexpr int kDesignHeight = 101;
constexpr int kCaptionWidth = 340;
constexpr int kButtonHeight = 25;
constexpr int kButtonBottomGap = 8;  // the buttons keep this distance from the bottom edge
constexpr int kEnterLeft = 225;
const QColor kShapeFill(226, 226, 226);

struct KindLook {
    const char *title;
    QColor colour;
    const char *picture;
};

KindLook lookOf(TMsgDlgType t)
{
    switch (t) {
    case mtWarning: return {"Попередження", QColor(0, 0, 255), "msg_warning"};
    case mtError: return {"Помилка", QColor(255, 0, 0), "msg_error"};
    case mtInformation: return {"Інформація", QColor(0, 0, 128), "msg_information"};
    case mtConfirmation: break;
    }
    return {"Підтвердження", QColor(0, 128, 0), "msg_confirmation"};
}

QFont dialogFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Carriage returns (alone or before a line feed) are the program's line breaks.
QString withLineBreaks(QString s)
{
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Room kept between the window and the screen's edges: the window never grows past the screen,
// the text scrolls instead.
constexpr int kScreenMargin = 16;

TfrmDoalog::ShowHook &showHook()
{
    static TfrmDoalog::ShowHook hook;
    return hook;
}

std::function<void()> &beepSound()
{
    static std::function<void()> beep = [] { QApplication::beep(); };
    return beep;
}

}  // namespace

TfrmDoalog::ShowHook TfrmDoalog::setShowHook(ShowHook hook)
{
    return std::exchange(showHook(), std::move(hook));
}

std::function<void()> TfrmDoalog::setBeep(std::function<void()> beep)
{
    return std::exchange(beepSound(), std::move(beep));
}

TfrmDoalog::TfrmDoalog(QWidget *AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmDoalog"));
    setFont(dialogFont(11));
    setFixedSize(kDesignWidth, kDesignHeight);
    setWindowOpacity(220.0 / 255.0);

    sh = new TShape(this);
    sh->setObjectName(QStringLiteral("sh"));
    sh->setBrushColor(kShapeFill);
    sh->setPenWidth(2);
    sh->setPenColor(QColor(0, 128, 0));
    sh->setGeometry(rect());

    im = new QLabel(this);
    im->setObjectName(QStringLiteral("im"));
    im->setGeometry(18, 16, 48, 48);

    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->setTextFormat(Qt::PlainText);
    lbTitle->setFont(dialogFont(13, true));
    lbTitle->move(88, 14);

    // The text in a view that scrolls once the window has reached the height of the screen.
    scCaption = new QScrollArea(this);
    scCaption->setObjectName(QStringLiteral("scCaption"));
    scCaption->setFrameShape(QFrame::NoFrame);
    scCaption->setFocusPolicy(Qt::NoFocus);
    scCaption->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scCaption->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scCaption->setWidgetResizable(false);
    scCaption->viewport()->setAutoFillBackground(false);
    scCaption->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    lbCaption = new TWrappedText;
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    lbCaption->setAutoFillBackground(false);
    scCaption->setWidget(lbCaption);
    lbCaption->resize(kCaptionWidth, lbCaption->lineHeight());
    scCaption->setGeometry(88, 39, kCaptionWidth, lbCaption->lineHeight());

    // Created before the buttons so that it lies under them.
    edEnter = new QLineEdit(this);
    edEnter->setObjectName(QStringLiteral("edEnter"));
    edEnter->setFrame(false);
    edEnter->setFont(dialogFont(6));
    edEnter->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(226, 226, 226); border: none; "
                                          "color: rgb(226, 226, 226); }"));
    edEnter->setGeometry(kEnterLeft, 70, 34, 13);

    bYes = makeButton(QStringLiteral("bYes"), QStringLiteral("&Так"), QStringLiteral("glyph_tick"), 138, 81, mrYes);
    bNo = makeButton(QStringLiteral("bNo"), QStringLiteral("&Ні"), QStringLiteral("glyph_cross"), 225, 79, mrNo);
    bOk = makeButton(QStringLiteral("bOk"), QStringLiteral("&OK"), QStringLiteral("glyph_tick"), 180, 79, mrOk);

    setTabOrder(edEnter, bNo);
    setTabOrder(bNo, bOk);
    setTabOrder(bOk, bYes);

    for (QWidget *w : {static_cast<QWidget *>(sh), static_cast<QWidget *>(im),
                       static_cast<QWidget *>(lbTitle), static_cast<QWidget *>(lbCaption),
                       scCaption->viewport()})
        w->installEventFilter(this);
}

QPushButton *TfrmDoalog::makeButton(const QString &name, const QString &caption, const QString &glyph,
                                    int left, int width, int answer)
{
    auto *b = new QPushButton(PictureIcon(glyph, QSize(16, 16)), caption, this);
    b->setObjectName(name);
    b->setGeometry(left, kDesignHeight - kButtonBottomGap - kButtonHeight, width, kButtonHeight);
    // No default button: Enter must not answer the dialog.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(200, 213, 200); border: 1px solid rgb(128, 144, 128); "
        "border-radius: 2px; }"
        "QPushButton:hover, QPushButton:pressed { background: rgb(192, 220, 192); }"
        "QPushButton:focus { border: 1px solid rgb(0, 0, 0); }"));
    b->hide();
    connect(b, &QPushButton::clicked, this, [this, answer] { done(answer); });
    return b;
}

int TfrmDoalog::lineHeight() const { return lbCaption->lineHeight(); }

void TfrmDoalog::prepare(const QString &MsgText, TMsgDlgType MsgType)
{
    m_kind = MsgType;
    m_text = MsgText;
    const int designCaption = scCaption->height();

    const KindLook look = lookOf(MsgType);
    im->setPixmap(Picture(QString::fromLatin1(look.picture), QSize(48, 48)));
    QPalette pal = lbTitle->palette();
    pal.setColor(QPalette::WindowText, look.colour);
    lbTitle->setPalette(pal);
    sh->setPenColor(look.colour);
    lbTitle->setText(QString::fromUtf8(look.title));
    lbTitle->adjustSize();
    setWindowTitle(lbTitle->text());

    lbCaption->setText(withLineBreaks(MsgText));
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // The tallest text view the screen leaves room for, in whole lines.
    const int frame = height() - designCaption;
    int viewHeight = lbCaption->heightFor(kCaptionWidth);
    int textWidth = kCaptionWidth;
    if (screen) {
        const int room = screen->availableGeometry().height() - 2 * kScreenMargin - frame;
        const int most = qMax(1, room / lineHeight()) * lineHeight();
        if (viewHeight > most) {
            viewHeight = most;
            textWidth = kCaptionWidth - scCaption->verticalScrollBar()->sizeHint().width();
        }
    }
    lbCaption->resize(textWidth, lbCaption->heightFor(textWidth));
    scCaption->resize(kCaptionWidth, viewHeight);
    setFixedSize(kDesignWidth, frame + viewHeight);
    sh->setGeometry(rect());

    if (MsgType == mtConfirmation) {
        bNo->show();
        bYes->show();
    } else {
        bOk->show();
    }
    placeButtonsAndEnter();
    if (MsgType == mtError)
        beepSound()();

    if (screen)
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TfrmDoalog::placeButtonsAndEnter()
{
    const int top = height() - kButtonBottomGap - kButtonHeight;
    for (QPushButton *b : {bYes, bNo, bOk})
        b->move(b->x(), top);
    if (!bYes->isHidden())
        edEnter->move(kEnterLeft, bYes->y());
    else if (!bOk->isHidden())
        edEnter->move(kEnterLeft, bOk->y());
}

int TfrmDoalog::Dlg(const QString &MsgText, TMsgDlgType MsgType, QWidget *AOwner)
{
    // Freed on every way out, an exception included.
    std::unique_ptr<TfrmDoalog> dlg(new TfrmDoalog(AOwner));
    dlg->prepare(MsgText, MsgType);
    dlg->edEnter->setFocus();
    return dlg->exec();
}

void TfrmDoalog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    edEnter->setFocus();
    if (!m_hookRun && showHook()) {
        m_hookRun = true;
        QTimer::singleShot(0, this, [this] {
            ShowHook hook = showHook();
            if (hook)
                hook(*this);
        });
    }
}

void TfrmDoalog::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        // "Ні" is the cancel button of a question; a notice with only "OK" is simply closed.
        if (!bNo->isHidden())
            bNo->click();
        else
            reject();
        e->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // The focus stays in the hidden Enter catcher: the arrows scroll a long text.
        using A = QAbstractSlider::SliderAction;
        const int k = e->key();
        scCaption->verticalScrollBar()->triggerAction(k == Qt::Key_Up     ? A::SliderSingleStepSub
                                                      : k == Qt::Key_Down ? A::SliderSingleStepAdd
                                                      : k == Qt::Key_PageUp ? A::SliderPageStepSub
                                                                            : A::SliderPageStepAdd);
        e->accept();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void TfrmDoalog::reject() { done(mrCancel); }

bool TfrmDoalog::eventFilter(QObject *watched, QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(e);
        m_dragging = true;
        ptDiscord = me->globalPosition().toPoint() - pos();
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            auto *me = static_cast<QMouseEvent *>(e);
            move(me->globalPosition().toPoint() - ptDiscord);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(watched, e);
}
