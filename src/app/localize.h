#pragma once

#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

// Qt's own texts in Ukrainian: Qt's translation of its base module, and before it the program's
// own translations of the texts that one leaves in English (print dialog options, file dialog
// entries). Installed once for the application.
void LocalizeLibraryStrings();

// The message that stops the program when Qt's Ukrainian translation of its own windows is not
// in folder (Qt's translations by default), naming the package that brings it; empty when it is
// there. Without it the save, print and page dialogs would speak English to the user.
QString MissingLibraryTranslation(const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

// The program's own translations of Qt texts, looked up by context and English text.
class TProgramTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};
