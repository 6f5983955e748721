#include "ui/doalogform.h"
#include "ui/msgdlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include "ui/wrappedtext.h"

namespace {

struct Geometry {
    QSize window;
    int buttonsTop = -1;
    int enterTop = -1;
    int captionHeight = -1;
    int lineHeight = -1;
};

// Shows a dialog, reads its geometry while it is on screen and closes it.
Geometry geometryOf(const QString &text, TMsgDlgType kind)
{
    Geometry g;
    TDlgAnswerer answer([&](TfrmDoalog &d) {
        g.window = d.size();
        g.buttonsTop = (kind == mtConfirmation ? d.bYes : d.bOk)->y();
        g.enterTop = d.edEnter->y();
        g.captionHeight = d.lbCaption->height();
        g.lineHeight = d.lineHeight();
        d.close();
    });
    TfrmDoalog::Dlg(text, kind);
    return g;
}

// A text of short words whose one-line width is about 2.4 caption widths: it must wrap to
// exactly three lines whatever the face in use.
QFont captionFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    return f;
}

QString threeLineText()
{
    const QFontMetrics fm(captionFont());
    QString s;
    for (int i = 0; fm.horizontalAdvance(s) < 340 * 24 / 10; ++i)
        s += QStringLiteral("слово%1 ").arg(i % 10);
    return s.trimmed();
}

void pressKey(QWidget *w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                    key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

}  // namespace

