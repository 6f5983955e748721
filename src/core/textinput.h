#pragma once

#include <QString>

// Texts typed or pasted into one-line fields. What the record keeps is printed on the card and
// coded into nothing else, so nothing that could move, hide or garble printed text may reach it.

// The spellings of the apostrophe people type or paste: the modifier letter that Ukrainian
// keyboard layouts give, the typographic quotes, the grave accent, the ASCII one.
bool IsApostrophe(QChar c);
// The apostrophe the record keeps: the one the directories' names (and so the printed address
// beside a typed street) are written with.
inline constexpr char16_t kRecordApostrophe = u'\'';

// A one-line field's text: every apostrophe becomes the record's one (a form the record's
// character set lacks would otherwise vanish from the word, "Обʼїзна" printing as "Обїзна"); line breaks, tabs and other control characters become a space;
// bidirectional controls (an override would turn the rest of a printed line around) and other
// invisible format characters are removed, as are unpaired surrogates and non-characters; a letter
// typed as a base and a combining mark is composed into one; what the record's character set
// (Windows-1251) cannot hold is removed: marks that compose with nothing, emoji, other scripts.
QString SanitizeSingleLine(const QString &text);

// SanitizeSingleLine's text without the blanks and control characters at its ends: what a
// field's value is once its editor lets it go.
QString TrimmedSingleLine(const QString &text);

// The text with its first character raised to a capital where the record's character set holds
// that capital, and left as it is otherwise: the capital of "µ" is Greek, which the documents'
// faces draw in a substitute face or not at all.
QString WithCapitalFirst(const QString &text);
