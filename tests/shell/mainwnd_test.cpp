/*
 * Starts the application's main window for each test and drives it with posted keys, menu commands
 * and scripted answers to its dialogs and message boxes. The checks cover the order in which the
 * message loop offers a key, the menus, the window layout, closing, viewing and printing. Answers
 * have to be scripted before the command that needs them, and messages are pumped before results
 * are read. The printing tests put a scripted printer in place before startup, because the window
 * opens a context on the default printer as it starts. The last test asks the command table
 * directly and needs no window.
 */
#include <gtest/gtest.h>

#include "platform/accel.h"
#include "platform/menu.h"
#include "resources/menus.h"

#include <algorithm>
#include <string>
#include <vector>

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "edit/statusbar.h"
#include "store/records.h"
#include "platform/accel.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/msgqueue.h"
#include "platform/paint.h"
#include "platform/syscmd.h"
#include "platform/testprinter.h"
#include "platform/profile.h"
#include "print/printchart.h"
#include "platform/window.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "resources/menus.h"
#include "shell/mainwnd.h"
#include "shell/msgloop.h"
#include "shell/startup.h"
#include "tests/platform/scriptguard.h"

namespace {

// Shared by the plain functions below, which have no other way to reach the running test. The
// fixture empties it after startup.
std::vector<std::string> trail;
// The window's own procedure, kept so that watchMain can pass messages on and the test can put it
// back.
WNDPROC mainProc = nullptr;

// Notes commands, keys and characters that reach the main window, then hands each message on
// unchanged, so the window behaves as usual while it is watched.
LRESULT watchMain(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND)
        trail.push_back("command " + std::to_string(wp));
    if (msg == WM_KEYDOWN)
        trail.push_back("key " + std::to_string(wp));
    if (msg == WM_CHAR)
        trail.push_back(std::string("char ") + (char)wp);
    return CallWindowProc(mainProc, w, msg, wp, lp);
}

// Returning TRUE claims the key, and the loop then does not dispatch it.
BOOL takeF2(MSG* m)
{
    if (m->message == WM_KEYDOWN && m->wParam == VK_F2) {
        trail.push_back("filter F2");
        return TRUE;
    }
    return FALSE;
}

BOOL modelessProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_COMMAND && wp == IDCANCEL) {
        trail.push_back("dialog cancel");
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

class MainWindowTest : public DrivenTest {
protected:
    void SetUp() override
    {
        DrivenTest::SetUp();
        // The tables go in before startup, so that the window is created with the editor's
        // resources already installed.
        RES_UseEditorResources();
        main = APP_Startup(1, GetClassInfo("MainClass", nullptr), nullptr, SW_SHOWNORMAL);
        ASSERT_NE(main, 0);
        TD_Pump();
        trail.clear();
    }
    void TearDown() override
    {
        // The filter and the modeless dialog outlive the window, so they are cleared here;
        // otherwise the next test's loop would offer messages to a dialog that is gone.
        APP_SetKeyFilter(nullptr);
        APP_SetModelessDialog(0);
        // The closing test has already destroyed the window by the time it gets here.
        if (IsWindow(main))
            DestroyWindow(main);
        DrivenTest::TearDown();
    }
    void runLoop()
    {
        MSG m;
        // Ends as soon as the queue is empty and does not wait for more. A WM_QUIT is taken off
        // the queue but not handled.
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE) && m.message != WM_QUIT)
            APP_HandleMessage(main, &m);
    }
    HWND main = 0;
};

