#pragma once

#include <QUrl>

#include <functional>

// Hands a web address to the desktop's default handler; when there is none, or it fails, the
// user is told in a message. The handler can be replaced, so that tests see which address
// would have been opened instead of starting a browser.
class LinkOpener {
public:
    using Handler = std::function<bool(const QUrl &)>;

    static bool open(const QUrl &url);
    // Installs a handler (an empty one restores the desktop's) and returns the previous one.
    static Handler setHandler(Handler h);
};
