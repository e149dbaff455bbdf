/*
 * Covers the time-left display from its parts up to a whole copy run. The first tests call the
 * formatting, percentage and estimate functions directly with chosen numbers. The last one copies
 * three real files through INST_CopyFiles with FakeOps supplying fixed delays, while TimeUi ties
 * each shown time to the file and chunk it appeared in.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "install/copyfiles.h"
#include "install/timeestimate.h"
#include "tests/install/fakes.h"
#include "tests/testmain/testenv.h"

namespace fs = std::filesystem;

namespace {

TEST(TimeLeft, Format)
{
    // Hours are neither wrapped at a day nor cut to two digits: 360000 seconds give "100:00:00".
    struct Case {
        uint64_t s;
        const char* text;
    } cases[] = {{3725, "01:02:05"}, {0, "00:00:00"}, {59, "00:00:59"}, {60, "00:01:00"},
                 {36000 + 9 * 60 + 9, "10:09:09"}, {100 * 3600, "100:00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(INST_FormatTimeLeft(c.s), c.text);
}

TEST(TimeLeft, PercentageIsClampedAndZeroWithoutATotal)
{
    EXPECT_EQ(INST_Percentage(0, 0), 0);
    EXPECT_EQ(INST_Percentage(50, 200), 25);
    EXPECT_EQ(INST_Percentage(300, 200), 100);
    EXPECT_EQ(INST_Percentage(4294967295ull, 4294967295ull), 100);
    // The share is rounded down, so 100 appears only when everything is copied. Multiplying these
    // values by 100 needs more than 32 bits.
    EXPECT_EQ(INST_Percentage(4294967294ull, 4294967295ull), 99);
}

TEST(TimeLeft, EstimateWaitsForACloseTimeAndTheSkippedSamples)
{
    CopyTiming t;
    t.samplesToSkip = 2;
    uint64_t s = 0;
    // No close time yet: no estimate, and the samples to skip stay.
    EXPECT_FALSE(INST_TimeChunk(&t, 10, 1000, 0, 100000, 3, &s));
    EXPECT_EQ(t.samplesToSkip, 2);
    t.haveCloseTime = true;
    t.closeMs = 500;
    t.openMs = 500;
    EXPECT_FALSE(INST_TimeChunk(&t, 10, 1000, 1000, 100000, 3, &s));
    EXPECT_FALSE(INST_TimeChunk(&t, 10, 1000, 2000, 100000, 3, &s));
    // Two samples were used up by the calls above, so the third is the first to give a figure. The
    // chunk just timed counts as copied: 100000 - 3000 - 1000 leaves 96000 bytes.
    ASSERT_TRUE(INST_TimeChunk(&t, 10, 1000, 3000, 100000, 3, &s));
    // (1000 ms x 3 files + 96000 bytes x 10 ms per 1000 bytes) / 1000.
    EXPECT_EQ(s, 3u + 960u / 1000u);
    // Slower chunks would raise it: not shown.
    EXPECT_FALSE(INST_TimeChunk(&t, 100000, 1000, 4000, 100000, 3, &s));
    // No estimate at all without a total.
    CopyTiming z;
    z.haveCloseTime = true;
    EXPECT_FALSE(INST_TimeChunk(&z, 10, 1000, 0, 0, 1, &s));
}

TEST(TimeLeft, HugeValuesStayIn64Bits)
{
    CopyTiming t;
    t.haveCloseTime = true;
    t.closeMs = 0xFFFFFFFFull;
    t.openMs = 0xFFFFFFFFull;
    uint64_t s = 0;
    ASSERT_TRUE(INST_TimeChunk(&t, 0xFFFFFFFFull, 1, 0, 0xFFFFFFFFull, 0xFFFFFFFFull, &s));
    EXPECT_GT(s, 0u);
}

// Notes which chunk of which file each shown time belongs to.
struct TimeUi : FakeUi {
    std::string file;
    // Reset when a file name is shown and raised by each Pump, so it equals the number of chunks
    // finished in the current file as long as the copy pumps once per chunk.
    int chunk = 0;
    std::vector<std::pair<std::string, int>> shownAt;
    void ShowFileName(const std::string& name) override
    {
        file = name;
        chunk = 0;
    }
    void SetTimeLeft(const std::string& text) override
    {
        FakeUi::SetTimeLeft(text);
        shownAt.push_back({file, chunk});
    }
    void Pump() override { ++chunk; }
};

// Minutes and seconds are found by counting back from the end, because the hours can have more
// than two digits.
uint64_t Seconds(const std::string& hms)
{
    return std::stoull(hms.substr(0, hms.size() - 6)) * 3600 + std::stoull(hms.substr(hms.size() - 5, 2)) * 60 +
           std::stoull(hms.substr(hms.size() - 2));
}

TEST(TimeLeft, ComputingForTheFirstTwoChunksAfterTheFirstFileAndNeverRising)
{
    std::string root = TEST_MakeDir("timeleft");
    fs::create_directories(root + "/src");
    WriteFileBytes(root + "/src/one", std::string(9000, 'x'));
    WriteFileBytes(root + "/src/two", std::string(9000, 'y'));
    WriteFileBytes(root + "/src/three", std::string(9000, 'z'));
    // Each file of 9000 bytes takes nine chunks of 1000, and ExactBytes is the sum of the three.
    // No close time exists during the first file, and the two samples to skip use up the first two
    // chunks of the second.
    std::string script =
        "[HEADER]\nNeedBytes=1\nExactBytes=27000\nBufSize=1000\nNumFiles=3\nNumTimeSamples=2\n"
        "[FILES]\nDisk\n one\n two\n three\n";
    UseScript(script);
    InstallPaths paths;
    paths.source = root + "/src/";
    paths.dest = root + "/dest/";
    InstallLog log;
    FakeOps ops;
    ops.msPerRead = 700;
    ops.msPerOpen = 40;
    ops.msPerClose = 30;
    TimeUi ui;
    ASSERT_TRUE(INST_CopyFiles(script, &paths, &log, ops, ui));
    ASSERT_GE(ui.shownAt.size(), 2u);
    // The first shown estimate: the third chunk of the second file.
    EXPECT_EQ(ui.shownAt[0], (std::pair<std::string, int>{"two", 2}));
    for (size_t i = 1; i < ui.timeTexts.size(); ++i)
        EXPECT_LE(Seconds(ui.timeTexts[i]), Seconds(ui.timeTexts[i - 1])) << i;
    EXPECT_EQ(ui.timeTexts.back(), "00:00:00");
}

}  // namespace
