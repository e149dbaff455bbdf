// Help: the help-context map, the help file's place, the viewer's answers,
// context-help mode from the menu, the keys, the window areas, and F1 in
// menus, dialogs and message boxes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "doc/document.h"
#include "edit/help.h"
#include "edit/statusbar.h"
#include "edit/toolwnd.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/module.h"
#include "platform/msgbox.h"
#include "platform/profile.h"
#include "platform/resource.h"
#include "platform/scroll.h"
#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "shell/msgloop.h"
#include "store/records.h"
#include "tests/edit/editfixture.h"
#include "tests/testmain/testenv.h"

namespace {

// One pair of the map. HELP_NONE as the context marks a number that the map names but that has no
// topic.
struct MapCase {
    int number;
    int context;
};

// Found by the test library through the argument's namespace, so it must stay beside MapCase; a
// failure then reads "2001 -> 8102" instead of raw bytes.
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.number << " -> " << c.context; }

// The map as the help Part lists it, range by range.
std::vector<MapCase> namedNumbers()
{
    std::vector<MapCase> v;
    // Both ends are included and the context rises with the number: 2013 to 2060 from 8111 ends at
    // 8158.
    auto run = [&](int first, int last, int context) {
        for (int n = first; n <= last; ++n)
            v.push_back({n, context + (n - first)});
    };
    // All numbers of the range share one context, as 2009 to 2012 share 8110.
    auto same = [&](int first, int last, int context) {
        for (int n = first; n <= last; ++n)
            v.push_back({n, context});
    };
    run(2001, 2008, 8102);
    same(2009, 2012, 8110);
    run(2013, 2060, 8111);
    same(2061, 2061, HELP_NONE);
    same(2062, 2062, 8159);
    // Shares its topic with 2052, which the run from 2013 takes to 8111 + 39 = 8150.
    same(2063, 2063, 8150);
    // The dialogs follow no run and are paired one by one. 7036 and 7038 share topic 8212, and
    // 7021 is named without a topic.
    const MapCase dialogs[] = {{7000, 8202}, {7047, 8211}, {7004, 8203}, {7054, 8207}, {7022, 8204}, {7050, 8205},
                               {7016, 8206}, {7045, 8208}, {7041, 8209}, {7035, 8210}, {7036, 8212}, {7038, 8212},
                               {7037, 8213}, {7048, 8214}, {7049, 8215}, {7001, 8216}, {7002, 8217}, {7018, 8218},
                               {7017, 8219}, {7042, 8220}, {7011, 8221}, {7019, 8222}, {7053, 8223}, {7046, 8224},
                               {7021, HELP_NONE}};
    v.insert(v.end(), std::begin(dialogs), std::end(dialogs));
    run(3001, 3008, 8400);
    // Numbers out of sequence fill the places between the runs: 3008 gives 8407, 3047 gives 8408
    // and 3009 goes on with 8409.
    same(3047, 3047, 8408);
    run(3009, 3011, 8409);
    same(3048, 3048, 8412);
    run(3012, 3021, 8413);
    same(3037, 3037, 8423);
    run(3022, 3031, 8424);
    // 3032 is left out on purpose of the run above and of this one; it is expected below to map to
    // itself, and 8434 is given to no number.
    run(3033, 3036, 8435);
    run(3038, 3046, 8439);
    const MapCase areas[] = {{2, 8809}, {3, 8802}, {5, 8803}, {6, 8807}, {7, 8807}, {8, 8804}, {9, 8805}, {4, HELP_NONE}};
    v.insert(v.end(), std::begin(areas), std::end(areas));
    same(10, 17, 8808);
    return v;
}

class HelpMapTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(HelpMapTest, NamedNumberMapsToItsContext)
{
    // HELP_ContextOf answers for unnamed numbers too, so being named has to be checked separately.
    EXPECT_TRUE(HELP_Named(GetParam().number));
    EXPECT_EQ(HELP_ContextOf(GetParam().number), GetParam().context);
}

