#pragma once

#include <QString>
#include <QStringView>

// The longest beginning of text that is at most maxUnits UTF-16 code units long and ends on a
// boundary between whole characters: a surrogate pair, or a letter with its combining marks,
// is kept whole or left out whole, never split (a lone surrogate prints as garbage, and "й"
// typed as "и" + breve would turn into "и"). Counting code units makes the result fit any
// limit counted the same way (a field's width, QLineEdit::maxLength) and never exceed one
// counted in characters. maxUnits below 0 counts as 0.
QString cutToWholeChars(QStringView text, qsizetype maxUnits);
