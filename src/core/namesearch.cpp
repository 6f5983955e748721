#include "core/namesearch.h"

#include "core/textinput.h"

#include <QChar>

namespace {

// Kinds of settlements as the directory writes them in front of their names, and the legal
// forms that begin many school names. Longer forms first where one begins another.
const QStringView kPrefixes[] = {
    u"с-ще ", u"смт ", u"с.", u"м.", u"Комунальний заклад",
};

bool isQuoteOrBlank(QChar c)
{
    return c.isSpace() || c == u'"' || c == u'\u00AB' || c == u'\u201C' || c == u'\u201E'
           || c == u'\u201D' || c == u'\'';
}

QChar folded(QChar c) { return IsApostrophe(c) ? QChar(kRecordApostrophe) : c.toCaseFolded(); }

bool startsWith(QStringView text, QStringView start)
{
    if (start.size() > text.size())
        return false;
    for (qsizetype i = 0; i < start.size(); ++i)
        if (folded(text[i]) != folded(start[i]))
            return false;
    return true;
}

}  // namespace

QStringView ProperName(QStringView name)
{
    for (QStringView prefix : kPrefixes) {
        if (!startsWith(name, prefix))
            continue;
        QStringView rest = name.mid(prefix.size());
        while (!rest.isEmpty() && isQuoteOrBlank(rest.front()))
            rest = rest.mid(1);
        return rest.isEmpty() ? name : rest;
    }
    return name;
}

bool SearchNameMatches(QStringView name, QStringView typed)
{
    if (typed.isEmpty())
        return true;
    if (startsWith(name, typed))
        return true;
    const QStringView proper = ProperName(name);
    return proper.size() != name.size() && startsWith(proper, typed);
}
