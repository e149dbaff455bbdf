#include <gtest/gtest.h>

#include "layout/compaction.h"
#include "layout/updatepass.h"
#include "store/records.h"
#include "store/tree.h"
#include "tests/layout/positions.h"
#include "tests/testchart/testchart.h"

namespace {

class CompactionTest : public ::testing::Test {
protected:
    TestChart fx;
    ObjRef m = 0, a = 0, b = 0, c = 0;
    void SetUp() override { ASSERT_TRUE(fx.open(TC_LAYOUT_CHART)); }
    void TearDown() override { fx.close(); }
    int pass() { return LAY_UpdatePass(fx.doc, 0); }

    // Wide shallow neighbours around a narrow deep middle branch.
    void build(bool minimize)
    {
        m = fx.top({800, 400});
        a = fx.sub(m, 400, 200);
        b = fx.sub(m, 400, 200);
        c = fx.sub(m, 400, 200);
        for (int i = 0; i < 3; ++i) {
            fx.sub(a, 400, 200);
            fx.sub(c, 400, 200);
        }
        fx.setArrangement(b, ARR_VERTICAL1);
        for (int i = 0; i < 4; ++i)
            fx.sub(b, 200, 200);
        if (minimize)
            OBJ_SetStyleBits(m, SF_MINIMIZEBRANCH, true);
    }
    std::vector<ObjRef> boxes()
    {
        std::vector<ObjRef> v;
        TreeWalk w;
        TREE_WalkBegin(&w, fx.doc, m, WALK_PRE);
        for (ObjRef x = TREE_WalkNext(&w); x; x = TREE_WalkNext(&w))
            v.push_back(x);
        return v;
    }
    bool anyOverlap()
    {
        std::vector<ObjRef> v = boxes();
        for (std::size_t i = 0; i < v.size(); ++i)
            for (std::size_t j = i + 1; j < v.size(); ++j) {
                RECT p = OBJ_Bounds(v[i]), q = OBJ_Bounds(v[j]);
                if (p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom)
                    return true;
            }
        return false;
    }
    long width(ObjRef x) { return OBJ_Get(x, OF_branchLeft) + OBJ_Get(x, OF_branchRight); }
};

TEST_F(CompactionTest, NeighboursSlideTowardsANarrowDeepBranch)
{
    build(false);
    ASSERT_EQ(pass(), 0);
    long loose = width(m);
    long gapAB = FX_Rel(b).x - FX_Rel(a).x;
    fx.close();
    ASSERT_TRUE(fx.open(TC_LAYOUT_CHART));
    build(true);
    ASSERT_EQ(pass(), 0);
    EXPECT_LT(width(m), loose);
    EXPECT_LT(FX_Rel(b).x - FX_Rel(a).x, gapAB);
    EXPECT_FALSE(anyOverlap());
    // First-row boxes stay at least hSpacing apart.
    EXPECT_GE(FX_Rel(b).x - (FX_Rel(a).x + 400), 80);
    EXPECT_GE(FX_Rel(c).x - (FX_Rel(b).x + 400), 80);
    // The narrowed row is centred again: its boxes' middle stays near the manager's.
    long mid = (FX_Rel(a).x + FX_Rel(c).x + 400) / 2;
    EXPECT_LE(std::labs(mid - 400), 1 + (loose - width(m)) / 2);
}

TEST_F(CompactionTest, SecondPassFindsNoSlack)
{
    build(true);
    ASSERT_EQ(pass(), 0);
    std::vector<ObjRef> v = boxes();
    std::vector<POINT> before;
    for (ObjRef x : v)
        before.push_back(FX_Rel(x));
    ASSERT_EQ(pass(), 0);
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(FX_Rel(v[i]).x, before[i].x);
        EXPECT_EQ(FX_Rel(v[i]).y, before[i].y);
    }
}

struct StayCase {
    int style;
    bool reports;
};

class CompactionStaysTest : public CompactionTest, public ::testing::WithParamInterface<StayCase> {};

