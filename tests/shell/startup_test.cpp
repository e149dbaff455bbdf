/*
 * Drives the editor's startup through APP_Startup and checks what it leaves behind: the main
 * window's state, the chart that was opened, the journaled messages and the profile entries. The
 * fixture's start() launches the editor, pumps its messages and keeps the window in main, from
 * where TearDown destroys it. A message box or dialog is journaled while it is answered, so a test
 * scripts the answer before the step that raises it and counts journal entries afterwards.
 * Settings that steer a start have to be written between SetUp, which clears them, and start().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "doc/document.h"
#include "files/opensave.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/memory.h"
#include "platform/menu.h"
#include "platform/module.h"
#include "platform/msgqueue.h"
#include "platform/inidoc.h"
#include "platform/profile.h"
#include "platform/window.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "shell/classes.h"
#include "shell/startup.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/records.h"
#include "tests/platform/scriptguard.h"
#include "tests/testmain/testenv.h"

namespace {

class StartupTest : public DrivenTest {
protected:
    // Runs after the base class has set up the scripted platform, because the editor resources and
    // the settings file are used by the startup under test.
    void SetUp() override
    {
        DrivenTest::SetUp();
        RES_UseEditorResources();
        PROF_DeleteSection("Quillon", PROF_SettingsFilePath());   // view settings of earlier tests
    }
    void TearDown() override
    {
        // Startup may have returned 0, or the test may have destroyed the window itself, so the
        // handle is tested first.
        if (IsWindow(main))
            DestroyWindow(main);
        // Put back to normal so that a show state left by one test does not reach the next one.
        PLT_SetStartupShowState(SW_SHOWNORMAL);
        DrivenTest::TearDown();
    }
    // Window classes outlive a single startup in the test process. The class is therefore looked
    // up before the call, and the answer tells APP_Startup whether registration is still to be
    // done. Because main is overwritten, a test that starts twice must destroy the first window
    // before the second call.
    HWND start(const char* file, int show)
    {
        BOOL classesThere = GetClassInfo("MainClass", nullptr);
        main = APP_Startup(1, classesThere, file, show);
        // Handles what startup posted, so the test sees the settled state.
        TD_Pump();
        return main;
    }
    // Counts entries matching both kind and number. The tests look for 'M' with a message number,
    // 'D' with a dialog template that was run, and 'L' for the splash.
    int journalCount(char kind, int number)
    {
        int n = 0;
        for (const TS_Entry& e : TS_Journal())
            n += e.kind == kind && e.number == number;
        return n;
    }
    HWND main = 0;
};

TEST(ChartFileName, DotAnywhereKeepsTheName)
{
    RES_UseEditorResources();
    struct Case { const char* in; const char* out; };
    // The dot is looked for in the whole path and not just in the last part, so "dir.v2/org" stays
    // without an extension, and a trailing dot as in "org." counts too.
    for (Case c : {Case{"org", "org.QLN"}, Case{"/home/a/org", "/home/a/org.QLN"}, Case{"org.qln", "org.qln"},
                   Case{"dir.v2/org", "dir.v2/org"}, Case{"org.", "org."}}) {
        EXPECT_EQ(APP_ChartFileName(c.in), c.out) << c.in;
    }
}

// A file that is no chart answers 3045 ("Unable to recognize file format.");
// a name that cannot be opened answers 3005. So the message tells which name was opened.
TEST_F(StartupTest, NamedFileWithoutDotIsOpenedWithQlnAdded)
{
    // The folder name is chosen without a dot, since a dot anywhere in the path would keep the
    // extension from being added.
    std::string dir = TEST_MakeDir("startup-nodot");
    std::ofstream(dir + "/org.QLN", std::ios::binary) << std::string("\x01\x02\x03\x04", 4);
    TS_AnswerMessage(3045, IDOK);
    ASSERT_NE(start((dir + "/org").c_str(), SW_SHOWNORMAL), 0);
    // One 3045 and no 3005 means that org.QLN was found and read, although the command line said
    // just "org".
    EXPECT_EQ(journalCount('M', 3045), 1);
    EXPECT_EQ(journalCount('M', 3005), 0);
    EXPECT_NE(CHART_ChartWindow(), 0);   // a new chart after the error
}

// Names are case-sensitive on Linux: a name without a dot opens NAME.QLN when
// it exists, else NAME.qln, the name the editor itself saves.
TEST(ChartFileName, FindsTheExtensionInEitherCase)
{
    RES_UseEditorResources();
    // The two flags say which files are created. With both present the upper-case name wins; with
    // neither, the result is the upper-case name of a file that does not exist.
    struct Case {
        const char* name;
        bool upper, lower;
        const char* opened;
    } cases[] = {
        {"both", true, true, "both.QLN"},
        {"upper", true, false, "upper.QLN"},
        {"lower", false, true, "lower.qln"},
        {"none", false, false, "none.QLN"},
    };
    std::string dir = TEST_MakeDir("extension-case");
    for (const Case& c : cases) {
        std::string base = dir + "/" + c.name;
        if (c.upper)
            std::ofstream(base + ".QLN") << "x";
        if (c.lower)
            std::ofstream(base + ".qln") << "x";
        EXPECT_EQ(APP_ChartFileName(base), dir + "/" + c.opened) << c.name;
    }
}

TEST_F(StartupTest, NameWithoutDotOpensTheChartTheEditorSaved)
{
    ASSERT_NE(start(nullptr, SW_SHOWNORMAL), 0);
    std::string dir = TEST_MakeDir("startup-staff");
    // The chart is saved under the lower-case ending by a running editor, which is the file the
    // second start has to find.
    ASSERT_EQ(FILE_SaveTo(main, dir + "/staff.qln", FORMAT_NORMAL), 0);
    // The first editor is taken down and its messages handled before start() replaces main;
    // otherwise TearDown would lose track of this window.
    DestroyWindow(main);
    TD_Pump();
    ASSERT_NE(start((dir + "/staff").c_str(), SW_SHOWNORMAL), 0);
    // The chart carries the name as found on disk, ending included, and not the shorter name given
    // on the command line.
    EXPECT_EQ(CHART_FileName(), dir + "/staff.qln");
    EXPECT_EQ(GetWindowText(main), "Quillon - " + dir + "/staff.qln");
    EXPECT_EQ(journalCount('M', 3005), 0);
}

// An outline on the command line that stops at an error shows the message
// File > Open shows: the message with its line, and the chart opens untitled.
TEST_F(StartupTest, OutlineStoppingAtAnErrorShowsTheLine)
{
    std::string path = TEST_MakeDir("startup-outline") + "/staff.txt";
    std::ofstream(path, std::ios::binary) << "\"Name\",\"Title\"\r\n\"Ann\",\"Chief\"\r\n\t\t\"Bob\",\"Clerk\"\r\n";
    TS_AnswerMessage(0, IDOK);
    ASSERT_NE(start(path.c_str(), SW_SHOWNORMAL), 0);
    // Keeps the text of the last message journaled, since the wording is what matters here.
    std::string shown;
    for (const TS_Entry& e : TS_Journal())
        if (e.kind == 'M')
            shown = e.text;
    EXPECT_EQ(shown, "Sorry! Unable to complete import. Incorrect number of tabs at line 3.");
    EXPECT_TRUE(CHART_FileName().empty());
    // What was read before the error stays in the chart: Ann is its top box.
    EXPECT_EQ(FLD_Value(DOC_Ref(CHART_Current(), DF_topBox), 1), "Ann");
}

TEST_F(StartupTest, DotInTheFolderKeepsTheNameUnchanged)
{
    std::string dir = TEST_MakeDir("startup.v2");
    std::ofstream(dir + "/org", std::ios::binary) << std::string("\x01\x02\x03\x04", 4);
    TS_AnswerMessage(3045, IDOK);
    // The file on disk has no extension. If one were added because of the missing dot in "org",
    // the open would fail with 3005 instead of answering 3045.
    ASSERT_NE(start((dir + "/org").c_str(), SW_SHOWNORMAL), 0);
    EXPECT_EQ(journalCount('M', 3045), 1);
}

TEST_F(StartupTest, MissingNamedFileIsReportedAndANewChartMade)
{
    std::string dir = TEST_MakeDir("startup-missing");
    TS_AnswerMessage(3005, IDOK);
    ASSERT_NE(start((dir + "/none.qln").c_str(), SW_SHOWNORMAL), 0);
    EXPECT_EQ(journalCount('M', 3005), 1);
    // The failed open does not end startup; an empty chart takes the place of the named one.
    EXPECT_NE(CHART_ChartWindow(), 0);
}

TEST_F(StartupTest, NormalStartShowsTheSplashAndMaximizes)
{
    ASSERT_NE(start(nullptr, SW_SHOWNORMAL), 0);
    EXPECT_EQ(journalCount('L', IDD_ABOUT), 1);
    // SW_SHOWNORMAL was asked for, but SetUp removed the Maximized key, and without it the window
    // starts maximized.
    EXPECT_TRUE(IsZoomed(main));
    EXPECT_NE(HEAP_Owner(), 0);
    EXPECT_NE(CHART_ChartWindow(), 0);
    EXPECT_NE(APP_ScratchRecord(), NULL_REF);
    std::string undo;
    GetMenuString(GetMenu(main), IDM_UNDO, &undo, MF_BYCOMMAND);
    // Ampersand marks the access key and the tab separates the shortcut text, so both belong to
    // the string compared.
    EXPECT_EQ(undo, "Nothing to &Undo\tAlt+Bksp");
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(StartupTest, MinimizedStartHasNoSplashAndStaysMinimized)
{
    // The setting asks for a maximized window so that the test proves a minimized request outranks
    // it.
    ASSERT_TRUE(WriteProfileString("Quillon", "Maximized", "1"));
    ASSERT_NE(start(nullptr, SW_SHOWMINIMIZED), 0);
    EXPECT_EQ(journalCount('L', IDD_ABOUT), 0);
    EXPECT_TRUE(IsIconic(main));
    EXPECT_FALSE(IsZoomed(main));
}

TEST_F(StartupTest, MaximizedSettingZeroKeepsTheRequestedState)
{
    ASSERT_TRUE(WriteProfileString("Quillon", "Maximized", "0"));
    ASSERT_NE(start(nullptr, SW_SHOWNORMAL), 0);
    EXPECT_FALSE(IsZoomed(main));
    EXPECT_TRUE(IsWindowVisible(main));
    // A null value removes the key, so this choice does not outlast the test.
    WriteProfileString("Quillon", "Maximized", nullptr);
}

TEST_F(StartupTest, FileAssociationIsWrittenWhenMissingOrDifferent)
{
    PROF_DeleteSection("Extensions", PROF_SettingsFilePath());
    // Puts another program in the entry, which the check has to replace.
    WriteProfileString("Extensions", "qln", "other.exe ^.qln");
    // The check is part of class registration, which happens once in the process. If an earlier
    // test has already registered the classes, a new start would not reach it, so it is called
    // directly.
    BOOL classesThere = GetClassInfo("MainClass", nullptr);
    if (!classesThere) {
        ASSERT_NE(start(nullptr, SW_SHOWNORMAL), 0);   // registration runs the check
    } else {
        APP_CheckFileAssociation();
    }
    std::string v;
    // Read with a lower-case section name on purpose: the lookup ignores case, while the tests
    // below look at the exact spelling stored.
    GetProfileString("extensions", "qln", "", &v);
    EXPECT_EQ(v, "quillon.exe ^.qln");
    // Written with the installer's spelling of the section, and only that one.
    std::vector<std::string> sections = PROF_ListSections(PROF_SettingsFilePath());
    EXPECT_EQ(std::count(sections.begin(), sections.end(), "Extensions"), 1);
    // Looks for a second section whose name differs just in case, which would leave two competing
    // entries.
    EXPECT_EQ(std::count_if(sections.begin(), sections.end(),
                            [](const std::string& s) { return s != "Extensions" && INI_SameName(s, "Extensions"); }),
              0);
}

TEST_F(StartupTest, HeapFailureEndsStartupWithTheMemoryMessage)
{
    TS_AnswerMessage(3024, IDOK);
    MEM_FailNth(1);   // the heap's segment table
    HWND w = start(nullptr, SW_SHOWNORMAL);
    // Switched off before the checks, so that they run with memory available.
    MEM_FailNth(0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(journalCount('M', 3024), 1);
    // The failure comes before the windows are made, or takes them down again: neither the main
    // window, the palette nor a chart remains.
    EXPECT_EQ(TD_FindWindow("MainClass"), 0);
    EXPECT_EQ(TD_FindWindow("ToolClass"), 0);
    EXPECT_EQ(CHART_ChartWindow(), 0);
}

TEST_F(StartupTest, ToolsPaletteIsMadeHiddenAndOwnedByTheMainWindow)
{
    ASSERT_NE(start(nullptr, SW_SHOWNORMAL), 0);
    HWND tools = TD_FindWindow("ToolClass");
    ASSERT_NE(tools, 0);
    EXPECT_EQ(GetOwner(tools), main);
    EXPECT_EQ(GetWindowText(tools), "Tools");
    EXPECT_FALSE(IsWindowVisible(tools));
    RECT r;
    GetWindowRect(tools, &r);
    EXPECT_EQ(r.left, 400);
    EXPECT_EQ(r.right - r.left, 97);
    // Showing the palette afterwards proves it was a usable window that was merely hidden.
    ShowWindow(tools, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(IsWindowVisible(tools));
}

TEST_F(StartupTest, FileExitQuitsCleanly)
{
    ASSERT_NE(start(nullptr, SW_SHOWNORMAL), 0);
    EXPECT_TRUE(TD_Command(main, IDM_EXIT));
    TD_Pump();
    // Starts at -1 so that a 0 found later must come from the quit message.
    int code = -1;
    EXPECT_TRUE(PLT_QuitPending(&code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(CHART_ChartWindow(), 0);
    // The heap may have dropped its owner or still hold the old handle; either will do as long as
    // no live window is named.
    EXPECT_EQ(HEAP_Owner() == 0 || !IsWindow(HEAP_Owner()), true);
}

TEST_F(StartupTest, AboutCommandRunsTemplate7021)
{
    ASSERT_NE(start(nullptr, SW_SHOWNORMAL), 0);
    std::string caption;
    // The caption has to be read inside the answer, while the dialog exists; returning IDOK then
    // closes it.
    TS_AnswerDialog(IDD_ABOUT, [&](HWND dlg) {
        caption = GetWindowText(dlg);
        return IDOK;
    });
    TD_Command(main, IDM_ABOUT);
    TD_Pump();
    // The splash uses the same template but is journaled as 'L', so it does not add to this count.
    EXPECT_EQ(journalCount('D', IDD_ABOUT), 1);
    EXPECT_NE(caption.find("Quillon"), std::string::npos);
}

// The menu states are brought up to date before the command runs, so the
// item is grayed by its rule (Paste with an empty clipboard), not by hand.
TEST_F(StartupTest, GrayedCommandDoesNothing)
{
    ASSERT_NE(start(nullptr, SW_SHOWNORMAL), 0);
    ASSERT_TRUE(OpenClipboard(main));
    EmptyClipboard();
    CloseClipboard();
    // Makes the window recompute its item states now, so the next line can confirm that Paste is
    // gray before the command is sent.
    SendMessage(main, WM_INITMENU, GetMenu(main), 0);
    ASSERT_TRUE(GetMenuState(GetMenu(main), IDM_PASTE, MF_BYCOMMAND) & MF_GRAYED);
    size_t before = TS_Journal().size();
    PostMessage(main, WM_COMMAND, IDM_PASTE, MAKELONG(0, 1));   // as an accelerator would
    TD_Pump();
    EXPECT_EQ(TS_Journal().size(), before);   // no "clipboard is empty" message
}

// An item the menu does not hold does nothing: a recent file beyond the list.
TEST_F(StartupTest, CommandOfAnAbsentItemDoesNothing)
{
    ASSERT_NE(start(nullptr, SW_SHOWNORMAL), 0);
    // A state of -1 means the menu has no such item. This is the precondition of the test: the
    // recent list is shorter than four.
    ASSERT_EQ(GetMenuState(GetMenu(main), IDM_RECENT4, MF_BYCOMMAND), (UINT)-1);
    HWND chart = CHART_ChartWindow();
    size_t before = TS_Journal().size();
    PostMessage(main, WM_COMMAND, IDM_RECENT4, 0);
    TD_Pump();
    EXPECT_EQ(CHART_ChartWindow(), chart);
    EXPECT_EQ(TS_Journal().size(), before);
}

}  // namespace
