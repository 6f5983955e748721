#include "ui/programwindow.h"

#include <QApplication>
#include <QWidget>

QWidget *ProgramMainWindow()
{
    // Found by its class, so that the window layer needs nothing of the wizard's.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("TfrmMain"))
            return w;
    return nullptr;
}
