#include "extras/linkopener.h"

#include <QDesktopServices>

namespace {
LinkOpener::Handler &handler()
{
    static LinkOpener::Handler h;
    return h;
}
}  // namespace

bool LinkOpener::open(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

LinkOpener::Handler LinkOpener::setHandler(Handler h)
{
    return std::exchange(handler(), std::move(h));
}
