#pragma once

#include <QStringList>

// Registers the Tahoma shipped with Wine's fonts and maps the Windows faces the windows and
// documents name (Times New Roman, Arial, MS Sans Serif) onto the Liberation faces, so code can
// keep naming the original faces. Makes Tahoma 8 pt the default font of every window.
void RegisterProgramFonts();

// The faces the documents are laid out in that this system lacks, each with the Debian package
// that brings it ("Tahoma (fonts-wine)"); empty when all are there. Without them Qt would draw
// the documents in whatever face it finds, with other widths, and the printed card would no
// longer match its form.
QStringList MissingProgramFonts();

// The message that stops the program when a face is missing.
QString MissingFontsMessage(const QStringList &missing);

// Tells the user that the program stops for want of the faces: the message on standard error
// (UTF-8, after the program's name) and in an error window. The window is drawn in a face
// compiled into the program, since a system that lacks the document faces may have no face at
// all, and its text would come out as empty boxes.
void RefuseForMissingFonts(const QStringList &missing);
