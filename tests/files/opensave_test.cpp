// New, Open, Save and Save As through the document lifecycle, with the
// dialogs and message boxes answered by script.
#include <gtest/gtest.h>

#include <fstream>

#include "doc/document.h"
#include "files/chartfile.h"
#include "files/copyto.h"
#include "files/dirlist.h"
#include "files/filedlg.h"
#include "files/fileread.h"
#include "files/opensave.h"
#include "files/safewrite.h"
#include "layout/updatepass.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/testscript.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "shell/classes.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/records.h"
#include "resources/ids.h"
#include "tests/testchart/organization.h"
#include "tests/testchart/testchart.h"
#include "tests/testmain/testenv.h"

namespace {

// Turns a script failure into a non-fatal test failure, so the test still runs on to its TearDown.
void failTest(const std::string& what) { ADD_FAILURE() << "script: " << what; }

// A heading line, then one box per line with its depth in tabs: Bo stands one level under Ann, so
// the outline holds two boxes.
const char OUTLINE[] = "\"Name\",\"Title\"\n\"Ann\",\"Boss\"\n\t\"Bo\",\"Ast\"\n";

// Runs the file commands against a new, untitled chart in a folder of the test's own. A test
// queues its answers before it calls the command that will ask for them, then looks at the chart,
// the disk and the journal. TearDown fails the test if an answer is left over, which is how a
// dialog or message that did not come is noticed.
class OpenSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resources, window classes and file readers are set up once per process, while the chart,
        // the script and the folder are made anew for each test.
        static bool once = false;
        if (!once) {
            once = true;
            RES_UseEditorResources();
            APP_RegisterClasses(1);
            FILE_InstallReaders();
        }
        main = TC_ProgramHeapOwner();
        TS_Reset();
        TS_SetFailureHandler(failTest);
        dir = TEST_MakeDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A name typed without a folder is looked up or saved here, so the tests can type bare
        // names and check them with path().
        FDLG_SetFolder(dir);
        ASSERT_EQ(0, CHART_NewChart(main));
    }
    void TearDown() override
    {
        EXPECT_EQ(0, TS_PendingAnswers());
        CHART_DestroyChart();
        // The handler goes last, so that a message brought up while the chart is destroyed is
        // still reported as a failure.
        TS_SetFailureHandler(nullptr);
    }
    std::string path(const std::string& name) { return dir + "/" + name; }
    // Binary mode writes the bytes as given, and the temporary stream has closed the file by the
    // time the function returns.
    void write(const std::string& name, const std::string& text) { std::ofstream(path(name), std::ios::binary) << text; }
    // Asked for anew at each use, because New and Open put another document in place of the old
    // one. A reference kept across them would name the wrong chart.
    ObjRef doc() { return CHART_Current(); }
    // Counts the journal's dialog entries with this number since the test began. Zero for
    // FDLG_SAVEAS shows that Save wrote without asking for a name.
    int dialogs(int number)
    {
        int n = 0;
        for (const TS_Entry& e : TS_Journal())
            n += e.kind == 'D' && e.number == number;
        return n;
    }
    HWND main = 0;
    std::string dir;
};

// Ends a file dialog with this name typed into the name box.
std::function<int(HWND)> typeName(const std::string& name)
{
    // The name is captured by value, since the answer runs long after typeName has returned. The
    // IDOK command is what accepts the name. The IDCANCEL returned afterwards does not undo it:
    // FDLG_Run still gives IDOK to tests that answer in this way.
    return [name](HWND dlg) {
        SetDlgItemText(dlg, FDLG_ID_NAME, name);
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        return IDCANCEL;
    };
}

} // namespace

TEST_F(OpenSave, SaveAsThenOpenKeepsTheChartAndTheNameAsOnDisk)
{
    // The colour marks this chart, so that the check after Open can tell the file's contents from
    // a fresh chart.
    OBJ_Set(DOC_Ref(doc(), DF_topBox), OF_fillColor, (long)RGB(9, 8, 7));
    DOC_Set(doc(), DF_changeLevel, 2);
    TS_AnswerDialog(FDLG_SAVEAS, typeName("Org Chart.qln"));
    EXPECT_EQ(0, FILE_CmdSave(main, IDM_SAVE));
    EXPECT_EQ(path("Org Chart.qln"), CHART_FileName());
    // A finished save sets the level back to 0. That also lets the Open below run without a save
    // question, for which no answer is queued.
    EXPECT_EQ(0, DOC_Get(doc(), DF_changeLevel));
    ASSERT_TRUE(CHF_IsChartFile(path("Org Chart.qln")));
    // Opening by a name typed in other capitals finds the file as it is on disk.
    TS_AnswerDialog(FDLG_OPEN, typeName("org chart.QLN"));
    EXPECT_EQ(0, FILE_CmdOpen(main));
    EXPECT_EQ(path("Org Chart.qln"), CHART_FileName());
    EXPECT_EQ((long)RGB(9, 8, 7), OBJ_Get(DOC_Ref(doc(), DF_topBox), OF_fillColor));
    EXPECT_EQ(FORMAT_NORMAL, DOC_Get(doc(), DF_fileFormat));
}

