// Copy To text exports byte for byte on the fixture chart: quotes, tabs,
// widths, level order, "-top-", the selection only, and writing failures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "files/copyto.h"
#include "files/safewrite.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"
#include "tests/testchart/testchart.h"
#include "tests/testmain/testenv.h"

namespace {

// Compares the text that Copy To produces with exact expected strings on a chart of six boxes in
// three levels. The fixture builds the chart, and select marks boxes through OF_selectedMark,
// which the exporters read when asked for the selection only. Some tests write a file with
// CPY_Write and read it back in binary, others call the text functions directly. Marks stay set
// until they are cleared, so a test that changes its selection has to unmark boxes itself.
class CopyTo : public ::testing::Test {
protected:
    TestChart tc;
    std::string dir;
    ObjRef top = NULL_REF, bo = NULL_REF, cy = NULL_REF, di = NULL_REF, ed = NULL_REF, flo = NULL_REF;

    void SetUp() override
    {
        RES_UseEditorResources();
        ASSERT_TRUE(tc.open(TC_FILE_CHART));
        dir = TEST_MakeDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Added out of reading order: the export follows the tree, not the ring.
        top = tc.top(TC_Box("Ann \"Boss\" Lee", "President"));
        di = tc.sub(top, TC_Box("Di", "Tech"));
        ed = tc.sub(di, TC_Box("Ed", "Dev"));
        bo = tc.assistant(top, TC_Box("Bo", "Assistant"));
        flo = tc.sub(di, TC_Box("Flo", ""));
        cy = tc.sub(top, TC_Box("Cy", "Sales\tWest"));
    }
    void TearDown() override { tc.close(); }

