#include "core/dm.h"

void TDM::GetFullSchool()
{
    QVariant line;
    switch (mdStudent->value("RegType").toInt()) {
    case 101:
    case 104: {
        // Looked up among all rows: the list may be showing another unit by now.
        const QList<int> rows = mdSchools->rowsWithValue("EOID", mdStudent->value("SCID"));
        if (!rows.isEmpty() && !mdStudent->isNull("SCID"))
            line = mdSchools->valueAt(rows.first(), "FullInfo").toString();  // the field's width cuts it
        break;
    }
    case 102:
        line = QStringLiteral("Закінчую професійно-технічний навчальний заклад у %1 році.").arg(CampaignYear);
        break;
    case 103:
        // Latin capitals here, unlike the Cyrillic "І-ІІ" of the category names.
        line = QStringLiteral("Закінчую вищий навчальний заклад I-II рівнів акредитації у %1 році.")
                   .arg(CampaignYear);
        break;
    case 109:
        line = QStringLiteral("Повну загальну середню освіту здобув раніше");
        break;
    default:
        return;
    }
    mdStudent->setValue("FullSchoolInfo", line);
}