// The list is built when the tests are registered, before any SetUp runs, so namedNumbers() must
// not need the editor or its resources.
INSTANTIATE_TEST_SUITE_P(EveryNumberOfTheMap, HelpMapTest, ::testing::ValuesIn(namedNumbers()));

TEST(HelpMap, NumbersNotNamedMapToThemselves)
{
    // Contexts passed in directly come back unchanged: 8807 is the context of areas 6 and 7, but
    // as a number of its own it is not in the map.
    for (int n : {8801, 8806, 8807, 8901, 8902, 8903, 8904, 3032, 7015, 61536, 1}) {
        EXPECT_FALSE(HELP_Named(n)) << n;
        EXPECT_EQ(HELP_ContextOf(n), n);
    }
}

// Ties the resource names to the bare numbers of the list above, where 8142 belongs to 2044, 8215
// to 7049 and 8422 to 3021.
TEST(HelpMap, BoxSpacingIs8142AndBoxSize8215)
{
    EXPECT_EQ(HELP_ContextOf(IDM_SPACING), 8142);
    EXPECT_EQ(HELP_ContextOf(IDD_BOXSIZE), 8215);
    EXPECT_EQ(HELP_ContextOf(IDS_ERR_MEMORY), 8422);
}

// ---- The help file.

std::string shippedHelp() { return TEST_SourcePath("resources/help/QUILLON.HLP"); }

TEST(HelpFile, HasATopicForEveryContextAProgramNumberReaches)
{
    std::vector<std::string> keys = PLT_HelpTopics(shippedHelp());
    std::set<std::string> topics(keys.begin(), keys.end());
    // The set drops repeats, so the sizes agree only when no key occurs twice.
    EXPECT_EQ(topics.size(), keys.size()) << "a topic key is used twice";
    // A set, because several numbers lead to the same context and one check of each is enough.
    // HELP_NONE is skipped below, as it stands for no topic.
    std::set<int> contexts = {HELPTOPIC_COMMANDS, HELPTOPIC_PROCEDURES, HELPTOPIC_KEYBOARD};
    for (const MapCase& c : namedNumbers())
        if (c.context != HELP_NONE)
            contexts.insert(c.context);
    // These are not in the map and reach the help file as their own contexts.
    for (int area : {8801, 8806, 8807, 8901, 8902, 8903, 8904})
        contexts.insert(area);
    for (int context : contexts)
        EXPECT_TRUE(topics.count(std::to_string(context))) << "no topic " << context;
    EXPECT_TRUE(topics.count("index"));
    EXPECT_TRUE(topics.count("helponhelp"));
}

TEST(HelpFile, EveryLinkLeadsToATopic)
{
    std::vector<std::string> keys = PLT_HelpTopics(shippedHelp());
    std::set<std::string> topics(keys.begin(), keys.end());
    std::ifstream in(shippedHelp());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Matches links within the file itself. The key starts after the hash, so href="#8142" gives
    // 8142.
    const std::string open = "href=\"#";
    int links = 0;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        at += open.size();
        size_t end = text.find('"', at);
        // Fatal, because without the closing quote the key would run to the end of the file and
        // the search would mean nothing.
        ASSERT_NE(end, std::string::npos) << "unclosed link at " << at;
        std::string key = text.substr(at, end - at);
        EXPECT_FALSE(key.empty()) << "empty link at " << at;
        EXPECT_TRUE(topics.count(key)) << "link to " << key;
        ++links;
    }
    // Keeps the test from passing on an unreadable or nearly empty file, in which no link would
    // have been checked.
    EXPECT_GT(links, 100);
}

// ---- The help file's place and the viewer.

class HelpPathTest : public ::testing::Test {
protected:
    // The section and key names of the setting are resource strings, so the resources must be in
    // use before a path is set.
    void SetUp() override { RES_UseEditorResources(); }
    // A null value removes the setting, so the next test starts from the default folder.
    void TearDown() override { setHelpPath(nullptr); }
    static void setHelpPath(const char* value)
    {
        WriteProfileString(RES_String(IDS_APPNAME), RES_String(IDS_KEY_HELPPATH), value);
    }
};

