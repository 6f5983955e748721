#pragma once

#include <QString>
#include <QStringList>

// The workstation counts as having no printer when the list is empty, or when its only entry
// is one of the two document writers that come with the office suite and print nothing on
// paper. Names are compared exactly (case-sensitive).
bool NoPrinterInstalled(const QStringList &printers);

// The Ukrainian group among the user's keyboard layouts: the index (0-based) of the first
// group whose name starts with "Ukrainian", else the group of a "ua" layout in the XKB
// symbols description (e.g. "pc+us+ua:2+inet(evdev)" gives 1); -1 when there is none.
int UkrainianLayoutGroup(const QStringList &groupNames, const QString &symbols);
