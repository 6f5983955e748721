#include "documents/systemopen.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
SystemOpener &current()
{
    static SystemOpener opener;
    return opener;
}
}  // namespace

bool OpenWithSystem(const QString &path)
{
    if (current())
        return current()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

SystemOpener SetSystemOpener(SystemOpener opener)
{
    return std::exchange(current(), std::move(opener));
}
