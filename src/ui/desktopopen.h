#pragma once

#include <QString>

#include <functional>

// Hands a local file or a web address to the desktop's opener (xdg-open) and follows it to its
// end, so that a viewer that is missing or fails is noticed: starting a launcher is not yet
// opening anything.
struct DesktopOpenFailure {
    enum Kind {
        NoOpener,   // nothing on this computer opens files or addresses for the desktop
        NoHandler,  // the opener found no program for this kind of file or address
        Failed,     // the opener or the program it started ended with an error
    };
    Kind kind = NoOpener;
    int exitCode = 0;
};

using DesktopOpenFailed = std::function<void(const DesktopOpenFailure &)>;

// `failed` runs on the GUI thread, at most once: at once when no opener can be started, or
// when the opener ends with a failure. A local path is given as a file:// address.
void OpenOnDesktop(const QString &target, DesktopOpenFailed failed);

// Openers started and not yet ended (for tests that wait for their outcome).
int RunningDesktopOpeners();