TEST_F(HelpPathTest, FolderWithoutSlashGetsOne)
{
    setHelpPath("/opt/quillon/help");
    EXPECT_EQ(HELP_FilePath(), "/opt/quillon/help/QUILLON.HLP");
    setHelpPath("/opt/quillon/help/");
    EXPECT_EQ(HELP_FilePath(), "/opt/quillon/help/QUILLON.HLP");
}

TEST_F(HelpPathTest, EmptySettingMeansTheProgramsFolder)
{
    setHelpPath(nullptr);
    std::string program = PLT_ModuleFileName();
    // The slash is kept: a program /a/b/editor gives /a/b/ and the file name. With no slash at
    // all, rfind + 1 wraps to 0 and the folder is empty.
    EXPECT_EQ(HELP_FilePath(), program.substr(0, program.rfind('/') + 1) + "QUILLON.HLP");
}

TEST_F(HelpPathTest, LongFolderIsNeverCut)
{
    // The folder has 205 characters and the full path 217, and all of them must come back.
    std::string folder = "/tmp/" + std::string(200, 'h');
    setHelpPath(folder.c_str());
    EXPECT_EQ(HELP_FilePath(), folder + "/QUILLON.HLP");
}

// The viewer with the program's texts.
class HelpViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The notices are compared with strings from these resources, so the viewer's texts are
        // installed from the same program resources.
        RES_UseEditorResources();
        HELP_InstallTexts();
    }
};

TEST_F(HelpViewer, MissingFileShowsANoticeNamingIt)
{
    std::string missing = TEST_MakeDir("nohelp") + "/QUILLON.HLP";
    // The viewer's state outlives a single test, so the count is compared with its value before
    // the call.
    int before = PLT_HelpViewerState().requests;
    // A missing file still counts as an answered request: the viewer opens with a notice in place
    // of a topic.
    ASSERT_TRUE(WinHelp(0, missing, HELP_CONTEXT, 8142));
    const PLT_HelpState& s = PLT_HelpViewerState();
    EXPECT_EQ(s.requests, before + 1);
    EXPECT_TRUE(s.open);
    EXPECT_TRUE(s.notice);
    EXPECT_TRUE(s.topic.empty());
    EXPECT_NE(s.text.find(RES_String(IDS_HELP_NOFILE)), std::string::npos) << s.text;
    EXPECT_NE(s.text.find(missing), std::string::npos) << s.text;
    // Closes the viewer, so that its open state does not carry over to the next test.
    WinHelp(0, missing, HELP_QUIT, 0);
    EXPECT_FALSE(PLT_HelpViewerState().open);
}

TEST_F(HelpViewer, UnknownContextShowsANoticeWithTheNumber)
{
    // The file exists here but holds no topic 4321, which gives a different notice from that of a
    // missing file.
    ASSERT_TRUE(WinHelp(0, shippedHelp(), HELP_CONTEXT, 4321));
    const PLT_HelpState& s = PLT_HelpViewerState();
    EXPECT_TRUE(s.notice);
    EXPECT_NE(s.text.find(RES_String(IDS_HELP_NOTOPIC)), std::string::npos) << s.text;
    EXPECT_NE(s.text.find("4321"), std::string::npos) << s.text;
    WinHelp(0, shippedHelp(), HELP_QUIT, 0);
}

TEST_F(HelpViewer, CommandsShowTheirTopics)
{
    struct {
        UINT command;
        DWORD data;
        const char* topic;
    } cases[] = {{HELP_CONTEXT, 8142, "8142"}, {HELP_INDEX, 0, "index"}, {HELP_HELPONHELP, 0, "helponhelp"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WinHelp(0, shippedHelp(), c.command, c.data));
        const PLT_HelpState& s = PLT_HelpViewerState();
        EXPECT_FALSE(s.notice);
        EXPECT_EQ(s.topic, c.topic);
        EXPECT_FALSE(s.title.empty());
        EXPECT_NE(s.text.find(s.title), std::string::npos);
    }
    EXPECT_EQ(PLT_HelpViewerState().file, shippedHelp());
    // An unknown command is refused outright, unlike an unknown context, which is answered with a
    // notice.
    EXPECT_FALSE(WinHelp(0, shippedHelp(), 99, 0));
    WinHelp(0, shippedHelp(), HELP_QUIT, 0);
}