TEST_P(CompactionStaysTest, GroupsWithoutReportsOrOfIgnoredStyles)
{
    const StayCase& k = GetParam();
    m = fx.top({800, 400});
    fx.setArrangement(m, k.style);
    a = fx.sub(m, 400, 200);
    b = fx.sub(m, 400, 200);
    if (k.reports)
        fx.sub(a, 400, 200);
    ASSERT_EQ(pass(), 0);
    POINT pa = FX_Rel(a), pb = FX_Rel(b);
    EXPECT_FALSE(LAY_CompactGroup(fx.doc, m)) << "style " << k.style;
    OBJ_SetStyleBits(m, SF_MINIMIZEBRANCH, true);
    ASSERT_EQ(pass(), 0);
    EXPECT_EQ(FX_Rel(a).x, pa.x);
    EXPECT_EQ(FX_Rel(b).x, pb.x);
}

INSTANTIATE_TEST_SUITE_P(Groups, CompactionStaysTest,
                         ::testing::Values(StayCase{ARR_HORIZONTAL, false}, StayCase{ARR_VERTICAL1, true},
                                           StayCase{ARR_LIST, true}, StayCase{ARR_FRAMEDLIST, true}));

// Hand-worked rows. The manager M is 800 x 200; every box keeps the new-box
// spacing of 80 (hSpacing = vSpacing = managerGap = stemGap = 80, so
// halfS = 40, the centre limits are (800 - 80) / 2 = 360 for the right edge of
// the box left of the centre and (800 + 80) / 2 = 440 for the left edge of the
// box right of it). Members are built from three shapes, each 200 wide:
//   leaf      200 x 200, extents 0 / 200;
//   column    200 x 200 over a Vertical 1 Column of 200 x 200 boxes hung at
//             x = 40 + 40 = 80: extents 0 / 280; the column starts 280 below
//             the member's top, its branch line runs down at x = 40;
//   tallRow   200 x 400 over a Horizontal row of two 200 x 200 leaves
//             (span 480, first at 100 - 240 = -140): extents 140 / 340; the
//             bus is 480 below the top, the leaves' stems drop at x = -40 and
//             240 to the leaves at 560.
// Rectangles are widened 79 to the right and 79 down. A row of four puts the
// first member at 400 - 40 - br1 - (bl2 + br2 + 80); each next one at
// previous x + previous br + 80 + own bl.
class CompactionRowTest : public ::testing::Test {
protected:
    TestChart fx;
    ObjRef m = 0;
    void SetUp() override
    {
        ASSERT_TRUE(fx.open(TC_LAYOUT_CHART));
        m = fx.top({800, 200});
        OBJ_SetStyleBits(m, SF_MINIMIZEBRANCH, true);
    }
    void TearDown() override { fx.close(); }
    ObjRef leaf() { return fx.sub(m, 200, 200); }
    ObjRef column(int boxes, int boxWidth = 200)
    {
        ObjRef b = fx.sub(m, 200, 200);
        fx.setArrangement(b, ARR_VERTICAL1);
        for (int i = 0; i < boxes; ++i)
            fx.sub(b, boxWidth, 200);
        return b;
    }
    // 200 x 200 over a Horizontal row of two 400-wide leaves: span 880,
    // extents 340 / 540, the leaves 360 below its top.
    ObjRef wide()
    {
        ObjRef b = fx.sub(m, 200, 200);
        fx.sub(b, 400, 200);
        fx.sub(b, 400, 200);
        return b;
    }
    ObjRef tallRow()
    {
        ObjRef b = fx.sub(m, 200, 400);
        fx.sub(b, 200, 200);
        fx.sub(b, 200, 200);
        return b;
    }
    std::vector<long> offsets(const std::vector<ObjRef>& v)
    {
        std::vector<long> x;
        for (ObjRef b : v)
            x.push_back(FX_Rel(b).x);
        return x;
    }
    // Offsets without and then with Minimize Space Between Branches.
    void lay(const std::vector<ObjRef>& v, std::vector<long>* arranged, std::vector<long>* compacted)
    {
        ASSERT_EQ(OBJ_Get(m, OF_spacing, 0), 80);
        OBJ_SetStyleBits(m, SF_MINIMIZEBRANCH, false);
        ASSERT_EQ(LAY_UpdatePass(fx.doc, 0), 0);
        *arranged = offsets(v);
        OBJ_SetStyleBits(m, SF_MINIMIZEBRANCH, true);
        ASSERT_EQ(LAY_UpdatePass(fx.doc, 0), 0);
        *compacted = offsets(v);
    }
};

class CompactionRowOfFourTest : public CompactionRowTest,
                                public ::testing::WithParamInterface<int> {};

