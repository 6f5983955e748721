#pragma once

class QApplication;
class QObject;

// Hints on for every control: shown 300 ms after the pointer stops, for 3000 ms, on a pale
// yellow background RGB(249, 245, 219).
void SetApplicationHints(QApplication &app);

// The date format of the whole program ("dd.MM.yyyy", "." as separator) whatever the
// workstation's locale: month and day names come from the Ukrainian locale, and every date
// editor that keeps the locale's own short format is switched to the program's format when
// it is first polished.
void SetProgramDateFormats(QApplication &app);

// Qt's own widgets keep state in the user's settings (the file dialog its folder history). The
// program keeps nothing between runs, so those settings go to a folder of this run only, removed
// with the returned object (a child of owner).
QObject *KeepToolkitSettingsForThisRun(QObject *owner);
