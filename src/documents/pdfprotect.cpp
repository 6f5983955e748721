#include "documents/pdfprotect.h"

// Use qpdf's current smart-pointer interface only.
#define POINTERHOLDER_TRANSITION 4

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

QByteArray PdfOwnerPassword()
{
    return QByteArrayLiteral(TERSA_PDF_OWNER_PASSWORD);
}

QByteArray ProtectPdf(const QByteArray &pdf, const QByteArray &ownerPassword)
{
    try {
        QPDF q;
        q.setSuppressWarnings(true);
        q.processMemoryFile("report.pdf", pdf.constData(), size_t(pdf.size()));

        QPDFObjectHandle prefs = QPDFObjectHandle::newDictionary();
        prefs.replaceKey("/HideToolbar", QPDFObjectHandle::newBool(true));
        prefs.replaceKey("/HideMenubar", QPDFObjectHandle::newBool(true));
        prefs.replaceKey("/HideWindowUI", QPDFObjectHandle::newBool(true));
        prefs.replaceKey("/FitWindow", QPDFObjectHandle::newBool(false));
        prefs.replaceKey("/CenterWindow", QPDFObjectHandle::newBool(false));
        prefs.replaceKey("/PrintScaling", QPDFObjectHandle::newName("/None"));
        q.getRoot().replaceKey("/ViewerPreferences", prefs);
        // Every document is Ukrainian: a screen reader that is not told reads it in its own
        // language's rules, and a viewer cannot pick the right hyphenation or search folding.
        q.getRoot().replaceKey("/Lang", QPDFObjectHandle::newUnicodeString("uk"));

        QPDFWriter w(q);
        w.setOutputMemory();
        w.setR6EncryptionParameters("", ownerPassword.constData(),
                                    /*accessibility*/ false, /*extract*/ false, /*assemble*/ false,
                                    /*annotate and form*/ false, /*form filling*/ false,
                                    /*modify other*/ false, qpdf_r3p_full, /*encrypt metadata*/ true);
        w.write();
        const std::shared_ptr<Buffer> out = w.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(out->getBuffer()), qsizetype(out->getSize()));
    } catch (const std::exception &e) {
        throw PdfProtectError(e.what());
    }
}