// leaf, column(2), leaf, leaf. Arranged: first at 400 - 40 - 200 - 360 = -200,
// then 80, 440, 720.
// 2nd: allowed 80 - (0 + 80) = 0, so s = 0.
// 3rd, right of the centre: allowed 440 - (280 + 80) = 80; its box (left edge
//   440, rows 0..279) meets the 2nd box's widened right edge 359: free 80, s = 80.
//   The 2nd moves right min(80, 360 - 200 - 80) = 80, the 1st follows by the
//   same 80; the 3rd is measured against the moved 2nd: 80 - 80 = 0 is left,
//   and its limit 440 holds it anyway. So 1st -120, 2nd 160, 3rd stays 440.
// 4th: it stands 80 right of the 3rd, which did not move: its free shift in the
//   group's frame is 80 (720 against the 3rd's 719 - 80), less the 80 the group
//   moved right: 0. It stays at 720 (it used to land on the 3rd's edge at 640).
TEST_P(CompactionRowOfFourTest, RightOfCentreHeldAtItsLimit)
{
    fx.setArrangement(m, GetParam());
    std::vector<ObjRef> v{leaf(), column(2), leaf(), leaf()};
    std::vector<long> arranged, compacted;
    lay(v, &arranged, &compacted);
    EXPECT_EQ(arranged, (std::vector<long>{-200, 80, 440, 720}));
    EXPECT_EQ(compacted, (std::vector<long>{-120, 160, 440, 720}));
}

// leaf, column(1), tallRow, leaf. Arranged: first at -200, then 80,
// 80 + 280 + 80 + 140 = 580, 580 + 340 + 80 = 1000.
// 3rd: allowed 580 - (280 + 80) = 220. Its outline against the 2nd's (column
//   box right 359 down to 279, column box right 439 from 280 to 559): its box
//   (580, down to 479) leaves 141, its leaves' stems (540, from 480) leave
//   101: free 100, s = 100. The 2nd moves right min(100, 360 - 200 - 80) = 80
//   and the 1st follows by 80; measured against the moved 2nd the 3rd still
//   has 100 - 80 = 20, within its limit (580 - 440 = 140): 3rd 560.
// 4th: allowed 100 + 1000 - (780 + 80) = 240; against the 3rd's box in the
//   group's frame (859 - 100 = 759) free 240; the group moved right 80:
//   1000 - (240 - 80) = 840, 80 right of the 3rd's box (560 + 200).
TEST_P(CompactionRowOfFourTest, CentreLimitLeavesPartOfTheShiftToTheRight)
{
    fx.setArrangement(m, GetParam());
    std::vector<ObjRef> v{leaf(), column(1), tallRow(), leaf()};
    std::vector<long> arranged, compacted;
    lay(v, &arranged, &compacted);
    EXPECT_EQ(arranged, (std::vector<long>{-200, 80, 580, 1000}));
    // The 1st moves by what the 2nd moved (80), not by the whole 100: taken
    // literally it would reach -100, 60 from the 2nd's box.
    EXPECT_EQ(compacted, (std::vector<long>{-120, 160, 560, 840}));
}

// The stems of Horizontal 4 Columns drop inside each member's box span, so
// they do not change any of the shifts above.
INSTANTIATE_TEST_SUITE_P(Styles, CompactionRowOfFourTest,
                         ::testing::Values(ARR_VERTICAL4, ARR_HORIZONTAL4));

// Horizontal 4 Columns, column(1), column(1), leaf: the middle of the three is
// centred: H = (200 + 80) / 2 = 140, first at 400 - 40 - 280 - 140 = -60,
// then 300 (box centre 400), 660.
// 2nd: allowed 300 - (140 + 80) = 80; its own branch line (x 340, down to
//   380) meets the 1st's column box (widened right edge 299) with 41 between:
//   s = 40. The 1st takes the move (-20), the 2nd stays centred.
// 3rd: allowed 40 + 660 - (500 + 80) = 120; against the 2nd's box in the
//   group's frame (579 - 40 = 539) free 120; its x changes by 40 - 120: 580.
TEST_F(CompactionRowTest, LastRowOfThreeKeepsTheMiddleCentred)
{
    fx.setArrangement(m, ARR_HORIZONTAL4);
    std::vector<ObjRef> v{column(1), column(1), leaf()};
    std::vector<long> arranged, compacted;
    lay(v, &arranged, &compacted);
    EXPECT_EQ(arranged, (std::vector<long>{-60, 300, 660}));
    EXPECT_EQ(compacted, (std::vector<long>{-20, 300, 580}));
}

