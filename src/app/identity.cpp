#include "app/identity.h"

#include "core/edition.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

QString ProgramName()
{
    return PrisonEdition ? QStringLiteral("tersa-prison") : QStringLiteral("tersa");
}

QString ProgramDesktopId()
{
    return PrisonEdition ? QStringLiteral(TERSA_PRISON_APP_ID) : QStringLiteral(TERSA_APP_ID);
}

QIcon ProgramIcon()
{
    // Drawn from the package's SVG when the program was built, one file per size: the window
    // manager then picks a sharp one instead of scaling a single picture.
    QIcon icon;
    const QString file = ProgramDesktopId() + QStringLiteral(".png");
    for (const QFileInfo &size : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Dirs))
        if (const QFileInfo png(QDir(size.filePath()), file); png.exists())
            icon.addFile(png.filePath());
    return icon;
}

void SetProgramIdentity(QGuiApplication &app)
{
    // The window class comes from the application's name; without this it is the file name the
    // program was started by, and the menu entry's StartupWMClass would miss a renamed link.
    QCoreApplication::setApplicationName(ProgramName());
    QGuiApplication::setDesktopFileName(ProgramDesktopId());
    app.setWindowIcon(ProgramIcon());
}
