#pragma once

#include <QString>
#include <QVariant>

// Whole-text wildcard match: "?" is any one character, "*" any run (the empty one included).
bool WildMatch(const QString &text, const QString &mask, bool ignoreCase);

// The value unless it is Null, else the default. An empty string is not Null.
inline QVariant IfNull(const QVariant &value, const QVariant &def)
{
    return value.isNull() ? def : value;
}
