#pragma once

#include <QIcon>
#include <QString>

class QGuiApplication;

// How the desktop knows this program: the program file's name ("tersa", "tersa-prison"), the
// name of its menu entry without ".desktop" (also its application id on Wayland), and its icon.
QString ProgramName();
QString ProgramDesktopId();
QIcon ProgramIcon();

// Gives the application these names and the icon, so that task bars and window lists put its
// windows under its menu entry whatever name the program was started by.
void SetProgramIdentity(QGuiApplication &app);
