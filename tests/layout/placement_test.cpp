/*
 * Checks where the layout puts boxes, frames and lines on the page grid, against figures worked
 * out by hand. A test builds a small chart, usually runs the update pass, and reads back positions
 * or the refusal IDS_ERR_CHARTSIZE; some set offsets or bounds directly and call a single layout
 * step. Offsets are relative to the manager, and absolute positions add them up from the top box
 * down. The last tests start from stored or hand-moved offsets and check what is rebuilt around
 * them.
 */
#include <gtest/gtest.h>

#include "layout/frames.h"
#include "layout/lines.h"
#include "layout/limits.h"
#include "layout/pagegrid.h"
#include "layout/placement.h"
#include "layout/updatepass.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/tree.h"
#include "tests/layout/positions.h"
#include "tests/testchart/testchart.h"

namespace {

class PlacementTest : public ::testing::Test {
protected:
    TestChart fx;
    void SetUp() override { ASSERT_TRUE(fx.open(TC_LAYOUT_CHART)); }
    void TearDown() override { fx.close(); }
    int pass() { return LAY_UpdatePass(fx.doc, 0); }
};

TEST_F(PlacementTest, LetterLandscapeExtent)
{
    EXPECT_EQ(PAGE_UsableWidth(fx.doc), 3040);
    EXPECT_EQ(PAGE_UsableHeight(fx.doc), 2240);
    EXPECT_EQ(PAGE_MaxPagesAcross(fx.doc), 10);
    EXPECT_EQ(PAGE_MaxPagesDown(fx.doc), 14);
    // Ten pages of 3040 make 30400 and fourteen of 2240 make 31360. Both stay under 32767, the
    // signed 16-bit limit; one more page either way would give 33440 or 33600.
    EXPECT_EQ(PAGE_ExtentWidth(fx.doc), 30400);
    EXPECT_EQ(PAGE_ExtentHeight(fx.doc), 31360);
}

TEST_F(PlacementTest, UnusablePageNeverDivides)
{
    DOC_Set(fx.doc, DF_marginLeft, 1800);
    DOC_Set(fx.doc, DF_marginRight, 1800);
    EXPECT_FALSE(PAGE_IsUsable(fx.doc));
    EXPECT_EQ(PAGE_MaxPagesAcross(fx.doc), 0);
    EXPECT_EQ(PAGE_ExtentWidth(fx.doc), 0);
    // With no usable width there is nothing to divide by, and the answer is one page. The pass
    // still refuses the chart, because the extent is 0.
    EXPECT_EQ(PAGE_PagesFor(5000, 0), 1);
    fx.top({800, 400});
    EXPECT_EQ(pass(), IDS_ERR_CHARTSIZE);
}

class AlignmentTest : public PlacementTest, public ::testing::WithParamInterface<int> {};

TEST_P(AlignmentTest, EachOnASmallChart)
{
    const int align = GetParam();
    // One 800 x 400 box: chart bounds 800 x 416 (16 of shadow room below).
    long nudge = LAY_PixelNudge(fx.doc);
    EXPECT_EQ(nudge, 3);
    // The alignment number splits into a column (align % 3) and a row (align / 3). Alignment 5 is
    // column 2, row 1: x = 3040 - 800 = 2240 and y = (2240 - 416) / 2 = 912. The left and top
    // places start at the nudge of 3, not at 0.
    long xs[3] = {nudge, (3040 - 800) / 2, 3040 - 800};
    long ys[3] = {nudge, (2240 - 416) / 2, 2240 - 416};
    DOC_Set(fx.doc, DF_chartAlignment, align);
    ObjRef t = fx.top({800, 400});
    ASSERT_EQ(pass(), 0);
    EXPECT_EQ(FX_Abs(t).x, xs[align % 3]) << "alignment " << align;
    EXPECT_EQ(FX_Abs(t).y, ys[align / 3]) << "alignment " << align;
    RECT b = OBJ_Bounds(t);
    EXPECT_EQ(b.right - b.left, 800);
    EXPECT_EQ(b.left, FX_Abs(t).x);
}

INSTANTIATE_TEST_SUITE_P(NineAlignments, AlignmentTest, ::testing::Range(0, 9));

TEST_F(PlacementTest, CentredChartOnTwoPagesAndTextAbove)
{
    DOC_Set(fx.doc, DF_chartAlignment, 4);
    ObjRef t = fx.top({800, 400});
    OBJ_Set(t, OF_textHeightAbove, 100);
    for (int i = 0; i < 4; ++i)
        fx.sub(t, 800, 300);
    ASSERT_EQ(pass(), 0);
    RECT r;
    ASSERT_TRUE(LAY_ChartBounds(fx.doc, &r));
    long w = r.right - r.left;
    // The row of four is 3440 wide, more than the 3040 of one page, so centring works over two
    // pages: left = (6080 - 3440) / 2 = 1320.
    EXPECT_EQ(w, 4 * 800 + 3 * 80);
    // Two pages across: the bounds sit centred in 6080.
    EXPECT_EQ(r.left, (6080 - w) / 2);
    EXPECT_EQ(r.top, (2240 - (r.bottom - r.top)) / 2);
}

TEST_F(PlacementTest, TopBoxInAFrameSitsLower)
{
    DOC_Set(fx.doc, DF_chartAlignment, 1);
    ObjRef t = fx.top({800, 400});
    ASSERT_EQ(pass(), 0);
    long plain = FX_Abs(t).y;
    ObjRef frame = NULL_REF;
    ASSERT_EQ(OBJ_Create(fx.doc, KIND_FRAME, &frame), 0);
    OBJ_Link(fx.doc, frame);
    ASSERT_EQ(FRAME_SetMembers(frame, {t}), 0);
    ASSERT_EQ(pass(), 0);
    // The frame stands 40 above its member, so the box makes room by moving down. Here it goes
    // from 3 to 43, and the frame's top takes the place at 3 that the box had.
    EXPECT_EQ(FX_Abs(t).y, plain + 40);
    EXPECT_EQ(OBJ_Bounds(frame).top, FX_Abs(t).y - 40);
}

TEST_F(PlacementTest, ChartWiderThanThePageGridFails)
{
    ObjRef t = fx.top({800, 400});
    for (int i = 0; i < 9; ++i)
        fx.sub(t, 3200, 300);
    // 9 x 3200 + 8 x 80 = 29440 fits in ten pages of 3040.
    ASSERT_EQ(pass(), 0);
    // A tenth box makes 10 x 3200 + 9 x 80 = 32720. That still fits a signed 16-bit field but
    // exceeds the extent of 30400, so the page grid is what refuses it.
    fx.sub(t, 3200, 300);
    EXPECT_EQ(pass(), IDS_ERR_CHARTSIZE);
}

TEST_F(PlacementTest, SixteenBitOverflowIsRefused)
{
    ObjRef t = fx.top({800, 400});
    fx.setArrangement(t, ARR_VERTICAL1);
    ASSERT_EQ(pass(), 0);
    for (int i = 0; i < 12; ++i)
        fx.sub(t, 400, 3200);
    // 12 rows of 3280 would end at 39760: beyond a 16-bit field.
    EXPECT_EQ(pass(), IDS_ERR_CHARTSIZE);
    // The end is 400 + 12 x 3280 = 39760. Stored unclamped in 16 bits it would wrap to -25776 and
    // pass for a small chart, hence the check for a positive value as well as for the limit.
    EXPECT_LE(OBJ_Get(t, OF_branchBottom), LAY_COORD_MAX);
    EXPECT_GT(OBJ_Get(t, OF_branchBottom), 0);
    // The relayout answers the overflow it noted; the next pass finds the
    // clamped chart too big as well.
    EXPECT_EQ(LAY_RelayoutUpward(fx.doc, TREE_LastChild(t)), IDS_ERR_CHARTSIZE);
    // The flags skip propagation and sizing, so this pass judges the extents as already stored.
    EXPECT_EQ(LAY_UpdatePass(fx.doc, PASS_SKIP_PROPAGATE | PASS_SKIP_SIZING), IDS_ERR_CHARTSIZE);
}

TEST_F(PlacementTest, AbsolutePositionsRefuseOutOfRange)
{
    ObjRef t = fx.top({800, 400});
    ObjRef s = fx.sub(t, 400, 200);
    // The box is 800 wide, so its right edge would fall at 32800, past 32767.
    OBJ_SetPoint(t, OF_relOffset, POINT{32000, 0});
    EXPECT_EQ(LAY_AbsolutePositions(fx.doc, t), IDS_ERR_CHARTSIZE);
    OBJ_SetPoint(t, OF_relOffset, POINT{100, 100});
    EXPECT_EQ(LAY_AbsolutePositions(fx.doc, t), 0);
    EXPECT_EQ(FX_Abs(s).x, 100 + FX_Rel(s).x);
    EXPECT_EQ(FX_Abs(s).y, 100 + FX_Rel(s).y);
}

TEST_F(PlacementTest, KeepInsideExtentShiftsOrFails)
{
    ObjRef t = fx.top({800, 400});
    ObjRef label = NULL_REF;
    ASSERT_EQ(OBJ_Create(fx.doc, KIND_LABEL, &label), 0);
    OBJ_Link(fx.doc, label);
    OBJ_SetBounds(t, RECT{-100, 50, 700, 450});
    // The top box's offset is set to match its bounds, since a shift has to move both together.
    OBJ_SetPoint(t, OF_relOffset, POINT{-100, 50});
    OBJ_SetBounds(label, RECT{1000, 50, 1480, 530});
    ASSERT_EQ(PAGE_KeepInsideExtent(fx.doc), 0);
    EXPECT_EQ(OBJ_Bounds(t).left, 0);
    EXPECT_EQ(FX_Rel(t).x, 0);
    // The top box sticks out by 100 on the left, so everything moves right by 100: the label goes
    // from 1000 to 1100, and its top stays.
    EXPECT_EQ(OBJ_Bounds(label).left, 1100);
    EXPECT_EQ(OBJ_Bounds(label).top, 50);
    // Past the right edge: pulled back.
    OBJ_SetBounds(t, RECT{100, 50, 900, 450});
    OBJ_SetBounds(label, RECT{30000, 50, 30480, 530});
    ASSERT_EQ(PAGE_KeepInsideExtent(fx.doc), 0);
    EXPECT_EQ(OBJ_Bounds(label).right, 30400);
    // The label ended at 30480, 80 past the extent, so the top box moves left by the same 80, from
    // 100 to 20.
    EXPECT_EQ(OBJ_Bounds(t).left, 20);
    // 33000 wide cannot fit.
    OBJ_SetBounds(t, RECT{-2000, 0, 31000, 400});
    RECT before = OBJ_Bounds(label);
    EXPECT_EQ(PAGE_KeepInsideExtent(fx.doc), IDS_ERR_CHARTSIZE);
    // No shift can fit 33000 into 30400, and a refusal must leave the objects where they were.
    EXPECT_EQ(OBJ_Bounds(label).left, before.left);
}

} // namespace

