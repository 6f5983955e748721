#include "core/textinput.h"

QString SanitizeSingleLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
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
        default:
            out += c;
        }
    }
    return out;
}
