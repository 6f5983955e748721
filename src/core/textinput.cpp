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
    QString kept;
    kept.reserve(composed.size());
    for (QChar c : composed)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_SpacingCombining
            && c.category() != QChar::Mark_Enclosing)
            kept += c;
    return kept;
}
