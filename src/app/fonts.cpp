#include "app/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

void RegisterProgramFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Wine's Tahoma Bold is the regular outline with wider advances; without it Qt emboldens the
    // regular face, which prints as bold.
    for (const char *path : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/small_fonts.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(path));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // The windows are drawn in Tahoma 8 pt; controls that name no font of their own take it.
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPointSize(8);
    QGuiApplication::setFont(windowFont);
}
