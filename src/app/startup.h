#pragma once

#include "app/startform.h"

#include <memory>

class QApplication;
class TPrinterList;
class TfrmMain;

// The program's start, after the application object exists: hints, the data module and the
// date formats, the printer check, the splash that loads the directories, and the main
// window. Returns the main window, ready to be shown; nullptr when the program is to end
// without one (the user chose not to go on without a printer: exit code 0; a directory could
// not be loaded: exit code 1).
// onStage follows the splash's stages (see TfrmStart::Appear).
std::unique_ptr<TfrmMain> StartProgram(QApplication &app, const TPrinterList &printers, int *exitCode = nullptr,
                                       const TfrmStart::StageHook &onStage = {});

// The end of the run, while the application object is still whole: the data module and its
// save dialog go first (the dialog writes Qt's settings as it goes), then the run's folder of
// Qt's settings, so that nothing of the run remains.
void EndProgram();

// The printer check: true when the program goes on (a printer is installed, or the user
// chose to go on without one).
bool PrinterCheck(const TPrinterList &printers);
