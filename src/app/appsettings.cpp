#include "app/appsettings.h"

#include "core/dateformat.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QPalette>
#include <QProxyStyle>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolTip>

#include <cstdio>
#include <ftw.h>
#include <string>

namespace {

constexpr int kHintPause = 300;
constexpr int kHintHide = 3000;

class TProgramStyle : public QProxyStyle {
public:
    TProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return kHintPause;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// Applies the program-wide defaults to each widget as it is polished for the first time.
class TWidgetDefaults : public QObject {
public:
    using QObject::QObject;
    bool dates = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Polish && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (w->toolTipDuration() < 0)
                w->setToolTipDuration(kHintHide);
            if (dates)
                if (auto *de = qobject_cast<QDateTimeEdit *>(w);
                    de && de->displayFormat() == de->locale().dateFormat(QLocale::ShortFormat))
                    de->setDisplayFormat(ShortDateFormat);
        }
        return false;
    }
};

TWidgetDefaults *widgetDefaults(QApplication &app)
{
    static TWidgetDefaults *f = nullptr;
    if (!f) {
        f = new TWidgetDefaults(&app);
        app.installEventFilter(f);
    }
    return f;
}

// Qt ends the program with exit() when the X server goes away, and the application object and
// everything it owns are never destroyed then: the folder of the run is removed at exit too.
// Only plain file calls here, as Qt's own objects may be gone by the time it runs.
struct TFolderLeftAtExit {
    std::string path;
    ~TFolderLeftAtExit()
    {
        if (!path.empty())
            ::nftw(path.c_str(), [](const char *p, const struct stat *, int, struct FTW *) { return ::remove(p); },
                   16, FTW_DEPTH | FTW_PHYS);
    }
};

TFolderLeftAtExit &folderLeftAtExit()
{
    static TFolderLeftAtExit folder;
    return folder;
}

class TRunSettingsFolder : public QObject {
public:
    explicit TRunSettingsFolder(QObject *owner) : QObject(owner)
    {
        if (dir.isValid())
            folderLeftAtExit().path = QFile::encodeName(dir.path()).toStdString();
    }
    ~TRunSettingsFolder() override { folderLeftAtExit().path.clear(); }
    QTemporaryDir dir;
};

}  // namespace

QObject *KeepToolkitSettingsForThisRun(QObject *owner)
{
    auto *folder = new TRunSettingsFolder(owner);
    // Without a folder of its own the settings still must not reach the user's: a path that
    // cannot be created makes every write fail quietly.
    const QString path = folder->dir.isValid() ? folder->dir.path()
                                               : QStringLiteral("/nonexistent/tersa-settings");
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(f, QSettings::UserScope, path);
    return folder;
}

void SetApplicationHints(QApplication &app)
{
    app.setStyle(new TProgramStyle);
    QPalette tip = QToolTip::palette();
    tip.setColor(QPalette::ToolTipBase, QColor(249, 245, 219));
    tip.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tip);
    widgetDefaults(app);
}

void SetProgramDateFormats(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
    widgetDefaults(app)->dates = true;
}
