// The chart document: new charts and their defaults, preferences, closing,
// opening failures, the title and the two confirmations.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>
#include "doc/document.h"
#include "files/chartfile.h"
#include "files/notering.h"
#include "files/opensave.h"
#include "platform/memory.h"
#include "platform/profile.h"
#include "platform/window.h"
#include "resources/editor.h"
#include "shell/classes.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/testmain/testclass.h"
#include "tests/testmain/testenv.h"

namespace {

// A stand-in for a class the program registers at startup, when it is missing.
void ensureClass(const char* name, int extra) { TEST_EnsureClass(name, TEST_PlainProc, 0, 0xFFFFFFFF, extra); }

// The hooks that SetUp wires up are lambdas that capture nothing, so a test steers their replies
// and reads what they were asked through the one global g_answers. SetUp puts a fresh Answers
// there, which means a test that sets nothing gets yes to warnings and to the save question, and
// no tools shown.
struct Answers {
    int asked = 0;
    int askedId = 0;
    bool reply = true;
    bool toolsShown = false;
    bool saveReply = true;
    int saveAsked = 0;
    std::string recent;
};
Answers g_answers;

// Gives a test a main window, a heap and a preferences directory, but no chart: a test makes its
// own through CHART_NewChart or CHART_OpenChart. doc() is read again after such a call, because an
// ObjRef taken earlier belongs to the chart that was replaced.
class DocumentTest : public ::testing::Test {
protected:
    HWND mainWnd = 0;
    std::string prefDir;

