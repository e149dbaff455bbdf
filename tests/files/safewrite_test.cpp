// The safe writer: the target changes only by a completed write.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "files/chartfile.h"
#include "files/fileread.h"
#include "files/safewrite.h"
#include "tests/testchart/sample.h"
#include "tests/testchart/testchart.h"
#include "tests/testmain/testenv.h"

namespace {

// Lists the folder, which must exist, sorted because readdir gives no fixed order. Only the two
// standard dot entries are left out, so a hidden temporary file left behind would still show up in
// the comparisons.
std::vector<std::string> folderEntries(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.push_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<BYTE> bytesOf(const std::string& text) { return std::vector<BYTE>(text.begin(), text.end()); }

// Uses EXPECT because the ASSERT macros can't be used in a function that returns a value; a failed
// read is recorded and the caller's comparison goes on.
std::vector<BYTE> contents(const std::string& path)
{
    std::vector<BYTE> v;
    EXPECT_EQ(0, FILE_ReadAll(path, &v));
    return v;
}

} // namespace

TEST(SafeWrite, CreatesAndReplacesKeepingPermissions)
{
    std::string dir = TEST_MakeDir("safe_replace");
    std::string target = dir + "/chart.qln";
    ASSERT_EQ(0, SAFE_WriteFile(target, bytesOf("first")));
    EXPECT_EQ(bytesOf("first"), contents(target));
    // Sets a mode between the two writes, so the second must carry it over from the file it
    // replaces.
    chmod(target.c_str(), 0640);
    ASSERT_EQ(0, SAFE_WriteFile(target, bytesOf("second, longer")));
    EXPECT_EQ(bytesOf("second, longer"), contents(target));
    struct stat st;
    ASSERT_EQ(0, stat(target.c_str(), &st));
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(0640u, st.st_mode & 0777);
    EXPECT_EQ(std::vector<std::string>{"chart.qln"}, folderEntries(dir));
}

TEST(SafeWrite, FailedWriteLeavesTargetAndNoTemporaryFile)
{
    std::string dir = TEST_MakeDir("safe_fail");
    std::string target = dir + "/chart.qln";
    ASSERT_EQ(0, SAFE_WriteFile(target, bytesOf("old contents")));
    // Makes the next write fail; 0 below turns this off again.
    SAFE_FailNthWrite(1);
    EXPECT_EQ(3019, SAFE_WriteFile(target, bytesOf("new contents")));
    SAFE_FailNthWrite(0);
    EXPECT_EQ(bytesOf("old contents"), contents(target));
    EXPECT_EQ(std::vector<std::string>{"chart.qln"}, folderEntries(dir));

    // Streaming: a failure in the middle, and an abandoned write.
    SafeFile f;
    ASSERT_EQ(0, SAFE_Open(&f, target));
    SAFE_Write(&f, "abc", 3);
    SAFE_FailNthWrite(1);
    SAFE_Write(&f, "def", 3);
    // The results of single writes are not looked at: the file remembers the failure, and a later
    // write must not hide it from the commit.
    SAFE_Write(&f, "ghi", 3);
    EXPECT_EQ(3019, SAFE_Commit(&f));
    // The same SafeFile is opened again without an abandon, so a failed commit must have finished
    // with it.
    ASSERT_EQ(0, SAFE_Open(&f, target));
    SAFE_Write(&f, "abc", 3);
    SAFE_Abandon(&f);
    EXPECT_EQ(bytesOf("old contents"), contents(target));
    EXPECT_EQ(std::vector<std::string>{"chart.qln"}, folderEntries(dir));
}

TEST(SafeWrite, RefusesMissingFoldersAndFolderTargets)
{
    std::string dir = TEST_MakeDir("safe_refuse");
    // Covers a parent folder that doesn't exist and is not to be created, a target that is itself
    // a folder, and a path ending in a slash with no file name.
    EXPECT_EQ(3003, SAFE_WriteFile(dir + "/no/such/folder/x.qln", bytesOf("x")));
    EXPECT_EQ(3003, SAFE_WriteFile(dir, bytesOf("x")));
    EXPECT_EQ(3003, SAFE_WriteFile(dir + "/", bytesOf("x")));
    EXPECT_TRUE(folderEntries(dir).empty());
}

// A device or pipe is never renamed over: it stays what it was.
TEST(SafeWrite, RefusesTargetsThatAreNotRegularFiles)
{
    std::string dir = TEST_MakeDir("safe_special");
    std::string pipe = dir + "/pipe.txt";
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    // Opening a pipe to write would normally wait for a reader, and there is none, so the target
    // must be refused before that.
    EXPECT_EQ(3003, SAFE_WriteFile(pipe, bytesOf("x")));
    struct stat st;
    ASSERT_EQ(0, ::stat(pipe.c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(std::vector<std::string>{"pipe.txt"}, folderEntries(dir));
}

TEST(SafeWrite, ChartSaveOverExistingFileThatFailsKeepsTheOldChart)
{
    std::string dir = TEST_MakeDir("safe_chart");
    std::string target = dir + "/org.qln";
    TestChart tc;
    ASSERT_TRUE(tc.open(TC_FILE_CHART));
    TC_BuildSample(tc, false);
    ASSERT_EQ(0, CHF_WriteChart(tc.doc, target));
    std::vector<BYTE> saved = contents(target);
    // Without a change, the new chart could write the same bytes as the old, and the comparison
    // below would prove nothing.
    tc.label("a change", RECT{0, 0, 480, 160});
    SAFE_FailNthWrite(1);
    // The chart writer must pass on the safe writer's 3019 and leave the target as it was.
    EXPECT_EQ(3019, CHF_WriteChart(tc.doc, target));
    SAFE_FailNthWrite(0);
    EXPECT_EQ(saved, contents(target));
    EXPECT_EQ(std::vector<std::string>{"org.qln"}, folderEntries(dir));
    tc.close();
}
