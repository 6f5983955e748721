#include "app/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

namespace {

// Where Debian's fonts-wine puts the face the documents and windows are drawn in.
const char *const kTahomaFile = "/usr/share/wine/fonts/tahoma.ttf";

bool &tahomaLoaded()
{
    static bool loaded = false;
    return loaded;
}

}  // namespace

void RegisterProgramFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Wine's Tahoma Bold is the regular outline with wider advances; without it Qt emboldens the
    // regular face, which prints as bold.
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kTahomaFile));
    tahomaLoaded() = id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Tahoma"));
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/small_fonts.ttf"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // The windows are drawn in Tahoma 8 pt; controls that name no font of their own take it.
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPointSize(8);
    QGuiApplication::setFont(windowFont);
}

QStringList MissingProgramFonts()
{
    QStringList missing;
    if (!tahomaLoaded() && !QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        missing << QStringLiteral("Tahoma (пакунок fonts-wine)");
    for (const char *family : {"Liberation Serif", "Liberation Sans"})
        if (!QFontDatabase::hasFamily(QString::fromLatin1(family)))
            missing << QString::fromLatin1(family) + QStringLiteral(" (пакунок fonts-liberation2)");
    return missing;
}

QString MissingFontsMessage(const QStringList &missing)
{
    return QStringLiteral("Не знайдено шрифтів, якими друкуються документи: %1.\rБез них картку не можна "
                          "надрукувати так, щоб її прочитали в регіональному центрі. Установіть ці пакунки "
                          "і запустіть програму знову.")
        .arg(missing.join(QStringLiteral(", ")));
}