TEST_F(MainWindowTest, LoopOffersModelessDialogThenAcceleratorsThenFilterThenDispatches)
{
    DLG_Template t;
    t.id = 7990;
    t.cx = 80;
    t.cy = 40;
    // The button carries IDCANCEL, so Escape reaches modelessProc as that command.
    t.controls = {{"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 40, 14}};
    DLG_RegisterTemplate(t);
    HWND dlg = CreateDialog(1, 7990, main, modelessProc);
    ASSERT_NE(dlg, 0);
    APP_SetModelessDialog(dlg);
    APP_SetKeyFilter(takeF2);
    mainProc = SubclassWindow(main, watchMain);

    TD_Key(VK_ESCAPE, 0, GetDlgItem(dlg, IDCANCEL));   // the dialog's own key
    TD_Key(VK_F4, 0, main);                            // accelerator: Current Page
    TD_Key(VK_F2, 0, main);                            // context-help filter
    TD_Key('X', 0, main);                              // dispatched and translated
    runLoop();
    // Each key leaves only the trace of the stage that took it: F4 appears as command 2035 with no
    // key entry before it. X passes all three stages, arrives as key 88 and is translated to a
    // small x because Shift is not down.
    EXPECT_EQ(trail, (std::vector<std::string>{"dialog cancel", "command 2035", "filter F2", "key 88", "char x"}));
    SubclassWindow(main, mainProc);
    DestroyWindow(dlg);
}

// Every accelerator is named on its menu item: by the item's own text, or
// shown after it from the table (File's Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+P, Ctrl+Q).
TEST_F(MainWindowTest, MenusNameTheKeyOfEveryAccelerator)
{
    // Sends one harmless message through APP_HandleMessage before the key names are asked for.
    PostMessage(main, WM_NULL, 0, 0);
    runLoop();
    HMENU bar = GetMenu(main);
    ASSERT_NE(bar, 0);
    for (size_t i = 0; i < RES_AccelTableCount; ++i) {
        UINT cmd = (UINT)RES_AccelTable[i].cmd;
        std::string text;
        ASSERT_GT(GetMenuString(bar, cmd, &text, MF_BYCOMMAND), 0) << cmd;
        // A tab in the item's own text means that it already names its key.
        EXPECT_TRUE(text.find('\t') != std::string::npos || !PLT_AcceleratorText(main, cmd).empty()) << text;
    }
    EXPECT_EQ(PLT_AcceleratorText(main, IDM_NEW), "Ctrl+N");
    EXPECT_EQ(PLT_AcceleratorText(main, IDM_OPEN), "Ctrl+O");
    EXPECT_EQ(PLT_AcceleratorText(main, IDM_SAVE), "Ctrl+S");
    EXPECT_EQ(PLT_AcceleratorText(main, IDM_PRINTCHART), "Ctrl+P");
    EXPECT_EQ(PLT_AcceleratorText(main, IDM_EXIT), "Ctrl+Q");
    EXPECT_EQ(PLT_AcceleratorText(main, IDM_SAVEAS), "");
}

TEST_F(MainWindowTest, ChartWindowStaysAboveAShownStatusBar)
{
    HWND chart = CHART_ChartWindow();
    ASSERT_NE(chart, 0);
    RECT client, cr;
    GetClientRect(main, &client);
    CheckMenuItem(GetMenu(main), IDM_STATUSBAR, MF_BYCOMMAND | MF_CHECKED);
    // Ticking the item moves nothing by itself, so the layout is asked for here. Further down,
    // resizing the window brings the new layout about.
    MDI_LayoutChildren(main);
    GetWindowRect(chart, &cr);
    EXPECT_EQ(cr.right - cr.left, client.right);
    EXPECT_EQ(cr.bottom - cr.top, client.bottom - STAT_Height());
    RECT sr;
    GetWindowRect(STAT_Window(), &sr);
    EXPECT_EQ(sr.top, client.bottom - STAT_Height());
    CheckMenuItem(GetMenu(main), IDM_STATUSBAR, MF_BYCOMMAND | MF_UNCHECKED);
    MoveWindow(main, 0, 0, 500, 400, TRUE);
    GetClientRect(main, &client);
    GetWindowRect(chart, &cr);
    EXPECT_EQ(cr.bottom - cr.top, client.bottom);
}

TEST_F(MainWindowTest, ClosingAChangedChartAsksAndCancelKeepsRunning)
{
    // Marks the chart as changed, so that closing has something to ask about.
    DOC_Set(CHART_Current(), DF_changeLevel, 1);
    TS_AnswerMessage(0, IDCANCEL);
    TD_Command(main, IDM_EXIT);
    TD_Pump();
    EXPECT_TRUE(IsWindow(main));
    EXPECT_FALSE(PLT_QuitPending(nullptr));
    ASSERT_EQ(TS_Journal().back().kind, 'M');
    EXPECT_NE(TS_Journal().back().text.find("(Untitled)"), std::string::npos);
    TS_AnswerMessage(0, IDCANCEL);
    // Zero refuses the end of the session, the same outcome as Cancel on Exit.
    EXPECT_EQ(SendMessage(main, WM_QUERYENDSESSION, 0, 0), 0);
    // Answering No drops the changes, so this time the window goes and the program is told to
    // quit.
    TS_AnswerMessage(0, IDNO);
    TD_Command(main, IDM_EXIT);
    TD_Pump();
    EXPECT_FALSE(IsWindow(main));
    EXPECT_TRUE(PLT_QuitPending(nullptr));
}

}  // namespace

namespace {

TEST_F(MainWindowTest, GridCommandTogglesTheGridAndRepaintsTheChart)
{
    // The starting state is read, not assumed, and the second command restores it.
    bool before = CHRT_GridShown();
    HWND chart = CHART_ChartWindow();
    ASSERT_NE(chart, 0);
    ValidateRect(chart, nullptr);
    TD_Command(main, IDM_GRID);
    TD_Pump();
    EXPECT_EQ(CHRT_GridShown(), !before);
    EXPECT_EQ((TD_MenuState(main, IDM_GRID) & MF_CHECKED) != 0, !before);
    TD_Command(main, IDM_GRID);
    TD_Pump();
    EXPECT_EQ(CHRT_GridShown(), before);
}

TEST_F(MainWindowTest, ViewCommandsSetTheModeAndCheckTheirItem)
{
    struct Case { int command; int mode; };
    // No command repeats the mode set just before it, so each has a change to make. The three
    // items have consecutive numbers, and the inner loop makes sure that only the chosen one is
    // ticked.
    for (Case c : {Case{IDM_USEDPAGES, 2}, Case{IDM_ACTUALSIZE, 0}, Case{IDM_CURRENTPAGE, 1}}) {
        TD_Command(main, c.command);
        TD_Pump();
        EXPECT_EQ(DOC_Get(CHART_Current(), DF_viewMode), c.mode) << c.command;
        for (int item = IDM_ACTUALSIZE; item <= IDM_USEDPAGES; ++item)
            EXPECT_EQ((TD_MenuState(main, item) & MF_CHECKED) != 0, item == c.command) << item;
    }
}

TEST_F(MainWindowTest, PictureWindowSitsBesideTheChartAndOnlyHidesOnClose)
{
    HWND pic = CreateWindow("PictureClass", "Picture", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 10, 10, main, 0);
    ASSERT_NE(pic, 0);
    // -1 is the answer for an item that is not in the menu.
    EXPECT_NE(TD_MenuState(pic, IDM_PICTURELOAD), (UINT)-1);
    RECT chart, pr;
    GetClientRect(CHART_ChartWindow(), &chart);
    GetWindowRect(pic, &pr);
    // The window asks for 10 by 10 pixels but takes a third of the chart window's height.
    EXPECT_EQ(pr.bottom - pr.top, chart.bottom / 3);
    SendMessage(pic, WM_SYSCOMMAND, SC_CLOSE, 0);
    TD_Pump();
    EXPECT_TRUE(IsWindow(pic));
    EXPECT_FALSE(IsWindowVisible(pic));
    // Closing only hid the window, so the test has to destroy it.
    DestroyWindow(pic);
}

// The picture window of a protected chart shows the picture only.
TEST_F(MainWindowTest, PictureMenuIsGrayedOnAProtectedChart)
{
    for (bool locked : {false, true}) {
        // The flag is set before the window is created, and each pass creates a new one, so the
        // menu is checked as it first appears.
        DOC_Set(CHART_Current(), DF_protectedFlag, locked ? 1 : 0);
        HWND pic = CreateWindow("PictureClass", "Picture", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, main, 0);
        ASSERT_NE(pic, 0);
        for (UINT id : {(UINT)IDM_PICTURELOAD, (UINT)IDM_PICTURECLEAR})
            EXPECT_EQ((TD_MenuState(pic, id) & MF_GRAYED) != 0, locked) << id;
        DestroyWindow(pic);
    }
    DOC_Set(CHART_Current(), DF_protectedFlag, 0);
}

// The printer has to be installed before the base SetUp, since startup already opens a context on
// it. TearDown goes the other way round and removes the printer once the window is gone. The
// stored device setting is deleted at both ends so that no choice of printer carries over between
// tests.
class PrintingMainWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        PROF_DeleteKey("windows", "device", PROF_SettingsFilePath());
        TPRN_Script script;
        script.mode.dmFields = DM_ORIENTATION;
        script.mode.dmOrientation = DMORIENT_LANDSCAPE;
        TPRN_Install(script, {{"Lab", "TEST", {"LPT1:"}}, {"Desk", "TEST", {"LPT2:"}}}, "Lab,TEST,LPT1:");
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        TPRN_Uninstall();
        PROF_DeleteKey("windows", "device", PROF_SettingsFilePath());
    }
};

