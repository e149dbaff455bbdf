// The recent-file list: the settings file's File1 to File4, the File menu's
// foot, reopening an entry, and the settings file after a whole run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "doc/document.h"
#include "files/chartfile.h"
#include "files/opensave.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/profile.h"
#include "platform/testdriver.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "shell/recentfiles.h"
#include "shell/startup.h"
#include "shell/viewsettings.h"
#include "tests/platform/scriptguard.h"
#include "tests/testmain/testenv.h"

namespace {

// Runs the editor from startup to closing and checks the recent-file list as it appears in the
// settings file, at the foot of the File menu and through APP_RecentFile. start() and stop()
// enclose one run, so a test can restart the editor and see what the settings file preserved. That
// file is deleted before the first start() and after the last stop(), which gives each test an
// empty list. The tests open, save or add files and then compare key(), which counts from 1, with
// foot(), which includes the separator.
class RecentFilesTest : public DrivenTest {
protected:
    void SetUp() override
    {
        DrivenTest::SetUp();
        RES_UseEditorResources();
        std::filesystem::remove(PROF_SettingsFilePath());
        dir = TEST_MakeDir("recent");
        start();
    }
    void TearDown() override
    {
        stop();
        std::filesystem::remove(PROF_SettingsFilePath());
        DrivenTest::TearDown();
    }
    void start()
    {
        main = APP_Startup(1, GetClassInfo("MainClass", nullptr), nullptr, SW_SHOWNORMAL);
        ASSERT_NE(main, 0);
        TD_Pump();
    }
    void stop()
    {
        // A test may have stopped the editor already, leaving main at 0, so calling stop() again
        // has to be harmless.
        if (IsWindow(main))
            DestroyWindow(main);
        TD_Pump();
        main = 0;
    }
    // A chart file of the running editor's chart.
    std::string chartFile(const std::string& name)
    {
        std::string path = dir + "/" + name;
        // Writes the chart without going through a menu command, which leaves the recent list
        // alone. Only opening the file later puts it there.
        EXPECT_EQ(CHF_WriteChart(CHART_Current(), path), 0);
        return path;
    }
    void open(const std::string& path) { ASSERT_EQ(FILE_Open(main, path, FORMAT_UNKNOWN, false), 0) << path; }
    static std::string key(int n)
    {
        std::string v;
        // The default tells a missing key from one that is present but empty: the first gives
        // "missing", the second an empty string.
        GetProfileString("Quillon", "File" + std::to_string(n), "missing", &v);
        return v;
    }
    std::vector<std::string> keys() { return {key(1), key(2), key(3), key(4)}; }
    // The File menu's items after "E&xit", as texts ("-" a separator).
    std::vector<std::string> foot()
    {
        HMENU file = GetSubMenu(GetMenu(main), 0);
        std::vector<std::string> items;
        bool after = false;
        for (int i = 0; i < GetMenuItemCount(file); ++i) {
            UINT id = GetMenuItemID(file, i);
            if (after) {
                std::string t;
                GetMenuString(file, (UINT)i, &t, MF_BYPOSITION);
                items.push_back((GetMenuState(file, (UINT)i, MF_BYPOSITION) & MF_SEPARATOR) ? "-" : t);
            }
            // Updated after the item has been handled, so Exit itself is left out. A menu ending
            // in Exit, a separator and one file gives "-" and the "&1" text.
            after = after || id == (UINT)IDM_EXIT;
        }
        return items;
    }
    std::string dir;
    HWND main = 0;
};

TEST_F(RecentFilesTest, AnEmptyListEndsTheFileMenuWithExit)
{
    EXPECT_TRUE(foot().empty());
    // The index counts from 0, so 0 stands for the File1 key. An unused place gives an empty
    // string.
    EXPECT_EQ(APP_RecentFile(0), "");
}

TEST_F(RecentFilesTest, FourOpensThenAFifthThenReopeningTheThird)
{
    std::vector<std::string> f;
    for (const char* n : {"a.qln", "b.qln", "c.qln", "d.qln", "e.qln"})
        f.push_back(chartFile(n));
    // Opened in the order a, b, c, d, so the list reads d, c, b, a with the newest first.
    for (int i = 0; i < 4; ++i)
        open(f[(size_t)i]);
    EXPECT_EQ(keys(), (std::vector<std::string>{f[3], f[2], f[1], f[0]}));
    std::vector<std::string> items = foot();
    // One separator and four files.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0], "-");
    EXPECT_EQ(items[1], "&1 " + f[3]);
    EXPECT_EQ(items[4], "&4 " + f[0]);

    open(f[4]);   // the oldest drops out
    EXPECT_EQ(keys(), (std::vector<std::string>{f[4], f[3], f[2], f[1]}));

    // Entry 3 moves to the top; entries 1 and 2 shift down; entry 4 stays.
    ASSERT_TRUE(TD_Command(main, IDM_RECENT3));
    TD_Pump();
    EXPECT_EQ(CHART_FileName(), f[2]);
    EXPECT_EQ(keys(), (std::vector<std::string>{f[2], f[4], f[3], f[1]}));
    EXPECT_EQ(foot()[1], "&1 " + f[2]);

    // Opening the most recent again changes nothing.
    ASSERT_TRUE(TD_Command(main, IDM_RECENT1));
    TD_Pump();
    EXPECT_EQ(keys(), (std::vector<std::string>{f[2], f[4], f[3], f[1]}));

    // The list is there after a restart.
    stop();
    // A new run has nothing in memory, so the list it shows must come from the settings file.
    start();
    EXPECT_EQ(APP_RecentFile(0), f[2]);
    EXPECT_EQ(foot().size(), 5u);
    EXPECT_EQ(foot()[4], "&4 " + f[1]);
}

TEST_F(RecentFilesTest, SavingUnderANameAndClosingANamedChartAddIt)
{
    std::string saved = dir + "/saved.qln";
    ASSERT_EQ(FILE_SaveTo(main, saved, FORMAT_NORMAL), 0);
    EXPECT_EQ(key(1), saved);
    std::string other = chartFile("other.qln");
    // This replaces the saved chart, which has a name and so belongs in the list too. The newly
    // opened file must still end up ahead of it.
    open(other);
    EXPECT_EQ(key(1), other);
    EXPECT_EQ(key(2), saved);
}

TEST_F(RecentFilesTest, PathsAreKeptWholeAndShownWithoutTheCurrentDirectory)
{
    // No such file is created; adding a path to the list does not need the file to exist, and its
    // length must not cut it short.
    std::string longPath = dir + "/" + std::string(300, 'x') + ".qln";
    APP_AddRecentFile(longPath);
    EXPECT_EQ(key(1), longPath);
    EXPECT_EQ(APP_RecentFile(0), longPath);
    EXPECT_EQ(foot()[1], "&1 " + longPath);

    std::error_code ec;
    // The current directory belongs to the whole process, so it is kept here and restored at the
    // end for the tests that follow.
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EQ(APP_RecentDisplayForm(dir + "/here.qln"), "here.qln");
    EXPECT_EQ(APP_RecentDisplayForm(dir + "/sub/deeper.qln"), "sub/deeper.qln");
    EXPECT_EQ(APP_RecentDisplayForm("/elsewhere/chart.qln"), "/elsewhere/chart.qln");   // the leading "/" stays
    // A relative name is kept as the full path of the file.
    APP_AddRecentFile("rel.qln");
    // The stored key does not depend on the current directory; only the menu text is shortened
    // against it.
    EXPECT_EQ(key(1), dir + "/rel.qln");
    EXPECT_EQ(foot()[1], "&1 rel.qln");
    ASSERT_EQ(chdir(cwd.c_str()), 0);
}

TEST_F(RecentFilesTest, AnAmpersandInAPathIsNoMnemonic)
{
    APP_AddRecentFile("/charts/R&D.qln");
    // In menu text a single ampersand marks the next letter as the mnemonic, so it is doubled to
    // appear as itself. The settings file keeps the plain path.
    EXPECT_EQ(foot()[1], "&1 /charts/R&&D.qln");
    EXPECT_EQ(key(1), "/charts/R&D.qln");
}

TEST_F(RecentFilesTest, AMissingRecentFileIsReportedAndTheChartStays)
{
    std::string gone = chartFile("gone.qln");
    std::string kept = chartFile("kept.qln");
    open(gone);
    open(kept);
    // Deleted only after both opens, so it is still listed as the second entry when IDM_RECENT2
    // asks for it.
    std::filesystem::remove(gone);
    // Queued before the command, since the message appears while the command runs.
    TS_AnswerMessage(IDS_ERR_OPENFILE, IDOK);
    ASSERT_TRUE(TD_Command(main, IDM_RECENT2));
    TD_Pump();
    EXPECT_EQ(TS_PendingAnswers(), 0);
    EXPECT_NE(CHART_ChartWindow(), (HWND)0);
    EXPECT_EQ(CHART_FileName(), kept);
    EXPECT_EQ(key(1), kept);   // the list is as it was
    EXPECT_EQ(key(2), gone);
}

// From an empty settings file, a whole run writes the section once with
// every key; the next run reads them back.
TEST_F(RecentFilesTest, SettingsFileRoundTripWritesTheSectionOnce)
{
    // The editor that SetUp started is closed first, so it cannot write anything into the settings
    // file after the file is removed.
    stop();
    std::filesystem::remove(PROF_SettingsFilePath());
    start();
    std::string a = chartFile("one.qln"), b = chartFile("two.qln");
    open(a);
    open(b);
    ASSERT_TRUE(APP_ToggleViewSetting(main, IDM_GRID));
    // Closing comes before reading, so anything the editor writes on its way out is part of the
    // text examined.
    stop();

    std::ifstream in(PROF_SettingsFilePath());
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    std::string lower = s;
    // Section names do not depend on case, so the text is lowered first and a second section in
    // other capitals would be found as well.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    size_t first = lower.find("[quillon]");
    ASSERT_NE(first, std::string::npos) << s;
    EXPECT_EQ(lower.find("[quillon]", first + 1), std::string::npos) << s;
    std::vector<std::string> sections = PROF_ListSections(PROF_SettingsFilePath());
    EXPECT_EQ(std::count(sections.begin(), sections.end(), "Quillon"), 1);
    std::vector<std::string> k = PROF_ListKeys("Quillon", PROF_SettingsFilePath());
    // File3 and File4 must be there too, although only two files were opened; File3 is checked
    // below to be empty.
    for (const char* name : {"Rulers", "Grid", "Status Bar", "Maximized", "File1", "File2", "File3", "File4"})
        EXPECT_EQ(std::count(k.begin(), k.end(), std::string(name)), 1) << name << "\n" << s;
    EXPECT_EQ(key(1), b);
    EXPECT_EQ(key(2), a);
    EXPECT_EQ(key(3), "");

    start();
    // The grid was toggled in the previous run and the rulers were not, so only the grid comes
    // back switched off.
    EXPECT_FALSE(APP_ViewSettingOn(main, IDM_GRID));
    EXPECT_TRUE(APP_ViewSettingOn(main, IDM_RULERS));
    EXPECT_EQ(APP_RecentFile(0), b);
    // One separator and the two files; the empty entries add no menu items.
    EXPECT_EQ(foot().size(), 3u);
}

}  // namespace
