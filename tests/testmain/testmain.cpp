// Test entry: isolate the environment, start Qt offscreen, run GoogleTest.
#include "platform/application.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/testmain/testenv.h"

int main(int argc, char** argv)
{
    const std::string& home = TEST_ScratchDir();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TZ", "UTC", 1);
    ::testing::InitGoogleTest(&argc, argv);
    PLT_InitApplication(&argc, argv);
    int rc = RUN_ALL_TESTS();
    std::filesystem::remove_all(home);
    return rc;
}
