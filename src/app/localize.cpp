#include "app/localize.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>

namespace {

struct Text {
    const char *context;
    const char *english;
    const char *ukrainian;
};

// Texts of the widgets the program uses that Qt's Ukrainian translation leaves in English,
// found by opening each of them (editor menus, print and page dialogs with their properties,
// the print preview, the save dialog) with a translator that records every miss.
const Text kTexts[] = {
    {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "Folder", "Тека"},
    {"QPrintPropertiesWidget", "Advanced", "Додатково"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Деякі параметри суперечать один одному. Виправте їх, будь ласка."},
    {"QPrintSettingsOutput", "Double Sided Printing", "Двобічний друк"},
    {"QPrintSettingsOutput", "Long side binding", "Зшивання по довгому краю"},
    {"QPrintSettingsOutput", "Short side binding", "Зшивання по короткому краю"},
    {"QPrintSettingsOutput", "Off", "Вимкнено"},
    {"QPrintSettingsOutput", "Pages", "Сторінки"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated "
     "by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Укажіть сторінки або діапазони через кому. Діапазон задають два числа через дефіс. "
     "Наприклад: 3,5-7,9 — буде надруковано сторінки 3, 5, 6, 7 і 9."},
};

QString key(const char *context, const char *english)
{
    return QString::fromUtf8(context) + QChar(4) + QString::fromUtf8(english);
}

const QHash<QString, QString> &table()
{
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> h;
        for (const Text &x : kTexts)
            h.insert(key(x.context, x.english), QString::fromUtf8(x.ukrainian));
        return h;
    }();
    return t;
}

}  // namespace

QString TProgramTranslator::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (!context || !sourceText)
        return {};
    return table().value(key(context, sourceText));
}

QString MissingLibraryTranslation(const QString &folder)
{
    // Loaded as it will be, so a file that is there but cannot be read counts as missing too.
    if (QTranslator().load(QStringLiteral("qtbase_uk"), folder))
        return QString();
    return QStringLiteral("Не знайдено українського перекладу стандартних вікон (збереження файлу, друку) у "
                          "теці «%1»: установіть пакунок qt6-translations-l10n і запустіть програму знову.")
        .arg(folder);
}

void LocalizeLibraryStrings()
{
    static bool done = false;
    if (done || !QCoreApplication::instance())
        return;
    done = true;
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_uk"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    // Installed last, so asked first; it only knows the texts above.
    QCoreApplication::installTranslator(new TProgramTranslator(QCoreApplication::instance()));
}
