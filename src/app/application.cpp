#include "app/application.h"

#include "ui/msgdlg.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

bool isEnterKey(const QKeyEvent *k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

// A push button that has the keyboard focus and can be pressed. Qt presses a button on Enter
// only when it is a dialog's default or auto-default one; everywhere else people expect it too.
QPushButton *focusedButton(QObject *receiver)
{
    auto *b = qobject_cast<QPushButton *>(receiver);
    // Keys go to the focus widget of the window that has the keyboard; a key sent straight to
    // a window (as tests do) finds it the same way.
    if (!b || b->window()->focusWidget() != b || !b->isEnabled() || !b->isVisible())
        return nullptr;
    return b;
}

}  // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

QString TApplication::failureText()
{
    return QStringLiteral("Під час виконання дії сталася помилка програми, тому дію не завершено.\r"
                          "Усі введені дані збережено: можна повторити дію або продовжити роботу.");
}

bool TApplication::notify(QObject *receiver, QEvent *e)
{
    try {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(e);
            if (isEnterKey(k)) {
                if (QPushButton *b = focusedButton(receiver)) {
                    // A held key repeats: one press is one click.
                    if (!k->isAutoRepeat())
                        b->click();
                    return true;
                }
            }
            break;
        }
        case QEvent::FocusIn:
            // Qt draws the focus mark only in a window where a Tab has already moved the focus.
            if (receiver->isWidgetType()) {
                QWidget *window = static_cast<QWidget *>(receiver)->window();
                if (!window->testAttribute(Qt::WA_KeyboardFocusChange))
                    window->setAttribute(Qt::WA_KeyboardFocusChange);
            }
            break;
        default:
            break;
        }
        return QApplication::notify(receiver, e);
    } catch (const std::exception &ex) {
        failed(ex.what());
    } catch (...) {
        failed("unknown exception");
    }
    return true;
}

void TApplication::failed(const char *what)
{
    ++m_failures;
    std::fprintf(stderr, "tersa: a handler failed: %s\n", what);
    // Told once the event is over: the failure may come from a paint or a layout, where a modal
    // window cannot open, and a repeated failure would open one window after another.
    if (m_telling)
        return;
    m_telling = true;
    QTimer::singleShot(0, this, [this] {
        const struct Done {
            bool &telling;
            ~Done() { telling = false; }
        } done{m_telling};
        ErrorDlg(failureText());
    });
}