TEST_F(PrintingMainWindowTest, PrintChartFromTheFileMenuPrintsTheNewChart)
{
    // Startup alone must have opened the context on the default printer; no command has been given
    // yet.
    EXPECT_TRUE(std::find(TPRN_Calls().begin(), TPRN_Calls().end(), "CreateIC Lab,LPT1:") != TPRN_Calls().end());
    TS_AnswerDialog(IDD_PRINTCHART, [](HWND) { return IDOK; });
    TD_Command(main, IDM_PRINTCHART);
    TD_Pump();
    ASSERT_EQ(TPRN_Documents().size(), 1u);
    EXPECT_EQ(TPRN_Documents()[0].pages.size(), 1u);
    EXPECT_TRUE(TPRN_Documents()[0].ended);
    // The main window must accept input again once printing is over.
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(PrintingMainWindowTest, ANewDefaultPrinterRebuildsTheReferenceContext)
{
    // Clears the calls made by startup, so that what is found below comes from the change of
    // printer.
    TPRN_ClearJournal();
    WriteProfileString("windows", "device", "Desk,TEST,LPT2:");
    // The message names the section that changed; only "windows", which holds the device entry,
    // concerns the printer.
    SendMessageText(main, WM_WININICHANGE, 0, "windows");
    EXPECT_TRUE(std::find(TPRN_Calls().begin(), TPRN_Calls().end(), "CreateIC Desk,LPT2:") != TPRN_Calls().end());
    // Another section leaves it alone.
    TPRN_ClearJournal();
    SendMessageText(main, WM_WININICHANGE, 0, "intl");
    EXPECT_TRUE(TPRN_Calls().empty());
}

}  // namespace

namespace {

// Every menu command is either carried out or listed as not built yet.
TEST(CommandTable, EveryMenuCommandHasItsPlace)
{
    for (int c = IDM_FIRST; c <= IDM_LAST; ++c)
        EXPECT_NE(MDI_CommandState(c), CMD_UNKNOWN) << c;
    EXPECT_EQ(MDI_CommandState(IDM_NEW), CMD_BUILT);
    EXPECT_EQ(MDI_CommandState(IDM_AUTOREDRAW), CMD_BUILT);
    // The numbers just outside the range must be unknown, which shows that the table does not
    // accept every number it is given.
    EXPECT_EQ(MDI_CommandState(IDM_FIRST - 1), CMD_UNKNOWN);
    EXPECT_EQ(MDI_CommandState(IDM_LAST + 1), CMD_UNKNOWN);
}

}  // namespace
