/*
 * Runs the installer's copy step on real folders, with a fake file layer and a fake user interface
 * that inject faults and give scripted answers. The fixture lays out three source files; a test
 * changes the paths, the script header or the fakes, runs the copy, and then looks at the result,
 * the warnings and the files on disk. The log filled by the run is what undo and commit work from,
 * so tests of those two call them after the run with the same log. The creatable check and the
 * digit grouping are tested by themselves, without the fixture.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "install/abort.h"
#include "install/copyfiles.h"
#include "install/freespace.h"
#include "resources/install/installids.h"
#include "tests/install/fakes.h"
#include "tests/testmain/testenv.h"

namespace fs = std::filesystem;

namespace {

// The step of 31 repeats only after 256 bytes. A 10000-byte chunk is 39 such rounds and 16 bytes
// more, so a chunk lost or put in the wrong place changes the bytes that follow and not just the
// length.
std::string Bytes(size_t n, char seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = (char)(seed + i * 31);
    return s;
}

class CopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TEST_MakeDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        source = root + "/src/";
        fs::create_directories(source);
        WriteFileBytes(source + "a.bin", Bytes(25000, 'a'));
        WriteFileBytes(source + "b.bin", Bytes(7000, 'b'));
        WriteFileBytes(source + "c.bin", Bytes(1, 'c'));
        paths.source = source;
        // Not created here: the copy has to make it, and the log has to record that. Tests that
        // need an existing destination make it themselves.
        paths.dest = root + "/dest/";
    }
    // ExactBytes is the sum of the three file sizes, 25000 + 7000 + 1 = 32001; change it together
    // with the files in SetUp. The second file gets a destination name of its own, so the copy
    // also has to create a sub folder.
    std::string Script(const std::string& header = "NeedBytes=100\nBufSize=10000\nNumTimeSamples=2\nNumFiles=3\n")
    {
        return "[HEADER]\nExactBytes=32001\n" + header +
               "[FILES]\nProgram Disk\n a.bin\n b.bin sub/b.bin\n c.bin\n";
    }
    // Uses the fixture's paths and log, which the copy may change, so a test reads them
    // afterwards. A test with a fake of its own calls INST_CopyFiles directly, after UseScript.
    bool Run(const std::string& script)
    {
        UseScript(script);
        return INST_CopyFiles(script, &paths, &log, ops, ui);
    }
    std::string root;
    std::string source;
    InstallPaths paths;
    InstallLog log;
    FakeOps ops;
    FakeUi ui;
};

TEST_F(CopyTest, CopiesEveryFileAndLogsWhatItCreated)
{
    ASSERT_TRUE(Run(Script()));
    EXPECT_EQ(ReadFileBytes(paths.dest + "a.bin"), Bytes(25000, 'a'));
    EXPECT_EQ(ReadFileBytes(paths.dest + "sub/b.bin"), Bytes(7000, 'b'));
    EXPECT_EQ(ReadFileBytes(paths.dest + "c.bin"), Bytes(1, 'c'));
    // The names shown are those of the source, in script order: "b.bin" and not "sub/b.bin".
    EXPECT_EQ(ui.fileNames, (std::vector<std::string>{"a.bin", "b.bin", "c.bin"}));
    EXPECT_EQ(ui.percents.back(), 100);
    // Equal neighbours are allowed, a step back is not.
    for (size_t i = 1; i < ui.percents.size(); ++i)
        EXPECT_LE(ui.percents[i - 1], ui.percents[i]);
    EXPECT_EQ(ui.timeTexts.back(), "00:00:00");
    // Only what the run made: the destination, its sub folder and three files.
    size_t folders = 0, files = 0;
    for (const InstLogEntry& e : log.entries)
        (e.kind == LOG_FOLDER ? folders : files) += 1;
    EXPECT_EQ(folders, 2u);
    EXPECT_EQ(files, 3u);
    for (const auto& e : fs::recursive_directory_iterator(paths.dest))
        EXPECT_EQ(e.path().string().find(".qlnpart"), std::string::npos) << e.path();
}

TEST_F(CopyTest, CopiesKeepTheProgramsModeAndTime)
{
    fs::permissions(source + "a.bin", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // Set two days back, so that a copy which merely got the time of copying could not pass.
    fs::file_time_type when = fs::last_write_time(source + "a.bin") - std::chrono::hours(48);
    fs::last_write_time(source + "a.bin", when);
    ASSERT_TRUE(Run(Script()));
    EXPECT_EQ(fs::status(paths.dest + "a.bin").permissions(), fs::status(source + "a.bin").permissions());
    EXPECT_EQ(fs::last_write_time(paths.dest + "a.bin"), when);
}

TEST_F(CopyTest, ShortReadsAreReadAgainUntilTheEnd)
{
    // At 333 bytes a read, a.bin takes 75 full reads and a last one of 25 bytes. A copy that took
    // a short read for the end of the file would stop after the first.
    ops.maxRead = 333;
    ASSERT_TRUE(Run(Script()));
    EXPECT_EQ(ReadFileBytes(paths.dest + "a.bin"), Bytes(25000, 'a'));
}

TEST_F(CopyTest, ZeroBufSizeUsesTheDefault)
{
    ASSERT_TRUE(Run(Script("NeedBytes=100\nBufSize=0\nNumFiles=3\n")));
    EXPECT_EQ(ReadFileBytes(paths.dest + "a.bin"), Bytes(25000, 'a'));
}

void ExpectTransferErrorAndNothingHalfDone(const FakeUi& ui, const std::string& dest)
{
    // Guards the back() below against an empty list. A failed ASSERT leaves only this function,
    // and the calling test goes on.
    ASSERT_FALSE(ui.warnings.empty());
    EXPECT_EQ(ui.warnings.back().id, IDS_TRANSFER_ERROR);
    // Only the file that failed has to be absent; nothing is said of a.bin, which was complete
    // before the fault.
    EXPECT_FALSE(fs::exists(dest + "sub/b.bin"));
    for (const auto& e : fs::recursive_directory_iterator(dest))
        EXPECT_EQ(e.path().string().find(".qlnpart"), std::string::npos) << e.path();
}

TEST_F(CopyTest, ShortWriteIsATransferError)
{
    // With BufSize=10000, a.bin takes the writes 1 to 3 (10000, 10000 and 5000 bytes), so the
    // fourth belongs to b.bin. Other file sizes or another buffer size would move the fault.
    ops.shortWriteAt = 4;   // the second file's first chunk
    EXPECT_FALSE(Run(Script()));
    ExpectTransferErrorAndNothingHalfDone(ui, paths.dest);
}

TEST_F(CopyTest, ErrorOnCloseIsATransferError)
{
    struct CloseFault : FakeOps {
        bool Close(int fd) override
        {
            // The real close comes first, so that the descriptor is not leaked, and only the
            // answer is changed. The size test limits the fault to the time before a third file is
            // created, whose descriptor could have the same number.
            bool ok = FakeOps::Close(fd);
            return createdFds.size() == 2 && fd == createdFds[1] ? false : ok;
        }
    } closeFault;
    UseScript(Script());
    EXPECT_FALSE(INST_CopyFiles(Script(), &paths, &log, closeFault, ui));
    ExpectTransferErrorAndNothingHalfDone(ui, paths.dest);
}

TEST_F(CopyTest, MissingFileBringsUpTheDiskPromptAndTheCorrectedFolderFindsIt)
{
    std::string elsewhere = root + "/disk2/";
    fs::create_directories(elsewhere);
    fs::rename(source + "b.bin", elsewhere + "b.bin");
    // c.bin is needed here too: the corrected folder stays the source for the files after b.bin.
    fs::copy_file(source + "c.bin", elsewhere + "c.bin");
    // The first answer names a folder that does not exist, so the same label is asked for again.
    // The second has no trailing slash, yet paths.source must end up with one.
    ui.diskAnswers = {root + "/nothing-here", root + "/disk2"};
    ASSERT_TRUE(Run(Script()));
    EXPECT_EQ(ui.diskLabels, (std::vector<std::string>{"Program Disk", "Program Disk"}));
    EXPECT_EQ(paths.source, elsewhere);
    EXPECT_EQ(ReadFileBytes(paths.dest + "sub/b.bin"), Bytes(7000, 'b'));
}

TEST_F(CopyTest, DiskPromptExitAborts)
{
    fs::remove(source + "b.bin");
    EXPECT_FALSE(Run(Script()));
    EXPECT_TRUE(INST_Aborted());
    // Leaving the prompt ends the copy at once, without a second question.
    EXPECT_EQ(ui.diskLabels.size(), 1u);
}

TEST_F(CopyTest, DiskPromptStopsWhenTheRunIsAborted)
{
    fs::remove(source + "b.bin");
    struct AbortingUi : FakeUi {
        bool AskForDisk(const std::string& label, std::string* folder) override
        {
            diskLabels.push_back(label);
            INST_SetAbort(true);   // Cancel pressed while the prompt was up
            // The answer says to go on, but b.bin is still missing. Only a look at the abort flag
            // after the prompt keeps the copy from asking again without end.
            return true;
        }
    } aborting;
    UseScript(Script());
    EXPECT_FALSE(INST_CopyFiles(Script(), &paths, &log, ops, aborting));
    EXPECT_EQ(aborting.diskLabels.size(), 1u);
}

TEST_F(CopyTest, NotEnoughSpaceNamesTheMountPointWithGroupedDigits)
{
    ops.fakeSpace = true;
    // One byte less than the NeedBytes=1000000 given below, the narrowest case that must be
    // refused.
    ops.freeBytes = 999999;
    ops.mountPoint = "/home";
    int asked = 0;
    // The first answer accepts the paths unchanged, so the space check fails again and asks a
    // second time; the second answer gives up. That makes the count of 2 below.
    ui.pathAnswers = {[&](InstallPaths*) {
                          ++asked;
                          return true;
                      },
                      [&](InstallPaths*) {
                          ++asked;
                          return false;
                      }};
    EXPECT_FALSE(Run(Script("NeedBytes=1000000\n")));
    ASSERT_GE(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0].id, IDS_NOSPACE1);
    EXPECT_EQ(ui.warnings[0].extra,
              "/home drive to install Quillon\r(1,000,000 bytes are needed, \r\t999,999 bytes are available)");
    EXPECT_EQ(asked, 2);
    // The space is checked before the destination is made, so a refusal leaves nothing on the
    // disk.
    EXPECT_FALSE(fs::exists(paths.dest));
}

// A destination that cannot be made says so, with the system's reason, before
// anything is copied (never that the disk is full), and the paths are asked again.
TEST_F(CopyTest, UnwritableDestinationSaysWhyAndAsksAgain)
{
    struct Case {
        const char* name;
        int reason;
    } cases[] = {{"denied", EACCES}, {"readonly", EROFS}, {"underfile", ENOTDIR}};
    for (const Case& c : cases) {
        std::string base = root + "/" + c.name;
        fs::create_directories(base);
        std::string bad = base + "/Quillon/";
        // A real file in the way produces this error by itself; the other two reasons are injected
        // through the fake file layer.
        if (c.reason == ENOTDIR) {
            WriteFileBytes(base + "/plain", "x");   // a file where a folder should be
            bad = base + "/plain/Quillon/";
        } else {
            ops.unwritable = base;
            ops.unwritableErrno = c.reason;
        }
        ops.fakeSpace = true;
        ops.freeBytes = 0;   // the space check would complain too; it must not be reached
        paths.dest = bad;
        // Starts the warnings and the question count afresh, since the checks below count them for
        // one case alone.
        ui = FakeUi();
        ui.pathAnswers = {[&](InstallPaths* p) {
            // The fake space is switched off with the corrected path; left at 0 bytes, it would
            // refuse the second attempt too.
            ops.fakeSpace = false;
            p->dest = root + "/" + c.name + "-good/";
            return true;
        }};
        EXPECT_TRUE(Run(Script())) << c.name;
        ASSERT_GE(ui.warnings.size(), 1u) << c.name;
        EXPECT_EQ(ui.warnings[0].id, IDS_CANNOT_CREATE_DIR) << c.name;
        EXPECT_EQ(ui.warnings[0].extra, bad + ": " + std::strerror(c.reason)) << c.name;
        EXPECT_EQ(ui.warnings.size(), 1u) << c.name;
        EXPECT_EQ(ui.pathsAsked, 1) << c.name;
        EXPECT_FALSE(fs::exists(bad)) << c.name;
        EXPECT_EQ(ReadFileBytes(root + "/" + c.name + "-good/c.bin"), Bytes(1, 'c')) << c.name;
        ops.unwritable.clear();
    }
}

TEST(CheckCreatable, FolderThatIsThereOrCanBeMade)
{
    InstFileOps& ops = INST_SystemFileOps();
    std::string root = TEST_MakeDir("creatable");
    // Filled beforehand, to show that a successful check empties the text instead of leaving an
    // old reason in it.
    std::string extra = "old";
    EXPECT_EQ(INST_CheckCreatable(root + "/", ops, &extra), 0);
    EXPECT_EQ(extra, "");
    // Two missing levels are fine, as long as the folder above them can take them.
    EXPECT_EQ(INST_CheckCreatable(root + "/two/levels/", ops, &extra), 0);
    EXPECT_FALSE(fs::exists(root + "/two"));   // the check makes nothing
    WriteFileBytes(root + "/file", "x");
    // Something that exists is not enough: the path itself is a plain file here, so the reason is
    // ENOTDIR.
    EXPECT_EQ(INST_CheckCreatable(root + "/file", ops, &extra), IDS_CANNOT_CREATE_DIR);
    EXPECT_EQ(extra, root + "/file: " + std::strerror(ENOTDIR));
}

TEST_F(CopyTest, RelativeDestinationIsNotAvailable)
{
    // Refused with a warning before the paths are asked again; the absolute path in the answer
    // then lets the same run finish.
    paths.dest = "relative/dest/";
    ui.pathAnswers = {[&](InstallPaths* p) {
        p->dest = root + "/dest/";
        return true;
    }};
    EXPECT_TRUE(Run(Script()));
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0].id, IDS_NO_DRIVE);
}

TEST(GroupDigits, Table)
{
    struct Case {
        // The values sit on both sides of each new separator, and the last is the largest 32-bit
        // number.
        uint64_t v;
        const char* s;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {999999, "999,999"}, {1000000, "1,000,000"},
                 {4294967295u, "4,294,967,295"}};
    for (const Case& c : cases)
        EXPECT_EQ(INST_GroupDigits(c.v, ","), c.s);
}

TEST_F(CopyTest, CancelRemovesCopiedFilesAndBothCreatedLevelsButKeepsWhatWasThere)
{
    std::string existing = root + "/existing";
    fs::create_directories(existing);
    WriteFileBytes(existing + "/keep.txt", "mine");
    paths.dest = existing + "/two/levels/";
    ui.onPump = [&](int pump) {
        // With BufSize=2000, a.bin is 13 chunks and b.bin 4, so the pump number depends on the
        // file sizes and the buffer size. After a change to either, the abort may fall into
        // another file.
        if (pump == 15)
            INST_SetAbort(true);   // Cancel answered Yes while b.bin is copied
    };
    EXPECT_FALSE(Run(Script("NeedBytes=100\nBufSize=2000\nNumFiles=3\n")));
    EXPECT_TRUE(ui.warnings.empty());
    // An aborted copy leaves the finished files where they are; taking them away is the work of
    // INST_LogUndo below.
    EXPECT_TRUE(fs::exists(paths.dest + "a.bin"));
    INST_LogUndo(&log, ops);
    EXPECT_FALSE(fs::exists(existing + "/two"));
    EXPECT_EQ(ReadFileBytes(existing + "/keep.txt"), "mine");
    size_t left = 0;
    for (const auto& e : fs::recursive_directory_iterator(existing)) {
        (void)e;
        ++left;
    }
    // keep.txt alone, so both "two" and "two/levels" are gone while the folder that was there
    // before stays.
    EXPECT_EQ(left, 1u);
}

TEST_F(CopyTest, AbortRestoresAReplacedFileAndRemovesOnlyEmptyFolders)
{
    fs::create_directories(paths.dest + "sub");
    WriteFileBytes(paths.dest + "a.bin", "old a");
    // This file is not in the log, so undo may remove b.bin from the folder but neither this file
    // nor the folder.
    WriteFileBytes(paths.dest + "sub/users-file", "x");
    ASSERT_TRUE(Run(Script()));
    EXPECT_EQ(ReadFileBytes(paths.dest + "a.bin"), Bytes(25000, 'a'));
    // Undo also works after a copy that succeeded: the replaced a.bin gets its old bytes back,
    // while c.bin, which had no predecessor, disappears.
    INST_LogUndo(&log, ops);
    EXPECT_EQ(ReadFileBytes(paths.dest + "a.bin"), "old a");
    EXPECT_FALSE(fs::exists(paths.dest + "sub/b.bin"));
    EXPECT_FALSE(fs::exists(paths.dest + "c.bin"));
    EXPECT_EQ(ReadFileBytes(paths.dest + "sub/users-file"), "x");
    size_t left = 0;
    for (const auto& e : fs::recursive_directory_iterator(paths.dest)) {
        (void)e;
        ++left;
    }
    EXPECT_EQ(left, 3u);   // a.bin, sub, sub/users-file
}

TEST_F(CopyTest, CommitDropsTheOldContentOfReplacedFiles)
{
    fs::create_directories(paths.dest);
    WriteFileBytes(paths.dest + "a.bin", "old a");
    ASSERT_TRUE(Run(Script()));
    // Until the commit the old bytes of a.bin are kept, as the undo test above relies on.
    // Afterwards no file with the .qlnold mark may be left beside the new one.
    INST_LogCommit(&log, ops);
    for (const auto& e : fs::directory_iterator(paths.dest))
        EXPECT_EQ(e.path().string().find(".qlnold"), std::string::npos) << e.path();
    EXPECT_EQ(ReadFileBytes(paths.dest + "a.bin"), Bytes(25000, 'a'));
}

TEST_F(CopyTest, UnwritableDestinationNamesTheFile)
{
    ops.failCreates = true;
    EXPECT_FALSE(Run(Script()));
    // One warning and no more, and it names the destination file that could not be created, not
    // its source.
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0].id, IDS_CANNOT_WRITE);
    EXPECT_EQ(ui.warnings[0].extra, paths.dest + "a.bin");
}

}  // namespace