TEST(MessageDialog, GeometryGrowsOneLineHeightPerLine)
{
    const Geometry one = geometryOf(QStringLiteral("Один рядок"), mtInformation);
    std::printf("caption face %s, line height %d\n",
                qPrintable(QFontInfo(captionFont()).family()), one.lineHeight);
    EXPECT_EQ(one.window, QSize(436, 101));
    EXPECT_EQ(one.buttonsTop, 68);
    EXPECT_EQ(one.enterTop, 68);
    EXPECT_EQ(one.captionHeight, one.lineHeight);

    struct Case {
        const char *name;
        QString text;
        TMsgDlgType kind;
        int lines;
    } cases[] = {
        {"empty", QString(), mtWarning, 1},
        {"carriage return", QStringLiteral("перший\rдругий"), mtError, 2},
        {"CR LF counts once", QStringLiteral("перший\r\nдругий"), mtInformation, 2},
        {"two breaks", QStringLiteral("Процес не завершено!\r\rЗавершити роботу?"), mtConfirmation, 3},
        {"wrapped", threeLineText(), mtConfirmation, 3},
        {"wrapped info", threeLineText(), mtInformation, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Geometry g = geometryOf(c.text, c.kind);
        const int h = 101 + (c.lines - 1) * one.lineHeight;
        EXPECT_EQ(g.window, QSize(436, h));
        EXPECT_EQ(g.buttonsTop, h - 33);
        EXPECT_EQ(g.enterTop, h - 33);
        EXPECT_EQ(g.captionHeight, c.lines * one.lineHeight);
    }
    // With the faces this program ships one line is 13 px, as the window was designed for.
    if (one.lineHeight == 13) {
        EXPECT_EQ(geometryOf(threeLineText(), mtConfirmation).window.height(), 127);
    }
}

TEST(MessageDialog, KindSetsTitleColourPictureAndButtons)
{
    struct Case {
        TMsgDlgType kind;
        QString title;
        QColor colour;
        bool yesNo;
    } cases[] = {
        {mtWarning, QStringLiteral("Попередження"), QColor(0, 0, 255), false},
        {mtError, QStringLiteral("Помилка"), QColor(255, 0, 0), false},
        {mtInformation, QStringLiteral("Інформація"), QColor(0, 0, 128), false},
        {mtConfirmation, QStringLiteral("Підтвердження"), QColor(0, 128, 0), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        TDlgAnswerer answer([&](TfrmDoalog &d) {
            EXPECT_EQ(d.lbTitle->text(), c.title);
            EXPECT_EQ(d.lbTitle->palette().color(QPalette::WindowText), c.colour);
            EXPECT_FALSE(d.im->pixmap().isNull());
            EXPECT_EQ(d.bYes->isVisible(), c.yesNo);
            EXPECT_EQ(d.bNo->isVisible(), c.yesNo);
            EXPECT_EQ(d.bOk->isVisible(), !c.yesNo);
            EXPECT_FALSE(d.windowFlags() & Qt::WindowTitleHint);
            EXPECT_TRUE(d.windowFlags() & Qt::FramelessWindowHint);
            EXPECT_NEAR(d.windowOpacity(), 220.0 / 255.0, 0.01);
            d.close();
        });
        TfrmDoalog::Dlg(QStringLiteral("текст"), c.kind);
        EXPECT_EQ(answer.shown.size(), 1);
    }
}

TEST(MessageDialog, EnterAtOnceAnswersNothing)
{
    for (TMsgDlgType kind : {mtConfirmation, mtInformation}) {
        bool stillOpen = false;
        QString focus;
        TDlgAnswerer answer([&](TfrmDoalog &d) {
            // Keys reach the window's focus widget.
            QWidget *w = d.focusWidget();
            if (!w) {
                ADD_FAILURE() << "no focus widget";
                d.close();
                return;
            }
            focus = w->objectName();
            pressKey(w, Qt::Key_Return);
            pressKey(w, Qt::Key_Enter);
            stillOpen = d.isVisible();
            d.close();
        });
        EXPECT_EQ(TfrmDoalog::Dlg(QStringLiteral("Питання?"), kind), mrCancel);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(focus, QStringLiteral("edEnter"));
    }
}

TEST(MessageDialog, ConfirmIsTrueOnlyForYes)
{
    using Action = std::function<void(TfrmDoalog &)>;
    struct Case {
        const char *name;
        Action act;
        bool expected;
    } cases[] = {
        {"Так", [](TfrmDoalog &d) { d.bYes->click(); }, true},
        {"Ні", [](TfrmDoalog &d) { d.bNo->click(); }, false},
        {"Escape", [](TfrmDoalog &d) { pressKey(d.edEnter, Qt::Key_Escape); }, false},
        {"closed", [](TfrmDoalog &d) { d.close(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TDlgAnswerer answer(c.act);
        EXPECT_EQ(ConfirmDlg(QStringLiteral("Завершити роботу?")), c.expected);
    }
}

TEST(MessageDialog, AnswersAndLifetime)
{
    // Escape answers No in a question and closes a notice that has only OK.
    for (TMsgDlgType kind : {mtConfirmation, mtInformation, mtWarning, mtError}) {
        bool open = true;
        TDlgAnswerer answer([&](TfrmDoalog &d) {
            pressKey(d.edEnter, Qt::Key_Escape);
            open = d.isVisible();
            if (open)
                d.close();
        });
        EXPECT_EQ(TfrmDoalog::Dlg(QStringLiteral("?"), kind), kind == mtConfirmation ? mrNo : mrCancel) << kind;
        EXPECT_FALSE(open) << kind;
    }
    {  // The window exists only during the call.
        QPointer<TfrmDoalog> seen;
        TDlgAnswerer answer([&](TfrmDoalog &d) {
            seen = &d;
            d.bOk->click();
        });
        EXPECT_EQ(WarningDlg(QStringLiteral("!")), mrOk);
        ASSERT_EQ(answer.shown.size(), 1);
        EXPECT_EQ(answer.shown[0].kind, mtWarning);
        EXPECT_TRUE(seen.isNull());
    }
    {  // A scripted list answers several dialogs in turn and cancels the rest.
        TDlgAnswerer answer({mrYes, mrNo});
        EXPECT_TRUE(ConfirmDlg(QStringLiteral("1\r2")));
        EXPECT_FALSE(ConfirmDlg(QStringLiteral("2")));
        EXPECT_EQ(ErrorDlg(QStringLiteral("3")), mrCancel);
        ASSERT_EQ(answer.shown.size(), 3);
        EXPECT_EQ(answer.shown[0].text, QStringLiteral("1\r2"));
    }
}

TEST(MessageDialog, BeepOnlyForErrors)
{
    int beeps = 0;
    auto previous = TfrmDoalog::setBeep([&] { ++beeps; });
    TDlgAnswerer answer;
    for (TMsgDlgType kind : {mtWarning, mtError, mtInformation, mtConfirmation}) {
        beeps = 0;
        TfrmDoalog::Dlg(QStringLiteral("текст"), kind);
        EXPECT_EQ(beeps, kind == mtError ? 1 : 0) << "kind " << kind;
    }
    TfrmDoalog::setBeep(previous);
}

TEST(MessageDialog, DragByAnyPartFollowsThePointer)
{
    for (const char *part : {"sh", "im", "lbTitle", "lbCaption"}) {
        SCOPED_TRACE(part);
        QPoint moved, expected;
        TDlgAnswerer answer([&](TfrmDoalog &d) {
            QWidget *w = d.findChild<QWidget *>(QString::fromLatin1(part));
            const QPoint start = d.pos();
            const QPoint grab = w->mapToGlobal(QPoint(5, 5));
            const QPoint to = grab + QPoint(37, -21);
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(grab), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w, &press);
            QMouseEvent move(QEvent::MouseMove, QPointF(w->mapFromGlobal(to)), QPointF(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(w->mapFromGlobal(to)), QPointF(to),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &release);
            moved = d.pos();
            expected = start + QPoint(37, -21);
            d.close();
        });
        InfoDlg(QStringLiteral("тягни"));
        EXPECT_EQ(moved, expected);
    }
}

TEST(MessageDialog, MoveCursorToButton)
{
    QCursor::setPos(3, 4);
    const QPoint before = QCursor::pos();
    MoveCursorToButton(nullptr);
    EXPECT_EQ(QCursor::pos(), before);

    QWidget window;
    auto *button = new QPushButton(QStringLiteral("Далі"), &window);
    button->setGeometry(100, 50, 111, 45);
    window.move(200, 150);
    window.show();
    MoveCursorToButton(button);
    EXPECT_EQ(QCursor::pos(), button->mapToGlobal(QPoint(55, 22)));
}

namespace {

// Columns of the dialog's image that hold text pixels (darker than the grey face).
int rightmostInk(const QImage &img, const QRect &area)
{
    int right = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                right = qMax(right, x);
    return right;
}

}  // namespace

TEST(MessageDialog, LongTextsStayInsideTheWindowAndTheScreen)
{
    const QString longWord = QStringLiteral("C:\\Users\\") + QString(120, u'ш') + QStringLiteral("\\картка.pdf");
    QStringList eighty;
    for (int i = 1; i <= 80; ++i)
        eighty << QStringLiteral("Рядок %1").arg(i);
    struct Case {
        const char *what;
        QString text;
        bool scrolls;
    } cases[] = {
        {"a word wider than the text area wraps", QStringLiteral("Файл ") + longWord + QStringLiteral(" не записано."),
         false},
        {"eighty lines scroll", eighty.join('\r'), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool checked = false;
        TDlgAnswerer answer([&](TfrmDoalog &d) {
            const QRect screen = d.screen()->availableGeometry();
            EXPECT_TRUE(screen.contains(d.frameGeometry())) << "window beyond the screen";
            EXPECT_TRUE(d.rect().contains(d.bOk->geometry())) << "OK out of reach";
            EXPECT_EQ(d.scCaption->verticalScrollBar()->isVisible(), c.scrolls);
            // No text pixel right of the text area: nothing runs past the edge or is cut there.
            const QImage img = d.grab().toImage();
            const QRect caption = d.scCaption->geometry();
            EXPECT_LE(rightmostInk(img, QRect(caption.right() + 1, caption.top(), d.width() - caption.right() - 3,
                                              caption.height())),
                      -1);
            EXPECT_LE(d.lbCaption->width(), 340);
            if (c.scrolls) {
                QScrollBar *bar = d.scCaption->verticalScrollBar();
                EXPECT_EQ(bar->value(), 0);
                pressKey(d.edEnter, Qt::Key_PageDown);
                EXPECT_GT(bar->value(), 0) << "the keys scroll the text";
                bar->setValue(bar->maximum());
                const QRect last = d.lbCaption->rect().adjusted(0, d.lbCaption->height() - d.lineHeight(), 0, 0);
                EXPECT_TRUE(d.lbCaption->visibleRegion().contains(last.center())) << "the last line can be reached";
            } else {
                EXPECT_GT(d.lbCaption->height(), 2 * d.lineHeight()) << "the long word went onto lines of its own";
                EXPECT_EQ(d.scCaption->height(), d.lbCaption->height());
            }
            checked = true;
            d.bOk->click();
        });
        EXPECT_EQ(ErrorDlg(c.text), mrOk);
        EXPECT_TRUE(checked);
    }
}
