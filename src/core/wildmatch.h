#pragma once

#include <QString>
#include <QVariant>

// Whole-text wildcard match: "?" is any one character, "*" any run (the empty one included).
// A mask equal to the text always matches; a mask of stars only matches anything, the empty
// text included; otherwise an empty text or mask never matches. Each segment between stars is
// taken at its leftmost place. With ignoreCase, characters are compared by their simple
// upper-case form (Cyrillic included).
bool WildMatch(QStringView text, QStringView mask, bool ignoreCase);
inline bool WildMatch(const QString &text, const QString &mask, bool ignoreCase)
{
    return WildMatch(QStringView(text), QStringView(mask), ignoreCase);
}

// The value unless it is Null, else the default. An empty string is not Null.
inline QVariant IfNull(const QVariant &value, const QVariant &def)
{
    return value.isNull() ? def : value;
}
