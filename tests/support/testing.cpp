#include "support/testing.h"

#include "app/fonts.h"

namespace testing_support {

void initApplication() { RegisterProgramFonts(); }

TDM &loadedDM()
{
    static TDM *dm = [] {
        auto *m = new TDM;
        DM = m;
        m->openAll();
        return m;
    }();
    return *dm;
}

}  // namespace testing_support
