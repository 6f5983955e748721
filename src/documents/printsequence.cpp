#include "documents/printsequence.h"

#include "app/printers.h"
#include "core/dm.h"
#include "core/ean13.h"
#include "core/report/report.h"
#include "core/report/richtext.h"
#include "documents/preview.h"
#include "ui/msgdlg.h"

#include <QAbstractButton>
#include <QTextBrowser>

namespace {

// One confirmation of the sequence; "Ні" (or closing the question) stops it.
bool confirmed(QAbstractButton *btnForward, const QString &question)
{
    if (ConfirmDlg(question))
        return true;
    if (btnForward)
        btnForward->setEnabled(false);
    return false;
}

}  // namespace

void Step300btnPrintCardClick(QAbstractButton *btnForward, const std::function<void()> &goForward)
{
    // One window shows the three documents in turn.
    TfrmPreview preview;
    if (!ShowReport(*DM->rptInstruction, &preview))
        return;
    if (!confirmed(btnForward, QStringLiteral("Інструкція щодо заповнення заяви-реєстраційної картки роздрукована?")))
        return;

    // The card prints the applicant's document type and bulletin language from these rows.
    DM->mdDocTypes->locate("DocTypeID", DM->mdStudent->value("DocType"));
    DM->mdStudyLangs->locate("LangID", DM->mdStudent->value("BullLang"));
    try {
        DM->GetSelectedSubjs();
        DM->GetFullAddress();
        DM->GetFullSchool();
        DM->GenerateBarCodes();
    } catch (const EBarCodeError &e) {
        // A card whose barcodes cannot be made is not shown; the applicant is told why.
        ErrorDlg(e.message());
        return;
    }
    if (!ShowReport(*DM->rptRegCard, &preview))
        return;
    if (!confirmed(btnForward, QStringLiteral("Заява-реєстраційна картка роздрукована?")))
        return;

    DM->GetOpys();
    if (!ShowReport(*DM->rptOther, &preview))
        return;
    if (!confirmed(btnForward, QStringLiteral("Контрольно-інформаційний лист роздруковано?")))
        return;

    if (btnForward)
        btnForward->setEnabled(true);
    MoveCursorToButton(btnForward);
    if (goForward)
        goForward();
}

QString NoPrinterMessage(const TPrinterList &printers)
{
    if (!printers.serviceRunning())
        return QStringLiteral("Служба друку на вашому робочому місці не працює, тому жоден принтер недоступний і "
                              "документ не можна надрукувати.\rЗапустіть службу друку (CUPS) або зверніться до "
                              "адміністратора; документ можна також зберегти у файл PDF (кнопка «Експорт»).");
    return QStringLiteral("На вашому робочому місці не встановлено жодного принтера, тому документ "
                          "не можна надрукувати.\rЗбережіть його у файл PDF (кнопка «Експорт») "
                          "і надрукуйте з іншого комп'ютера.");
}

QString PrintJobMessage(PrintJobFate fate, const QString &printer, const QString &document)
{
    const QString elsewhere = QStringLiteral("Зверніться до адміністратора робочого місця або надрукуйте "
                                             "документ на іншому принтері.");
    switch (fate) {
    case PrintJobFate::Printing:
        return {};
    case PrintJobFate::Refused:
        return QStringLiteral("Принтер «%1» не приймає завдань друку, тому документ «%2» не надруковано.\r")
                   .arg(printer, document) + elsewhere;
    case PrintJobFate::Held:
        return QStringLiteral("Документ «%2» затримано в черзі принтера «%1»: друк призупинено, і документ "
                              "не надрукується, доки друк не відновлять.\r").arg(printer, document) + elsewhere;
    case PrintJobFate::Aborted:
        return QStringLiteral("Друк документа «%2» на принтері «%1» перервано через помилку.\rПеревірте, чи "
                              "принтер увімкнено й під'єднано, і спробуйте ще раз.").arg(printer, document);
    case PrintJobFate::Canceled:
        return QStringLiteral("Друк документа «%2» на принтері «%1» скасовано.\rЯкщо документ не надруковано, "
                              "надрукуйте його ще раз.").arg(printer, document);
    case PrintJobFate::ServiceDown:
        return QStringLiteral("Служба друку на вашому робочому місці не працює, тому документ «%2» не надіслано "
                              "на принтер «%1».\rЗапустіть службу друку (CUPS) або зверніться до "
                              "адміністратора робочого місця.").arg(printer, document);
    }
    return {};
}

void Step310ReplaceText(QTextBrowser *Step310reSheet, const QString &Placeholder, const QString &Value)
{
    ReplacePlaceholder(*Step310reSheet->document(), Placeholder, Value);
}

void Step310FillSheet(QTextBrowser *Step310reSheet, const QString &storedText)
{
    Step310reSheet->setHtml(storedText);
    const Table &st = *DM->mdStudent, &rc = *DM->mdRegCenters, &other = *DM->mdOther;
    Step310ReplaceText(Step310reSheet, QStringLiteral("@@RegNum"), st.text("RegNum"));
    for (const char *field : {"RCNameR", "PlaceAddress", "TerAddress", "PostIndex"})
        Step310ReplaceText(Step310reSheet, QStringLiteral("@@") + QLatin1String(field),
                           rc.text(QString::fromLatin1(field)));
    for (int k = 1; k <= 6; ++k) {
        const QString name = QStringLiteral("name%1").arg(k);
        Step310ReplaceText(Step310reSheet, QStringLiteral("@@") + name, other.text(name));
    }
}