class CompactionTwoColumnsTest : public CompactionRowTest,
                                 public ::testing::WithParamInterface<int> {};

// column(1), leaf / column(1), tallRow. A row of two puts the first at
// 400 - 40 - br1 and the second at first + br1 + 80 + bl2.
// Row 1: 80 and 440. It is not the last row, so it is not compacted although
//   its boxes are 160 apart.
// Row 2: 80 and 80 + 280 + 80 + 140 = 580. The 4th is right of the centre:
//   allowed 580 - (280 + 80) = 220; as the 3rd of a row of four above, its
//   leaves' stems (540) against the column box (439) leave 101: s = 100. The
//   3rd moves right min(100, 360 - 200 - 80) = 80; the 4th has 20 left: 560.
TEST_P(CompactionTwoColumnsTest, OnlyTheLastRowCloses)
{
    fx.setArrangement(m, GetParam());
    std::vector<ObjRef> v{column(1), leaf(), column(1), tallRow()};
    std::vector<long> arranged, compacted;
    lay(v, &arranged, &compacted);
    EXPECT_EQ(arranged, (std::vector<long>{80, 440, 80, 580}));
    EXPECT_EQ(compacted, (std::vector<long>{80, 440, 160, 560}));
}

// wide, leaf / column(1) of a 600-wide box, leaf. The column's extents are
// 0 / 80 + 600 = 680.
// Row 1 (not compacted): 400 - 40 - 540 = -180 and -180 + 540 + 80 = 440; the
//   wide member reaches 180 + 340 = 520 left, which is the group's branchLeft;
//   its branchRight is the manager's width, 800.
// Row 2: -320 and -320 + 680 + 80 = 440. The leaf: allowed 440 - (-120 + 80)
//   = 480, its box against the column's (-41) leaves 481, the 600-wide box is
//   below it: s = 480. The column's box limit allows 360 - 200 + 320 = 480,
//   but its branch would then reach 840, past the group's 800: it moves 440
//   (to 120). The leaf, measured against it, has 40 left, which its limit
//   (440) absorbs: it stays.
TEST_P(CompactionTwoColumnsTest, MovesStayWithinTheGroupsExtents)
{
    fx.setArrangement(m, GetParam());
    std::vector<ObjRef> v{wide(), leaf(), column(1, 600), leaf()};
    std::vector<long> arranged, compacted;
    lay(v, &arranged, &compacted);
    EXPECT_EQ(arranged, (std::vector<long>{-180, 440, -320, 440}));
    EXPECT_EQ(compacted, (std::vector<long>{-180, 440, 120, 440}));
    EXPECT_EQ(OBJ_Get(m, OF_branchLeft), 520);
    EXPECT_EQ(OBJ_Get(m, OF_branchRight), 800);
}

INSTANTIATE_TEST_SUITE_P(Styles, CompactionTwoColumnsTest,
                         ::testing::Values(ARR_VERTICAL2, ARR_HORIZONTAL2));

// Vertical 4 Columns with a row of four that is not the last and a last row
// of two.
// Row 1: wide, leaf, leaf, wide: first at 400 - 40 - 540 - 280 = -460, then
//   160, 440, 1060.
//   2nd: allowed 160 - (-260 + 80) = 340, and only the 1st's box (widened
//     right edge -181) lies beside it: s = 340. The 1st takes it, but its
//     branch may reach only 360: min(-460 + 340, 360 - 540) = -180.
//   3rd starts a new group. 4th: allowed 1060 - (640 + 80) = 340, s = 340;
//     its branch may reach left only to 440: max(1060 - 340, 440 + 340) = 780.
// Row 2, the last: column(1), leaf at 80 and 440. The leaf is right of the
//   centre: allowed 80, free 80 against the column box (359): the column
//   moves right min(80, 360 - 200 - 80) = 80, the leaf keeps 440.
TEST_F(CompactionRowTest, RowOfFourAboveALastRowOfTwo)
{
    fx.setArrangement(m, ARR_VERTICAL4);
    std::vector<ObjRef> v{wide(), leaf(), leaf(), wide(), column(1), leaf()};
    std::vector<long> arranged, compacted;
    lay(v, &arranged, &compacted);
    EXPECT_EQ(arranged, (std::vector<long>{-460, 160, 440, 1060, 80, 440}));
    EXPECT_EQ(compacted, (std::vector<long>{-180, 160, 440, 780, 160, 440}));
}

