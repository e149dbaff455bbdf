/*
 * Checks that outline text turns into a chart and back again: headings, tab depth, assistant
 * marks, error lines, size limits, and failures of memory or disk. Each test starts with its own
 * folder and a newly opened chart, writes text there, runs the import or export, and compares box
 * trees, field values or file bytes. The tests share doc, which must follow tc whenever the chart
 * is reopened. Import stops at the first bad line and keeps the boxes made before it, so the error
 * tests check message, line number and remaining box count together.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/outline.h"
#include "files/dirlist.h"
#include "files/safewrite.h"
#include "doc/document.h"
#include "platform/memory.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/tree.h"
#include "tests/testchart/testchart.h"
#include "tests/testmain/testenv.h"

namespace {

// A new chart as Open prepares it: fields Name and Title and a top box.
class Outline : public ::testing::Test {
protected:
    TestChart tc;
    // Copy of tc.doc. It must be taken again after each reopening of tc, or later checks would use
    // the reference of the closed chart.
    ObjRef doc = NULL_REF;
    std::string dir;

    void SetUp() override
    {
        RES_UseEditorResources();
        // The counter is static, so it outlives the fixture object that is built for each test.
        // The first SetUp in a process asks for outline1, the next for outline2, and tests don't
        // share files.
        static int serial = 0;
        dir = TEST_MakeDir("outline" + std::to_string(++serial));
        openFresh();
    }
    // A new chart in place of the one open.
    void openFresh()
    {
        tc.close();
        ASSERT_TRUE(tc.openForImport());
        doc = tc.doc;
    }

    void TearDown() override { tc.close(); }

    // Looked up on each call rather than stored, because doc changes when a test reopens the
    // chart.
    ObjRef Top() { return DOC_Ref(doc, DF_topBox); }

    // Binary mode keeps the \r\n pairs and a missing last line end exactly as given. The stream
    // closes when the function ends, so the bytes are flushed before the caller uses the path.
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        std::string path = dir + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return path;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Each call overwrites the same in.txt. InvalidHeadingImportsNothing relies on that name when
    // it passes the file to OUTL_RecognizeFile afterwards.
    OUTL_ImportResult Import(const std::string& bytes)
    {
        return OUTL_ImportChart(tc.chart, WriteFile("in.txt", bytes));
    }

};

// The number of tabs gives the depth below the top box, and a dash before the first quote marks an
// assistant. Ed has two tabs and a dash, so he is an assistant under Cy, the last box with one
// tab. The comma in "VP, Finance" is inside quotes and doesn't split the item.
const char kThreeLevels[] =
    "\"Name\",\"Title\"\r\n"
    "\"Ann\",\"President\"\r\n"
    "\t-\"Bob\",\"Assistant\"\r\n"
    "\t\"Cy\",\"VP Sales\"\r\n"
    "\t\t-\"Ed\",\"Aide\"\r\n"
    "\t\t\"Di\",\"Rep\"\r\n"
    "\t\t\"Fay\",\"Rep\"\r\n"
    "\t\"Gus\",\"VP, Finance\"\r\n";

TEST_F(Outline, ImportsAssistantsAndThreeLevelsAndWritesTheSameLines)
{
    OUTL_ImportResult r = Import(kThreeLevels);
    ASSERT_EQ(r.status, OUTL_IMPORTED);
    EXPECT_EQ(r.message, 0);
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), 7);

    ObjRef ann = Top();
    EXPECT_EQ(FLD_Value(ann, 1), "Ann");
    EXPECT_EQ(FLD_Value(ann, 2), "President");
    std::vector<ObjRef> second = TC_Children(ann);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(FLD_Value(second[0], 1), "Bob");
    EXPECT_TRUE(TREE_IsAssistant(second[0]));
    EXPECT_EQ(FLD_Value(second[1], 1), "Cy");
    EXPECT_FALSE(TREE_IsAssistant(second[1]));
    EXPECT_EQ(FLD_Value(second[2], 2), "VP, Finance");
    // Assistants are counted apart from subordinates: of Ann's three children, Bob is the one
    // assistant, while Cy and Gus are the two subordinates.
    EXPECT_EQ(OBJ_Get(ann, OF_assistantCount), 1);
    EXPECT_EQ(OBJ_Get(ann, OF_subordinateCount), 2);

    std::vector<ObjRef> third = TC_Children(second[1]);
    ASSERT_EQ(third.size(), 3u);
    EXPECT_EQ(FLD_Value(third[0], 1), "Ed");
    EXPECT_TRUE(TREE_IsAssistant(third[0]));
    EXPECT_EQ(FLD_Value(third[2], 1), "Fay");
    for (ObjRef b : third) {
        // The top box is level 1, so two tabs give level 3.
        EXPECT_EQ(OBJ_Get(b, OF_level), 3);
        EXPECT_EQ(TREE_ManagerOf(b), second[1]);
        EXPECT_NE(OBJ_Ref(b, OF_stemLine), NULL_REF);
        EXPECT_NE(OBJ_Ref(b, OF_branchLine), NULL_REF);
    }
    EXPECT_TRUE(TC_Children(second[0]).empty());

    std::string out = dir + "/out.txt";
    ASSERT_EQ(OUTL_Write(doc, out.c_str(), false, true), 0);
    // The export must give the input byte for byte, so this also proves sibling order, dashes and
    // line ends.
    EXPECT_EQ(ReadFile(out), kThreeLevels);
}

// Goes from store to text, back into a new chart, and to text again. Comparing the two texts
// covers the whole tree without walking it. Ed has no title, which is written as an empty quoted
// item so that the column count stays the same.
TEST_F(Outline, ChartBuiltInTheStoreReadsBackAsTheSameTree)
{
    tc.close();
    ASSERT_TRUE(tc.open(TC_FILE_CHART));
    doc = tc.doc;
    tc.tree("Ann/President{Bo/Assistant (assistant), Cy/Sales{Dee/Aide (assistant), Ed}, Flo/Tech}");
    std::string first = dir + "/first.txt";
    ASSERT_EQ(OUTL_Write(doc, first.c_str(), false, true), 0);
    EXPECT_EQ(ReadFile(first),
              "\"Name\",\"Title\"\r\n\"Ann\",\"President\"\r\n\t-\"Bo\",\"Assistant\"\r\n"
              "\t\"Cy\",\"Sales\"\r\n\t\t-\"Dee\",\"Aide\"\r\n\t\t\"Ed\",\"\"\r\n"
              "\t\"Flo\",\"Tech\"\r\n");

    openFresh();
    ASSERT_EQ(OUTL_ImportChart(tc.chart, first).status, OUTL_IMPORTED);
    std::string second = dir + "/second.txt";
    ASSERT_EQ(OUTL_Write(doc, second.c_str(), false, true), 0);
    EXPECT_EQ(ReadFile(second), ReadFile(first));
}

TEST_F(Outline, ManagerColumnAndProgress)
{
    ASSERT_EQ(Import("\"Name\",\"Title\"\r\n\"Ann\",\"P\"\r\n\t\"Bob\",\"Q\"\r\n").status, OUTL_IMPORTED);
    std::vector<long> seen;
    OUTL_Progress progress;
    progress.context = &seen;
    // Packs both numbers into one, so 102 means 1 of 2 and 202 means 2 of 2. The total is the
    // number of boxes; the heading line is not counted.
    progress.show = [](void* ctx, long done, long total) {
        static_cast<std::vector<long>*>(ctx)->push_back(done * 100 + total);
    };
    std::string out = dir + "/managers.txt";
    ASSERT_EQ(OUTL_Write(doc, out.c_str(), true, true, &progress), 0);
    EXPECT_EQ(ReadFile(out),
              "\"Name\",\"Title\",\"Manager Name\"\r\n"
              "\"Ann\",\"P\",\"-top-\"\r\n"
              "\t\"Bob\",\"Q\",\"Ann\"\r\n");
    EXPECT_EQ(seen, (std::vector<long>{102, 202}));
}

// A line break in a value (or in the manager's name) would end the record:
// it is written as a blank and reported; a double quote is written as it
// stands and reported. A clean chart reports neither.
TEST_F(Outline, LineBreaksAreWrittenAsBlanksAndQuotesReported)
{
    tc.close();
    ASSERT_TRUE(tc.open(TC_FILE_CHART));
    doc = tc.doc;
    // The \r and the \n each become one blank, so the name comes out with two blanks between Ann
    // and Lee, both in its own column and as Bo's manager.
    ObjRef top = tc.top({"Ann\r\nLee", "Head"});
    tc.sub(top, {"Bo", "Says \"hi\""});
    std::string out = dir + "/lossy.txt";
    OUTL_WriteReport report;
    ASSERT_EQ(OUTL_Write(doc, out.c_str(), true, true, nullptr, &report), 0);
    EXPECT_TRUE(report.lineBreaks);
    EXPECT_TRUE(report.quotes);
    EXPECT_EQ(ReadFile(out), "\"Name\",\"Title\",\"Manager Name\"\r\n"
                             "\"Ann  Lee\",\"Head\",\"-top-\"\r\n"
                             "\t\"Bo\",\"Says \"hi\"\",\"Ann  Lee\"\r\n");

    FLD_SetValue(top, 1, "Ann Lee");
    FLD_SetValue(TREE_LastChild(top), 2, "Says hi");
    // The same report is passed again while it still holds true from the first write, so the
    // export has to clear both flags itself.
    ASSERT_EQ(OUTL_Write(doc, out.c_str(), false, true, nullptr, &report), 0);
    EXPECT_FALSE(report.lineBreaks);
    EXPECT_FALSE(report.quotes);
}

// A heading name is taken as the chart keeps it, up to a NUL byte: one
// that then names a field already there maps to it instead of adding a
// second field of the same name; a name twice in the heading adds one field.
TEST_F(Outline, HeadingNamesAreComparedAsTheChartKeepsThem)
{
    // The length is passed explicitly because a string made from the bare pointer would end at the
    // first NUL; the 1 taken off is the literal's own terminator. "Name\0me" is cut to Name and
    // maps to field 1, while "Na\0x" is cut to Na and becomes field 3. Extra becomes field 4, and
    // its later item, 2, is the one that stays.
    const char text[] = "\"Na\0x\",\"Name\0me\",\"Extra\",\"Extra\"\r\n\"Ann\",\"A\",\"1\",\"2\"\r\n";
    ASSERT_EQ(Import(std::string(text, sizeof text - 1)).status, OUTL_IMPORTED);
    ASSERT_EQ(FLD_Count(doc), 4);
    EXPECT_EQ(FLD_Name(doc, 1), "Name");
    EXPECT_EQ(FLD_Name(doc, 3), "Na");
    EXPECT_EQ(FLD_Name(doc, 4), "Extra");
    EXPECT_EQ(FLD_Value(Top(), 1), "A");
    EXPECT_EQ(FLD_Value(Top(), 3), "Ann");
    EXPECT_EQ(FLD_Value(Top(), 4), "2");
}

TEST_F(Outline, NewChartWritesHeadingAndOneLine)
{
    std::string out = dir + "/new.txt";
    ASSERT_EQ(OUTL_Write(doc, out.c_str(), false, true), 0);
    EXPECT_EQ(ReadFile(out), "\"Name\",\"Title\"\r\n\"\",\"\"\r\n");
    // Zero means success; a failure comes back as the resource id of its message, here for a
    // folder that doesn't exist.
    EXPECT_EQ(OUTL_Write(doc, (dir + "/no/such/dir/x.txt").c_str(), false, true), IDS_ERR_CREATEFILE);
}

// The outline goes through the safe writer: a write that fails leaves the old
// file as it was and no temporary file beside it.
TEST_F(Outline, FailedWriteKeepsTheOldOutline)
{
    std::string out = WriteFile("old.txt", "\"Old\"\r\n");
    SAFE_FailNthWrite(1);
    EXPECT_EQ(OUTL_Write(doc, out.c_str(), false, true), IDS_ERR_DISKSPACE);
    // Turns the forced failure off again before the retry below, which has to succeed on the same
    // path.
    SAFE_FailNthWrite(0);
    EXPECT_EQ(ReadFile(out), "\"Old\"\r\n");
    std::vector<std::string> files;
    ASSERT_TRUE(DIR_List(dir, "*", &files, nullptr));
    EXPECT_EQ(files, std::vector<std::string>{"old.txt"});
    ASSERT_EQ(OUTL_Write(doc, out.c_str(), false, true), 0);
    EXPECT_EQ(ReadFile(out), "\"Name\",\"Title\"\r\n\"\",\"\"\r\n");
}

TEST_F(Outline, ImportReportsEachLineOutOfTheDataLines)
{
    std::vector<long> seen;
    OUTL_Progress progress;
    progress.context = &seen;
    progress.show = [](void* ctx, long done, long total) {
        static_cast<std::vector<long>*>(ctx)->push_back(done * 100 + total);
    };
    // The last line has no line end and still counts, which makes three data lines; the heading is
    // left out of both numbers.
    std::string path = WriteFile("p.txt", "\"Name\",\"Title\"\r\n\"A\",\"B\"\r\n\t\"C\",\"D\"\r\n\t\"E\",\"F\"");
    OUTL_ImportResult r = OUTL_ImportChart(tc.chart, path, &progress);
    EXPECT_EQ(r.status, OUTL_IMPORTED);
    EXPECT_EQ(seen, (std::vector<long>{103, 203, 303}));
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), 3);
}

TEST_F(Outline, HeadingMapsExactNamesAndAddsTheOthers)
{
    // Matching is case sensitive: Title maps to field 2, but name differs from Name and is added
    // as field 4 after Dept. No column feeds field 1, so it stays empty.
    OUTL_ImportResult r = Import("\"Title\",\"Dept\",\"name\"\r\n\"Boss\",\"Sales\",\"Zoe\"\r\n");
    ASSERT_EQ(r.status, OUTL_IMPORTED);
    ASSERT_EQ(FLD_Count(doc), 4);
    EXPECT_EQ(FLD_Name(doc, 3), "Dept");
    EXPECT_EQ(FLD_Name(doc, 4), "name");
    EXPECT_EQ(FLD_Value(Top(), 1), "");
    EXPECT_EQ(FLD_Value(Top(), 2), "Boss");
    EXPECT_EQ(FLD_Value(Top(), 3), "Sales");
    EXPECT_EQ(FLD_Value(Top(), 4), "Zoe");
}

struct StopCase {
    std::string body;
    int message;
    long line;
    long boxes;   // boxes in the chart afterwards
};

class LevelAndItemErrors : public Outline, public ::testing::WithParamInterface<StopCase> {};

TEST_P(LevelAndItemErrors, GiveTheirLine)
{
    const std::string head = "\"Name\",\"Title\"\r\n";
    const StopCase& c = GetParam();
    OUTL_ImportResult r = Import(head + c.body);
    EXPECT_EQ(r.status, OUTL_STOPPED) << c.body;
    EXPECT_EQ(r.message, c.message) << c.body;
    EXPECT_EQ(r.line, c.line) << c.body;
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), c.boxes) << c.body;
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, LevelAndItemErrors,
    ::testing::Values(StopCase{"\t\"A\",\"B\"\r\n", IDS_ERR_IMPORTTABS, 2, 1},
                      StopCase{"\"A\",\"B\"\r\n\t\t\"C\",\"D\"\r\n", IDS_ERR_IMPORTTABS, 3, 1},
                      StopCase{"\"A\",\"B\"\r\n\t\"C\",\"D\"\r\n\"E\",\"F\"\r\n", IDS_ERR_IMPORTTABS, 4, 2},
                      StopCase{"\"A\"\r\n", IDS_ERR_IMPORTFIELDS, 2, 1},
                      StopCase{"\"A\",\"B\"\r\n\t\"C\",\"D\r\n", IDS_ERR_IMPORTFIELDS, 3, 1},
                      StopCase{"\"A\",\"B\"\r\n\t\"C\",\"D\"\r\n\t\tE,\"F\"\r\n", IDS_ERR_IMPORTFIELDS, 4, 2},
                      StopCase{"\"A\",\"" + std::string(257, 'v') + "\"\r\n", IDS_ERR_IMPORTFIELDS, 2, 1}));

TEST_F(Outline, TabsMessageNamesTheLine)
{
    OUTL_ImportResult r;
    r.message = IDS_ERR_IMPORTTABS;
    r.line = 3;
    EXPECT_EQ(OUTL_ImportMessageText(r), "Unable to complete import. Incorrect number of tabs at line 3.");
}

TEST_F(Outline, ItemsUpTo256CharactersInEveryColumn)
{
    std::string v(256, 'x');
    std::string w(256, 'y');
    // Both columns are filled to the longest value accepted. The blanks and the tab around the
    // comma lie outside the quotes and must not end up in a value.
    OUTL_ImportResult r = Import("\"Name\",\"Title\"\r\n\"" + v + "\", \t \"" + w + "\"\r\n");
    ASSERT_EQ(r.status, OUTL_IMPORTED);
    EXPECT_EQ(FLD_Value(Top(), 1), v);
    EXPECT_EQ(FLD_Value(Top(), 2), w);
}

TEST_F(Outline, ExtraItemsAreDroppedAndLastLineNeedsNoLineEnd)
{
    // The heading sets the number of columns, so the third item C is ignored and adds no field.
    OUTL_ImportResult r = Import("\"Name\",\"Title\"\r\n\"A\",\"B\",\"C\"\r\n\t-\"D\",\"E\"");
    ASSERT_EQ(r.status, OUTL_IMPORTED);
    EXPECT_EQ(FLD_Count(doc), 2);
    EXPECT_EQ(FLD_Value(Top(), 2), "B");
    ASSERT_EQ(DOC_Get(doc, DF_boxCount), 2);
    std::vector<ObjRef> kids = TC_Children(Top());
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(FLD_Value(kids[0], 2), "E");
    EXPECT_TRUE(TREE_IsAssistant(kids[0]));
}

// A first import counts the allocations needed; then the import is repeated once for each of them,
// with that one made to fail.
TEST_F(Outline, EveryFailedAllocationStopsCleanly)
{
    const std::string text = "\"Name\",\"Dept\"\r\n\"Top\",\"T\"\r\n\t\"A\",\"x\"\r\n"
                             "\t\t-\"B\",\"y\"\r\n\t\"C\",\"z\"\r\n";
    std::string path = WriteFile("fail.txt", text);
    long before = MEM_AllocCount();
    ASSERT_EQ(OUTL_ImportChart(tc.chart, path).status, OUTL_IMPORTED);
    long needed = MEM_AllocCount() - before;
    ASSERT_GT(needed, 0);
    int stopped = 0;
    for (long n = 1; n <= needed; ++n) {
        // The new chart is opened before the failure is armed, so that n counts from the start of
        // the import and not from the opening.
        openFresh();
        MEM_FailNth((int)n);
        OUTL_ImportResult r = OUTL_ImportChart(tc.chart, path);
        MEM_FailNth(0);
        if (r.status == OUTL_IMPORTED)
            continue;   // the failed allocation was not the import's
        ++stopped;
        EXPECT_EQ(r.message, IDS_ERR_MEMORY) << n;
        // Running out of memory is not the fault of a line, so the line number stays 0 and the
        // message text names none.
        EXPECT_EQ(r.line, 0) << n;
        // Every box made is in the tree with its two lines; nothing half made stays.
        long boxes = DOC_Get(doc, DF_boxCount);
        // Each box accounts for three objects: itself, its stem line and its branch line. A box or
        // line left over from a broken-off step would upset this count.
        EXPECT_EQ(DOC_Get(doc, DF_objectCount), 3 * boxes) << n;
        TreeWalk walk;
        TREE_WalkBegin(&walk, doc, Top(), WALK_PRE);
        long inTree = 0;
        while (TREE_WalkNext(&walk))
            ++inTree;
        EXPECT_EQ(inTree, boxes) << n;
    }
    // Guards against a loop that passes because hardly any forced failure reached the import.
    EXPECT_GT(stopped, 3);
    OUTL_ImportResult memory;
    memory.status = OUTL_STOPPED;
    memory.message = IDS_ERR_MEMORY;
    EXPECT_EQ(OUTL_ImportMessageText(memory), "Not enough memory.");
}

TEST_F(Outline, OverlongLineStopsWithItsNumber)
{
    // The value alone is as long as the limit, so the line exceeds it with its tab and quotes. The
    // import ends there: A stays in the chart, and the valid line after it is not imported.
    std::string longLine = "\t\"" + std::string(OUTL_LINE_LIMIT, 'z') + "\",\"q\"\r\n";
    OUTL_ImportResult r = Import("\"Name\",\"Title\"\r\n\"A\",\"B\"\r\n" + longLine + "\t\"C\",\"D\"\r\n");
    EXPECT_EQ(r.status, OUTL_STOPPED);
    EXPECT_EQ(r.message, IDS_ERR_IMPORTLINE);
    EXPECT_EQ(r.line, 3);
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), 1);
    EXPECT_EQ(FLD_Value(Top(), 1), "A");
    EXPECT_EQ(OUTL_ImportMessageText(r), "Unable to complete import. Error in file at line 3.");
}

// One byte shorter than the limit is a line like any other.
TEST_F(Outline, LineOneShorterThanTheLimitIsReadAsALine)
{
    std::string body = "\"A\",\"";
    // The 5 characters already in body, the closing quote and the \r are taken off, so the line
    // measures exactly the limit less one without its \n. Getting the item message instead of the
    // line message shows that it was read whole and split into items.
    body += std::string(OUTL_LINE_LIMIT - 1 - body.size() - 2, 'z') + "\"\r";
    ASSERT_EQ(body.size(), (size_t)OUTL_LINE_LIMIT - 1);
    OUTL_ImportResult r = Import("\"Name\",\"Title\"\r\n" + body + "\n");
    EXPECT_EQ(r.status, OUTL_STOPPED);   // the value is longer than 256 characters
    EXPECT_EQ(r.message, IDS_ERR_IMPORTFIELDS);
    EXPECT_EQ(r.line, 2);
}

TEST_F(Outline, InvalidHeadingImportsNothing)
{
    // In order: an empty file, names without quotes, a quote left open, and a name one character
    // over the limit.
    const std::string files[] = {"", "Name,Title\r\n\"A\",\"B\"\r\n", "\"Name\",\"Title\r\n",
                                 "\"" + std::string(OUTL_NAME_LIMIT + 1, 'n') + "\"\r\n"};
    for (const std::string& f : files) {
        OUTL_ImportResult r = Import(f);
        EXPECT_EQ(r.status, OUTL_INVALID) << f;
        EXPECT_EQ(r.message, IDS_ERR_IMPORTLINE) << f;
        EXPECT_EQ(r.line, 1) << f;
        EXPECT_FALSE(OUTL_RecognizeFile((dir + "/in.txt").c_str())) << f;
    }
    // All four imports ran on the same chart, which still has just its first box and its two
    // fields.
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), 1);
    EXPECT_EQ(FLD_Count(doc), 2);
    EXPECT_TRUE(OUTL_RecognizeFile(WriteFile("ok.txt", "\"Name\",\"Title\"\r\n").c_str()));
    // A heading alone is enough to be recognized, even with one name and no line end.
    EXPECT_TRUE(OUTL_RecognizeFile(WriteFile("ok2.txt", "\"Only\"").c_str()));
}

} // namespace