// ---- Context-help mode in the running editor.

class ContextHelpTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        // Written after the editor has started, so that help requests in these tests open the
        // shipped file.
        WriteProfileString(RES_String(IDS_APPNAME), RES_String(IDS_KEY_HELPPATH),
                           TEST_SourcePath("resources/help").c_str());
        // The viewer counts requests over the whole run; shown() gives those made since this
        // point.
        requests = PLT_HelpViewerState().requests;
    }
    void TearDown() override
    {
        // A test that failed halfway may leave the mode on or a menu open. Both are ended while
        // the editor's windows still exist.
        if (HELP_ModeOn())
            HELP_LeaveMode();
        TD_CloseMenus();
        WriteProfileString(RES_String(IDS_APPNAME), RES_String(IDS_KEY_HELPPATH), nullptr);
        EditTest::TearDown();
    }
    // Runs the queue through the program's message loop (accelerators, the key filter).
    void loop()
    {
        MSG m;
        // The guard ends the loop after 1000 messages, so messages that keep posting others cannot
        // hang the test.
        for (int guard = 0; guard < 1000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE) && m.message != WM_QUIT; ++guard)
            APP_HandleMessage(main, &m);
    }
    int shown() const { return PLT_HelpViewerState().requests - requests; }
    std::string topic() const { return PLT_HelpViewerState().topic; }
    int requests = 0;
};

TEST_F(ContextHelpTest, ContextCommandEntersTheModeWithItsCursorAndLine)
{
    ASSERT_TRUE(command(IDM_HELPCONTEXT));
    EXPECT_TRUE(HELP_ModeOn());
    EXPECT_EQ(PLT_CursorId(GetCursor()), IDC_CONTEXTHELP);
    EXPECT_EQ(STAT_ShownText(), RES_String(IDS_STATUS_CONTEXTHELP));
    // Entering the mode asks for no topic yet; that takes a choice or a click.
    EXPECT_EQ(shown(), 0);
}

TEST_F(ContextHelpTest, ChosenCommandShowsItsTopicInsteadOfRunning)
{
    ASSERT_TRUE(command(IDM_HELPCONTEXT));
    bool gridBefore = TD_MenuState(main, IDM_GRID) & MF_CHECKED;
    // Choosing the item succeeds as usual, but the command's action is replaced by its topic, so
    // the check mark must stay as it was.
    ASSERT_TRUE(command(IDM_GRID));
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(topic(), "8136");
    EXPECT_FALSE(HELP_ModeOn());
    EXPECT_EQ((TD_MenuState(main, IDM_GRID) & MF_CHECKED) != 0, gridBefore);
    // Enter Information does not open its dialog (an unscripted dialog fails the test).
    ASSERT_TRUE(command(IDM_HELPCONTEXT));
    ASSERT_TRUE(command(IDM_ENTERINFO));
    EXPECT_EQ(topic(), "8139");
}

TEST_F(ContextHelpTest, ShiftF1EntersAndAnyKeyLeavesWithoutHelp)
{
    TD_Key(VK_F1, TD_SHIFT, main);
    // loop() and not TD_Pump(), because Shift+F1 and the key that leaves the mode are handled by
    // the program's own message loop.
    loop();
    ASSERT_TRUE(HELP_ModeOn());
    TD_Key('A', 0, main);
    loop();
    EXPECT_FALSE(HELP_ModeOn());
    EXPECT_EQ(shown(), 0);
    EXPECT_NE(PLT_CursorId(GetCursor()), IDC_CONTEXTHELP);
}

