#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// Raised when a PDF cannot be read or rewritten; the message says why.
class PdfProtectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The owner password of exported files, fixed when the program is built.
QByteArray PdfOwnerPassword();

// Rewrites a PDF with the protection of the exported documents: AES-256 (revision 6), no user
// password (anyone may open it), the owner password required for any change, printing the only
// permission; and viewer preferences that hide the viewer's bars and leave the window and the
// print scale alone; the document's language, Ukrainian, is named for viewers and readers.
QByteArray ProtectPdf(const QByteArray &pdf, const QByteArray &ownerPassword = PdfOwnerPassword());