TEST_F(OpenSave, SaveWritesTheCurrentFileAndAFullDiskKeepsTheOldOne)
{
    ASSERT_EQ(0, CHF_WriteChart(doc(), path("org.qln")));
    ASSERT_EQ(0, FILE_Open(main, path("org.qln"), FORMAT_UNKNOWN, false));
    std::vector<BYTE> before;
    ASSERT_EQ(0, FILE_ReadAll(path("org.qln"), &before));
    OBJ_Set(DOC_Ref(doc(), DF_topBox), OF_fillColor, (long)RGB(1, 1, 1));
    DOC_Set(doc(), DF_changeLevel, 2);
    TS_AnswerMessage(IDS_ERR_DISKSPACE, IDOK);
    // Makes the first write of the coming save fail. It must be set back to 0 before the second
    // save, which has to succeed on the same path.
    SAFE_FailNthWrite(1);
    EXPECT_EQ(IDS_ERR_DISKSPACE, FILE_CmdSave(main, IDM_SAVE));
    SAFE_FailNthWrite(0);
    std::vector<BYTE> after;
    ASSERT_EQ(0, FILE_ReadAll(path("org.qln"), &after));
    EXPECT_EQ(before, after);
    // The level stays 2 after the failure, so the change still counts as unsaved and a later Save
    // has work to do.
    EXPECT_EQ(2, DOC_Get(doc(), DF_changeLevel));
    EXPECT_EQ(0, FILE_CmdSave(main, IDM_SAVE));
    EXPECT_EQ(0, dialogs(FDLG_SAVEAS));
    EXPECT_EQ(0, DOC_Get(doc(), DF_changeLevel));
    ASSERT_EQ(0, FILE_ReadAll(path("org.qln"), &after));
    EXPECT_NE(before, after);
}

TEST_F(OpenSave, OutlineChartSavesBackAtLevelOneAndAsksForANormalNameAtLevelTwo)
{
    write("team.TXT", OUTLINE);
    ASSERT_EQ(0, FILE_Open(main, path("team.TXT"), FORMAT_UNKNOWN, false));
    // The format comes from the file although FORMAT_UNKNOWN was passed. The plain Save further
    // down depends on it to write an outline again.
    EXPECT_EQ(FORMAT_OUTLINE, DOC_Get(doc(), DF_fileFormat));
    EXPECT_EQ(0, DOC_Get(doc(), DF_changeLevel));
    // Level 1: Save writes the outline back without a dialog.
    DOC_Set(doc(), DF_changeLevel, 1);
    EXPECT_EQ(0, FILE_CmdSave(main, IDM_SAVE));
    EXPECT_EQ(0, dialogs(FDLG_SAVEAS));
    EXPECT_EQ(0, DOC_Get(doc(), DF_changeLevel));
    // Level 2: the save question's Yes goes to Save As with a ".QLN" name.
    DOC_Set(doc(), DF_changeLevel, 2);
    std::string shown;
    int format = -1;
    TS_AnswerMessage(0, IDYES);
    // The name and the format are read inside the answer, as the controls exist just while the
    // dialog is open. Cancelling then makes FILE_QuerySave return 0, which tells its caller not to
    // go on, and leaves the level at 2.
    TS_AnswerDialog(FDLG_SAVEAS, [&](HWND dlg) {
        shown = GetDlgItemText(dlg, FDLG_ID_NAME);
        format = (int)SendDlgItemMessage(dlg, FDLG_ID_FORMAT, CB_GETCURSEL, 0, 0);
        return IDCANCEL;
    });
    EXPECT_EQ(0, FILE_QuerySave(main));
    EXPECT_EQ("team.QLN", shown);
    EXPECT_EQ(0, format);   // "Normal"
    EXPECT_EQ(2, DOC_Get(doc(), DF_changeLevel));
}

// Save writes an outline chart back; a value the outline cannot hold (a
// double quote) brings a warning and the chart stays changed.
TEST_F(OpenSave, OutlineThatCannotHoldAValueWarnsAndTheChartStaysChanged)
{
    write("team.TXT", OUTLINE);
    ASSERT_EQ(0, FILE_Open(main, path("team.TXT"), FORMAT_UNKNOWN, false));
    ASSERT_EQ(0, FLD_SetValue(DOC_Ref(doc(), DF_topBox), 2, "The \"Boss\""));
    // Level 1 keeps the save on the outline path. At level 2 the chart would ask for a normal file
    // name and the quote would not reach the outline writer.
    DOC_Set(doc(), DF_changeLevel, 1);
    TS_AnswerMessage(0, IDOK);
    EXPECT_EQ(0, FILE_CmdSave(main, IDM_SAVE));
    EXPECT_EQ(0, dialogs(FDLG_SAVEAS));
    // The save returns 0 and yet the level stays 1, because the outline does not hold the whole
    // chart. Setting it to 0 would let the user close without being asked and lose the value.
    EXPECT_EQ(1, DOC_Get(doc(), DF_changeLevel));
    EXPECT_EQ(path("team.TXT"), CHART_FileName());
    ASSERT_FALSE(TS_Journal().empty());
    // Masked first, because the style also carries other bits such as the buttons.
    EXPECT_EQ((UINT)MSG_WARNING, TS_Journal().back().style & MSG_WARNING);
}

// Choosing ASCII Outline for a name typed as "quote.txt" saves "quote.txt".
TEST_F(OpenSave, ChoosingAFormatKeepsALowerCaseExtension)
{
    std::string shown;
    TS_AnswerDialog(FDLG_SAVEAS, [&](HWND dlg) {
        SetDlgItemText(dlg, FDLG_ID_NAME, "quote.txt");
        // CB_SETCURSEL sends no CBN_SELCHANGE to the dialog, so the notification that a user's
        // choice would bring is sent by hand. Its long parameter packs the control's handle and
        // the notification code.
        SendDlgItemMessage(dlg, FDLG_ID_FORMAT, CB_SETCURSEL, 1, 0);
        SendMessage(dlg, WM_COMMAND, FDLG_ID_FORMAT, MAKELONG(GetDlgItem(dlg, FDLG_ID_FORMAT), CBN_SELCHANGE));
        shown = GetDlgItemText(dlg, FDLG_ID_NAME);
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        return IDCANCEL;
    });
    EXPECT_EQ(0, FILE_CmdSaveAs(main));
    EXPECT_EQ("quote.txt", shown);
    EXPECT_TRUE(FILE_Exists(path("quote.txt")));
    // Tells the two names apart on a case-sensitive disk, where a changed extension would have
    // made a second file.
    EXPECT_FALSE(FILE_Exists(path("quote.TXT")));
}

