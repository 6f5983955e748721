#include "core/startrules.h"

bool NoPrinterInstalled(const QStringList &printers)
{
    if (printers.isEmpty())
        return true;
    if (printers.size() != 1)
        return false;
    const QString &only = printers.first();
    return only == QLatin1String("Microsoft Office Document Image Writer")
           || only == QLatin1String("Microsoft XPS Document Writer");
}

int UkrainianLayoutGroup(const QStringList &groupNames, const QString &symbols)
{
    for (int i = 0; i < groupNames.size(); ++i)
        if (groupNames[i].startsWith(QLatin1String("Ukrainian"), Qt::CaseInsensitive))
            return i;
    // Layout parts of the symbols look like "ua", "ua(winkeys)" or "ua:2"; the number after
    // the colon is the 1-based group, the first layout has none.
    for (const QString &part : symbols.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        const QString name = part.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('('), 0, 0);
        if (name != QLatin1String("ua"))
            continue;
        if (!part.contains(QLatin1Char(':')))
            return 0;
        bool ok = false;
        const int group = part.section(QLatin1Char(':'), 1, 1).toInt(&ok);
        return ok && group >= 1 && group <= 4 ? group - 1 : -1;
    }
    return -1;
}
