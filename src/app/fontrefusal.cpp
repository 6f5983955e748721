// The refusal to start for want of the document faces, apart from the faces themselves: it
// needs the message window, which the programs that only lay documents out do not have.
#include "app/fonts.h"

#include "app/identity.h"
#include "ui/msgdlg.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <cstdio>

namespace {

// DejaVu Sans, compiled in (src/CMakeLists.txt) for the refusal only: the documents and the
// windows keep their own faces.
const char *const kMessageFace = ":/fonts/DejaVuSans.ttf";
// The face the message window names; the refusal points it at the compiled-in one.
const char *const kMessageWindowFamily = "MS Sans Serif";

}  // namespace

void RefuseForMissingFonts(const QStringList &missing)
{
    QString text = MissingFontsMessage(missing);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QByteArray told = (ProgramName() + QStringLiteral(": ") + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(told.constData(), 1, size_t(told.size()), stderr);
    std::fflush(stderr);

    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kMessageFace));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) {
        const QString window = QString::fromLatin1(kMessageWindowFamily);
        QFont::removeSubstitutions(window);
        QFont::insertSubstitution(window, families.first());
    }
    ErrorDlg(MissingFontsMessage(missing));
}