// With "Normal" left chosen, a name typed as "quote.txt" is saved as an outline.
TEST_F(OpenSave, ATypedOutlineExtensionSavesAnOutline)
{
    TS_AnswerDialog(FDLG_SAVEAS, typeName("quote.txt"));
    EXPECT_EQ(0, FILE_CmdSaveAs(main));
    ASSERT_TRUE(FILE_Exists(path("quote.txt")));
    EXPECT_FALSE(CHF_IsChartFile(path("quote.txt")));
    std::vector<BYTE> bytes;
    ASSERT_EQ(0, FILE_ReadAll(path("quote.txt"), &bytes));
    // The first six characters of an outline are its quoted first heading. The minimum keeps the
    // range inside the vector when the file is shorter.
    EXPECT_EQ("\"Name\"", std::string(bytes.begin(), bytes.begin() + std::min<size_t>(6, bytes.size())));
}

// One row of the table below: what is chosen and typed in a file dialog, and the name and format
// that must come back.
struct TypedName {
    FileDlgKind kind;
    int chosen;          // the combo entry chosen
    const char* typed;
    const char* saved;   // the name given back, in the test's folder
    int format;
};

class TypedExtension : public OpenSave, public ::testing::WithParamInterface<TypedName> {};

// An extension that names a format wins over the combo box: "quote.txt" with entry 0 is saved as
// an outline. One that names none, like "team.bak", leaves the choice as it is, and a bare "team"
// takes the extension of the chosen format. In Copy To, ".txt" fits more than one format, so the
// chosen entry decides between tabs and delimiters.
TEST_P(TypedExtension, PicksTheFormatItNames)
{
    const TypedName& c = GetParam();
    TS_AnswerDialog(c.kind, [&](HWND dlg) {
        // No change notification is sent here, so the chosen entry has to be read when OK is
        // pressed. The row with the bare "team" would otherwise come back without ".TXT".
        SendDlgItemMessage(dlg, FDLG_ID_FORMAT, CB_SETCURSEL, (WPARAM)c.chosen, 0);
        SetDlgItemText(dlg, FDLG_ID_NAME, c.typed);
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        return IDCANCEL;
    });
    FileDlgData data;
    // Starts from a format that differs from the expected one in several rows, so handing the
    // starting value back unchanged would fail.
    data.format = c.kind == FDLG_SAVEAS ? (int)FORMAT_NORMAL : (int)COPYTO_DELIMITED;
    ASSERT_EQ(IDOK, FDLG_Run(c.kind, main, &data));
    EXPECT_EQ(path(c.saved), data.name);
    EXPECT_EQ(c.format, data.format);
}

INSTANTIATE_TEST_SUITE_P(
    SaveAsAndCopyTo, TypedExtension,
    ::testing::Values(TypedName{FDLG_SAVEAS, 0, "quote.txt", "quote.txt", FORMAT_OUTLINE},
                      TypedName{FDLG_SAVEAS, 0, "quote.TXT", "quote.TXT", FORMAT_OUTLINE},
                      TypedName{FDLG_SAVEAS, 1, "team.qln", "team.qln", FORMAT_NORMAL},
                      TypedName{FDLG_SAVEAS, 0, "team.bak", "team.bak", FORMAT_NORMAL},
                      TypedName{FDLG_SAVEAS, 1, "team", "team.TXT", FORMAT_OUTLINE},
                      TypedName{FDLG_COPYTO, 0, "org.wmf", "org.wmf", COPYTO_METAFILE},
                      TypedName{FDLG_COPYTO, 3, "org.txt", "org.txt", COPYTO_DELIMITED},
                      TypedName{FDLG_COPYTO, 2, "org.txt", "org.txt", COPYTO_TAB}));

