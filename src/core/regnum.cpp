#include "core/regnum.h"

#include "core/dm.h"

#include <QUuid>

#include <bit>

namespace {

quint32 step(quint32 h, quint8 c)
{
    if (c >= 'A' && c <= 'Z')
        c += 32;
    return std::rotl(h, 5) ^ c;
}

}  // namespace

quint32 TextHash32(QStringView text)
{
    quint32 h = 0;
    // ASCII characters are their own UTF-8 bytes.
    for (char b : text.toUtf8())
        h = step(h, quint8(b));
    return std::rotl(h, 5);
}

QString TenDigits(quint32 value)
{
    return QStringLiteral("%1").arg(value, 10, 10, QChar(u'0'));
}

void TDM::GetRegNum()
{
    RegInProgress = true;
    const QString id = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    const Table::State st = mdStudent->state();
    if (st != Table::State::Edit && st != Table::State::Insert)
        return;
    mdStudent->setValue("STID", id);
    mdStudent->setValue("RegNum", TenDigits(TextHash32(id)));
}
