// Test entry: isolate the environment, start Qt offscreen, script message
// boxes and dialogs, run GoogleTest.
#include "platform/application.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/testscript.h"
#include "tests/testmain/testenv.h"

namespace {

// A message box or dialog that no test scripted fails the running test.
class UnscriptedIsAFailure : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        TS_SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const std::string& home = TEST_ScratchDir();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    const std::string runtime = home + "/runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TZ", "UTC", 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new UnscriptedIsAFailure);
    PLT_InitApplication(&argc, argv);
    TS_SetScripted(true);
    int rc = RUN_ALL_TESTS();
    PLT_EndApplication();
    std::filesystem::remove_all(home);
    return rc;
}
