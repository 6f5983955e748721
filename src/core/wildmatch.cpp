#include "core/wildmatch.h"

namespace {

// Does the segment match text at position pos, "?" standing for any one character?
bool segmentAt(QStringView text, qsizetype pos, QStringView seg)
{
    if (pos + seg.size() > text.size())
        return false;
    for (qsizetype i = 0; i < seg.size(); ++i)
        if (seg[i] != u'?' && seg[i] != text[pos + i])
            return false;
    return true;
}

}  // namespace

bool WildMatch(const QString &text, const QString &maskIn, bool ignoreCase)
{
    if (maskIn == text)
        return true;
    QString mask = maskIn;
    while (mask.contains(QLatin1String("**")))
        mask.replace(QLatin1String("**"), QLatin1String("*"));
    if (mask == QLatin1String("*"))
        return true;
    QString t = text;
    if (ignoreCase) {
        t = t.toUpper();
        mask = mask.toUpper();
    }
    if (t.isEmpty() || mask.isEmpty())
        return false;

    const QList<QStringView> segs = QStringView(mask).split(u'*');
    // No star at all: the mask spells the text character by character.
    if (segs.size() == 1)
        return t.size() == mask.size() && segmentAt(t, 0, mask);

    // Before the first star: the start of the text.
    if (!segmentAt(t, 0, segs.first()))
        return false;
    qsizetype pos = segs.first().size();
    // Between stars: each segment at its leftmost place in what remains.
    for (qsizetype i = 1; i + 1 < segs.size(); ++i) {
        const QStringView seg = segs[i];
        qsizetype found = -1;
        for (qsizetype p = pos; p + seg.size() <= t.size(); ++p)
            if (segmentAt(t, p, seg)) {
                found = p;
                break;
            }
        if (found < 0)
            return false;
        pos = found + seg.size();
    }
    // After the last star: the end of the text.
    const QStringView tail = segs.last();
    if (tail.isEmpty())
        return true;
    return t.size() - pos >= tail.size() && segmentAt(t, t.size() - tail.size(), tail);
}
