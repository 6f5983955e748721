#pragma once

#include <QString>

#include <functional>

// Hands a file to the program the system associates with its type (the PDF viewer for an
// exported document). Replaceable, so that tests record the request instead of starting a viewer.
using SystemOpener = std::function<bool(const QString &path)>;

bool OpenWithSystem(const QString &path);
// Installs an opener and returns the one it replaces (an empty function restores the system's).
SystemOpener SetSystemOpener(SystemOpener opener);
