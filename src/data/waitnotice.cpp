#include "data/waitnotice.h"

#include "core/dm.h"
#include "ui/threadwindow.h"

WaitNotice *WaitNotice::instance()
{
    static WaitNotice notice;
    return &notice;
}

// The notice is an aid: a window that cannot be shown or hidden in time (no answer from the
// X server) stops neither the re-filtering it accompanies nor the program.
void WaitNotice::show(const QString &text)
{
    if (DM) {
        try {
            DM->InitWtWaitNotEnabled(text);
        } catch (const EThreadWindow &) {
        }
    }
    emit instance()->shown(text);
}

void WaitNotice::hide()
{
    if (DM) {
        try {
            DM->ResetWtWait();
        } catch (const EThreadWindow &) {
        }
    }
    emit instance()->hidden();
}
