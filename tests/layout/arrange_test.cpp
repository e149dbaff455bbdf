/*
 * Pins down the coordinates that the layout gives boxes for each arrangement style. A test builds
 * a small chart through TestChart, runs a full pass or an upward relayout, and compares positions
 * relative to the manager with numbers worked out by hand. Most charts use a manager 800 wide and
 * 400 high, so its centre is at 400, with gaps of 80 between neighbours and half of that, halfS,
 * on either side of the stem. Branch extents are distances from the box's own left edge and top,
 * with the left one counted as positive.
 */
#include <gtest/gtest.h>

#include "layout/arrange.h"
#include "layout/updatepass.h"
#include "store/records.h"
#include "store/tree.h"
#include "tests/layout/positions.h"
#include "tests/testchart/testchart.h"

namespace {

class ArrangeTest : public ::testing::Test {
protected:
    TestChart fx;
    void SetUp() override { ASSERT_TRUE(fx.open(TC_LAYOUT_CHART)); }
    void TearDown() override { fx.close(); }
    // Lays out the whole document; the tests expect 0 from it.
    int pass() { return LAY_UpdatePass(fx.doc, 0); }
};

TEST_F(ArrangeTest, HorizontalRowIsCentredUnderManager)
{
    ObjRef m = fx.top({800, 400});
    ObjRef a = fx.sub(m, 600, 300), b = fx.sub(m, 400, 300), c = fx.sub(m, 600, 300);
    ASSERT_EQ(pass(), 0);
    // The row is 600 + 80 + 400 + 80 + 600 = 1760 wide, so it starts at 400 - 880 = -480. The next
    // boxes follow at -480 + 680 = 200 and 200 + 480 = 680.
    EXPECT_EQ(FX_Rel(a).x, -480);
    EXPECT_EQ(FX_Rel(b).x, 200);
    EXPECT_EQ(FX_Rel(c).x, 680);
    for (ObjRef s : {a, b, c})
        EXPECT_EQ(FX_Rel(s).y, 560);
    RECT e = FX_Ext(m);
    // Left is the distance the row reaches beyond the manager's left edge, hence 480 for a row
    // starting at -480. Right is 680 + 600 and bottom is 560 + 300.
    EXPECT_EQ(e.left, 480);
    EXPECT_EQ(e.right, 1280);
    EXPECT_EQ(e.bottom, 860);
}

TEST_F(ArrangeTest, AssistantsSitBetweenManagerAndSubordinates)
{
    ObjRef m = fx.top({800, 400});
    ObjRef a1 = fx.assistant(m, 400, 200), a2 = fx.assistant(m, 600, 200);
    ObjRef s1 = fx.sub(m, 400, 300), s2 = fx.sub(m, 400, 300);
    ASSERT_EQ(pass(), 0);
    // The first assistant ends 40 left of the stem, 400 - 40 - 400 = -40, and the second begins 40
    // right of it. Widths do not move the stem, so the pair need not be centred as a whole.
    EXPECT_EQ(FX_Rel(a1).x, -40);
    EXPECT_EQ(FX_Rel(a2).x, 440);
    EXPECT_EQ(FX_Rel(a1).y, 480);
    EXPECT_EQ(FX_Rel(a2).y, 480);
    EXPECT_EQ(FX_Rel(s1).x, -40);
    EXPECT_EQ(FX_Rel(s2).x, 440);
    // Assistants end at 480 + 200 = 680, and the subordinates start 160 below that, the same
    // distance as between a manager and a row without assistants.
    EXPECT_EQ(FX_Rel(s1).y, 840);
    EXPECT_EQ(FX_Rel(s2).y, 840);
    RECT e = FX_Ext(m);
    EXPECT_EQ(e.left, 40);
    EXPECT_EQ(e.right, 1040);
    EXPECT_EQ(e.bottom, 1140);
}

// One, two and three assistants around the stem at 400 (halfS 40).
struct AssistantsCase {
    int count;
    std::vector<int> xs;
};

class AssistantsSplitTest : public ArrangeTest, public ::testing::WithParamInterface<AssistantsCase> {};

TEST_P(AssistantsSplitTest, AroundTheStem)
{
    const AssistantsCase& c = GetParam();
    ObjRef m = fx.top({800, 400});
    std::vector<ObjRef> as;
    for (int i = 0; i < c.count; ++i)
        as.push_back(fx.assistant(m, 400, 200));
    ASSERT_EQ(pass(), 0);
    for (int i = 0; i < c.count; ++i)
        EXPECT_EQ(FX_Rel(as[i]).x, c.xs[i]) << c.count << " assistants, #" << i;
}

// A single assistant goes right of the stem; with two or three the first goes left. The third
// follows the second at 440 + 400 + 80 = 920.
INSTANTIATE_TEST_SUITE_P(OneTwoThree, AssistantsSplitTest,
                         ::testing::Values(AssistantsCase{1, {440}}, AssistantsCase{2, {-40, 440}},
                                           AssistantsCase{3, {-40, 440, 920}}));

TEST_F(ArrangeTest, WideBranchesDoNotShiftTheRowOfBoxes)
{
    ObjRef m = fx.top({800, 400});
    ObjRef a = fx.sub(m, 400, 200), b = fx.sub(m, 400, 200);
    // a gets a wide group of its own: three 400-wide subordinates.
    for (int i = 0; i < 3; ++i)
        fx.sub(a, 400, 200);
    ASSERT_EQ(pass(), 0);
    long abl = OBJ_Get(a, OF_branchLeft), abr = OBJ_Get(a, OF_branchRight);
    // The group below a is 3 x 400 + 2 x 80 = 1360 wide around a's centre at 200, so it runs from
    // -480 to 880.
    EXPECT_EQ(abl, 480);
    EXPECT_EQ(abr, 880);
    // Span from a's left edge to b's right edge: 400 + 880 - 400... the boxes are centred.
    long span = (abl + abr) + (0 + 400) + 80 - abl - 400 + 400;
    // The span is 1360, which puts a at 400 - 680 = -280 and b at -280 + 880 + 80 = 680. The room
    // that a's branch needs on its right pushes b away, but the part hanging out on its left is
    // left out of the centring. The outer edges -280 and 1080 add up to 800, twice the centre.
    EXPECT_EQ(FX_Rel(a).x, 400 - span / 2);
    EXPECT_EQ(FX_Rel(b).x, FX_Rel(a).x + abr + 80);
    long leftEdge = FX_Rel(a).x, rightEdge = FX_Rel(b).x + 400;
    EXPECT_EQ(leftEdge + rightEdge, 800);
}

// 4 columns: rows of 4; the last row with 3, 1 and 2 members.
struct LastRowCase {
    int count;
    std::vector<int> lastRowX;
};

class HorizontalFourColumnsTest : public ArrangeTest, public ::testing::WithParamInterface<LastRowCase> {};

TEST_P(HorizontalFourColumnsTest, LastRows)
{
    const LastRowCase& c = GetParam();
    ObjRef m = fx.top({800, 400});
    fx.setArrangement(m, ARR_HORIZONTAL4);
    std::vector<ObjRef> s;
    for (int i = 0; i < c.count; ++i)
        s.push_back(fx.sub(m, 400, 200));
    ASSERT_EQ(pass(), 0);
    EXPECT_EQ(OBJ_Style(m) & SF_ARRANGEMENT, ARR_HORIZONTAL4);
    // Index of the first box in the last row. Taking 1 off before dividing keeps a full last row
    // together: 5, 6 and 7 boxes give 4, and 8 would give 4 too, not 8.
    std::size_t first = (std::size_t)(c.count - 1) / 4 * 4;
    for (std::size_t i = 0; i < c.lastRowX.size(); ++i)
        EXPECT_EQ(FX_Rel(s[first + i]).x, c.lastRowX[i]) << c.count << " #" << i;
    // A full first row: two left of the centre, two right.
    EXPECT_EQ(FX_Rel(s[0]).x, 400 - 40 - 400 - 480);
    EXPECT_EQ(FX_Rel(s[1]).x, 400 - 40 - 400);
    EXPECT_EQ(FX_Rel(s[2]).x, 440);
    EXPECT_EQ(FX_Rel(s[3]).x, 920);
}

// W 800: centre 400, halfS 40, boxes 400 wide.
INSTANTIATE_TEST_SUITE_P(Counts, HorizontalFourColumnsTest,
                         ::testing::Values(LastRowCase{7, {-280, 200, 680}},   // middle of three centred under the manager
                                           LastRowCase{5, {200}},              // one left: centred
                                           LastRowCase{6, {-40, 440}}));       // two left: one each side of the centre

class RowSpacingTest : public ArrangeTest, public ::testing::WithParamInterface<int> {};

TEST_P(RowSpacingTest, ByStyleFamily)
{
    const int style = GetParam();
    // Horizontal 2 Columns with 5: three rows vSpacing + stemGap apart;
    // Vertical 2 Columns: vSpacing only.
    ObjRef m = fx.top({800, 400});
    fx.setArrangement(m, style);
    std::vector<ObjRef> s;
    for (int i = 0; i < 5; ++i)
        s.push_back(fx.sub(m, 400, 200));
    ASSERT_EQ(pass(), 0);
    // Horizontal rows need room for a stem below each row as well as the plain spacing, so they
    // step by 200 + 160 = 360 from 560. Vertical ones step by 200 + 80 = 280 from 480. The third
    // rows are then at 1280 and 1040.
    long gap = style == ARR_HORIZONTAL2 ? 160 : 80;
    long first = style == ARR_HORIZONTAL2 ? 400 + 80 + 80 : 400 + 80;
    EXPECT_EQ(FX_Rel(s[0]).y, first);
    EXPECT_EQ(FX_Rel(s[1]).y, first);
    EXPECT_EQ(FX_Rel(s[2]).y, first + 200 + gap);
    EXPECT_EQ(FX_Rel(s[4]).y, first + 2 * (200 + gap));
    EXPECT_EQ(FX_Ext(m).bottom, first + 2 * (200 + gap) + 200);
    // Left member ends halfS left of the centre, right one starts halfS right.
    EXPECT_EQ(FX_Rel(s[0]).x, 400 - 40 - 400);
    EXPECT_EQ(FX_Rel(s[1]).x, 440);
    // Only the horizontal family centres a lone last box; the vertical one keeps it in the left
    // column, as the other rows do.
    if (style == ARR_HORIZONTAL2)
        EXPECT_EQ(FX_Rel(s[4]).x, 200);   // the lone last one is centred
    else
        EXPECT_EQ(FX_Rel(s[4]).x, 400 - 40 - 400);
}

INSTANTIATE_TEST_SUITE_P(TwoColumnStyles, RowSpacingTest, ::testing::Values(ARR_HORIZONTAL2, ARR_VERTICAL2));

TEST_F(ArrangeTest, VerticalTwoColumnsWithOneSubordinateHangsRightOfStem)
{
    ObjRef m = fx.top({800, 400});
    fx.setArrangement(m, ARR_VERTICAL2);
    ObjRef s = fx.sub(m, 400, 200);
    ASSERT_EQ(pass(), 0);
    // With one member the two columns collapse into one: the stem moves from the centre at 400 to
    // 40, and the box starts 40 to its right.
    EXPECT_EQ(FX_Rel(s).x, 40 + 0 + 40);
    EXPECT_EQ(LAY_StemX(m), 40);
}

TEST_F(ArrangeTest, VerticalOneColumnStacksRightOfStem)
{
    ObjRef m = fx.top({800, 400});
    fx.setArrangement(m, ARR_VERTICAL1);
    ObjRef a = fx.sub(m, 400, 200), b = fx.sub(m, 300, 100);
    ASSERT_EQ(pass(), 0);
    // Both boxes share a left edge although their widths differ. Each starts 80 below the one
    // above: 480 + 200 + 80 = 760, and the extent ends at 760 + 100 = 860.
    EXPECT_EQ(FX_Rel(a).x, 80);
    EXPECT_EQ(FX_Rel(b).x, 80);
    EXPECT_EQ(FX_Rel(a).y, 480);
    EXPECT_EQ(FX_Rel(b).y, 480 + 200 + 80);
    EXPECT_EQ(FX_Ext(m).bottom, 480 + 200 + 80 + 100);
}

TEST_F(ArrangeTest, StaggeredAlternatesRows)
{
    ObjRef m = fx.top({800, 400});
    fx.setArrangement(m, ARR_STAGGERED);
    ObjRef a = fx.sub(m, 400, 200), b = fx.sub(m, 400, 200), c = fx.sub(m, 400, 200);
    ASSERT_EQ(pass(), 0);
    // From 0: a at 0 (A = 400); b: A = 400 + 40 - 200 = 240; c: 240 + 200 + 40 = 480.
    // Span 880; x0 = 400 - 440 = -40.
    EXPECT_EQ(FX_Rel(a).x, -40);
    EXPECT_EQ(FX_Rel(b).x, 200);
    EXPECT_EQ(FX_Rel(c).x, 440);
    EXPECT_EQ(FX_Rel(a).y, 560);
    EXPECT_EQ(FX_Rel(c).y, 560);
    // The lower row clears the upper one by 80, which is why b may overlap its neighbours
    // sideways: a covers -40 to 360, b 200 to 600 and c 440 to 840.
    EXPECT_EQ(FX_Rel(b).y, 560 + 200 + 80);
    EXPECT_EQ(FX_Ext(m).bottom, 560 + 200 + 80 + 200);
}

TEST_F(ArrangeTest, StaggeredWithOneSubordinateHasOneRow)
{
    ObjRef m = fx.top({800, 400});
    fx.setArrangement(m, ARR_STAGGERED);
    ObjRef a = fx.sub(m, 400, 200);
    ASSERT_EQ(pass(), 0);
    // A lone box is simply centred, 400 - 200, and no space is kept for a lower row.
    EXPECT_EQ(FX_Rel(a).x, 200);
    EXPECT_EQ(FX_Ext(m).bottom, 560 + 200);
}

TEST_F(ArrangeTest, ListIndentsAndStacksItems)
{
    ObjRef m = fx.top({800, 400});
    fx.setArrangement(m, ARR_LIST);
    ObjRef a = fx.sub(m, 400, 200), b = fx.sub(m, 400, 200);
    ObjRef aa = fx.sub(a, 300, 100);
    ASSERT_EQ(pass(), 0);
    // The style is set on m alone, but it spreads down the whole branch: a and its own subordinate
    // aa both become listed, and aa takes on the List arrangement.
    EXPECT_TRUE(OBJ_HasStyle(a, SF_LISTED));
    EXPECT_TRUE(OBJ_HasStyle(aa, SF_LISTED));
    EXPECT_EQ(OBJ_Style(aa) & SF_ARRANGEMENT, ARR_LIST);
    EXPECT_EQ(FX_Rel(a).x, 80);
    EXPECT_EQ(FX_Rel(a).y, 400 + 80);   // assistantGap for a List
    EXPECT_EQ(FX_Rel(aa).x, 80);        // indented 40 + halfS under its manager
    EXPECT_EQ(FX_Rel(aa).y, 200 + 5);   // listed manager: 5
    // The item after a must clear a's whole branch, not just its box: aa ends at 205 + 100 = 305,
    // so b is at 480 + 305 + 5 = 790.
    EXPECT_EQ(FX_Rel(b).y, 480 + OBJ_Get(a, OF_branchBottom) + 5);
}

TEST_F(ArrangeTest, FramedListIsCentredAndStartsLower)
{
    ObjRef m = fx.top({800, 400});
    fx.setArrangement(m, ARR_FRAMEDLIST);
    ObjRef a = fx.sub(m, 400, 200), b = fx.sub(m, 400, 200);
    ASSERT_EQ(pass(), 0);
    EXPECT_EQ(FX_Rel(a).x, 400 - 200);
    EXPECT_EQ(FX_Rel(b).x, 200);
    // The frame costs 40 more than the plain List, which starts at 480.
    EXPECT_EQ(FX_Rel(a).y, 400 + 80 + 40);
}

TEST_F(ArrangeTest, RemovingListStyleRestoresChosenStyles)
{
    ObjRef m = fx.top({800, 400});
    ObjRef a = fx.sub(m, 400, 200);
    // The choice has to outlive the time spent in a list. While m is a List, a's current
    // arrangement bits read ARR_LIST; once m is horizontal again they must return to this value
    // without being set anew.
    fx.setArrangement(a, ARR_VERTICAL1);
    fx.sub(a, 300, 100);
    fx.sub(a, 300, 100);
    fx.setArrangement(m, ARR_LIST);
    ASSERT_EQ(pass(), 0);
    EXPECT_EQ(OBJ_Style(a) & SF_ARRANGEMENT, ARR_LIST);
    EXPECT_TRUE(OBJ_HasStyle(a, SF_LISTED));
    fx.setArrangement(m, ARR_HORIZONTAL);
    ASSERT_EQ(pass(), 0);
    EXPECT_EQ(OBJ_Style(a) & SF_ARRANGEMENT, ARR_VERTICAL1);
    EXPECT_FALSE(OBJ_HasStyle(a, SF_LISTED));
    EXPECT_EQ(OBJ_Style(m) & SF_ARRANGEMENT, ARR_HORIZONTAL);
}

TEST_F(ArrangeTest, AssistantsOfAListManagerKeepTheirStyle)
{
    ObjRef m = fx.top({800, 400});
    ObjRef as = fx.assistant(m, 400, 200);
    // List style passes to subordinates but not to assistants, so as keeps this choice and stays
    // unlisted while s is listed.
    fx.setArrangement(as, ARR_VERTICAL1);
    fx.sub(as, 300, 100);
    ObjRef s = fx.sub(m, 400, 200);
    fx.setArrangement(m, ARR_LIST);
    ASSERT_EQ(pass(), 0);
    EXPECT_FALSE(OBJ_HasStyle(as, SF_LISTED));
    EXPECT_EQ(OBJ_Style(as) & SF_ARRANGEMENT, ARR_VERTICAL1);
    EXPECT_TRUE(OBJ_HasStyle(s, SF_LISTED));
    // The list starts 32 below the assistants' branches.
    EXPECT_EQ(FX_Rel(s).y, FX_Rel(as).y + OBJ_Get(as, OF_branchBottom) + 32);
}

TEST_F(ArrangeTest, StyleAboveEightPlacesAssistantsOnly)
{
    ObjRef m = fx.top({800, 400});
    ObjRef s = fx.sub(m, 400, 200);
    // A marker position that no arrangement here would produce; finding it unchanged proves that
    // the subordinate was not placed.
    OBJ_SetPoint(s, OF_relOffset, POINT{1234, 999});
    WORD st = OBJ_Style(m);
    // The old arrangement bits are cleared before 9 is put in, so that the other style flags stay
    // and no earlier bits mix with it. LAY_ArrangeBox is then called directly, so only m itself is
    // arranged.
    OBJ_Set(m, OF_styleFlags, (st & ~SF_ARRANGEMENT) | 9);
    LAY_ArrangeBox(fx.doc, m);
    EXPECT_EQ(FX_Rel(s).x, 1234);
    EXPECT_EQ(FX_Rel(s).y, 999);
}

TEST_F(ArrangeTest, LeafSizeChangeRelaysOnlyAsFarAsExtentsChange)
{
    ObjRef m = fx.top({800, 400});
    ObjRef a = fx.sub(m, 400, 200);
    ObjRef b = fx.sub(a, 400, 200);
    fx.sub(a, 400, 200);
    ASSERT_EQ(pass(), 0);
    POINT before = FX_Rel(a);
    // b grows taller; a's branch bottom changes, m re-arranges.
    OBJ_SetBounds(b, RECT{0, 0, 400, 300});
    ASSERT_EQ(LAY_RelayoutUpward(fx.doc, b), 0);
    // The group below a starts at 200 + 160 = 360, and b is now 300 high, which gives 660. With a
    // at 560, m's branch ends at 1220. The position of a stays, since no width changed.
    EXPECT_EQ(OBJ_Get(a, OF_branchBottom), 360 + 300);
    EXPECT_EQ(FX_Rel(a).x, before.x);
    EXPECT_EQ(OBJ_Get(m, OF_branchBottom), FX_Rel(a).y + 360 + 300);
}

TEST_F(ArrangeTest, SizeChangeWithoutExtentChangeStillReArrangesManager)
{
    ObjRef m = fx.top({800, 400});
    ObjRef a = fx.sub(m, 400, 200);
    ObjRef b = fx.sub(m, 400, 200);
    // b's single column reaches to 80 + 600 whatever b's own width.
    fx.setArrangement(b, ARR_VERTICAL1);
    // This box starts at 80 and is 600 wide, so it alone sets b's right extent at 680. Narrowing b
    // from 400 to 300 leaves all of b's extents as they were.
    fx.sub(b, 600, 200);
    ASSERT_EQ(pass(), 0);
    EXPECT_EQ(FX_Rel(a).x, -40);
    RECT before = FX_Ext(b);
    OBJ_SetBounds(b, RECT{0, 0, 300, 200});
    // The relayout may not stop at b just because its extents are the same: the row is centred by
    // box edges, so m must be arranged again. Before, 400 + 80 + 400 = 880 put a at -40; now 780
    // puts it at 400 - 390 = 10.
    ASSERT_EQ(LAY_RelayoutUpward(fx.doc, b), 0);
    RECT after = FX_Ext(b);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    // The row from a's left edge to b's right edge is now 780 wide.
    EXPECT_EQ(FX_Rel(a).x, 10);
}

} // namespace