namespace {

class AfterLoadTest : public ::testing::Test {
protected:
    TestChart fx;
    void SetUp() override { ASSERT_TRUE(fx.open(TC_LAYOUT_CHART)); }
    void TearDown() override { fx.close(); }
};

TEST_F(AfterLoadTest, StoredOffsetsStandAndGeometryIsRebuilt)
{
    ObjRef t = fx.top({800, 400});
    ObjRef a = fx.sub(t, 400, 200), b = fx.sub(t, 400, 200);
    ASSERT_EQ(LAY_UpdatePass(fx.doc, 0), 0);
    // As read from a file: a moved by hand, positions and line offsets not yet known.
    OBJ_SetPoint(a, OF_relOffset, POINT{-300, 700});
    POINT top = FX_Rel(t);
    // Places are wiped and bounds moved to the corner with their sizes kept. Right positions
    // afterwards can then only come from LAY_AfterLoad, not from the earlier pass.
    for (ObjRef x : {t, a, b}) {
        OBJ_SetPoint(x, OF_placePoint, POINT{});
        OBJ_SetBounds(x, RECT{0, 0, (int)(OBJ_Bounds(x).right - OBJ_Bounds(x).left),
                              (int)(OBJ_Bounds(x).bottom - OBJ_Bounds(x).top)});
    }
    ObjRef stem = OBJ_Ref(a, OF_stemLine);
    LINE_SetOffsets(stem, 0, 0, 0, 0);
    ASSERT_EQ(LAY_AfterLoad(fx.doc), 0);
    EXPECT_EQ(FX_Rel(a).x, -300);
    EXPECT_EQ(FX_Rel(a).y, 700);
    EXPECT_EQ(FX_Rel(t).x, top.x);
    EXPECT_EQ(FX_Abs(a).x, top.x - 300);
    EXPECT_EQ(FX_Abs(a).y, top.y + 700);
    RECT s = FX_LineRel(stem);
    // The stem meets the middle of the box: -300 plus half of its width of 400 gives -100. It ends
    // at the top of the box, 700 down.
    EXPECT_EQ(s.left, -300 + 200);
    EXPECT_EQ(s.bottom, 700);
    EXPECT_EQ(OBJ_Bounds(a).left, top.x - 300);
}

TEST_F(AfterLoadTest, ManualMoveUpdatesBranchExtentsUpward)
{
    ObjRef t = fx.top({800, 400});
    ObjRef a = fx.sub(t, 400, 200);
    ObjRef aa = fx.sub(a, 400, 200);
    ObjRef as = fx.assistant(t, 400, 200);
    ASSERT_EQ(LAY_UpdatePass(fx.doc, 0), 0);
    POINT asBefore = FX_Rel(as);
    OBJ_SetPoint(aa, OF_relOffset, POINT{-2000, 1500});
    LAY_UpdateBranchExtents(fx.doc, aa);
    EXPECT_EQ(OBJ_Get(a, OF_branchLeft), 2000);
    EXPECT_EQ(OBJ_Get(a, OF_branchBottom), 1700);
    // The reach to the left is measured from a box's own origin, so a's offset is taken off on the
    // way up: with a at x = 200, 2000 becomes 1800 for the top box. Downward the offset is added
    // instead.
    EXPECT_EQ(OBJ_Get(t, OF_branchLeft), 2000 - FX_Rel(a).x);
    EXPECT_EQ(OBJ_Get(t, OF_branchBottom), FX_Rel(a).y + 1700);
    // A moved assistant is placed again beside the stem.
    OBJ_SetPoint(as, OF_relOffset, POINT{5000, 5000});
    LAY_UpdateBranchExtents(fx.doc, as);
    // Unlike the subordinate moved by hand above, an assistant does not keep the offset it was
    // given.
    EXPECT_EQ(FX_Rel(as).x, asBefore.x);
    EXPECT_EQ(FX_Rel(as).y, asBefore.y);
}

} // namespace