// Open, Save As and Copy To start beside the current chart, wherever the dialogs were last.
TEST_F(OpenSave, FileDialogsStartInTheChartsFolder)
{
    // The folder a dialog shows when it was last in the test's folder.
    auto shownFolder = [&](FileDlgKind kind) {
        // Set anew for each dialog, so that a folder left by the one before cannot pass for the
        // chart's own.
        FDLG_SetFolder(dir);
        std::string current;
        TS_AnswerDialog(kind, [&](HWND dlg) {
            current = GetDlgItemText(dlg, FDLG_ID_CURRENT);
            return IDCANCEL;
        });
        FileDlgData data;
        EXPECT_EQ(IDCANCEL, FDLG_Run(kind, main, &data));
        return current;
    };
    // TEST_MakeDir was given the test's name in SetUp, so the same name goes in front to put the
    // subfolder inside the test's folder.
    TEST_MakeDir(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/Charts");
    ASSERT_EQ(0, CHF_WriteChart(doc(), path("Charts/org.qln")));
    ASSERT_EQ(0, FILE_Open(main, path("Charts/org.qln"), FORMAT_UNKNOWN, false));
    for (FileDlgKind kind : {FDLG_OPEN, FDLG_SAVEAS, FDLG_COPYTO})
        EXPECT_EQ(path("Charts"), shownFolder(kind)) << kind;
    // A new chart has no folder: the dialogs stay where they were.
    ASSERT_EQ(0, CHART_NewChart(main));
    EXPECT_EQ(dir, shownFolder(FDLG_OPEN));
}

TEST_F(OpenSave, LevelTwoChartSavedAsOutlineStaysChangedUnderItsOldName)
{
    DOC_Set(doc(), DF_changeLevel, 2);
    TS_AnswerDialog(FDLG_SAVEAS, [](HWND dlg) {
        SendDlgItemMessage(dlg, FDLG_ID_FORMAT, CB_SETCURSEL, 1, 0);
        // Sent by hand, since setting the selection by message does not notify the dialog. The
        // name is typed after it and so without an extension; the file then gets ".TXT" from the
        // format.
        SendMessage(dlg, WM_COMMAND, FDLG_ID_FORMAT, MAKELONG(GetDlgItem(dlg, FDLG_ID_FORMAT), CBN_SELCHANGE));
        SetDlgItemText(dlg, FDLG_ID_NAME, "plain");
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        return IDCANCEL;
    });
    EXPECT_EQ(0, FILE_CmdSaveAs(main));
    EXPECT_TRUE(FILE_Exists(path("plain.TXT")));
    // The outline is written, but it does not become the chart's file: the name stays empty and
    // the level 2, so the full chart can still be saved in a normal file.
    EXPECT_EQ("", CHART_FileName());
    EXPECT_EQ(2, DOC_Get(doc(), DF_changeLevel));
}

TEST_F(OpenSave, ReadOnlyChartMustSaveUnderANewName)
{
    ASSERT_EQ(0, CHF_WriteChart(doc(), path("ro.qln")));
    ASSERT_EQ(0, FILE_Open(main, path("ro.qln"), FORMAT_NORMAL, true));
    EXPECT_EQ(1, DOC_Get(doc(), DF_readOnly));
    // Starts as "?" so that the empty string checked below proves the dialog ran and showed an
    // empty name box.
    std::string shown = "?";
    TS_AnswerDialog(FDLG_SAVEAS, [&](HWND dlg) {
        shown = GetDlgItemText(dlg, FDLG_ID_NAME);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
        // Typing the read-only file's own name is refused with IDS_ERR_READONLY, and Save As comes
        // up a second time. That is why two dialog answers are queued with the message between
        // them.
        SetDlgItemText(dlg, FDLG_ID_NAME, "ro.qln");
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        return IDCANCEL;
    });
    TS_AnswerMessage(IDS_ERR_READONLY, IDOK);
    TS_AnswerDialog(FDLG_SAVEAS, typeName("copy.qln"));
    EXPECT_EQ(0, FILE_CmdSave(main, IDM_SAVE));
    EXPECT_EQ("", shown);
    EXPECT_EQ(path("copy.qln"), CHART_FileName());
}

TEST_F(OpenSave, ReplacingAnExistingFileAsksFirst)
{
    write("old.qln", "old");
    TS_AnswerDialog(FDLG_SAVEAS, typeName("old.qln"));
    TS_AnswerMessage(0, IDNO);
    // Answering No leads back to the dialog, not out of the command, so a second answer is needed
    // to cancel it.
    TS_AnswerDialog(FDLG_SAVEAS, [](HWND) { return IDCANCEL; });
    EXPECT_EQ(0, FILE_CmdSaveAs(main));
    std::vector<BYTE> v;
    ASSERT_EQ(0, FILE_ReadAll(path("old.qln"), &v));
    // Still the three bytes of "old": nothing was written before the question was answered.
    EXPECT_EQ(3u, v.size());
    bool asked = false;
    for (const TS_Entry& e : TS_Journal())
        asked |= e.kind == 'M' && e.text.find("Replace existing 'old.qln'?") != std::string::npos;
    EXPECT_TRUE(asked);
    TS_AnswerDialog(FDLG_SAVEAS, typeName("old.qln"));
    TS_AnswerMessage(0, IDYES);
    EXPECT_EQ(0, FILE_CmdSaveAs(main));
    EXPECT_TRUE(CHF_IsChartFile(path("old.qln")));
}

TEST_F(OpenSave, SaveQuestionAnswers)
{
    EXPECT_EQ(1, FILE_QuerySave(main));   // unchanged: no question
    DOC_Set(doc(), DF_changeLevel, 2);
    TS_AnswerMessage(0, IDCANCEL);
    // FILE_QuerySave returns 1 when the caller may go on and 0 when it must stop. Cancel stops. No
    // goes on without saving and leaves the level at 2, so the next call asks again. Yes goes on
    // once the save is done, here through Save As because the chart is untitled.
    EXPECT_EQ(0, FILE_QuerySave(main));
    TS_AnswerMessage(0, IDNO);
    EXPECT_EQ(1, FILE_QuerySave(main));
    TS_AnswerMessage(0, IDYES);
    TS_AnswerDialog(FDLG_SAVEAS, typeName("answer"));
    EXPECT_EQ(1, FILE_QuerySave(main));
    EXPECT_TRUE(CHF_IsChartFile(path("answer.QLN")));
    // The first message in the journal is the question, and it names a chart without a file as
    // (Untitled).
    EXPECT_NE(std::string::npos, TS_Journal().front().text.find("Save changes in '(Untitled)'?"));
}

TEST_F(OpenSave, OpenFailuresAreReportedAndKeepTheChart)
{
    // The window is compared after each failure: a chart that failed to load must not have taken
    // the place of the one shown.
    HWND shown = CHART_ChartWindow();
    ASSERT_EQ(0, CHF_WriteChart(doc(), path("good.qln")));
    std::vector<BYTE> v;
    ASSERT_EQ(0, FILE_ReadAll(path("good.qln"), &v));
    // A real chart file without its last five bytes is still recognised as a chart but cannot be
    // read whole, unlike "unknown.dat", whose format is not recognised at all.
    write("damaged.qln", std::string(v.begin(), v.begin() + (long)v.size() - 5));
    write("unknown.dat", "nothing\n");
    struct Case {
        const char* name;
        int message;
    } cases[] = {{"damaged.qln", 3044}, {"missing.qln", 3005}, {"unknown.dat", 3045}};
    for (const Case& c : cases) {
        TS_AnswerMessage(c.message, IDOK);
        EXPECT_EQ(c.message, FILE_Open(main, path(c.name), FORMAT_UNKNOWN, false)) << c.name;
        ASSERT_NE(NULL_REF, doc()) << c.name;
        // One box is what the new chart from SetUp has, so the old chart is still the current one.
        EXPECT_EQ(1, DOC_Get(doc(), DF_boxCount)) << c.name;
        EXPECT_EQ("", CHART_FileName());
        EXPECT_EQ(shown, CHART_ChartWindow()) << c.name;
    }
}

TEST_F(OpenSave, StoppedOutlineImportOpensUntitled)
{
    write("bad.txt", "\"Name\",\"Title\"\n\"Ann\",\"Boss\"\n\t\"Bo\",\"Ast\"\n\t\t\t\"Cy\",\"Help\"\n");
    TS_AnswerMessage(0, IDOK);
    // The result is not zero although a chart is shown: the caller learns of the stop, and the
    // user keeps what could be read.
    EXPECT_NE(0, FILE_Open(main, path("bad.txt"), FORMAT_UNKNOWN, false));
    ASSERT_NE(NULL_REF, doc());
    EXPECT_EQ(2, DOC_Get(doc(), DF_boxCount));
    EXPECT_EQ("", CHART_FileName());
    EXPECT_NE(std::string::npos, TS_Journal().back().text.find("4")) << TS_Journal().back().text;
}

// Opening without the File menu (a name on the command line) also leaves a
// partly imported outline untitled, kept out of the recent files, so Save
// asks for a name instead of writing over the outline.
TEST_F(OpenSave, StoppedImportOpenedDirectlyIsUntitledAndNotRecent)
{
    write("bad.txt", "\"Name\",\"Title\"\n\"Ann\",\"Boss\"\n\t\t\"Cy\",\"Help\"\n");
    // Static, because the hook's lambda captures nothing and can reach just static storage. It is
    // cleared at once, since its contents would last if the test were repeated in one process.
    static std::vector<std::string> recent;
    recent.clear();
    CHART_Hooks saved = CHART_GetHooks(), hooks = saved;
    hooks.addRecentFile = [](const std::string& p) { recent.push_back(p); };
    CHART_SetHooks(hooks);
    int err = CHART_OpenChart(main, path("bad.txt"));
    // Put back before the first assertion that can leave the test, so a failure here cannot leave
    // the hook in place for later tests.
    CHART_SetHooks(saved);
    ASSERT_EQ(0, err);
    ASSERT_NE(NULL_REF, doc());
    EXPECT_EQ(1, DOC_Get(doc(), DF_boxCount));
    EXPECT_EQ("", CHART_FileName());
    EXPECT_TRUE(recent.empty());
    // A whole outline opened the same way keeps its name.
    write("good.txt", OUTLINE);
    ASSERT_EQ(0, CHART_OpenChart(main, path("good.txt")));
    EXPECT_EQ(path("good.txt"), CHART_FileName());
}

// Opened as an outline by choice, a file without a heading line is refused
// with the message that names line 1, and the chart shown stays.
TEST_F(OpenSave, OutlineWithoutHeadingNamesLineOne)
{
    write("plain.txt", "no heading here\n");
    TS_AnswerMessage(0, IDOK);
    // With FORMAT_OUTLINE given, the file is read as an outline whatever it looks like. With
    // FORMAT_UNKNOWN, text of no known format is refused with another message, as "unknown.dat"
    // shows.
    EXPECT_EQ(IDS_ERR_IMPORTLINE, FILE_Open(main, path("plain.txt"), FORMAT_OUTLINE, false));
    EXPECT_EQ("Sorry! Unable to complete import. Error in file at line 1.", TS_Journal().back().text);
    ASSERT_NE(NULL_REF, doc());
    EXPECT_EQ("", CHART_FileName());
}

TEST_F(OpenSave, OpenDialogListsPatternsWithoutCaseAndChangesFolder)
{
    write("UPPER.QLN", "x");
    write("lower.qln", "x");
    write("other.txt", "x");
    TEST_MakeDir(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/Sub");
    write("Sub/inner.qln", "x");
    std::vector<std::string> files, folders, subFiles;
    std::string current, rootEntry;
    TS_AnswerDialog(FDLG_OPEN, [&](HWND dlg) {
        for (int i = 0; i < (int)SendDlgItemMessage(dlg, FDLG_ID_FILES, LB_GETCOUNT, 0, 0); ++i)
            files.push_back(SendDlgItemMessageGetText(dlg, FDLG_ID_FILES, LB_GETTEXT, (WPARAM)i));
        for (int i = 0; i < (int)SendDlgItemMessage(dlg, FDLG_ID_FOLDERS, LB_GETCOUNT, 0, 0); ++i)
            folders.push_back(SendDlgItemMessageGetText(dlg, FDLG_ID_FOLDERS, LB_GETTEXT, (WPARAM)i));
        // OK on a folder's name opens that folder and keeps the dialog up, so the same answer can
        // go on to read the new list and pick a file from it.
        SetDlgItemText(dlg, FDLG_ID_NAME, "Sub");
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        current = GetDlgItemText(dlg, FDLG_ID_CURRENT);
        for (int i = 0; i < (int)SendDlgItemMessage(dlg, FDLG_ID_FILES, LB_GETCOUNT, 0, 0); ++i)
            subFiles.push_back(SendDlgItemMessageGetText(dlg, FDLG_ID_FILES, LB_GETTEXT, (WPARAM)i));
        // Typed without an extension, the name still finds "inner.qln", as data.name shows below.
        SetDlgItemText(dlg, FDLG_ID_NAME, "inner");
        // The click's notification, as the dialog receives it.
        SendMessage(dlg, WM_COMMAND, FDLG_ID_READONLY, MAKELONG(GetDlgItem(dlg, FDLG_ID_READONLY), BN_CLICKED));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dlg, FDLG_ID_READONLY));
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        return IDCANCEL;
    });
    FileDlgData data;
    ASSERT_EQ(IDOK, FDLG_Run(FDLG_OPEN, main, &data));
    // The pattern takes both capitals and small letters, leaves out "other.txt", and sorts without
    // regard to case: by character codes "UPPER.QLN" would come first.
    EXPECT_EQ((std::vector<std::string>{"lower.qln", "UPPER.QLN"}), files);
    EXPECT_NE(folders.end(), std::find(folders.begin(), folders.end(), "[Sub]"));
    EXPECT_NE(folders.end(), std::find(folders.begin(), folders.end(), FDLG_ROOT_ENTRY));
    EXPECT_NE(folders.end(), std::find(folders.begin(), folders.end(), FDLG_HOME_ENTRY));
    EXPECT_EQ(path("Sub"), current);
    EXPECT_EQ(std::vector<std::string>{"inner.qln"}, subFiles);
    EXPECT_EQ(path("Sub/inner.qln"), data.name);
    EXPECT_EQ(0, data.format);
    EXPECT_TRUE(data.readOnly);
}

