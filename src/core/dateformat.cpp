#include "core/dateformat.h"

QString DateToStr(const QDate &d) { return d.isValid() ? d.toString(ShortDateFormat) : QString(); }

QDate StrToDate(const QString &s) { return QDate::fromString(s.trimmed(), ShortDateFormat); }
