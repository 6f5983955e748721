#include "core/textinput.h"

#include <algorithm>
#include <iterator>

namespace {

// The characters of Windows-1251 above ASCII, in order: what the record's text fields hold and
// what the documents' faces draw.
constexpr char16_t kRecordCharacters[] = {
    0x00A0, 0x00A4, 0x00A6, 0x00A7, 0x00A9, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00B0,
    0x00B1, 0x00B5, 0x00B6, 0x00B7, 0x00BB, 0x0401, 0x0402, 0x0403, 0x0404, 0x0405,
    0x0406, 0x0407, 0x0408, 0x0409, 0x040A, 0x040B, 0x040C, 0x040E, 0x040F, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A,
    0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424,
    0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E,
    0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438,
    0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442,
    0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C,
    0x044D, 0x044E, 0x044F, 0x0451, 0x0452, 0x0453, 0x0454, 0x0455, 0x0456, 0x0457,
    0x0458, 0x0459, 0x045A, 0x045B, 0x045C, 0x045E, 0x045F, 0x0490, 0x0491, 0x2013,
    0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2020, 0x2021, 0x2022,
    0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2116, 0x2122};

bool recordCharacter(QChar c)
{
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
        return true;
    return std::binary_search(std::begin(kRecordCharacters), std::end(kRecordCharacters), c.unicode());
}

}  // namespace

bool IsApostrophe(QChar c)
{
    switch (c.unicode()) {
    case u'\'':
    case u'`':
    case 0x02BB:  // modifier letter turned comma
    case 0x02BC:  // modifier letter apostrophe
    case 0x2018:
    case 0x2019:
        return true;
    default:
        return false;
    }
}

QString SanitizeSingleLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsApostrophe(c)) {
            out += QChar(kRecordApostrophe);
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t u = QChar::surrogateToUcs4(c, text[i + 1]);
            // Format characters beyond the first plane (language tags) are as invisible.
            if (QChar::category(u) != QChar::Other_Format && !QChar::isNonCharacter(u))
                out.append(c).append(text[i + 1]);
            ++i;
            continue;
        }
        if (c.isSurrogate() || c.isNonCharacter())
            continue;
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            out += u' ';
            break;
        case QChar::Other_Format:  // bidi controls, zero-width joiners and spaces, soft hyphen
            break;
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            // Kept for now; those that do not join their letter into one are dropped below.
            out += c;
            break;
        default:
            out += c;
        }
    }
    // A letter typed as a base and a mark ("и" and a breve) becomes the one letter ("й"). A mark
    // that joins nothing (a stress over a consonant, an accent on a digit or on nothing) is left
    // out: the documents' faces have no place for it, it prints as a stray mark beside the text.
    const QString composed = out.normalized(QString::NormalizationForm_C);
    // Whatever the record cannot hold (an emoji, a letter of another script) is left out too: it
    // would print in a substitute face, as a box, or not at all.
    QString kept;
    kept.reserve(composed.size());
    for (QChar c : composed)
        if (recordCharacter(c))
            kept += c;
    return kept;
}

QString TrimmedSingleLine(const QString &text)
{
    const auto blank = [](QChar c) {
        return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control;
    };
    const QString s = SanitizeSingleLine(text);
    qsizetype b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

QString WithCapitalFirst(const QString &text)
{
    QString s = text;
    if (!s.isEmpty() && recordCharacter(s[0].toUpper()))
        s[0] = s[0].toUpper();
    return s;
}