// Both dialogs start with the name box's text selected, so typing replaces
// it, and list no hidden files or folders (names beginning with ".").
TEST_F(OpenSave, FileDialogsSelectTheNameAndHideDotFiles)
{
    write("chart.qln", "x");
    write(".hidden.qln", "x");
    TEST_MakeDir(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/.secret");
    TEST_MakeDir(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/Shown");
    for (FileDlgKind kind : {FDLG_OPEN, FDLG_SAVEAS}) {
        std::vector<std::string> listed;
        std::string name;
        LRESULT selection = 0;
        TS_AnswerDialog(kind, [&](HWND dlg) {
            for (int id : {FDLG_ID_FILES, FDLG_ID_FOLDERS})
                if (GetDlgItem(dlg, id))
                    for (int i = 0; i < (int)SendDlgItemMessage(dlg, id, LB_GETCOUNT, 0, 0); ++i)
                        listed.push_back(SendDlgItemMessageGetText(dlg, id, LB_GETTEXT, (WPARAM)i));
            name = GetDlgItemText(dlg, FDLG_ID_NAME);
            selection = SendDlgItemMessage(dlg, FDLG_ID_NAME, EM_GETSEL, 0, 0);
            return IDCANCEL;
        });
        FileDlgData data;
        // Both dialogs get the same name. Open ignores it and shows its pattern, while Save As
        // shows it without the folder.
        data.name = path("Staff.qln");
        FDLG_Run(kind, main, &data);
        EXPECT_EQ(kind == FDLG_OPEN ? "*.QLN" : "Staff.qln", name);
        // EM_GETSEL packs the start in the low word and the end in the high word. For "Staff.qln"
        // the whole text is 0 to 9.
        EXPECT_EQ(MAKELONG(0, (WORD)name.size()), selection) << kind;
        EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), "chart.qln")) << kind;
        EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), "[Shown]")) << kind;
        EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), "[..]")) << kind;
        for (const std::string& entry : listed) {
            // Folders are listed in brackets, so a hidden one begins with "[.". The parent entry
            // "[..]" begins the same way and has to be excepted.
            bool hidden = (entry.rfind(".", 0) == 0 || entry.rfind("[.", 0) == 0) && entry != "[..]";
            EXPECT_FALSE(hidden) << entry;
        }
    }
}

