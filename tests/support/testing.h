#pragma once

#include "core/dm.h"

namespace testing_support {

// Application-wide set-up every test program shares (fonts, formats).
void initApplication();

// A data module with every table opened as after the splash. Created once per test program.
TDM &loadedDM();

}  // namespace testing_support
