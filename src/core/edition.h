#pragma once

// 0 for the ordinary edition, 1 for the edition used in penitentiary institutions.
// Each program links exactly one definition (src/edition/edition0.cpp or edition1.cpp),
// so the value is fixed when the program is built and never changes while it runs.
extern const int PrisonEdition;