    void SetUp() override
    {
        RES_UseEditorResources();
        WNDCLASS have;
        // Window classes outlive a test, so the program's own are registered just when ChartClass
        // is not there yet.
        if (!GetClassInfo("ChartClass", &have))
            APP_RegisterClasses(0);
        ensureClass("DocTestMainClass", 6);
        ensureClass("ChartClass", CHART_WINDOW_EXTRA);
        ensureClass("ChartJoystickClass", 0);
        ensureClass("RuleHClass", 0);
        ensureClass("RuleVClass", 0);
        mainWnd = CreateWindow("DocTestMainClass", "", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, 0, 0);
        ASSERT_EQ(HEAP_Create(mainWnd), 1);
        static int n = 0;
        // The number grows with each SetUp in the run, so preferences written by one test are not
        // picked up by CHART_NewChart in the next.
        prefDir = TEST_MakeDir("prefs" + std::to_string(++n));
        WriteProfileString("Quillon", "PrefPath", prefDir.c_str());
        g_answers = Answers();
        CHART_Hooks hooks;
        // Keeps the count and the last id, so a test can check both whether a warning came and
        // which one.
        hooks.askWarning = [](HWND, int id, bool) {
            ++g_answers.asked;
            g_answers.askedId = id;
            return g_answers.reply;
        };
        hooks.toolsShown = [] { return g_answers.toolsShown; };
        hooks.querySave = [](HWND) {
            ++g_answers.saveAsked;
            return g_answers.saveReply;
        };
        hooks.addRecentFile = [](const std::string& path) { g_answers.recent = path; };
        CHART_SetHooks(hooks);
    }
    void TearDown() override
    {
        // TearDown runs after a failed ASSERT too, so injected allocation failures are switched
        // off before anything else is called.
        MEM_FailNth(0);
        // The chart goes first, while the heap that holds its objects and the main window that is
        // its parent still exist.
        CHART_DestroyChart();
        CHART_SetHooks(CHART_Hooks());
        HEAP_Destroy(mainWnd);
        DestroyWindow(mainWnd);
    }
    ObjRef doc() const { return CHART_Current(); }
};

TEST_F(DocumentTest, NewChartWithoutPreferencesHasTheBuiltInDefaults)
{
    ASSERT_EQ(CHART_NewChart(mainWnd), 0);
    HWND chart = CHART_ChartWindow();
    ASSERT_NE(chart, 0);
    ObjRef d = doc();
    ASSERT_NE(d, NULL_REF);
    EXPECT_EQ(GetParent(chart), mainWnd);
    EXPECT_EQ(DOC_Get(d, DF_chartWindow), chart);

    // Lengths are in units of 320 to the inch: 3520 by 2720 is a Letter page on its side (11 by
    // 8.5 inches) and a margin of 240 is 0.75 inch, which leaves 3040 by 2240 to draw on.
    struct {
        DocField field;
        int index;
        long value;
    } expected[] = {
        {DF_boxCount, 0, 1},        {DF_nextObjectId, 0, 4},   {DF_viewScale, 0, 320},
        {DF_viewScale, 1, 320},     {DF_fieldCount, 0, 2},     {DF_sizingRules, 0, 0x8181},
        {DF_chartAlignment, 0, 1},  {DF_metric, 0, 0},         {DF_landscape, 0, 1},
        {DF_marginLeft, 0, 240},    {DF_marginTop, 0, 240},    {DF_marginRight, 0, 240},
        {DF_marginBottom, 0, 240},  {DF_pageWidth, 0, 3520},   {DF_pageHeight, 0, 2720},
        {DF_nextNoteId, 0, 1},      {DF_fileFormat, 0, 2},     {DF_changeLevel, 0, 0},
        {DF_readOnly, 0, 0},        {DF_snapToGrid, 0, 0},
    };
    // The field's name is added to the message, since a failure in this loop would otherwise not
    // tell which row it was.
    for (const auto& e : expected)
        EXPECT_EQ(DOC_Get(d, e.field, e.index), e.value) << DOC_FIELDS[e.field].name;

    EXPECT_EQ(FLD_Name(d, 1), "Name");
    EXPECT_EQ(FLD_Name(d, 2), "Title");
    // The prototype carries fields 1 and 2 at the inside positions 1 and 2; the top box is checked
    // below for the same second field.
    ObjRef proto = DOC_Ref(d, DF_boxPrototype);
    EXPECT_EQ(FLD_FieldAt(proto, FPOS_INSIDE, 1), 1);
    EXPECT_EQ(FLD_FieldAt(proto, FPOS_INSIDE, 2), 2);
    for (DocField f : {DF_labelPrototype, DF_framePrototype, DF_connectorPrototype, DF_auxLinePrototype})
        EXPECT_NE(DOC_Ref(d, f), NULL_REF);

    ObjRef top = DOC_Ref(d, DF_topBox);
    ASSERT_NE(top, NULL_REF);
    EXPECT_EQ(OBJ_Kind(top), KIND_BOX);
    EXPECT_EQ(OBJ_Get(top, OF_level), 1);
    EXPECT_TRUE(OBJ_HasStyle(top, SF_LASTSIBLING));
    EXPECT_EQ(FLD_ValueCount(top), 2);
    EXPECT_EQ(FLD_FieldAt(top, FPOS_INSIDE, 2), 2);
    EXPECT_EQ(OBJ_Kind(OBJ_Ref(top, OF_stemLine)), KIND_STEMLINE);
    EXPECT_EQ(OBJ_Kind(OBJ_Ref(top, OF_branchLine)), KIND_BRANCHLINE);
    EXPECT_GT(OBJ_Get(top, OF_textWidth), 1);
    // The new box is the one selected object, seen both from the window's selection list and from
    // the mark on the box itself.
    EXPECT_EQ(SEL_Count(chart), 1);
    EXPECT_EQ(SEL_Item(chart, 0), top);
    EXPECT_TRUE(SEL_IsSelected(top));

    EXPECT_EQ(GetWindowText(mainWnd), "Quillon - (Untitled)");
    EXPECT_TRUE(CHART_FileName().empty());
    // Both 16-bit halves hold -1000 (0xFC18), a place outside the chart window.
    EXPECT_EQ(GetWindowLong(chart, CHART_LONG_MOUSE), MAKELONG((WORD)-1000, (WORD)-1000));
    for (int id : {CHART_ID_HSCROLL, CHART_ID_VSCROLL, CHART_ID_JOYSTICK, CHART_ID_HRULER, CHART_ID_VRULER})
        EXPECT_NE(GetDlgItem(chart, id), 0) << id;
}

// Three charts in a row: the first one's settings are changed and written as preferences, the
// second must show them, and the third must fall back to the defaults after the file was cut. The
// default saveReply of true lets the later calls replace the chart there is.
TEST_F(DocumentTest, ReadablePreferencesAreAdoptedAndDamagedOnesAreNot)
{
    ASSERT_EQ(CHART_NewChart(mainWnd), 0);
    ObjRef d = doc();
    DOC_Set(d, DF_pageWidth, 2000);
    DOC_Set(d, DF_landscape, 0);
    ASSERT_EQ(FLD_Add(d, "Phone"), 0);
    ASSERT_EQ(CHF_WritePreferences(d, CHART_PreferencesPath()), 0);

    ASSERT_EQ(CHART_NewChart(mainWnd), 0);
    d = doc();
    EXPECT_EQ(DOC_Get(d, DF_pageWidth), 2000);
    EXPECT_EQ(DOC_Get(d, DF_landscape), 0);
    EXPECT_EQ(FLD_Count(d), 3);
    EXPECT_EQ(FLD_Name(d, 3), "Phone");
    // Preferences bring settings and fields, not boxes: the new chart still starts with its single
    // box.
    EXPECT_EQ(DOC_Get(d, DF_boxCount), 1);

    // A file cut short is not taken in part.
    std::string path = CHART_PreferencesPath();
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // Also guards the subtraction below: with fewer than 20 bytes the unsigned size would wrap
    // round and nothing would be cut.
    ASSERT_GT(bytes.size(), 40u);
    // The stream is a temporary, so the shortened file is flushed and closed at the end of this
    // statement, before CHART_NewChart reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 20);

    ASSERT_EQ(CHART_NewChart(mainWnd), 0);
    d = doc();
    // The earlier values 2000, 0 and 3 fields would show here if the part before the cut had been
    // kept.
    EXPECT_EQ(DOC_Get(d, DF_pageWidth), 3520);
    EXPECT_EQ(DOC_Get(d, DF_landscape), 1);
    EXPECT_EQ(FLD_Count(d), 2);
}

// Preferences that read but in which even a new chart's one box cannot be
// laid out (a box prototype wider than the chart extent) are not taken.
TEST_F(DocumentTest, PreferencesInWhichANewChartCannotBeLaidOutAreNotTaken)
{
    ASSERT_EQ(CHART_NewChart(mainWnd), 0);
    ObjRef d = doc();
    // Serves as a marker: if any part of these preferences were taken, the page width below would
    // read 2000 and not 3520.
    DOC_Set(d, DF_pageWidth, 2000);
    ObjRef proto = DOC_Ref(d, DF_boxPrototype);
    // With automatic sizing on, the box would be fitted to its text; only with both bits off does
    // the width of 32000 set below count.
    OBJ_SetStyleBits(proto, SF_AUTOWIDTH | SF_AUTOHEIGHT, false);
    OBJ_SetBounds(proto, RECT{0, 0, 32000, 400});
    ASSERT_EQ(CHF_WritePreferences(d, CHART_PreferencesPath()), 0);

    ASSERT_EQ(CHART_NewChart(mainWnd), 0);
    d = doc();
    EXPECT_EQ(DOC_Get(d, DF_pageWidth), 3520);
    EXPECT_EQ(DOC_Get(d, DF_boxCount), 1);
    // A full recompute that returns 0 shows that the chart made from the defaults can be laid out.
    EXPECT_EQ(CHART_RecomputeAll(CHART_ChartWindow()), 0);
}

TEST_F(DocumentTest, ClosingFreesEveryObjectAndBlock)
{
    // Counted after SetUp, so the heap's own blocks are in the number and only what the chart adds
    // has to be gone again.
    size_t blocks = MEM_LiveBlocks();
    ASSERT_EQ(CHART_NewChart(mainWnd), 0);
    ObjRef note = NULL_REF;
    ASSERT_EQ(HEAP_Alloc(&note, NOTE_SIZE), 1);
    // The note hangs in the note ring and not on a box, so closing has to free it separately from
    // the chart's objects.
    NRING_Append(note);
    // Makes sure there is something to free, as the zero checked after closing would prove nothing
    // otherwise.
    ASSERT_GT(HEAP_TotalUsage(), 0u);
    CHART_DestroyChart();
    EXPECT_EQ(NRING_Count(), 0);
    EXPECT_EQ(CHART_ChartWindow(), 0);
    EXPECT_EQ(CHART_Current(), NULL_REF);
    EXPECT_EQ(HEAP_TotalUsage(), 0u);
    EXPECT_EQ(HEAP_SegmentCount(), 0);
    EXPECT_EQ(MEM_LiveBlocks(), blocks);
}

// Moves a failing allocation one place further each round: n = 1 fails the first, n = 2 the
// second, and so on. Every failing round must return 3022 and leave window, heap and block count
// as before. The first round in which CHART_NewChart succeeds ends the loop.
TEST_F(DocumentTest, FailedAllocationsLeaveNoChartAndNoLeak)
{
    size_t blocks = MEM_LiveBlocks();
    int failures = 0;
    for (int n = 1; n < 400; ++n) {
        MEM_FailNth(n);
        int err = CHART_NewChart(mainWnd);
        // Switched off before the checks, so that allocations made by the checks themselves do not
        // fail.
        MEM_FailNth(0);
        if (err == 0)
            break;
        ++failures;
        EXPECT_EQ(err, 3022) << n;
        EXPECT_EQ(CHART_ChartWindow(), 0) << n;
        EXPECT_EQ(HEAP_TotalUsage(), 0u) << n;
        EXPECT_EQ(MEM_LiveBlocks(), blocks) << n;
    }
    EXPECT_GT(failures, 0);
    // Also catches a loop that ran to its bound of 400 without one success, for then no chart is
    // left.
    EXPECT_NE(CHART_ChartWindow(), 0);
}

TEST_F(DocumentTest, NewChartAsksToSaveAndStopsWhenCancelled)
{
    ASSERT_EQ(CHART_NewChart(mainWnd), 0);
    // There was no chart before the first one, hence nothing to ask about.
    EXPECT_EQ(g_answers.saveAsked, 0);
    HWND first = CHART_ChartWindow();
    g_answers.saveReply = false;
    // Cancelling returns 0 like success does, so only the unchanged window tells that the old
    // chart stayed.
    ASSERT_EQ(CHART_NewChart(mainWnd), 0);
    EXPECT_EQ(g_answers.saveAsked, 1);
    EXPECT_EQ(CHART_ChartWindow(), first);
    g_answers.saveReply = true;
    ASSERT_EQ(CHART_NewChart(mainWnd), 0);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_NE(CHART_ChartWindow(), 0);
}

TEST_F(DocumentTest, FileNameAndTitleKeepTheCaseOnDisk)
{
    // On Linux a capitalised path names another file.
    CHART_SetFileName(mainWnd, "/home/Ann/Charts/Sales.qln");
    EXPECT_EQ(CHART_FileName(), "/home/Ann/Charts/Sales.qln");
    EXPECT_EQ(GetWindowText(mainWnd), "Quillon - /home/Ann/Charts/Sales.qln");
    CHART_SetFileName(mainWnd, "");
    EXPECT_EQ(GetWindowText(mainWnd), "Quillon - (Untitled)");
}

// A file that turns out unreadable leaves the shown chart as it was: its
// window, document, values, notes, title, change level and undo journal.
struct UnreadableFile {
    // Picks the contents in makeFile as well as naming the file.
    const char* name;
    int format;     // what Open is asked for
    // The result CHART_OpenChart must return for this file.
    int message;
};

// Adds the parameter to DocumentTest, so its SetUp and TearDown serve these tests too.
class OpenFailureTest : public DocumentTest, public ::testing::WithParamInterface<UnreadableFile> {
protected:
    // Writes the named kind of unreadable file and answers its path.
    std::string makeFile(const std::string& kind)
    {
        std::string dir = TEST_MakeDir("unreadable");
        std::string path = dir + "/" + kind;
        // Only the path is answered, and no file is made.
        if (kind == "missing.qln")
            return path;
        if (kind == "junk.qln") {
            std::ofstream(path, std::ios::binary) << "no chart here";
        } else if (kind == "damaged.qln") {
            // A sound chart's header with its body cut short.
            std::vector<BYTE> bytes;
            // Needs an open chart, whose bytes it takes. EXPECT is used because ASSERT returns
            // without a value and cannot stand in a function that returns a string.
            EXPECT_EQ(CHF_WriteChartBytes(doc(), false, &bytes), 0);
            bytes.resize(bytes.size() / 2);
            std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
        } else if (kind == "heading.txt") {
            std::ofstream(path, std::ios::binary) << "Name,Title\r\n\"Ann\",\"Chief\"\r\n";
        }
        return path;
    }
};

TEST_P(OpenFailureTest, KeepsTheShownChart)
{
    int resets = 0;
    static int* resetCount = nullptr;
    // A lambda without captures can reach a static but not a local. The static is initialised once
    // for the whole run, so it is pointed at this run's counter here.
    resetCount = &resets;
    // Starts from the hooks of SetUp, so the other replies stay in place when resetUndo is added.
    CHART_Hooks hooks = CHART_GetHooks();
    hooks.resetUndo = [] { ++*resetCount; };
    CHART_SetHooks(hooks);
    ASSERT_EQ(CHART_NewChart(mainWnd), 0);
    // Counting starts after the new chart, so only resets made by the failed Open are seen.
    resets = 0;
    HWND chart = CHART_ChartWindow();
    ObjRef d = doc();
    ObjRef top = DOC_Ref(d, DF_topBox);
    ASSERT_EQ(FLD_SetValue(top, 1, "Ann Smith"), 0);
    DOC_Set(d, DF_changeLevel, 1);
    ObjRef note = NULL_REF;
    ASSERT_EQ(HEAP_Alloc(&note, NOTE_SIZE), 1);
    NRING_Append(note);
    CHART_SetFileName(mainWnd, "/charts/Kept.qln");
    // Measured after the value and the note were stored, so any difference after Open comes from
    // the failed chart.
    size_t heapBefore = HEAP_TotalUsage();
    std::string path = makeFile(GetParam().name);

    FILE_InstallReaders();
    EXPECT_EQ(CHART_OpenChart(mainWnd, path, GetParam().format), GetParam().message);
    // TearDown does not take the readers out, so this is done here, ahead of the checks.
    CHART_SetFileReaders(CHART_FileReaders());

    EXPECT_EQ(CHART_ChartWindow(), chart);
    EXPECT_TRUE(IsWindow(chart));
    EXPECT_EQ(doc(), d);
    EXPECT_EQ(DOC_Ref(d, DF_topBox), top);
    EXPECT_EQ(FLD_Value(top, 1), "Ann Smith");
    EXPECT_EQ(DOC_Get(d, DF_changeLevel), 1);
    EXPECT_EQ(DOC_Get(d, DF_chartWindow), chart);
    EXPECT_EQ(NRING_Count(), 1);
    EXPECT_EQ(NRING_First(), note);
    EXPECT_EQ(CHART_FileName(), "/charts/Kept.qln");
    EXPECT_EQ(GetWindowText(mainWnd), "Quillon - /charts/Kept.qln");
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(HEAP_TotalUsage(), heapBefore);   // nothing of the failed chart stays
    // Only the shown chart is a child chart window of the main window.
    static int charts;
    // The static keeps its count from one parameter to the next, so it is cleared before counting.
    charts = 0;
    EnumChildWindows(mainWnd, [](HWND w, LPARAM) {
        charts += GetClassName(w) == "ChartClass";
        return TRUE;
    }, 0);
    EXPECT_EQ(charts, 1);
}

// The same file can give different results depending on the format asked for: heading.txt is 3045
// when the format is left open but 3038 when an outline is demanded, while the damaged chart is
// 3044 both ways.
INSTANTIATE_TEST_SUITE_P(Unreadable, OpenFailureTest,
                         ::testing::Values(UnreadableFile{"missing.qln", FORMAT_UNKNOWN, 3005},
                                           UnreadableFile{"junk.qln", FORMAT_UNKNOWN, 3045},
                                           UnreadableFile{"damaged.qln", FORMAT_UNKNOWN, 3044},
                                           UnreadableFile{"damaged.qln", FORMAT_NORMAL, 3044},
                                           UnreadableFile{"heading.txt", FORMAT_UNKNOWN, 3045},
                                           UnreadableFile{"heading.txt", FORMAT_OUTLINE, 3038}),
                         [](const auto& info) {
                             // damaged.qln and heading.txt stand in the list twice, so the format
                             // number is added to keep the test names unique.
                             std::string n = std::string(info.param.name) + "_" + std::to_string(info.param.format);
                             // Test names may hold only letters, digits and underscores:
                             // damaged.qln becomes damaged_qln, followed by its number.
                             for (char& c : n)
                                 if (c == '.')
                                     c = '_';
                             return n;
                         });

TEST_F(DocumentTest, OpeningReplacesTheChartAndItsNotes)
{
    ASSERT_EQ(CHART_NewChart(mainWnd), 0);
    ASSERT_EQ(FLD_SetValue(DOC_Ref(doc(), DF_topBox), 1, "Saved"), 0);
    std::string path = TEST_MakeDir("replace") + "/saved.qln";
    ASSERT_EQ(CHF_WriteChart(doc(), path), 0);
    HWND old = CHART_ChartWindow();
    ObjRef note = NULL_REF;
    ASSERT_EQ(HEAP_Alloc(&note, NOTE_SIZE), 1);
    NRING_Append(note);

    FILE_InstallReaders();
    ASSERT_EQ(CHART_OpenChart(mainWnd, path), 0);
    CHART_SetFileReaders(CHART_FileReaders());
    EXPECT_FALSE(IsWindow(old));
    EXPECT_NE(CHART_ChartWindow(), 0);
    EXPECT_TRUE(GetWindowStyle(CHART_ChartWindow()) & WS_VISIBLE);
    EXPECT_EQ(NRING_Count(), 0);   // the old chart's note went with it; the file had none
    EXPECT_EQ(FLD_Value(DOC_Ref(doc(), DF_topBox), 1), "Saved");
}

TEST_F(DocumentTest, OpeningAChartKeepsTheRealFileName)
{
    ASSERT_EQ(CHART_NewChart(mainWnd), 0);
    ASSERT_EQ(FLD_SetValue(DOC_Ref(doc(), DF_topBox), 1, "Ann Smith"), 0);
    // The capitals and the spaces in both directory and file name would show any folding or
    // cutting of the path.
    std::string path = TEST_MakeDir("Open Case") + "/Sales Chart.qln";
    ASSERT_EQ(CHF_WriteChart(doc(), path), 0);

    FILE_InstallReaders();
    // The last argument asks for read-only, which is checked below as DF_readOnly 1.
    ASSERT_EQ(CHART_OpenChart(mainWnd, path, FORMAT_UNKNOWN, true), 0);
    CHART_SetFileReaders(CHART_FileReaders());
    ObjRef d = doc();
    ASSERT_NE(d, NULL_REF);
    EXPECT_EQ(CHART_FileName(), path);
    EXPECT_EQ(g_answers.recent, path);
    EXPECT_EQ(GetWindowText(mainWnd), "Quillon - " + path);
    EXPECT_EQ(DOC_Get(d, DF_readOnly), 1);
    EXPECT_EQ(DOC_Get(d, DF_fileFormat), FORMAT_NORMAL);
    EXPECT_EQ(DOC_Get(d, DF_changeLevel), 0);
    EXPECT_EQ(DOC_Get(d, DF_chartWindow), CHART_ChartWindow());
    EXPECT_EQ(FLD_Value(DOC_Ref(d, DF_topBox), 1), "Ann Smith");
}

TEST_F(DocumentTest, OpeningAnOutlineMakesAnUnchangedOutlineChart)
{
    std::string path = TEST_MakeDir("outline") + "/Staff.txt";
    // The first line names the fields and makes no box; the tab puts Bob one level below Ann. That
    // gives a box count of 2, with Bob as the first child of the top box.
    std::ofstream(path) << "\"Name\",\"Title\"\n\"Ann\",\"Chief\"\n\t\"Bob\",\"Clerk\"\n";
    FILE_InstallReaders();
    ASSERT_EQ(CHART_OpenChart(mainWnd, path), 0);
    CHART_SetFileReaders(CHART_FileReaders());
    ObjRef d = doc();
    ASSERT_NE(d, NULL_REF);
    EXPECT_EQ(DOC_Get(d, DF_fileFormat), FORMAT_OUTLINE);
    // Building boxes from the text must not count as a change by the user.
    EXPECT_EQ(DOC_Get(d, DF_changeLevel), 0);
    EXPECT_EQ(DOC_Get(d, DF_readOnly), 0);
    EXPECT_EQ(DOC_Get(d, DF_viewMode), 0);
    EXPECT_EQ(DOC_Get(d, DF_boxCount), 2);
    ObjRef top = DOC_Ref(d, DF_topBox);
    EXPECT_EQ(FLD_Value(top, 2), "Chief");
    EXPECT_EQ(FLD_Value(OBJ_Ref(top, OF_firstChild), 1), "Bob");
    EXPECT_GT(OBJ_Get(top, OF_textWidth), 1);
    EXPECT_EQ(CHART_FileName(), path);
}

TEST_F(DocumentTest, ManualChangesConfirmation)
{
    ASSERT_EQ(CHART_NewChart(mainWnd), 0);
    // The question comes when a manual change is recorded or the tools are shown. Yes goes on and
    // clears the change (1 becomes 0), no stops and keeps it (1 stays 1), and with neither
    // condition it goes on unasked.
    struct {
        int toolChange;
        bool toolsShown;
        bool reply;
        bool goesOn;
        int toolChangeAfter;
        bool asked;
    } cases[] = {
        {0, false, false, true, 0, false},
        {1, false, true, true, 0, true},
        {1, false, false, false, 1, true},
        {0, true, false, false, 0, true},
        {0, true, true, true, 0, true},
    };
    for (const auto& c : cases) {
        DOC_Set(doc(), DF_toolChange, c.toolChange);
        g_answers.toolsShown = c.toolsShown;
        g_answers.reply = c.reply;
        g_answers.asked = 0;
        EXPECT_EQ(CHART_ConfirmManualChanges(mainWnd, CHART_ChartWindow()), c.goesOn);
        EXPECT_EQ(DOC_Get(doc(), DF_toolChange), c.toolChangeAfter);
        EXPECT_EQ(g_answers.asked > 0, c.asked);
        // askedId is not cleared between rows, so it means something only when this row asked.
        if (c.asked) {
            EXPECT_EQ(g_answers.askedId, 3016);
        }
    }
}

TEST_F(DocumentTest, PrinterFontCheckAsksOnlyWhenMetricsChanged)
{
    ASSERT_EQ(CHART_NewChart(mainWnd), 0);
    HWND chart = CHART_ChartWindow();
    ObjRef top = DOC_Ref(doc(), DF_topBox);
    long width = OBJ_Get(top, OF_textWidth);
    CHART_CheckPrinterFonts(mainWnd, chart);
    EXPECT_EQ(g_answers.asked, 0);

    // A stored width 7 units off stands for text measured with another printer's fonts. Answering
    // no leaves it at width + 7; answering yes measures again and brings back the first width.
    OBJ_Set(top, OF_textWidth, width + 7);
    EXPECT_TRUE(CHART_PrinterFontsChanged(doc()));
    g_answers.reply = false;
    CHART_CheckPrinterFonts(mainWnd, chart);
    EXPECT_EQ(g_answers.askedId, 3033);
    EXPECT_EQ(OBJ_Get(top, OF_textWidth), width + 7);

    g_answers.reply = true;
    CHART_CheckPrinterFonts(mainWnd, chart);
    EXPECT_EQ(OBJ_Get(top, OF_textWidth), width);
    EXPECT_FALSE(CHART_PrinterFontsChanged(doc()));
}

} // namespace
