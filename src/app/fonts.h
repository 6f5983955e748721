#pragma once

// Registers the Tahoma shipped with Wine's fonts and maps the Windows faces the windows and
// documents name (Times New Roman, Arial, MS Sans Serif) onto the Liberation faces and the
// nearest sans, so code can keep naming the original faces. Makes Tahoma 8 pt the default font
// of every window.
void RegisterProgramFonts();
