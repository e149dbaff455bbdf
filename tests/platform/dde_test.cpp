#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <strings.h>

#include "platform/dde.h"
#include "platform/desktopshell.h"
#include "platform/desktopshell_entries.h"
#include "platform/memory.h"
#include "platform/msgqueue.h"
#include "platform/profile.h"
#include "platform/window.h"
#include "tests/testmain/testclass.h"
#include "tests/testmain/testenv.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed text
// search and not as an error here. Binary mode keeps the bytes as stored.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A client window that notes the acknowledgements it gets.
struct ClientLog {
    std::vector<HWND> initiateAcks;
    std::vector<WORD> executeStatus;
    std::vector<HWND> terminates;
};
// Filled by the window procedure while messages are handled, and replaced with an empty log each
// time a client window is made.
ClientLog g_client;

LRESULT ClientProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DDE_ACK:
        // WM_DDE_ACK answers both an initiate and an execute. Reading the low word as an atom
        // tells them apart: the name PROGMAN marks an initiate, and anything else is taken as an
        // execute status.
        if (strcasecmp(GlobalGetAtomName(LOWORD((DWORD)lParam)).c_str(), "PROGMAN") == 0) {
            g_client.initiateAcks.push_back(wParam);
        } else {
            g_client.executeStatus.push_back(DDE_AckStatus(lParam));
            // The acknowledgement hands the command block back, and the client that made it frees
            // it here.
            GlobalFree(DDE_AckCommands(lParam));
        }
        return 0;
    case WM_DDE_TERMINATE:
        g_client.terminates.push_back(wParam);
        return 0;
    default:
        return DefWindowProc(w, msg, wParam, lParam);
    }
}

HWND MakeClient()
{
    TEST_EnsureClass("DdeTestClient", ClientProc);
    g_client = ClientLog();
    return CreateWindow("DdeTestClient", "client", WS_POPUP, 0, 0, 10, 10, 0, 0);
}

// Arguments of successive starts run together in one flat list, so an expected value names the
// programs and their arguments in the order they were started.
std::vector<std::string> g_started;
// Starts nothing and reports success with exit status 0, so the code under test goes on as if the
// program had run.
bool RecordStart(const std::vector<std::string>& argv, bool wait, int* status)
{
    g_started.insert(g_started.end(), argv.begin(), argv.end());
    if (status)
        *status = 0;
    return true;
}

TEST(Atoms, CaseInsensitiveAndCounted)
{
    ATOM a = GlobalAddAtom("Progman");
    ASSERT_NE(a, 0);
    // The second add differs only in case, so it returns the same atom and raises its count to 2.
    // The name stays as first spelt.
    EXPECT_EQ(GlobalAddAtom("PROGMAN"), a);
    EXPECT_EQ(GlobalGetAtomName(a), "Progman");
    GlobalDeleteAtom(a);
    // One delete takes the count from 2 to 1 and the atom survives; the next removes it. An
    // uncounted "Progman" left by other code would keep the last lookup from giving 0.
    EXPECT_EQ(GlobalFindAtom("progman"), a);
    GlobalDeleteAtom(a);
    EXPECT_EQ(GlobalFindAtom("progman"), 0);
    EXPECT_EQ(GlobalAddAtom(""), 0);
}

TEST(DdeCommands, BlockCarriesTheTextWhole)
{
    std::string text(1000, 'x');
    // The closing bracket makes 1001 characters and stands last, so a block cut short would lose
    // it.
    text += "]";
    HGLOBAL h = DDE_MakeCommands(text);
    ASSERT_NE(h, 0);
    // The handle travels in the high word of the message parameter, the form in which the receiver
    // of an execute gets it.
    EXPECT_EQ(DDE_CommandText(MAKELONG(0, h)), text);
    GlobalFree(h);
}

class StandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PLT_ResetQueue();
        // The running test's name goes into both directory names, so tests do not find each
        // other's menu files.
        data = TEST_MakeDir(std::string("data-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        config = TEST_MakeDir(std::string("config-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        savedData = getenv("XDG_DATA_HOME");
        savedConfig = getenv("XDG_CONFIG_HOME");
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        g_started.clear();
        // Set before the shell window exists, so that no command it handles can start a real
        // program.
        DESK_SetStartProc(RecordStart);
        shell = DESK_CreateShellWindow();
        client = MakeClient();
    }
    void TearDown() override
    {
        DestroyWindow(shell);
        DestroyWindow(client);
        // Destroying the windows may leave messages in the queue; they are handled while the
        // recorder and the test directories are still in force.
        PLT_PumpUntilIdle();
        DESK_SetStartProc(nullptr);
        setenv("XDG_DATA_HOME", savedData.c_str(), 1);
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    }
    // Executes one command string in the stand-in; the acknowledgement status.
    WORD Execute(const std::string& text)
    {
        HGLOBAL h = DDE_MakeCommands(text);
        EXPECT_TRUE(DDE_PostExecute(client, shell, h));
        // Posting has not delivered anything yet, so the count still stands at its old value.
        // Pumping then runs the command in the shell window and brings the acknowledgement back to
        // the client.
        size_t before = g_client.executeStatus.size();
        PLT_PumpUntilIdle();
        // 0xFFFF stands for no acknowledgement at all, which keeps silence distinct from a
        // refusal, reported as 0.
        return g_client.executeStatus.size() > before ? g_client.executeStatus.back() : 0xFFFF;
    }
    std::string data, config, savedData, savedConfig;
    HWND shell = 0, client = 0;
};

TEST_F(StandInTest, AnswersOnlyProgman)
{
    // No window answers for this application name. The broadcast delivers its acknowledgements
    // before it returns, so the log is read without pumping.
    DDE_BroadcastInitiate(client, "Other", "Other");
    EXPECT_TRUE(g_client.initiateAcks.empty());
    DDE_BroadcastInitiate(client, "progman", "PROGMAN");
    EXPECT_EQ(g_client.initiateAcks, std::vector<HWND>{shell});
    DDE_PostTerminate(client, shell);
    PLT_PumpUntilIdle();
    // The shell answers a terminate with one of its own, and this one is posted, hence the pump
    // before the check.
    EXPECT_EQ(g_client.terminates, std::vector<HWND>{shell});
}

