#include "core/wildmatch.h"

// The school filter calls this once per school at every focus change of the picker, so the
// matcher works on views of the two texts: no copies, no upper-cased duplicates, runs of stars
// skipped in place instead of being collapsed into a new mask.

namespace {

struct Matcher {
    QStringView text;
    QStringView mask;
    bool ignoreCase;

    bool same(QChar m, QChar t) const
    {
        if (m == u'?' || m == t)
            return true;
        return ignoreCase && m.toUpper() == t.toUpper();
    }

    // Does the segment match the text at pos?
    bool segmentAt(qsizetype pos, QStringView seg) const
    {
        if (pos < 0 || pos + seg.size() > text.size())
            return false;
        for (qsizetype i = 0; i < seg.size(); ++i)
            if (!same(seg[i], text[pos + i]))
                return false;
        return true;
    }

    // Leftmost place of the segment at or after pos, -1 when there is none.
    qsizetype find(qsizetype pos, QStringView seg) const
    {
        for (qsizetype p = pos; p + seg.size() <= text.size(); ++p)
            if (segmentAt(p, seg))
                return p;
        return -1;
    }

    bool run() const
    {
        qsizetype star = mask.indexOf(u'*');
        if (star < 0)  // no star: the mask spells the text character by character
            return text.size() == mask.size() && segmentAt(0, mask);

        // Before the first star: the start of the text.
        if (!segmentAt(0, mask.first(star)))
            return false;
        qsizetype pos = star;
        qsizetype m = star;
        while (true) {
            while (m < mask.size() && mask[m] == u'*')
                ++m;
            const qsizetype next = mask.indexOf(u'*', m);
            if (next < 0)
                break;
            // A segment between two stars: its leftmost place in what remains.
            const QStringView seg = mask.sliced(m, next - m);
            const qsizetype found = find(pos, seg);
            if (found < 0)
                return false;
            pos = found + seg.size();
            m = next;
        }
        // After the last star: the end of the text, not overlapping what is already matched.
        const QStringView tail = mask.sliced(m);
        return text.size() - pos >= tail.size() && segmentAt(text.size() - tail.size(), tail);
    }
};

bool onlyStars(QStringView mask)
{
    for (QChar c : mask)
        if (c != u'*')
            return false;
    return true;
}

}  // namespace

bool WildMatch(QStringView text, QStringView mask, bool ignoreCase)
{
    // A mask equal to the text always matches: the rule below spells any text by itself, since
    // "?" and "*" also stand for themselves. Only the empty pair needs saying, as the rule
    // refuses an empty text; comparing every text to the mask first would double the cost.
    if (text.isEmpty() && mask.isEmpty())
        return true;
    if (!mask.isEmpty() && onlyStars(mask))  // "**" collapses to "*", which matches anything
        return true;
    if (text.isEmpty() || mask.isEmpty())
        return false;
    return Matcher{text, mask, ignoreCase}.run();
}