// The README's outline example, copied into a file as a user would, opens
// through File > Open with no message: the boxes, assistant and values it shows.
TEST_F(OpenSave, ReadmeOutlineExampleOpens)
{
    std::string example = TEST_ReadmeOutlineExample();
    ASSERT_FALSE(example.empty()) << "README.md has no outline example";
    EXPECT_NE(example.find("\t"), std::string::npos);   // indented with tabs, as the README says
    write("staff.txt", example);
    TS_AnswerDialog(FDLG_OPEN, typeName("staff.txt"));
    EXPECT_EQ(0, FILE_CmdOpen(main));
    EXPECT_EQ(path("staff.txt"), CHART_FileName());
    // No message answer was queued, and this also proves from the journal that none was shown.
    for (const TS_Entry& e : TS_Journal())
        EXPECT_NE('M', e.kind) << e.text;
    ObjRef top = DOC_Ref(doc(), DF_topBox);
    EXPECT_EQ(7, DOC_Get(doc(), DF_boxCount));
    EXPECT_EQ("Ada Marsh", FLD_Value(top, 1));
    EXPECT_EQ("President", FLD_Value(top, 2));
    int assistants = 0;
    DOC_ForEachObject(doc(), [&](ObjRef o) {
        // Adds 1 for each box with the assistant style. Returning true keeps the walk going to the
        // next object.
        assistants += OBJ_Kind(o) == KIND_BOX && OBJ_HasStyle(o, SF_ISASSISTANT);
        return true;
    });
    EXPECT_EQ(1, assistants);
}

// An outline too large for the pages: the question, and No keeps the chart shown.
TEST_F(OpenSave, AnOutlineTooLargeAsksAndNoRefusesItAsToday)
{
    write("big.txt", TC_OrganizationOutline(TC_Organization(600, 3)));
    HWND shown = CHART_ChartWindow();
    // Two messages in this order: the question whether to fit the chart, then, after No, the size
    // error that is also the result of FILE_Open.
    TS_AnswerMessage(IDS_FIT_QUESTION, IDNO);
    TS_AnswerMessage(IDS_ERR_CHARTSIZE, IDOK);
    EXPECT_EQ(IDS_ERR_CHARTSIZE, FILE_Open(main, path("big.txt"), FORMAT_UNKNOWN, false));
    EXPECT_EQ(shown, CHART_ChartWindow());
    EXPECT_EQ(1, DOC_Get(doc(), DF_boxCount));
    EXPECT_EQ("", CHART_FileName());
    EXPECT_EQ("Sorry! Unable to complete operation. Resulting chart would exceed maximum chart size.",
              TS_Journal().back().text);
}

