/*
 * Runs the installer from source check to closing message on real files in a scratch folder, with
 * a scripted user in place of the dialogs. Each test joins section constants into a script;
 * Install registers it, checks the source folder and runs it, and the test compares the returned
 * string id with the files, settings, shell journal and recorded dialog calls. The abort flag,
 * start procedure, settings file and message queue are shared by the whole process, so SetUp,
 * UseScript and TearDown put them back between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "install/abort.h"
#include "install/driver.h"
#include "platform/desktopshell.h"
#include "platform/msgqueue.h"
#include "platform/profile.h"
#include "platform/window.h"
#include "resources/install/installids.h"
#include "tests/install/fakes.h"
#include "tests/install/peer.h"
#include "tests/testmain/testenv.h"

namespace fs = std::filesystem;

namespace {

// The unindented line is a disk label and the indented lines are files on that disk. These three
// files of 3000 bytes each match NumFiles=3 and ExactBytes=9000 in Header.
const char kFiles[] =
    "[FILES]\nQuillon Program Disk\n quillon\n QUILLON.PRF\n SAMPLE.QLN\n";
const char kMenu[] = "[PROGRAM MANAGER]\nQuillon,TESSALY\n +quillon,Quillon,+quillon,0\n";
const char kIni[] = "[INI]\n[Quillon] {CLEAR}\nFile1=+SAMPLE.QLN\n";

std::vector<std::string> g_started;
int g_viewerStatus = 0;

bool RecordStart(const std::vector<std::string>& argv, bool wait, int* status)
{
    // Arguments of successive starts are appended to one flat list, so an exact comparison also
    // shows that nothing else was started.
    g_started.insert(g_started.end(), argv.begin(), argv.end());
    if (wait && status)
        *status = g_viewerStatus;
    return true;
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TEST_MakeDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The closing slash is relied on: file names are appended directly, and the same-folder
        // test cuts exactly the five characters of "disk/".
        source = root + "/disk/";
        fs::create_directories(source);
        for (const char* f : {"quillon", "QUILLON.PRF", "SAMPLE.QLN", "README.TXT"})
            WriteFileBytes(source + f, std::string(3000, f[0]));
        // With no settings file at the start, its existence after a run shows that the run wrote
        // settings.
        fs::remove(PROF_SettingsFilePath());
        PLT_ResetQueue();
        // Makes FakeUi::Pump run the window queue too, so posted messages such as DDE
        // acknowledgements are delivered during the run.
        ui.pumpQueue = true;
        g_started.clear();
        g_viewerStatus = 0;
        DESK_SetStartProc(RecordStart);
    }
    void TearDown() override
    {
        DESK_SetStartProc(nullptr);
        // The handle may already be gone or still be zero, as after the loop in the viewer test,
        // which destroys its windows itself.
        if (IsWindow(run.mainWindow))
            DestroyWindow(run.mainWindow);
        PLT_PumpUntilIdle();
    }
    std::string Header(const std::string& extra = "")
    {
        // InstallTo is a relative path, so the leading slash of root is cut. The extra lines come
        // last and still belong to [HEADER], because no other section has begun.
        return "[HEADER]\nNeedBytes=1000\nExactBytes=9000\nInstallTo=" + root.substr(1) +
               "/Quillon\nBufSize=1000\nNumFiles=3\nPrefFile=QUILLON.PRF\nReadMeApp=xdg-open\n" + extra;
    }
    int Install(const std::string& script)
    {
        // UseScript has to come first because it clears the abort flag. INST_CheckSource can set
        // that flag again, and clearing it afterwards would lose the refusal.
        UseScript(script);
        run.script = script;
        run.ops = &ops;
        run.ui = &ui;
        // This window passes its messages to the installer's DDE handler, which is how the shell's
        // answers reach the run.
        run.mainWindow = PEER_CreateClient();
        INST_CheckSource(&run, source);
        return INST_RunInstall(&run);
    }
    std::string root;
    std::string source;
    FakeOps ops;
    FakeUi ui;
    InstallRun run;
};

TEST_F(DriverTest, InstallsIntoTheHomeRelativeFolderAndUpdatesTheMenu)
{
    setenv("HOME", "/", 1);   // "InstallTo" is relative to the home folder
    RecordingPeer shell;
    PEER_Create(&shell);
    int final = Install(Header() + kFiles + kMenu + kIni);
    // HOME belongs to the whole process, so it goes back to the scratch folder before anything
    // else uses it.
    setenv("HOME", TEST_ScratchDir().c_str(), 1);
    EXPECT_EQ(final, IDS_DONE_MENU);
    std::string dest = root + "/Quillon/";
    EXPECT_EQ(run.paths.dest, dest);
    EXPECT_TRUE(fs::exists(dest + "quillon"));
    EXPECT_TRUE(fs::exists(dest + "SAMPLE.QLN"));
    // The peer notes one entry for each matching initiate, each execute and each terminate, so the
    // whole conversation takes three steps.
    EXPECT_EQ(shell.journal.size(), 3u);
    std::string file1;
    GetProfileString("Quillon", "File1", "", &file1);
    EXPECT_EQ(file1, dest + "SAMPLE.QLN");
    // The menu and settings offers follow from their sections. Header names a ReadMeApp but no
    // ReadMeFile, so release notes are not offered.
    EXPECT_TRUE(ui.lastOffers.menu && ui.lastOffers.settings && !ui.lastOffers.readMe);
    PEER_Destroy(&shell);
}

// No peer window exists here, so the initiate finds no partner. The files are still installed, and
// only the menu part is missing from the final id.
TEST_F(DriverTest, WithoutAnAnsweringShellTheMessageSaysOnlyInstalled)
{
    EXPECT_EQ(Install(Header() + kFiles + kMenu), IDS_DONE);
}

TEST_F(DriverTest, ReleaseNotesStartWithAnArgumentVector)
{
    EXPECT_EQ(Install(Header("ReadMeFile=README.TXT\n") + kFiles), IDS_DONE_README);
    // The path is an argument of its own and points into the source folder, since README.TXT is
    // not listed in [FILES] and is not copied.
    EXPECT_EQ(g_started, (std::vector<std::string>{"xdg-open", source + "README.TXT"}));
    // FakeUi notes -1 for HideFloating, so the loading box was shown once and then taken down.
    EXPECT_EQ(ui.floating, (std::vector<int>{IDD_LOADING, -1}));
}

// The closing message says the release notes were opened only when a viewer
// really started: xdg-open's exit status 0, or still running after the wait.
TEST_F(DriverTest, ReleaseNotesCountAsShownOnlyWhenAViewerStarted)
{
    // RecordStart returns true in every case, so only the reported status decides between the two
    // messages.
    struct Case {
        int status;
        int final;
    } cases[] = {{0, IDS_DONE_README}, {DESK_STILL_RUNNING, IDS_DONE_README}, {3, IDS_DONE}, {4, IDS_DONE},
                 {-1, IDS_DONE}};
    for (const Case& c : cases) {
        g_viewerStatus = c.status;
        fs::remove_all(root + "/Quillon");
        EXPECT_EQ(Install(Header("ReadMeFile=README.TXT\n") + kFiles), c.final) << c.status;
        // The window must go before run is replaced, because the assignment below drops the only
        // handle to it.
        if (IsWindow(run.mainWindow))
            DestroyWindow(run.mainWindow);
        run = InstallRun();
        INST_SetAbort(false);
    }
}

// A willing peer is present, so the empty journal shows that the installer did not even try to
// start a conversation.
TEST_F(DriverTest, AScriptWithoutProgramManagerHidesTheChoiceAndNeverTalksToTheShell)
{
    RecordingPeer shell;
    PEER_Create(&shell);
    EXPECT_EQ(Install(Header() + kFiles), IDS_DONE);
    EXPECT_FALSE(ui.lastOffers.menu);
    EXPECT_TRUE(shell.journal.empty());
    PEER_Destroy(&shell);
}

TEST_F(DriverTest, SameFolderInAnotherCaseIsRefusedAndTheDialogStays)
{
    // The first answer turns root/disk/ into root/DISK, which differs from the source only in
    // case. After the warning the dialog is asked again and takes the second answer, whose missing
    // final slash is added by the installer.
    ui.pathAnswers = {[&](InstallPaths* p) {
                          p->dest = source.substr(0, source.size() - 5) + "DISK";
                          return true;
                      },
                      [&](InstallPaths* p) {
                          p->dest = root + "/elsewhere";
                          return true;
                      }};
    EXPECT_EQ(Install(Header() + kFiles), IDS_DONE);
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0].id, IDS_SAME_DIR);
    EXPECT_EQ(run.paths.dest, root + "/elsewhere/");
}

TEST_F(DriverTest, MissingPreferencesFileAbortsBeforeAnything)
{
    fs::remove(source + "QUILLON.PRF");
    EXPECT_EQ(Install(Header() + kFiles + kIni), IDS_ABORTED);
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0].id, IDS_INCOMPLETE);
    // The file named by PrefFile is checked before the user is asked for any path.
    EXPECT_EQ(ui.pathsAsked, 0);
    EXPECT_FALSE(fs::exists(PROF_SettingsFilePath()));
}

TEST_F(DriverTest, AScriptPathLeavingTheDestinationIsRefusedBeforeAnythingIsWritten)
{
    // The second name on a file line is the destination. Its backslashes count as folder
    // separators, so it climbs two levels up.
    EXPECT_EQ(Install(Header() + "[FILES]\nDisk\n quillon\n QUILLON.PRF ..\\..\\evil\n" + kIni), IDS_ABORTED);
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0].id, IDS_SCRIPT_PATH);
    EXPECT_FALSE(fs::exists(root + "/Quillon"));
    EXPECT_FALSE(fs::exists(PROF_SettingsFilePath()));
}

TEST_F(DriverTest, CancelDuringCopyingLeavesNoCopiedFileBehind)
{
    // FakeUi counts pumps from 1, so the flag is raised inside the fifth call, while the run is
    // under way.
    ui.onPump = [](int pump) {
        if (pump == 5)
            INST_SetAbort(true);
    };
    EXPECT_EQ(Install(Header() + kFiles + kIni), IDS_ABORTED);
    EXPECT_FALSE(fs::exists(root + "/Quillon"));
    EXPECT_FALSE(fs::exists(PROF_SettingsFilePath()));
}

TEST_F(DriverTest, ExitInThePathsDialogAborts)
{
    ui.pathAnswers = {[](InstallPaths*) { return false; }};
    EXPECT_EQ(Install(Header() + kFiles), IDS_ABORTED);
    EXPECT_FALSE(fs::exists(root + "/Quillon"));
}

}  // namespace

namespace {

// Uses the platform's own shell window instead of the recording peer, so the commands end in a
// real desktop entry that can be read back.
TEST_F(DriverTest, TheShellStandInTakesTheCommandsAndWritesTheMenu)
{
    HWND shell = DESK_CreateShellWindow();
    ASSERT_NE(shell, 0);
    int final = Install(Header() + kFiles + kMenu + "[INI]\n[Extensions]\nqln=quillon.exe ^.qln\n");
    DestroyWindow(shell);
    EXPECT_EQ(final, IDS_DONE_MENU);
    std::string data = getenv("XDG_DATA_HOME");
    std::string entry = ReadFileBytes(data + "/applications/quillon-quillon.desktop");
    EXPECT_NE(entry.find("Exec=" + run.paths.dest + "quillon %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-quillon-qln;"), std::string::npos) << entry;
    // The validator is optional on a machine; without it only the text checks above apply.
    if (fs::exists("/usr/bin/desktop-file-validate")) {
        std::string cmd = "desktop-file-validate '" + data + "/applications/quillon-quillon.desktop' >/dev/null 2>&1";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
}

}  // namespace
