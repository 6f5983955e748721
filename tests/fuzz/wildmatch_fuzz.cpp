// The wildcard matcher of the pickers' filters (one-off and with the mask worked out once) against a plain dynamic-programming matcher of
// the same rule: "?" one character, "*" any run, the whole text, case folded by upper case.
#include "fuzzsupport.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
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
