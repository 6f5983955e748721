#pragma once

class QWidget;

// The wizard's main window while it exists, nullptr before it is made and after it is gone.
// The windows the wizard opens (About box, preview, save dialog) are placed over it, not over
// whatever window happens to be active: with the keyboard in another program there is none.
QWidget *ProgramMainWindow();
