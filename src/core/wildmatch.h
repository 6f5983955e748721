#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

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

// A mask worked out once for many texts. The school filter matches one mask against every
// school at each focus change of the picker: what depends on the mask alone (where the stars
// are, the upper-case form of each character, whether it is stars only) is done here, so each
// text costs only its own comparison. Same rules as WildMatch.
class WildMask {
public:
    WildMask() = default;
    WildMask(QStringView mask, bool ignoreCase);

    bool matches(QStringView text) const;
    const QString &mask() const { return m_mask; }
    bool ignoresCase() const { return m_ignoreCase; }

private:
    struct Segment {
        qsizetype start, size;  // in m_upper
    };
    bool same(QChar m, QChar t) const;
    bool segmentAt(QStringView text, qsizetype pos, Segment seg) const;

    QString m_mask;
    QString m_upper;  // the mask with every character in its compared form
    bool m_ignoreCase = false;
    bool m_anything = false;  // stars only
    bool m_hasStar = false;
    Segment m_head{}, m_tail{};  // before the first star, after the last one
    QVector<Segment> m_middle;   // between stars, empty ones left out
};

// The value unless it is Null, else the default. An empty string is not Null.
inline QVariant IfNull(const QVariant &value, const QVariant &def)
{
    return value.isNull() ? def : value;
}
