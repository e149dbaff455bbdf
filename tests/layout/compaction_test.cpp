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
