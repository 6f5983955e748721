#include "core/textcut.h"

#include <QTextBoundaryFinder>

QString cutToWholeChars(QStringView text, qsizetype maxUnits)
{
    if (text.size() <= maxUnits)
        return text.toString();
    if (maxUnits <= 0)
        return QString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    graphemes.setPosition(maxUnits);
    // setPosition() stays on maxUnits when it is a boundary; otherwise step back to the last one.
    const qsizetype end = graphemes.isAtBoundary() ? maxUnits : graphemes.toPreviousBoundary();
    return text.first(qMax<qsizetype>(end, 0)).toString();
}