    void select(std::initializer_list<ObjRef> boxes)
    {
        for (ObjRef b : boxes)
            OBJ_Set(b, OF_selectedMark, 1);
    }
    void selectAll() { select({top, bo, cy, di, ed, flo}); }
    // Binary mode keeps the CR LF pairs as written, so line ends are compared too. A file that
    // cannot be opened reads as an empty string.
    std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

// The width must be at least the length of s, because the subtraction is unsigned and would
// otherwise wrap to a huge count.
std::string pad(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }

}  // namespace

TEST_F(CopyTo, LevelOrderTakesEachLevelLeftToRight)
{
    std::vector<ObjRef> order = CPY_LevelOrder(tc.doc, false);
    // Di's children come after every box of level 2, assistants first among the top box's children.
    EXPECT_EQ((std::vector<ObjRef>{top, bo, di, cy, ed, flo}), order);
    // With true only marked boxes are listed, and nothing has been marked yet.
    EXPECT_TRUE(CPY_LevelOrder(tc.doc, true).empty());
}

TEST_F(CopyTo, DelimitedQuotesEveryCellAndDoublesTheQuotesInside)
{
    selectAll();
    std::string path = dir + "/out.txt";
    ASSERT_EQ(0, CPY_Write(tc.doc, COPYTO_DELIMITED, path, true));
    EXPECT_EQ("\"Name\",\"Title\",\"Manager Name\"\r\n"
              "\"Ann \"\"Boss\"\" Lee\",\"President\",\"-top-\"\r\n"
              "\"Bo\",\"Assistant\",\"Ann \"\"Boss\"\" Lee\"\r\n"
              "\"Di\",\"Tech\",\"Ann \"\"Boss\"\" Lee\"\r\n"
              "\"Cy\",\"Sales\tWest\",\"Ann \"\"Boss\"\" Lee\"\r\n"
              "\"Ed\",\"Dev\",\"Di\"\r\n"
              "\"Flo\",\"\",\"Di\"\r\n",
              read(path));
}

TEST_F(CopyTo, TabDelimitedPutsATabAfterEveryCellButTheManagerAndQuotesOnlyWhatNeedsIt)
{
    selectAll();
    std::string path = dir + "/out.txt";
    ASSERT_EQ(0, CPY_Write(tc.doc, COPYTO_TAB, path, true));
    // A cell is quoted here only when it holds a quote or a tab. Flo's empty title leaves two tabs
    // side by side, which keeps her manager in the third column.
    EXPECT_EQ("Name\tTitle\tManager Name\r\n"
              "\"Ann \"\"Boss\"\" Lee\"\tPresident\t-top-\r\n"
              "Bo\tAssistant\t\"Ann \"\"Boss\"\" Lee\"\r\n"
              "Di\tTech\t\"Ann \"\"Boss\"\" Lee\"\r\n"
              "Cy\t\"Sales\tWest\"\t\"Ann \"\"Boss\"\" Lee\"\r\n"
              "Ed\tDev\tDi\r\n"
              "Flo\t\tDi\r\n",
              read(path));
}

TEST_F(CopyTo, FixedLengthColumnsAreAsWideAsTheirLongestCellPlusOne)
{
    selectAll();
    std::string path = dir + "/out.txt";
    ASSERT_EQ(0, CPY_Write(tc.doc, COPYTO_FIXED, path, true));
    // Name 14 ("Ann "Boss" Lee"), Title 10 ("Sales<tab>West"), manager 14.
    auto line = [](const char* a, const char* b, const char* c) {
        // The widths are 14 + 1, 10 + 1 and 14 + 1. The tab in Cy's title counts as one character,
        // and the heading "Manager Name" with its 12 does not widen the last column.
        return pad(a, 15) + pad(b, 11) + pad(c, 15) + "\r\n";
    };
    EXPECT_EQ(line("Name", "Title", "Manager Name") + line("Ann \"Boss\" Lee", "President", "-top-") +
                  line("Bo", "Assistant", "Ann \"Boss\" Lee") + line("Di", "Tech", "Ann \"Boss\" Lee") +
                  line("Cy", "Sales\tWest", "Ann \"Boss\" Lee") + line("Ed", "Dev", "Di") + line("Flo", "", "Di"),
              read(path));
}

TEST_F(CopyTo, FixedLengthHeadingsAndManagersOutsideTheSelectionNeverSpill)
{
    // Ed and Flo alone: their values are short, the heading "Manager Name"
    // and a field name longer than every value widen their columns.
    ASSERT_EQ(0, FLD_Add(tc.doc, "Telephone Extension"));
    // The new values are the longest in their columns: 21 characters for Ed and 23 for Di, who is
    // not selected but appears as the manager of both rows.
    FLD_SetValue(ed, 1, "Edward Longname-Smith");
    FLD_SetValue(di, 1, "Diana Managerial-Person");
    select({ed, flo});
    std::string text = CPY_FixedText(tc.doc, true, true, true);
    auto line = [](const char* a, const char* b, const char* c, const char* d) {
        // Each column is its longest cell plus one: 21 + 1, "Title" 5 + 1, "Telephone Extension"
        // 19 + 1 and the manager 23 + 1. Column three holds no values, so its heading alone sets
        // the width.
        return pad(a, 22) + pad(b, 6) + pad(c, 20) + pad(d, 24) + "\r\n";
    };
    EXPECT_EQ(line("Name", "Title", "Telephone Extension", "Manager Name") +
                  line("Edward Longname-Smith", "Dev", "", "Diana Managerial-Person") +
                  line("Flo", "", "", "Diana Managerial-Person"),
              text);
    // Every line has the same length: the columns line up.
    std::istringstream lines(text);
    // getline drops the LF but leaves the CR, which is the extra 1: 22 + 6 + 20 + 24 + 1 = 73.
    for (std::string l; std::getline(lines, l);)
        EXPECT_EQ(22u + 6 + 20 + 24 + 1, l.size()) << l;
}

TEST_F(CopyTo, NothingSelectedGivesTheHeadingOnly)
{
    EXPECT_EQ("\"Name\",\"Title\",\"Manager Name\"\r\n", CPY_DelimitedText(tc.doc, true, true, true));
    EXPECT_EQ("Name\tTitle\tManager Name\r\n", CPY_TabText(tc.doc, true, true, true));
    // Without rows the headings alone set the widths, 4 + 1, 5 + 1 and 12 + 1.
    EXPECT_EQ(pad("Name", 5) + pad("Title", 6) + pad("Manager Name", 13) + "\r\n",
              CPY_FixedText(tc.doc, true, true, true));
}

TEST_F(CopyTo, TheTopBoxAloneAndASubordinateWithoutItsManager)
{
    select({top});
    EXPECT_EQ("\"Name\",\"Title\",\"Manager Name\"\r\n\"Ann \"\"Boss\"\" Lee\",\"President\",\"-top-\"\r\n",
              CPY_DelimitedText(tc.doc, true, true, true));
    // select only adds marks, so the top box must be unmarked or it would be exported along with
    // Ed. Di is still named as Ed's manager without being selected.
    OBJ_Set(top, OF_selectedMark, 0);
    select({ed});
    EXPECT_EQ("Name\tTitle\tManager Name\r\nEd\tDev\tDi\r\n", CPY_TabText(tc.doc, true, true, true));
}

TEST_F(CopyTo, WithoutHeadingOrManagerColumn)
{
    select({di, ed});
    // The three flags are, in order, the manager column, the heading line and the selection only.
    // The next call turns the heading back on and leaves the manager column off.
    EXPECT_EQ("\"Di\",\"Tech\"\r\n\"Ed\",\"Dev\"\r\n", CPY_DelimitedText(tc.doc, false, false, true));
    EXPECT_EQ("Name\tTitle\r\nDi\tTech\r\nEd\tDev\r\n", CPY_TabText(tc.doc, false, true, true));
}

TEST_F(CopyTo, AFailedWriteKeepsTheOldFileAndACreateFailureIsReported)
{
    selectAll();
    std::string path = dir + "/out.txt";
    std::ofstream(path, std::ios::binary) << "old";
    // The first write from here on is made to fail. The old text must survive it, so the target
    // may not be emptied before the new contents are complete.
    SAFE_FailNthWrite(1);
    EXPECT_EQ(IDS_ERR_DISKSPACE, CPY_Write(tc.doc, COPYTO_TAB, path, true));
    // Zero switches the forced failure off again, so that the two errors below come from their
    // paths alone.
    SAFE_FailNthWrite(0);
    EXPECT_EQ("old", read(path));
    // The two paths fail for different reasons, a missing folder here and a path that is itself a
    // folder below, yet both give the same message.
    EXPECT_EQ(IDS_ERR_CREATEFILE, CPY_Write(tc.doc, COPYTO_TAB, dir + "/no/such/folder/out.txt", true));
    EXPECT_EQ(IDS_ERR_CREATEFILE, CPY_Write(tc.doc, COPYTO_TAB, dir, true));
}