TEST_F(OpenSave, YesFitsTheOutlineAndSaysWhatChanged)
{
    write("big.txt", TC_OrganizationOutline(TC_Organization(600, 3)));
    TS_AnswerMessage(IDS_FIT_QUESTION, IDYES);
    // After Yes comes a second message, which tells what the fitting changed.
    TS_AnswerMessage(0, IDOK);
    EXPECT_EQ(0, FILE_Open(main, path("big.txt"), FORMAT_UNKNOWN, false));
    EXPECT_EQ(600, DOC_Get(doc(), DF_boxCount));
    EXPECT_EQ(path("big.txt"), CHART_FileName());
    const TS_Entry& said = TS_Journal().back();
    // rfind with position 0 can match at the start alone, so this is a test for a prefix.
    EXPECT_EQ(0u, said.text.rfind("To fit the chart, ", 0)) << said.text;
    EXPECT_EQ(std::string::npos, said.text.find('\n'));
    // The same report stays available after the message is closed.
    EXPECT_EQ(said.text, CHART_LastFitReport());
    // The arrangements are kept only by a chart file: Save asks for one.
    EXPECT_EQ(FORMAT_NORMAL, FILE_NeededLevel(doc()));
}

// Delimited text opens as a new, untitled chart to be saved; what the import
// changed is told, and a file with rows that cannot be placed is refused with them.
TEST_F(OpenSave, DelimitedTextOpensUntitledAndTellsWhatItChanged)
{
    write("people.csv", "Name,Title,Manager\nAnn,Boss,\nJ\xC5\x82ody,Dev,Ann\n");
    TS_AnswerMessage(0, IDOK);
    EXPECT_EQ(0, FILE_Open(main, path("people.csv"), FORMAT_UNKNOWN, false));
    EXPECT_EQ(2, DOC_Get(doc(), DF_boxCount));
    EXPECT_EQ("", CHART_FileName());
    // A level above 0 makes the chart count as unsaved, and with no file name Save must ask for
    // one. The text file is not written over.
    EXPECT_NE(0, DOC_Get(doc(), DF_changeLevel));
    EXPECT_EQ(FORMAT_NORMAL, DOC_Get(doc(), DF_fileFormat));
    EXPECT_NE(std::string::npos, TS_Journal().back().text.find("(lines 3)")) << TS_Journal().back().text;

    write("bad.csv", "Name,Title,Manager\nAnn,Boss,\nBo,Dev,Zed\n");
    HWND shown = CHART_ChartWindow();
    TS_AnswerMessage(0, IDOK);
    EXPECT_EQ(IDS_CSV_FAULTS, FILE_Open(main, path("bad.csv"), FORMAT_UNKNOWN, false));
    EXPECT_EQ("Sorry! Unable to complete import. These rows cannot be placed:\n"
              "Line 3: the manager \"Zed\" is not in the file.",
              TS_Journal().back().text);
    // "bad.csv" has two rows as well, so the box count alone could not show which chart is open.
    // The unchanged window does.
    EXPECT_EQ(shown, CHART_ChartWindow());
    EXPECT_EQ(2, DOC_Get(doc(), DF_boxCount));
}

// The Open dialog offers delimited text among its formats: chosen, it lists
// the .CSV files and opens the one picked as delimited text.
TEST_F(OpenSave, OpenDialogListsAndOpensDelimitedText)
{
    write("staff.csv", "Name,Title,Manager\nAnn,Boss,\nBo,Dev,Ann\n");
    write("chart.qln", "x");
    std::vector<std::string> formats, files;
    TS_AnswerDialog(FDLG_OPEN, [&](HWND dlg) {
        int n = (int)SendDlgItemMessage(dlg, FDLG_ID_FORMAT, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i)
            formats.push_back(SendDlgItemMessageGetText(dlg, FDLG_ID_FORMAT, CB_GETLBTEXT, (WPARAM)i));
        SendDlgItemMessage(dlg, FDLG_ID_FORMAT, CB_SETCURSEL, 2, 0);
        // The notification makes the dialog fill its file list again for the new format. Without
        // it the list would still show the chart files.
        SendMessage(dlg, WM_COMMAND, FDLG_ID_FORMAT, MAKELONG(GetDlgItem(dlg, FDLG_ID_FORMAT), CBN_SELCHANGE));
        for (int i = 0; i < (int)SendDlgItemMessage(dlg, FDLG_ID_FILES, LB_GETCOUNT, 0, 0); ++i)
            files.push_back(SendDlgItemMessageGetText(dlg, FDLG_ID_FILES, LB_GETTEXT, (WPARAM)i));
        // The chosen format completes the bare name, so "staff" finds "staff.csv". No message is
        // queued: the import changes nothing that has to be told.
        SetDlgItemText(dlg, FDLG_ID_NAME, "staff");
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        return IDCANCEL;
    });
    FILE_CmdOpen(main);
    EXPECT_EQ(formats, (std::vector<std::string>{"Normal", "ASCII Outline", "Delimited Text"}));
    EXPECT_EQ(files, std::vector<std::string>{"staff.csv"});
    ASSERT_NE(NULL_REF, doc());
    EXPECT_EQ(2, DOC_Get(doc(), DF_boxCount));
    EXPECT_EQ("", CHART_FileName());
}

