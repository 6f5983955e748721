#include "core/textinput.h"

#include <QTextBoundaryFinder>

qsizetype FieldTextLength(const QString &text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return n;
}

QString CutToFieldWidth(const QString &text, qsizetype width)
{
    if (width < 0 || FieldTextLength(text) <= width)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype cut = 0, counted = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        counted += FieldTextLength(text.mid(cut, next - cut));
        if (counted > width)
            break;
        cut = next;
    }
    return text.left(cut);
}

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
