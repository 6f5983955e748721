#include "data/waitnotice.h"

#include "core/dm.h"

WaitNotice *WaitNotice::instance()
{
    static WaitNotice notice;
    return &notice;
}

void WaitNotice::show(const QString &text)
{
    emit instance()->shown(text);
}

void WaitNotice::hide()
{
    emit instance()->hidden();
}