// A lone member of a last row is the first of its row: it is never moved. In
// Vertical 2 and 4 Columns it stands left of the centre (400 - 40 - 200 =
// 160); in Horizontal 4 Columns it is centred (400 - 100 = 300). Above it,
// Vertical 2 Columns has the row column(1), leaf (80, 440), which is not the
// last and stays; the 4-column styles have the row wide, leaf, leaf, wide,
// compacted as in the test above.
struct LoneMemberCase {
    int style;
    std::vector<long> compacted;
};

class LoneMemberTest : public CompactionRowTest, public ::testing::WithParamInterface<LoneMemberCase> {};

TEST_P(LoneMemberTest, OfALastRowStays)
{
    const LoneMemberCase& k = GetParam();
    fx.setArrangement(m, k.style);
    std::vector<ObjRef> v;
    if (k.style == ARR_VERTICAL2) {
        v.push_back(column(1));
        v.push_back(leaf());
    } else {
        v.push_back(wide());
        v.push_back(leaf());
        v.push_back(leaf());
        v.push_back(wide());
    }
    v.push_back(leaf());
    std::vector<long> arranged, compacted;
    lay(v, &arranged, &compacted);
    EXPECT_EQ(compacted, k.compacted) << "style " << k.style;
    EXPECT_EQ(compacted.back(), arranged.back()) << "style " << k.style;
}

INSTANTIATE_TEST_SUITE_P(Styles, LoneMemberTest,
                         ::testing::Values(LoneMemberCase{ARR_VERTICAL2, {80, 440, 160}},
                                           LoneMemberCase{ARR_VERTICAL4, {-180, 160, 440, 780, 160}},
                                           LoneMemberCase{ARR_HORIZONTAL4, {-180, 160, 440, 780, 300}}));

TEST(CompactProfileTest, FreeShiftOfTwoSets)
{
    // Fixed set reaching to 100 over y 0..100; moving set starting at 300.
    std::vector<CompactRect> fixed{{0, 0, 100, 100}};
    std::vector<CompactRect> moving{{300, 50, 400, 150}};
    CompactProfile f = LAY_BuildProfile(fixed, true), mv = LAY_BuildProfile(moving, false);
    EXPECT_EQ(LAY_FreeShift(f, mv, 1000), 199);   // stops one short of touching
    EXPECT_EQ(LAY_FreeShift(f, mv, 50), 50);      // the allowed shift limits it
    EXPECT_EQ(LAY_FreeShift(f, mv, 0), 0);
    EXPECT_EQ(LAY_FreeShift(f, mv, -5), 0);
    // Beside each other in y only: free all the way.
    std::vector<CompactRect> below{{300, 200, 400, 300}};
    EXPECT_EQ(LAY_FreeShift(f, LAY_BuildProfile(below, false), 1000), 1000);
    // A corner touch at y = 100 counts as contact.
    std::vector<CompactRect> corner{{300, 100, 400, 200}};
    EXPECT_EQ(LAY_FreeShift(f, LAY_BuildProfile(corner, false), 1000), 199);
}

TEST(CompactProfileTest, StepsAndGaps)
{
    // A step profile: wide on top, narrow below; the mover fits under the wide part's end.
    std::vector<CompactRect> fixed{{0, 0, 500, 100}, {0, 100, 100, 400}};
    std::vector<CompactRect> moving{{600, 200, 700, 300}};
    CompactProfile f = LAY_BuildProfile(fixed, true);
    EXPECT_TRUE(f.traceable);
    EXPECT_EQ(LAY_FreeShift(f, LAY_BuildProfile(moving, false), 1000), 499);
    // A one-unit hole is bridged, a wider one is not traceable.
    EXPECT_TRUE(LAY_BuildProfile({{0, 0, 10, 10}, {0, 11, 10, 20}}, true).traceable);
    EXPECT_FALSE(LAY_BuildProfile({{0, 0, 10, 10}, {0, 30, 10, 40}}, true).traceable);
    // Merging moves the second set left before taking the maximum.
    CompactProfile merged = LAY_MergeRight(f, LAY_BuildProfile(moving, true), 100);
    EXPECT_EQ(LAY_FreeShift(merged, LAY_BuildProfile({{800, 250, 900, 260}}, false), 1000), 199);
}

} // namespace
