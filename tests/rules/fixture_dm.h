#pragma once

#include "core/dm.h"

#include <memory>

namespace rules_test {

// A data module with a few rows in the tables the registration rules read: the subjects,
// languages and subject-language pairs, the street types, the Crimean example units, two
// schools (one of each edition) and an empty applicant record in edit state. The directories'
// filters are off.
std::unique_ptr<TDM> fixtureDM();

// Ticks subjects (SubjID -> LangID, 0 for none) in mdSubjects and clears all others.
void tickSubjects(TDM &dm, const QList<QPair<int, int>> &subjects);

}  // namespace rules_test