TEST_F(OpenSave, AFiveHundredRowSpreadsheetFileFitsOnYes)
{
    // The file starts with the UTF-8 byte order mark that spreadsheet programs write. It has to be
    // skipped, or it would become part of the first heading.
    write("staff.csv", "\xEF\xBB\xBF" + TC_OrganizationDelimited(TC_Organization(500, 9), ',', true));
    TS_AnswerMessage(IDS_FIT_QUESTION, IDYES);
    TS_AnswerMessage(0, IDOK);
    EXPECT_EQ(0, FILE_Open(main, path("staff.csv"), FORMAT_UNKNOWN, false));
    EXPECT_EQ(500, DOC_Get(doc(), DF_boxCount));
    EXPECT_EQ(0u, TS_Journal().back().text.rfind("To fit the chart, ", 0));
}

TEST(DirList, PatternsMatchWithoutRegardToCase)
{
    // A "?" stands for exactly one character, so "a?c.*" refuses "ac.txt", while "*" also takes an
    // empty name. A pattern must cover the whole name: "*a*b" fails on "xxAyyBzz" because of the
    // letters after the B.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.QLN", "chart.qln", true}, {"*.qln", "CHART.QLN", true}, {"*.QLN", "chart.qln.bak", false},
        {"a?c.*", "ABC.txt", true},   {"a?c.*", "ac.txt", false},  {"*", "", true},
        {"*a*b*", "xxAyyBzz", true},  {"*a*b", "xxAyyBzz", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.match, DIR_Match(c.pattern, c.name)) << c.pattern << " " << c.name;
    // A ".." at the root has nowhere to go and is dropped, and a slash at the end is removed.
    EXPECT_EQ("/", DIR_Normalize("/a/../.."));
    EXPECT_EQ("/a/c", DIR_Normalize("/a/./b/../c/"));
    EXPECT_EQ("x.QLN", DIR_ReplaceExtension("x.TXT", ".QLN"));
    // A dot in a folder's name does not start an extension, so ".QLN" is added and "dir.v2" stays
    // whole.
    EXPECT_EQ("dir.v2/x.QLN", DIR_ReplaceExtension("dir.v2/x", ".QLN"));
    // A lower-case extension stays lower case: on a case-sensitive disk
    // "team.TXT" would be another file beside the "team.txt" the user typed.
    EXPECT_EQ("team.txt", DIR_ReplaceExtension("team.qln", ".TXT"));
    EXPECT_EQ("dir.V2/quote.txt", DIR_ReplaceExtension("dir.V2/quote.txt", ".TXT"));
    // Just an extension wholly in small letters passes its case on. "Txt" has a capital, so the
    // new one is used as given.
    EXPECT_EQ("Mixed.QLN", DIR_ReplaceExtension("Mixed.Txt", ".QLN"));
    EXPECT_FALSE(DIR_IsValidFileName("folder/"));
    EXPECT_TRUE(DIR_IsValidFileName("folder/x"));
}

// Inputs that once made saving or opening misbehave (tests/fuzz/regressions).
namespace {

// Builds the path from the source folder the build defines, so the tests do not depend on the
// directory they are run from.
std::string regression(const std::string& target, const std::string& name)
{
    return std::string(QLN_SOURCE_DIR) + "/tests/fuzz/regressions/" + target + "/" + name;
}

} // namespace

// A value holding a double quote and a line break: saved as an outline, the
// line break becomes a blank, so reading it back gives no extra box; the
// chart stays changed under its old name, with one warning.
TEST_F(OpenSave, QuotesAndLineBreaksWarnAndLeaveTheChartChanged)
{
    const std::string source = regression("chart", "outline_export_unescaped_value.qln");
    ASSERT_EQ(0, CHART_OpenChart(main, source, FORMAT_NORMAL));
    // Taken before the outline is opened, since that replaces the current document.
    const long boxes = DOC_Get(CHART_Current(), DF_boxCount);
    DOC_Set(CHART_Current(), DF_changeLevel, 1);
    TS_AnswerMessage(0, IDOK);
    const std::string out = path("org.txt");
    ASSERT_EQ(0, FILE_SaveTo(main, out, FORMAT_OUTLINE));
    ASSERT_FALSE(TS_Journal().empty());
    // Copied out of the journal, which later calls may add to.
    const std::string warning = TS_Journal().back().text;
    EXPECT_EQ(0u, warning.find(RES_String(IDS_WARNING_PREFIX))) << warning;
    EXPECT_NE(std::string::npos, warning.find(RES_String(IDS_WARN_OUTLINE_LINEBREAKS))) << warning;
    EXPECT_NE(std::string::npos, warning.find(RES_String(IDS_WARN_OUTLINE_QUOTES))) << warning;
    // The level set above is still there, and the chart keeps its source name: a save that loses
    // something does not count as saving the chart.
    EXPECT_EQ(1, DOC_Get(CHART_Current(), DF_changeLevel));
    EXPECT_EQ(source, CHART_FileName());

    ASSERT_EQ(0, CHART_OpenChart(main, out, FORMAT_OUTLINE));
    EXPECT_EQ(boxes, DOC_Get(CHART_Current(), DF_boxCount));
}

// 4,000 co-workers under one manager: read whole, then refused by the layout
// as wider than the chart extent.
TEST_F(OpenSave, FourThousandCoworkersImportAndAreRefusedAsTooWide)
{
    const std::string source = regression("outline", "slow_outline_4000_siblings.txt");
    HWND chart = 0;
    // The import fills an existing chart window, so one without a file is made first.
    ASSERT_EQ(0, CHART_CreateChartWindow(main, "", &chart));
    OUTL_ImportResult r = OUTL_ImportChart(chart, source);
    EXPECT_EQ(OUTL_IMPORTED, r.status);
    EXPECT_EQ(4002, DOC_Get(CHART_Current(), DF_boxCount));
    // The import itself succeeds. The size limit is found by the layout, which is why the two
    // results are checked apart.
    EXPECT_EQ(IDS_ERR_CHARTSIZE, LAY_AutomaticRedraw(CHART_Current()));
}

