#include "data/waitnotice.h"

#include "core/dm.h"

WaitNotice *WaitNotice::instance()
{
    static WaitNotice notice;
    return &notice;
}

void WaitNotice::show(const QString &text)
{
    if (DM)
        DM->InitWtWaitNotEnabled(text);
    emit instance()->shown(text);
}

void WaitNotice::hide()
{
    if (DM)
        DM->ResetWtWait();
    emit instance()->hidden();
}
