#include "core/wildmatch.h"

namespace {

// The compared form of a text character. Most texts the filters see are digits and ASCII
// letters, whose upper case needs no table look-up.
inline QChar upper(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 0x20)) : c;
    return c.toUpper();
}

}  // namespace

WildMask::WildMask(QStringView mask, bool ignoreCase)
    : m_mask(mask.toString()), m_ignoreCase(ignoreCase)
{
    m_upper = m_mask;
    if (ignoreCase)
        for (QChar &c : m_upper)
            c = upper(c);
    m_anything = !m_mask.isEmpty() && m_mask.count(u'*') == m_mask.size();
    const qsizetype first = m_mask.indexOf(u'*');
    m_hasStar = first >= 0;
    if (!m_hasStar) {
        m_head = {0, m_mask.size()};
        return;
    }
    const qsizetype last = m_mask.lastIndexOf(u'*');
    m_head = {0, first};
    m_tail = {last + 1, m_mask.size() - last - 1};
    qsizetype start = first + 1;
    while (start <= last) {
        const qsizetype next = m_mask.indexOf(u'*', start);
        if (next > start)
            m_middle.append({start, next - start});
        start = next + 1;
    }
}

inline bool WildMask::same(QChar m, QChar t) const
{
    // m is already in its compared form; "?" is its own upper case.
    if (m == u'?' || m == t)
        return true;
    return m_ignoreCase && m == upper(t);
}

bool WildMask::segmentAt(QStringView text, qsizetype pos, Segment seg) const
{
    if (pos < 0 || pos + seg.size > text.size())
        return false;
    const QChar *m = m_upper.constData() + seg.start;
    const QChar *t = text.data() + pos;
    for (qsizetype i = 0; i < seg.size; ++i)
        if (!same(m[i], t[i]))
            return false;
    return true;
}

bool WildMask::matches(QStringView text) const
{
    if (text.isEmpty() && m_mask.isEmpty())
        return true;  // a mask equal to the text
    if (m_anything)
        return true;
    if (text.isEmpty() || m_mask.isEmpty())
        return false;
    if (!m_hasStar)  // the mask spells the text character by character
        return text.size() == m_head.size && segmentAt(text, 0, m_head);

    if (!segmentAt(text, 0, m_head))
        return false;
    qsizetype pos = m_head.size;
    for (const Segment &seg : m_middle) {
        // Leftmost place of the segment in what remains.
        qsizetype p = pos;
        while (p + seg.size <= text.size() && !segmentAt(text, p, seg))
            ++p;
        if (p + seg.size > text.size())
            return false;
        pos = p + seg.size;
    }
    // The end of the text, not overlapping what is already matched.
    return text.size() - pos >= m_tail.size && segmentAt(text, text.size() - m_tail.size, m_tail);
}

bool WildMatch(QStringView text, QStringView mask, bool ignoreCase)
{
    return WildMask(mask, ignoreCase).matches(text);
}
