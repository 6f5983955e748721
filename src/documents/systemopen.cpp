#include "documents/systemopen.h"

namespace {
SystemOpener &current()
{
    static SystemOpener opener;
    return opener;
}
}  // namespace

void OpenWithSystem(const QString &path, DesktopOpenFailed failed)
{
    if (!current()) {
        OpenOnDesktop(path, std::move(failed));
        return;
    }
    if (!current()(path) && failed)
        failed({DesktopOpenFailure::NoOpener, 0});
}

SystemOpener SetSystemOpener(SystemOpener opener)
{
    return std::exchange(current(), std::move(opener));
}
