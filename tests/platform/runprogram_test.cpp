// Waiting for a started program while the windows keep running.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/desktopshell.h"

namespace {

// Counts the calls of the pump; the parameterized test sets it back to 0 before each run.
int g_pumps = 0;
void countPump(void*) { ++g_pumps; }

struct Run {
    const char* script;
    int status;
};

class RunProgram : public ::testing::TestWithParam<Run> {};

// The exit status is known; the caller's messages run meanwhile.
TEST_P(RunProgram, AnswersTheExitStatusAndPumpsMeanwhile)
{
    g_pumps = 0;
    // None of the cases expects 99, so a status that was never filled in fails the comparison.
    int status = 99;
    ASSERT_TRUE(DESK_RunProgram({"sh", "-c", GetParam().script}, 10000, countPump, nullptr, &status));
    EXPECT_EQ(status, GetParam().status);
    EXPECT_GT(g_pumps, 0);
}

// The short sleep keeps each program alive long enough for the pump to run. In the last case the
// shell kills itself, so there is no exit code and the answer is -1.
INSTANTIATE_TEST_SUITE_P(Statuses, RunProgram,
                         ::testing::Values(Run{"sleep 0.1; exit 0", 0}, Run{"sleep 0.1; exit 3", 3},
                                           Run{"sleep 0.1; exit 4", 4}, Run{"sleep 0.1; kill -9 $$", -1}));

TEST(RunProgramLimit, StopsWaitingAtTheLimit)
{
    int status = 0;
    auto start = std::chrono::steady_clock::now();
    // Reaching the limit still counts as a successful start; the status tells that the program has
    // not ended.
    ASSERT_TRUE(DESK_RunProgram({"sleep", "3"}, 100, countPump, nullptr, &status));
    EXPECT_EQ(status, DESK_STILL_RUNNING);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(RunProgramLimit, AProgramThatCannotStartIsNoStart)
{
    int status = 0;
    EXPECT_FALSE(DESK_RunProgram({"/nonexistent/viewer", "x"}, 1000, countPump, nullptr, &status));
    // An empty argument list names no program, so it is refused like a path that does not exist.
    EXPECT_FALSE(DESK_RunProgram({}, 1000, countPump, nullptr, &status));
}

}  // namespace
