#pragma once

#include "ui/desktopopen.h"

#include <QString>

#include <functional>

// Hands a file to the program the system associates with its type (the PDF viewer for an
// exported document); `failed` hears when there is none or it fails. Replaceable, so that tests
// record the request instead of starting a viewer: a replacement answers at once whether the
// file was taken.
using SystemOpener = std::function<bool(const QString &path)>;

void OpenWithSystem(const QString &path, DesktopOpenFailed failed);
// Installs an opener and returns the one it replaces (an empty function restores the system's).
SystemOpener SetSystemOpener(SystemOpener opener);
