#pragma once

#include <QString>
#include <QStringView>

// The incremental search of the pickers' trees and lists. People type a place or a school the
// way they call it: "Верхівка", not "с.Верхівка"; "Луцька гімназія", not "Комунальний заклад
// "Луцька гімназія"". A name is found by the start of its full text, or by the start of the
// name proper: after the kind of a unit ("м.", "с.", "смт ", "с-ще ") or the legal form of a
// school ("Комунальний заклад" and its opening quote). Letter case and the spelling of the
// apostrophe do not matter.
bool SearchNameMatches(QStringView name, QStringView typed);

// The name proper, without the kind or legal form in front of it (the whole name when it has
// none).
QStringView ProperName(QStringView name);
