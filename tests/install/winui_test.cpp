/*
 * Drives the installer's real windows through the platform's test driver. The fixture starts the
 * driver, registers a script and creates the main window; tests then click, send messages or queue
 * scripted answers, and inspect windows, the TS journal and files on disk. Since dialogs and
 * message boxes wait for a reply, answers must be queued before the call or click that opens them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "install/abort.h"
#include "install/driver.h"
#include "install/mainwindow.h"
#include "install/progressbar.h"
#include "install/winui.h"
#include "platform/controls.h"
#include "platform/desktopshell.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "platform/window.h"
#include "resources/install/installids.h"
#include "tests/install/fakes.h"
#include "tests/testmain/testenv.h"

namespace fs = std::filesystem;

namespace {

// Filled by CollectVisibleOwned, whose LPARAM is already taken by the owner to match.
// VisibleOwnedBy clears it on entry and returns a copy, so an earlier result stays valid after a
// later call.
std::vector<HWND> g_visibleOwned;

BOOL CollectVisibleOwned(HWND w, LPARAM owner)
{
    if (GetOwner(w) == (HWND)owner && IsWindowVisible(w))
        g_visibleOwned.push_back(w);
    // TRUE keeps the enumeration going, so the list holds every match and not just the first.
    return TRUE;
}

// The visible top-level windows that `owner` owns.
std::vector<HWND> VisibleOwnedBy(HWND owner)
{
    g_visibleOwned.clear();
    EnumWindows(CollectVisibleOwned, (LPARAM)owner);
    return g_visibleOwned;
}

class WindowUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TD_Begin();
        UseScript(kScript);
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test runs with a
        // missing main window.
        ASSERT_TRUE(INST_RegisterClasses());
        main = INST_CreateMainWindow();
        ASSERT_NE(main, 0);
    }
    void TearDown() override { TD_End(); }
    // ExactBytes is the total of the two files the scripted install creates, 5000 + 1000. A change
    // to one needs a change to the other.
    static constexpr const char* kScript =
        "[HEADER]\r\nNeedBytes=10\r\nExactBytes=6000\r\nInstallTo=Quillon\r\nBufSize=1000\r\nNumFiles=2\r\n"
        "PrefFile=QUILLON.PRF\r\n[FILES]\r\nQuillon Program Disk\r\n quillon\r\n QUILLON.PRF\r\n";
    HWND main = 0;
};

TEST_F(WindowUiTest, ProgressNeverGoesDownAndStopsAt100)
{
    HWND bar = CreateWindow("progress", "", WS_CHILD | WS_VISIBLE, 0, 0, 208, 24, main, IDC_PROGRESS);
    // The steps share one bar, so their order matters: 5 after 10 is ignored, 250 is cut to 100,
    // and 99 can no longer bring it down.
    struct Step {
        int set;
        int shown;
    } steps[] = {{10, 10}, {5, 10}, {55, 55}, {250, 100}, {99, 100}};
    for (const Step& s : steps) {
        SendMessage(bar, INST_WM_SETPERCENT, (WPARAM)s.set, 0);
        EXPECT_EQ(INST_ProgressValue(bar), s.shown) << s.set;
    }
    EXPECT_EQ(INST_ProgressFill(200, 0), 0);
    EXPECT_EQ(INST_ProgressFill(200, 50), 100);
    EXPECT_EQ(INST_ProgressFill(200, 100), 200);
}

TEST_F(WindowUiTest, ProgressFigureFitsInsideTheBar)
{
    // The copying dialog's bar (200 x 16 dialog units) and a small one.
    for (SIZE client : {SIZE{300, 26}, SIZE{120, 14}}) {
        HWND bar = CreateWindow("progress", "", WS_CHILD | WS_VISIBLE, 0, 0, client.cx, client.cy, main, IDC_PROGRESS);
        // Measured at 100, the highest value the bar shows and the only one with three digits. The
        // figure has to leave at least 8 pixels free in both directions.
        SIZE figure = INST_ProgressFigureSize(bar, 100);
        EXPECT_GT(figure.cy, 0);
        EXPECT_LE(figure.cy, client.cy - 8) << client.cy;
        EXPECT_LE(figure.cx, client.cx - 8) << client.cx;
        DestroyWindow(bar);
    }
}

TEST_F(WindowUiTest, DoorButtonAsksAndYesAborts)
{
    HWND door = GetDlgItem(main, IDCANCEL);
    ASSERT_NE(door, 0);
    RECT client, r;
    GetClientRect(main, &client);
    GetWindowRect(door, &r);
    // Measured from the right and bottom edges, so the expectation does not depend on the size of
    // the main window.
    EXPECT_EQ(client.right - r.left, 61);
    EXPECT_EQ(client.bottom - r.top, 53);
    // The answer is queued first because the click brings up the question, which takes it while
    // the queue is pumped. After No the button must still work, so the same click is repeated with
    // Yes.
    TS_AnswerMessage(0, IDNO);
    TD_Click(door, 5, 5);
    TD_Pump();
    EXPECT_FALSE(INST_Aborted());
    TS_AnswerMessage(0, IDYES);
    TD_Click(door, 5, 5);
    TD_Pump();
    EXPECT_TRUE(INST_Aborted());
    ASSERT_FALSE(TS_Journal().empty());
    EXPECT_EQ(TS_Journal().back().text.find(RES_String(IDS_CONFIRM_EXIT)) != std::string::npos, true);
}

TEST_F(WindowUiTest, ScriptedUserInstallsThroughTheDialogs)
{
    std::string root = TEST_MakeDir("windowui");
    std::string source = root + "/disk/";
    fs::create_directories(source);
    WriteFileBytes(source + "quillon", std::string(5000, 'q'));
    WriteFileBytes(source + "QUILLON.PRF", std::string(1000, 'p'));
    std::string dest = root + "/Quillon Dest";
    // Runs when the paths dialog opens inside INST_RunInstall. It captures source and dest by
    // reference, which is sound because both outlive the run. The source field must already hold
    // the folder passed to INST_CheckSource.
    TS_AnswerDialog(IDD_PATHS, [&](HWND dlg) {
        EXPECT_EQ(GetDlgItemText(dlg, IDC_SOURCE), source);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, IDC_CHK_PROGMAN)));
        SetDlgItemText(dlg, IDC_DEST, dest);
        TD_PressButton(dlg, IDOK);
        return IDOK;
    });
    // Meant for the closing message that ui.Inform shows after the run.
    TS_AnswerMessage(0, IDOK);
    WindowUi ui(main);
    InstallRun run;
    run.script = kScript;
    run.ops = &INST_SystemFileOps();
    run.ui = &ui;
    run.mainWindow = main;
    // Has to precede INST_RunInstall, since the paths dialog is expected to open with this folder
    // filled in.
    INST_CheckSource(&run, source);
    int final = INST_RunInstall(&run);
    // INST_RunInstall only returns the id of the final message; showing it is left to the caller,
    // which here is the test.
    ui.Inform(final);
    EXPECT_EQ(final, IDS_DONE);
    // The destination was typed without a trailing slash, yet the files must land inside that
    // folder and not beside it.
    EXPECT_EQ(ReadFileBytes(dest + "/quillon"), std::string(5000, 'q'));
    EXPECT_TRUE(TS_Failures().empty());
    ASSERT_FALSE(TS_Journal().empty());
    EXPECT_EQ(TS_Journal().back().text, "Quillon is installed.");
    // The copying dialog has closed by now, so the journal is the place left to see that it was
    // opened. An 'L' entry carrying its id is enough.
    bool sawCopying = false;
    for (const TS_Entry& e : TS_Journal())
        sawCopying = sawCopying || (e.kind == 'L' && e.number == IDD_COPYING);
    EXPECT_TRUE(sawCopying);
}

TEST_F(WindowUiTest, DiskPromptShowsTheLabelAndTakesTheTypedFolder)
{
    // Answers for the same dialog are used in the order they were queued: the first call to
    // AskForDisk accepts a new folder, the second cancels.
    TS_AnswerDialog(IDD_DISK, [](HWND dlg) {
        EXPECT_EQ(GetDlgItemText(dlg, IDC_DISKLABEL), "Insert Quillon Program Disk in:");
        EXPECT_EQ(GetDlgItemText(dlg, IDC_DISKPATH), "/media/disk1/");
        SetDlgItemText(dlg, IDC_DISKPATH, "/media/disk2");
        TD_PressButton(dlg, IDOK);
        return IDOK;
    });
    TS_AnswerDialog(IDD_DISK, [](HWND dlg) {
        TD_PressButton(dlg, IDCANCEL);
        return IDCANCEL;
    });
    WindowUi ui(main);
    // Works in both directions: it fills the path field and receives what was typed, taken as is
    // with no slash added.
    std::string folder = "/media/disk1/";
    EXPECT_TRUE(ui.AskForDisk("Quillon Program Disk", &folder));
    EXPECT_EQ(folder, "/media/disk2");
    EXPECT_FALSE(ui.AskForDisk("Quillon Program Disk", &folder));
    EXPECT_TRUE(TS_Failures().empty());
}

TEST_F(WindowUiTest, CopyingAndFloatingDialogsAreOnScreenWhileOpen)
{
    WindowUi ui(main);
    // Nothing else may be visible at the start, otherwise the counts below would not single out
    // the dialog just opened.
    ASSERT_TRUE(VisibleOwnedBy(main).empty());
    ui.BeginCopying();
    std::vector<HWND> shown = VisibleOwnedBy(main);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(GetDlgItem(shown[0], IDC_PROGRESS), 0);
    EXPECT_EQ(GetDlgItemText(shown[0], IDC_TIMELEFT), RES_String(IDS_COMPUTING));
    ui.EndCopying();
    EXPECT_TRUE(VisibleOwnedBy(main).empty());
    for (int id : {IDD_ADDING, IDD_LOADING}) {
        ui.ShowFloating(id);
        EXPECT_EQ(VisibleOwnedBy(main).size(), 1u) << id;
        ui.HideFloating();
        EXPECT_TRUE(VisibleOwnedBy(main).empty()) << id;
    }
}

TEST_F(WindowUiTest, WarningTextEndsWithTheExtraAndAPeriod)
{
    EXPECT_EQ(INST_MessageText(IDS_CANNOT_WRITE, "/x/quillon"),
              RES_String(IDS_CANNOT_WRITE) + "/x/quillon.");
    EXPECT_EQ(INST_MessageText(IDS_TRANSFER_ERROR, ""), "An error occured during file transfer.");
}

}  // namespace
