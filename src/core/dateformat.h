#pragma once

#include <QDate>
#include <QString>

// The program's one date format, whatever the workstation's regional settings: day, month and
// four-digit year separated by dots.
inline const QString ShortDateFormat = QStringLiteral("dd.MM.yyyy");
inline constexpr char DateSeparator = '.';

// A date as the program shows it; an invalid date gives an empty text.
QString DateToStr(const QDate &d);
// Reads a text typed in the program's format (surrounding blanks ignored); an invalid date
// when the text is no date in that format (31.02.2000, 1.2.2000, 01/02/2000).
QDate StrToDate(const QString &s);
