// The wildcard matcher of the pickers' filters (one-off and with the mask worked out once) against a plain dynamic-programming matcher of
// the same rule: "?" one character, "*" any run, the whole text, case folded by upper case. And
// the pickers' incremental search: a name found by the start of its text or of its name proper
// (after a settlement's kind or a school's legal form), case and apostrophes aside.
#include "fuzzsupport.h"

#include "core/namesearch.h"
#include "core/wildmatch.h"

#include <vector>

namespace {

bool sameChar(QChar m, QChar t, bool ignoreCase)
{
    return m == u'?' || m == t || (ignoreCase && m.toUpper() == t.toUpper());
}

bool referenceMatch(const QString &text, const QString &mask, bool ignoreCase)
{
    if (text == mask)
        return true;
    const bool stars = !mask.isEmpty() && mask.count(u'*') == mask.size();
    if (stars)
        return true;
    if (text.isEmpty() || mask.isEmpty())
        return false;
    // can[j]: the first i characters of the text match the first j of the mask.
    const qsizetype n = text.size(), m = mask.size();
    std::vector<char> can(size_t(m + 1), 0), next(size_t(m + 1));
    can[0] = 1;
    for (qsizetype j = 1; j <= m; ++j)
        can[size_t(j)] = can[size_t(j - 1)] && mask[j - 1] == u'*';
    for (qsizetype i = 1; i <= n; ++i) {
        next[0] = 0;
        for (qsizetype j = 1; j <= m; ++j) {
            const QChar mc = mask[j - 1];
            next[size_t(j)] = mc == u'*' ? (next[size_t(j - 1)] || can[size_t(j)])
                                         : (can[size_t(j - 1)] && sameChar(mc, text[i - 1], ignoreCase));
        }
        can.swap(next);
    }
    return can[size_t(m)];
}

bool apostrophe(QChar c)
{
    return c == u'\'' || c == u'`' || c == u'\u02BB' || c == u'\u02BC' || c == u'\u2018' || c == u'\u2019';
}

// Case and the spelling of the apostrophe left out, one UTF-16 unit at a time.
QString folded(const QString &s)
{
    QString out;
    for (QChar c : s)
        out += apostrophe(c) ? QChar(u'\'') : c.toCaseFolded();
    return out;
}

const QString kKinds[] = {QStringLiteral("с-ще "), QStringLiteral("смт "), QStringLiteral("с."), QStringLiteral("м."),
                          QStringLiteral("Комунальний заклад")};

// A name is found by the start of its whole text, or by the start of what follows the first
// kind or legal form it begins with and the blanks and quotes after that (when anything does).
bool referenceSearch(const QString &name, const QString &typed)
{
    const QString n = folded(name), t = folded(typed);
    if (n.startsWith(t))
        return true;
    for (const QString &kind : kKinds) {
        if (!n.startsWith(folded(kind)))
            continue;
        qsizetype i = kind.size();
        while (i < name.size() && (name[i].isSpace() || QStringLiteral("\"\u00AB\u201C\u201E\u201D'").contains(name[i])))
            ++i;
        return i < name.size() && n.mid(i).startsWith(t);
    }
    return false;
}

void nameSearch(FuzzedDataProvider &in)
{
    // A kind or legal form in front often enough, in any case, with a quote or blank after it.
    QString name;
    if (in.ConsumeBool()) {
        name = kKinds[in.ConsumeIntegralInRange(0, 4)];
        if (in.ConsumeBool())
            name = name.toUpper();
        name += QStringLiteral(" \"\u00AB").mid(in.ConsumeIntegralInRange(0, 3), 1);
    }
    name += fuzz::text(in, 60);
    const QString typed = fuzz::text(in, 20);
    FUZZ_CHECK(SearchNameMatches(name, typed) == referenceSearch(name, typed),
               QStringLiteral("name %1, typed %2").arg(fuzz::visible(name), fuzz::visible(typed)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    if (in.ConsumeIntegralInRange(0, 3) == 0) {
        nameSearch(in);
        return 0;
    }
    const bool ignoreCase = in.ConsumeBool();
    const QString mask = fuzz::text(in, 120);
    const QString text = fuzz::text(in, 400);

    const bool got = WildMatch(text, mask, ignoreCase);
    const bool want = referenceMatch(text, mask, ignoreCase);
    const auto detail = [&] {
        return QStringLiteral("text %1, mask %2, ignoreCase %3: WildMatch says %4")
            .arg(fuzz::visible(text), fuzz::visible(mask))
            .arg(ignoreCase)
            .arg(got);
    };
    FUZZ_CHECK(got == want, detail());
    // The mask worked out once answers as the one-off match does.
    FUZZ_CHECK(WildMask(mask, ignoreCase).matches(text) == want, detail());
    // Folding case only ever lets more texts through.
    if (!ignoreCase && got)
        FUZZ_CHECK(WildMatch(text, mask, true), detail());
    return 0;
}