TEST_F(ContextHelpTest, F1AloneIsTheIndexAccelerator)
{
    TD_Key(VK_F1, 0, main);
    loop();
    EXPECT_FALSE(HELP_ModeOn());
    EXPECT_EQ(topic(), "index");
}

TEST_F(ContextHelpTest, WindowAreasShowTheirTopics)
{
    struct Area {
        int id;          // child of the chart window, 0 for the chart window itself
        POINT at;
        const char* topic;
    } areas[] = {{CHART_ID_HRULER, {200, 5}, "8902"}, {CHART_ID_VRULER, {5, 200}, "8902"},
                 {CHART_ID_JOYSTICK, {3, 3}, "8806"}, {0, {600, 500}, "8801"}};
    for (const Area& a : areas) {
        // Each click ends the mode, so it is entered anew for each area. The points are in the
        // coordinates of the window clicked.
        HELP_EnterMode();
        HWND w = a.id ? GetDlgItem(chart, a.id) : chart;
        ASSERT_NE(w, 0);
        TD_Click(w, a.at.x, a.at.y);
        TD_Pump();
        EXPECT_EQ(topic(), a.topic) << a.id;
        EXPECT_FALSE(HELP_ModeOn());
    }
    HELP_EnterMode();
    TD_Click(STAT_Window(), 50, 5);
    TD_Pump();
    EXPECT_EQ(topic(), "8903");
    HELP_EnterMode();
    TD_Click(TOOL_Window(), 5, 5);
    TD_Pump();
    EXPECT_EQ(topic(), "8904");
    // Outside context-help mode a click asks for nothing.
    TD_Click(STAT_Window(), 50, 5);
    TD_Pump();
    // Four areas, the status bar and the tool window make six; the last click, made outside the
    // mode, adds none.
    EXPECT_EQ(shown(), 6);
}

TEST_F(ContextHelpTest, ScrollBarAsksForItsTopicAndDoesNotScroll)
{
    HWND bar = GetDlgItem(chart, CHART_ID_VSCROLL);
    int before = GetScrollPos(bar, SB_CTL);
    HELP_EnterMode();
    // The same message is sent twice. In the mode it is spent on the topic and the position stays;
    // the second one finds the mode ended and scrolls, which shows that the bar had room to move.
    SendMessage(chart, WM_VSCROLL, SB_PAGEDOWN, MAKELONG(0, bar));
    EXPECT_EQ(topic(), "8807");
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), before);
    SendMessage(chart, WM_VSCROLL, SB_PAGEDOWN, MAKELONG(0, bar));
    EXPECT_GT(GetScrollPos(bar, SB_CTL), before);
}

TEST_F(ContextHelpTest, F1InADialogShowsItsTopicAndTheLineComesBack)
{
    std::string during;
    TS_AnswerDialog(IDD_ENTERINFO, [&](HWND dlg) {
        // Read while the dialog is up, because the status line is put back when it closes.
        during = STAT_ShownText();
        EXPECT_EQ(HELP_CurrentContext(), IDD_ENTERINFO);
        TD_Key(VK_F1, 0, GetDlgItem(dlg, 256));
        TD_Pump();
        // The key press alone shows nothing; the help request is made when the main window hears
        // that the dialog is idle.
        SendMessage(main, WM_ENTERIDLE, MSGF_DIALOGBOX, dlg);
        return IDCANCEL;
    });
    ASSERT_TRUE(command(IDM_ENTERINFO));
    EXPECT_EQ(during, RES_String(IDD_ENTERINFO));
    EXPECT_EQ(topic(), "8210");
    // With the dialog closed, no context and no message line may remain.
    EXPECT_EQ(HELP_CurrentContext(), 0);
    EXPECT_FALSE(STAT_MessageMode());
}

// F1 in a dialog as its modal loop sees it: the key, then the idle message
// the loop sends the dialog's owner.
void pressF1In(HWND dlg)
{
    TD_Key(VK_F1, 0, dlg);
    TD_Pump();
    SendMessage(GetOwner(dlg), WM_ENTERIDLE, MSGF_DIALOGBOX, dlg);
}

