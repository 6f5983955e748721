#include "core/edition.h"

extern const int PrisonEdition = 0;
