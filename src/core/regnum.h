#pragma once

#include <QString>
#include <QStringView>

// The record's 32-bit hash: for each character, rotate left by five bits and xor the
// character, Latin capitals taken as small letters; one more rotation at the end. Characters
// outside ASCII (never in a GUID text) enter as their UTF-8 bytes.
quint32 TextHash32(QStringView text);

// A value as ten decimal digits with leading zeros (0000000000 to 4294967295).
QString TenDigits(quint32 value);