TEST_F(StandInTest, GroupAndItemsBecomeValidMenuEntries)
{
    // The blank in the folder name is deliberate: the paths go into the commands unquoted and must
    // still come out whole.
    std::string dest = TEST_MakeDir("Quillon dest") + "/";
    std::ofstream(dest + "quillon") << "program";
    std::ofstream(dest + "SAMPLE.QLN") << "chart";
    // A PNG as far as its size: signature and header chunk of a 48 x 48 image.
    std::ofstream(dest + "quillon-0.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x30\0\0\0\x30\x08\x06\0\0\0", 29);
    // Ties the extension qln to the program, which is what gives its menu entry the MIME type and
    // the %f argument checked below.
    WriteProfileString("Extensions", "qln", "quillon.exe ^.qln");
    DDE_BroadcastInitiate(client, "PROGMAN", "PROGMAN");
    DESK_SetEntryCategories("Office;Chart;");
    // The group comes first because an item without a current group is refused.
    EXPECT_EQ(Execute("[CreateGroup(Quillon,TESSALY)]"), DDE_FACK);
    EXPECT_EQ(Execute("[AddItem(" + dest + "quillon,Quillon," + dest + "quillon,0)]"), DDE_FACK);
    EXPECT_EQ(Execute("[AddItem(" + dest + "quillon " + dest + "SAMPLE.QLN,Quillon Sample Chart," + dest +
                      "quillon,1)]"),
              DDE_FACK);
    DESK_SetEntryCategories("");

    // File names join the group's id and the item's id with a dash: "Quillon" and "Quillon Sample
    // Chart" give quillon-quillon-sample-chart.
    std::string app = data + "/applications/quillon-quillon.desktop";
    std::string sample = data + "/applications/quillon-quillon-sample-chart.desktop";
    std::string directory = data + "/desktop-directories/quillon.directory";
    std::string merge = config + "/menus/applications-merged/quillon.menu";
    for (const std::string& f : {app, sample, directory, merge})
        EXPECT_TRUE(fs::exists(f)) << f;
    std::string entry = ReadAll(app);
    // The folder name holds a blank: the program is quoted.
    EXPECT_NE(entry.find("Exec=\"" + dest + "quillon\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-quillon-qln;\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Icon=quillon-0\n"), std::string::npos) << entry;
    // The 48x48 folder follows from the size in the PNG header; the icon number 0 in the command
    // selected quillon-0.png.
    EXPECT_TRUE(fs::exists(data + "/icons/hicolor/48x48/apps/quillon-0.png"));
    // The item names its own document, so program and document are quoted separately.
    EXPECT_NE(ReadAll(sample).find("Exec=\"" + dest + "quillon\" \"" + dest + "SAMPLE.QLN\"\n"),
              std::string::npos);
    EXPECT_NE(ReadAll(merge).find("<Filename>quillon-quillon-sample-chart.desktop</Filename>"), std::string::npos);
    EXPECT_NE(ReadAll(sample).find("Name=Quillon Sample Chart\n"), std::string::npos);
    for (const std::string& f : {app, sample})
        EXPECT_NE(ReadAll(f).find("Categories=Office;Chart;\n"), std::string::npos) << f;
    std::string mime = ReadAll(data + "/mime/packages/quillon-qln.xml");
    EXPECT_NE(mime.find("<glob pattern=\"*.qln\"/>"), std::string::npos);
    // Each database update appears once although two items were added.
    EXPECT_EQ(g_started, (std::vector<std::string>{"update-mime-database", data + "/mime",
                                                   "update-desktop-database", data + "/applications"}));

    // The validator is an optional tool, so its check is skipped where it is not installed. The
    // file's text is printed on failure because the command's output is discarded.
    if (fs::exists("/usr/bin/desktop-file-validate")) {
        for (const std::string& f : {app, sample, directory}) {
            std::string cmd = "desktop-file-validate '" + f + "' >/dev/null 2>&1";
            EXPECT_EQ(system(cmd.c_str()), 0) << ReadAll(f);
        }
    }
}

// A document type whose extension has a thumbnailer command in the settings
// gets the file managers' thumbnailer entry beside its package.
TEST_F(StandInTest, TheDocumentTypeGetsItsThumbnailer)
{
    std::string dest = TEST_MakeDir("Quillon thumbs") + "/";
    std::ofstream(dest + "quillon") << "program";
    std::ofstream(dest + "qlntool") << "tool";
    WriteProfileString("Extensions", "qln", "quillon.exe ^.qln");
    WriteProfileString("Thumbnailers", "qln", (dest + "qlntool render %i %o --format png --size %s").c_str());
    DDE_BroadcastInitiate(client, "PROGMAN", "PROGMAN");
    EXPECT_EQ(Execute("[CreateGroup(Quillon)]"), DDE_FACK);
    EXPECT_EQ(Execute("[AddItem(" + dest + "quillon,Quillon)]"), DDE_FACK);
    // Removed from the settings file right after the first item, so the second AddItem finds no
    // command and later tests do not inherit this one.
    PROF_DeleteSection("Thumbnailers", PROF_SettingsFilePath());
    std::string entry = ReadAll(data + "/thumbnailers/quillon-qln.thumbnailer");
    EXPECT_EQ(entry, "[Thumbnailer Entry]\n"
                     "TryExec=" + dest + "qlntool\n"
                     "Exec=\"" + dest + "qlntool\" render %i %o --format png --size %s\n"
                     "MimeType=application/x-quillon-qln;\n");
    // Without a command there is none.
    fs::remove(data + "/thumbnailers/quillon-qln.thumbnailer");
    // The entry of the first run was deleted above, so the file can only be there again if this
    // command wrote it.
    EXPECT_EQ(Execute("[AddItem(" + dest + "quillon,Quillon)]"), DDE_FACK);
    EXPECT_FALSE(fs::exists(data + "/thumbnailers/quillon-qln.thumbnailer"));
}