struct FieldDialogCase {
    int command;
    std::vector<int> dialogs;   // opened one inside the other by their buttons; F1 in the last
    const char* topic;
};

// Prints the innermost dialog, the one that gets F1, so a case needs at least one dialog.
void PrintTo(const FieldDialogCase& c, std::ostream* os) { *os << c.dialogs.back() << " -> " << c.topic; }

// Takes the parameter interface alone, because ContextHelpTest already brings the test base class
// and TestWithParam would add a second.
class FieldDialogHelpTest : public ContextHelpTest, public ::testing::WithParamInterface<FieldDialogCase> {};

// The field dialogs, and those they open, show their own topics on F1
// (Enter Information: F1InADialogShowsItsTopicAndTheLineComesBack).
TEST_P(FieldDialogHelpTest, F1ShowsTheDialogsTopic)
{
    const FieldDialogCase& c = GetParam();
    buildFixture();
    select({box("A")});
    std::vector<int> contexts;
    // All answers are set up before the command opens the first dialog. With Define Fields and
    // Rename Field, the first answer presses "Rename...", the second runs inside it and presses
    // F1, and then both cancel from the inside out.
    for (size_t i = 0; i < c.dialogs.size(); ++i) {
        bool last = i + 1 == c.dialogs.size();
        int next = last ? 0 : c.dialogs[i + 1];
        // last and next are captured by value, since they are gone when the dialog opens; contexts
        // and topic data outlive the command and are used by reference.
        TS_AnswerDialog(c.dialogs[i], [&, last, next](HWND dlg) {
            contexts.push_back(HELP_CurrentContext());
            if (last) {
                pressF1In(dlg);
            } else if (next == IDD_DEFINEFIELDS) {
                SendMessage(dlg, WM_COMMAND, 298, 0);   // "Define Fields..."
            } else if (next == IDD_RENAMEFIELD) {
                // Selects the first entry of the list, so that "Rename..." has a field to work on.
                SendDlgItemMessage(dlg, 101, LB_SETSEL, TRUE, 0);
                SendMessage(dlg, WM_COMMAND, 255, 0);   // "Rename..."
            }
            return IDCANCEL;
        });
    }
    ASSERT_TRUE(command(c.command));
    // Shows that the dialogs opened once each, in the expected order, and that each was the
    // current help context while it was up.
    EXPECT_EQ(contexts, c.dialogs);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(topic(), c.topic);
    EXPECT_EQ(HELP_CurrentContext(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFieldDialog, FieldDialogHelpTest,
    ::testing::Values(FieldDialogCase{IDM_DEFINEFIELDS, {IDD_DEFINEFIELDS}, "8212"},
                      FieldDialogCase{IDM_DEFINEFIELDS, {IDD_DEFINEFIELDS, IDD_RENAMEFIELD}, "8212"},
                      FieldDialogCase{IDM_ARRANGEFIELDS, {IDD_ARRANGEFIELDS}, "8213"},
                      FieldDialogCase{IDM_ARRANGEFIELDS, {IDD_ARRANGEFIELDS, IDD_DEFINEFIELDS}, "8212"},
                      FieldDialogCase{IDM_TEXT, {IDD_TEXT}, "8218"}));

// F1 whose release the program never sees (it went to the help viewer that
// opened on the press) asks for help once, not in every dialog after it.
TEST_F(ContextHelpTest, AnF1StillDownAsksOnlyOnce)
{
    TS_AnswerDialog(IDD_DEFINEFIELDS, [&](HWND dlg) {
        // A press without a release, so the key still counts as down when the second dialog opens.
        TD_KeyDown(VK_F1, 0, dlg);
        TD_Pump();
        SendMessage(main, WM_ENTERIDLE, MSGF_DIALOGBOX, dlg);
        return IDCANCEL;
    });
    ASSERT_TRUE(command(IDM_DEFINEFIELDS));
    EXPECT_EQ(shown(), 1);
    // This dialog gets the idle message but no new key press, and the count must stay at one.
    TS_AnswerDialog(IDD_DEFINEFIELDS, [&](HWND dlg) {
        SendMessage(main, WM_ENTERIDLE, MSGF_DIALOGBOX, dlg);
        return IDCANCEL;
    });
    ASSERT_TRUE(command(IDM_DEFINEFIELDS));
    EXPECT_EQ(shown(), 1);
    // Released at the end, so that no later test starts with F1 down.
    TD_KeyUp(VK_F1, 0, main);
    TD_Pump();
}

TEST_F(ContextHelpTest, IdleDialogWithoutF1ShowsNothing)
{
    TS_AnswerDialog(IDD_ENTERINFO, [&](HWND dlg) {
        // The idle message without a key press, which shows that the requests in the F1 tests come
        // from the key and not from being idle.
        SendMessage(main, WM_ENTERIDLE, MSGF_DIALOGBOX, dlg);
        return IDCANCEL;
    });
    ASSERT_TRUE(command(IDM_ENTERINFO));
    EXPECT_EQ(shown(), 0);
}

TEST_F(ContextHelpTest, F1WhileAMessageIsUpShowsItsTopicByTheTimer)
{
    std::string during;
    TS_AnswerMessageThen(IDS_ERR_MEMORY, [&] {
        during = STAT_ShownText();
        // One timer period passes without a key first, to show that the timer by itself asks for
        // nothing. The request then comes with the first period after F1.
        TD_Wait(HELP_BOX_TIMER_MS);
        EXPECT_EQ(shown(), 0);   // no F1 yet
        TD_Key(VK_F1, 0, main);
        TD_Pump();
        TD_Wait(HELP_BOX_TIMER_MS);
        return IDOK;
    });
    MSG_Box(main, IDS_ERR_MEMORY, nullptr, MSG_SORRY);
    EXPECT_EQ(during, RES_String(IDS_MESSAGE_HELPLINE));
    EXPECT_EQ(topic(), "8422");
    EXPECT_EQ(shown(), 1);
    // The timer stops with the box.
    TD_Key(VK_F1, 0, main);
    // Two periods, so that a timer still running would surely have fired and raised the count.
    TD_Wait(2 * HELP_BOX_TIMER_MS);
    EXPECT_EQ(shown(), 1);
    EXPECT_FALSE(STAT_MessageMode());
}

TEST_F(ContextHelpTest, MessageNotInTheMapHasNoHelpLine)
{
    std::string during;
    TS_AnswerMessageThen(IDS_ERR_PRINTERNOTREADY, [&] {
        during = STAT_ShownText();
        return IDOK;
    });
    MSG_Box(main, IDS_ERR_PRINTERNOTREADY, nullptr, MSG_SORRY);
    // Rules out just the help line, which would promise a topic that the map does not have; the
    // status bar may show any other text.
    EXPECT_NE(during, RES_String(IDS_MESSAGE_HELPLINE));
}

TEST_F(ContextHelpTest, F1OnAHighlightedMenuItemShowsItsTopic)
{
    bool gridBefore = TD_MenuState(main, IDM_GRID) & MF_CHECKED;
    // The menu is opened with the item highlighted but not chosen, so the status line shows its
    // text and the grid stays unchanged.
    ASSERT_TRUE(TD_OpenMenu(main, IDM_GRID));
    ASSERT_TRUE(TD_MenuOpen());
    EXPECT_EQ(STAT_ShownText(), RES_String(IDM_GRID));
    ASSERT_TRUE(TD_MenuKey(VK_F1));
    // The request may need more than one round of the queue, so up to five are run, stopping at
    // the first topic shown.
    for (int i = 0; i < 5 && shown() == 0; ++i)
        loop();
    EXPECT_EQ(topic(), "8136");
    EXPECT_FALSE(HELP_ModeOn());
    EXPECT_FALSE(TD_MenuOpen());
    // F1 closes the menu without running the item, so the check mark must be as before.
    EXPECT_EQ((TD_MenuState(main, IDM_GRID) & MF_CHECKED) != 0, gridBefore);
}

}  // namespace
