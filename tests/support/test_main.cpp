#include "support/testing.h"

#include <gtest/gtest.h>

#include "app/application.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application object: its guard and key rules hold in the tests too.
    TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::initApplication();
    return RUN_ALL_TESTS();
}