TEST_F(StandInTest, ItemWithoutAGroupOrUnknownCommandIsRefused)
{
    // The shell window is new for each test and no CreateGroup came before, so there is no group
    // to put the item in.
    EXPECT_EQ(Execute("[AddItem(/bin/true,True)]"), 0);
    EXPECT_EQ(Execute("[Reboot()]"), 0);
    EXPECT_EQ(Execute("not a command"), 0);
}

TEST(DeskCommands, Parse)
{
    std::vector<DeskCommand> cmds;
    // Covers a blank between commands, a comma inside quotes, which does not split the parameter,
    // and doubled quotes, which stand for one.
    ASSERT_TRUE(DESK_ParseCommands("[CreateGroup(Quillon,TESSALY)] [AddItem(\"a,b\",\"say \"\"hi\"\"\")][ShowGroup]",
                                   &cmds));
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].name, "CreateGroup");
    EXPECT_EQ(cmds[0].params, (std::vector<std::string>{"Quillon", "TESSALY"}));
    EXPECT_EQ(cmds[1].params, (std::vector<std::string>{"a,b", "say \"hi\""}));
    EXPECT_TRUE(cmds[2].params.empty());
    // In order: a command never closed, one without brackets, one without a name, and a quote left
    // open.
    for (const char* bad : {"[CreateGroup(x", "CreateGroup(x)", "[(x)]", "[A(\"x)]"})
        EXPECT_FALSE(DESK_ParseCommands(bad, &cmds)) << bad;
}

TEST(DeskEntries, ExecArgumentsAreQuotedAndEscaped)
{
    // Two layers of escaping add up inside quotes: a backslash protects the character, then the
    // entry file's string rules double each backslash. A quote therefore gains two backslashes,
    // and one backslash becomes four. The percent sign is doubled because it starts a field code,
    // and needs no quotes.
    struct Case {
        const char* arg;
        const char* exec;
    } cases[] = {
        {"/usr/bin/quillon", "/usr/bin/quillon"},
        {"/home/a b/quillon", "\"/home/a b/quillon\""},
        {"it's", "\"it's\""},
        {"a\"b", "\"a\\\\\"b\""},
        {"c:\\x", "\"c:\\\\\\\\x\""},
        {"$HOME", "\"\\\\$HOME\""},
        {"100%", "100%%"},
        {"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DESK_ExecArgument(c.arg), c.exec) << c.arg;
}

TEST(DeskEntries, CommandLinesKeepPathsWithBlanksTogether)
{
    std::string dir = TEST_MakeDir("with blank") + "/";
    // Both files are made so that the unquoted line below names paths that exist, each with a
    // blank in it.
    std::ofstream(dir + "prog x") << "p";
    std::ofstream(dir + "doc y.qln") << "d";
    EXPECT_EQ(DESK_SplitCommandLine(dir + "prog x " + dir + "doc y.qln"),
              (std::vector<std::string>{dir + "prog x", dir + "doc y.qln"}));
    // The quoted path needs no such file, and the two blanks after it count as one separator.
    EXPECT_EQ(DESK_SplitCommandLine("\"/no such/prog\"  arg"), (std::vector<std::string>{"/no such/prog", "arg"}));
    EXPECT_EQ(DESK_SplitCommandLine("   "), std::vector<std::string>{});
}

TEST(DeskEntries, NamesAndText)
{
    EXPECT_EQ(DESK_NameId("Sample ASCII"), "sample-ascii");
    // Characters other than letters and digits become dashes, but none remain at the ends, so only
    // the "q" is left.
    EXPECT_EQ(DESK_NameId("--Q!!"), "q");
    EXPECT_EQ(DESK_ToUtf8("caf\xe9"), "caf\xc3\xa9");
    // Text that is already valid UTF-8 passes unchanged, so converting twice does no harm; the
    // lone 0xE9 above is read as one character of the program's own set.
    EXPECT_EQ(DESK_ToUtf8("caf\xc3\xa9"), "caf\xc3\xa9");
}

}  // namespace
