#include "core/aboutinfo.h"

#include "core/dm.h"

#include <QStringList>

#ifndef TERSA_VERSION
#define TERSA_VERSION ""
#endif

VersionRecord ProgramVersion()
{
    VersionRecord v;
    v.fileVersion = QStringLiteral(TERSA_VERSION);
    // The fixed part holds the leading numbers of the version, missing ones as 0.
    const QStringList parts = v.fileVersion.split(QLatin1Char('.'));
    std::array<int, 4> n{};
    int count = 0;
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || count == 4)
            break;
        n[count++] = value;
    }
    if (count > 0)
        v.fixed = n;
#ifdef TERSA_SAMPLE_REGCENTERS
    v.sampleRegCenters = true;
#endif
    return v;
}

QString VersionText(const VersionRecord &v)
{
    const QString prefix = QStringLiteral("Версія ");
    QString text;
    if (!v.fileVersion.isEmpty()) {
        text = prefix + v.fileVersion;
    } else if (v.fixed) {
        const auto &n = *v.fixed;
        text = prefix + QStringLiteral("%1.%2.%3.%4").arg(n[0]).arg(n[1]).arg(n[2]).arg(n[3]);
    }
    if (v.sampleRegCenters)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + SampleRegCentersNote();
    return text;
}

QString SampleRegCentersNote()
{
    return QStringLiteral("дані регіональних центрів — зразок");
}

bool LocateRegCenterOfPlace(TDM &dm)
{
    Table *student = dm.mdStudent;
    if (!student->isActive() || student->currentRow() < 0)
        return false;
    const QString place = student->text(QStringLiteral("TerPlace"));
    if (place.isEmpty())
        return false;
    // Every unit counts, whatever filter the pickers left on the directory.
    const QList<int> units = dm.mdKOATUU->rowsWithValue(QStringLiteral("TerID"), place);
    if (units.isEmpty())
        return false;
    const QVariant rcid = dm.mdKOATUU->valueAt(units.first(), QStringLiteral("RCID"));
    if (rcid.isNull())
        return false;
    return dm.mdRegCenters->locate(QStringLiteral("RCID"), rcid);
}
