// The shared test chart and the tree descriptions it is built from.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/document.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/tree.h"
#include "tests/testchart/standardchart.h"

namespace {

// The comparisons are strict, so boxes that merely share an edge do not overlap: a right side at
// 400 and a left side at 400 give false.
bool overlap(RECT p, RECT q) { return p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom; }

TEST_F(StandardChartTest, IsTheTreeItsDescriptionNames)
{
    EXPECT_EQ(DOC_Ref(tc.doc, DF_topBox), T);
    EXPECT_EQ(DOC_Get(tc.doc, DF_boxCount), 8);
    // The assistant S leads the list, as assistants come before the other children.
    EXPECT_EQ(TC_Children(T), (std::vector<ObjRef>{S, A, B, C}));
    EXPECT_EQ(TC_Children(A), (std::vector<ObjRef>{A1, A2}));
    EXPECT_EQ(TC_Children(C), (std::vector<ObjRef>{C1}));
    EXPECT_TRUE(TC_Children(S).empty());
    EXPECT_TRUE(TC_Children(B).empty());
    EXPECT_TRUE(TREE_IsAssistant(S));
    for (ObjRef b : {A, B, C, A1, A2, C1})
        EXPECT_FALSE(TREE_IsAssistant(b));
    // Levels count from 1 at the top, and an assistant has the same level as its manager's other
    // reports.
    const struct {
        ObjRef box;
        const char* name;
        long level;
    } expected[] = {{T, "T", 1}, {S, "S", 2}, {A, "A", 2}, {B, "B", 2}, {C, "C", 2},
                    {A1, "A1", 3}, {A2, "A2", 3}, {C1, "C1", 3}};
    for (const auto& e : expected) {
        EXPECT_EQ(FLD_Value(e.box, 1), e.name);
        EXPECT_EQ(OBJ_Get(e.box, OF_level), e.level) << e.name;
        // The stem ends at its box and the branch starts there. Each box here has both, even the
        // top box and those without reports, and they must exist before their attachments are
        // read.
        ObjRef stem = OBJ_Ref(e.box, OF_stemLine), branch = OBJ_Ref(e.box, OF_branchLine);
        ASSERT_NE(stem, NULL_REF) << e.name;
        ASSERT_NE(branch, NULL_REF) << e.name;
        EXPECT_EQ(OBJ_Ref(stem, OF_endAttach), e.box) << e.name;
        EXPECT_EQ(OBJ_Ref(branch, OF_startAttach), e.box) << e.name;
    }
}

TEST_F(StandardChartTest, IsLaidOutWithReportsBelowTheirManagersAndNoOverlap)
{
    std::vector<ObjRef> all{T, S, A, B, C, A1, A2, C1};
    for (ObjRef b : all) {
        ObjRef m = TREE_ManagerOf(b);
        // The top box has no manager and is skipped.
        if (m) {
            EXPECT_GT(OBJ_Bounds(b).top, OBJ_Bounds(m).bottom) << FLD_Value(b, 1);
        }
    }
    // Starting j after i compares each pair once and never a box with itself: 28 pairs for 8
    // boxes.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(overlap(OBJ_Bounds(all[i]), OBJ_Bounds(all[j])))
                << FLD_Value(all[i], 1) << " and " << FLD_Value(all[j], 1);
    // The three subordinates stand in one row, left to right.
    EXPECT_LT(OBJ_Bounds(A).right, OBJ_Bounds(B).left);
    // With the line before, this orders all three, since B's left side lies left of its right
    // side.
    EXPECT_LT(OBJ_Bounds(B).right, OBJ_Bounds(C).left);
}

TEST(TreeDescription, SizesTitlesAndAssistantMarks)
{
    TestChart sized;
    ASSERT_TRUE(sized.open(TC_LAYOUT_CHART));
    // Blanks do not matter, and size and assistant mark may both follow a name. B has no size and
    // gets 400 x 200.
    TC_Tree t = sized.tree(" M [800 x 400] { A[600x300] , B (assistant), C (assistant) [300x100] } ");
    EXPECT_EQ(t.top, t["M"]);
    // A is written first but comes last; B and C keep their order among themselves.
    EXPECT_EQ(TC_Children(t["M"]), (std::vector<ObjRef>{t["B"], t["C"], t["A"]}));   // assistants first
    const struct {
        const char* name;
        int width, height;
        bool assistant;
    } expected[] = {{"M", 800, 400, false}, {"A", 600, 300, false}, {"B", 400, 200, true}, {"C", 300, 100, true}};
    for (const auto& e : expected) {
        RECT r = OBJ_Bounds(t[e.name]);
        EXPECT_EQ(r.right - r.left, e.width) << e.name;
        EXPECT_EQ(r.bottom - r.top, e.height) << e.name;
        EXPECT_EQ(TREE_IsAssistant(t[e.name]), e.assistant) << e.name;
    }
    sized.close();

    TestChart text;
    ASSERT_TRUE(text.open(TC_TEXT_CHART));
    // A slash separates name from title, and boxes are looked up by name alone. Cy has no title,
    // which reads back as empty text.
    t = text.tree("Ann Lee/Chief Executive{Bo/Aide (assistant), Cy}");
    EXPECT_EQ(FLD_Value(t["Ann Lee"], 1), "Ann Lee");
    EXPECT_EQ(FLD_Value(t["Ann Lee"], 2), "Chief Executive");
    EXPECT_EQ(FLD_Value(t["Bo"], 2), "Aide");
    EXPECT_EQ(FLD_Value(t["Cy"], 2), "");
    EXPECT_TRUE(TREE_IsAssistant(t["Bo"]));
    text.close();
}

TEST(TreeDescription, AFaultyDescriptionOrAnUnknownNameFailsTheTest)
{
    TestChart tc;
    ASSERT_TRUE(tc.open(TC_LAYOUT_CHART));
    TC_Tree t;
    // The macro catches the failure that the call reports and passes just when there is exactly
    // one, nonfatal, whose message contains the given text.
    EXPECT_NONFATAL_FAILURE(t = tc.tree("T{A, B"), "'}' missing");
    EXPECT_EQ(t.top, NULL_REF);   // nothing is built from a faulty description
    EXPECT_EQ(DOC_Get(tc.doc, DF_boxCount), 0);
    EXPECT_NONFATAL_FAILURE(tc.tree("T{A (boss)}"), "(assistant)");
    EXPECT_NONFATAL_FAILURE(tc.tree("T[400]"), "[width x height]");
    EXPECT_NONFATAL_FAILURE(tc.tree("T{A} B"), "text after the tree");
    EXPECT_NONFATAL_FAILURE(tc.tree("T{A, A}"), "\"A\" twice");
    tc.close();
    // Opened afresh, so that the lookup below works on a chart with one correct tree.
    ASSERT_TRUE(tc.open(TC_LAYOUT_CHART));
    t = tc.tree("T{A}");
    ObjRef z = NULL_REF;
    // An unknown name is reported as a nonfatal failure and yields NULL_REF, so the test goes on
    // running.
    EXPECT_NONFATAL_FAILURE(z = t["Z"], "no box \"Z\"");
    EXPECT_EQ(z, NULL_REF);
    tc.close();
}

}  // namespace
