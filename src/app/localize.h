#pragma once

#include <QString>
#include <QTranslator>

// Qt's own texts in Ukrainian: Qt's translation of its base module, and before it the program's
// own translations of the texts that one leaves in English (print dialog options, file dialog
// entries). Installed once for the application.
void LocalizeLibraryStrings();

// The program's own translations of Qt texts, looked up by context and English text.
class TProgramTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};
