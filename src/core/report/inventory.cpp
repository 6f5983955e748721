#include "core/dm.h"

namespace {

const QString kEducationTranslation = QStringLiteral(
    "Переклад документа про отримання повної загальної середньої освіти державною мовою, засвідчений в "
    "установленому законодавством порядку");

QString educationDocument(int regType)
{
    switch (regType) {
    case 101:
    case 102:
    case 103:
        return QStringLiteral("Довідка з навчального закладу");
    case 104:
        return QStringLiteral("Довідка з пенітенціарної установи");
    case 105:
        return QStringLiteral("Документ про навчання за кордоном");
    case 109:
        return QStringLiteral("Копія атестата");
    default:
        return QString();
    }
}

}  // namespace

// The enclosures of the registration letter, in the order they are listed, numbered without
// gaps; the rows after the last one are empty, number included.
void TDM::GetOpys()
{
    mdOther->close();
    mdOther->clearRows();
    mdOther->open();
    mdOther->append();

    const QVariant docType = mdStudent->value("DocType");
    const int translate = mdStudent->value("Translate").toInt();
    QStringList names{QStringLiteral("Заява-реєстраційна картка"),
                      mdDocTypes->lookup("DocTypeID", docType, "DocTypeOther").toString(),
                      educationDocument(mdStudent->value("RegType").toInt())};
    if (mdStudent->value("Umovi").toInt() > 0)
        names << QStringLiteral("Висновок закладу охорони здоров'я");
    if (translate == 1 || translate == 3)
        names << mdDocTypes->lookup("DocTypeID", docType, "DocTypeTranslate").toString();
    if (translate == 2 || translate == 3)
        names << kEducationTranslation;

    for (int k = 1; k <= 7; ++k) {
        const bool used = k <= names.size();
        mdOther->setValue(QStringLiteral("n%1").arg(k), used ? QString::number(k) : QString());
        mdOther->setValue(QStringLiteral("name%1").arg(k), used ? names[k - 1] : QString());
    }
    mdOther->post();
}
