#include "extras/linkopener.h"

#include "ui/desktopopen.h"
#include "ui/msgdlg.h"

namespace {
LinkOpener::Handler &handler()
{
    static LinkOpener::Handler h;
    return h;
}

QString browserFailedMessage(const QUrl &url, const DesktopOpenFailure &failure)
{
    const QString why =
        failure.kind != DesktopOpenFailure::Failed
            ? QStringLiteral("на комп'ютері не знайдено програми для перегляду вебсторінок")
        : failure.exitCode > 0
            ? QStringLiteral("програма для перегляду вебсторінок завершилася з помилкою (код %1)").arg(failure.exitCode)
            : QStringLiteral("програма для перегляду вебсторінок завершилася аварійно");
    return QStringLiteral("Не вдалося відкрити адресу\r%1\r%2. Відкрийте її в програмі для перегляду вебсторінок "
                          "самостійно.")
        .arg(url.toString(), why);
}
}  // namespace

bool LinkOpener::open(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (handler())
        return handler()(url);
    OpenOnDesktop(url.toString(), [url](const DesktopOpenFailure &f) { WarningDlg(browserFailedMessage(url, f)); });
    return true;
}

LinkOpener::Handler LinkOpener::setHandler(Handler h)
{
    return std::exchange(handler(), std::move(h));
}
