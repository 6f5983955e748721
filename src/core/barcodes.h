#pragma once

#include <QDate>
#include <QString>

// Payload of the telephone barcode: the first number of the text as ten digits (leading zeros
// kept), or ten zeros when it is not a number that fits a signed 32-bit integer.
QString PhonePayload(const QString &phones);

// A date as its day number counted from 30 December 1899 (day 0) in five digits: leading zeros
// before 18.05.1927, the first five characters of a longer number.
QString DayNumberText(const QDate &date);
