// The update pass as a recipe: its phases, stopping after one, what it
// reports for the window, and overflow kept to the pass that noted it.
#include <gtest/gtest.h>

#include <string>
#include "layout/limits.h"
#include "layout/updatepass.h"
#include "resources/ids.h"
#include "store/records.h"
#include "store/tree.h"
#include "tests/layout/positions.h"
#include "tests/testchart/testchart.h"

namespace {

class UpdatePassTest : public ::testing::Test {
protected:
    TestChart fx;
    void SetUp() override { ASSERT_TRUE(fx.open(TC_LAYOUT_CHART)); }
    void TearDown() override { fx.close(); }
};

TEST_F(UpdatePassTest, PhasesHaveTheirNamesInOrder)
{
    const char* names[PHASE_COUNT] = {"propagate", "sizing", "compaction", "placement",
                                      "positions", "frames and lists", "reroute"};
    for (int i = 0; i < PHASE_COUNT; ++i)
        EXPECT_EQ(std::string(LAY_PhaseName(i)), names[i]) << i;
    EXPECT_EQ(std::string(LAY_PhaseName(PHASE_COUNT)), "");
    EXPECT_EQ(std::string(LAY_PhaseName(-1)), "");
}

TEST_F(UpdatePassTest, StoppingAfterAPhaseLeavesTheLaterOnesUndone)
{
    ObjRef t = fx.top(800, 400);
    ObjRef a = fx.sub(t, 400, 200);
    ObjRef b = fx.sub(t, 400, 200);
    fx.setArrangement(t, ARR_VERTICAL1);
    // After propagation the group stands in one column, but nothing is placed yet.
    ASSERT_EQ(LAY_UpdatePassUntil(fx.doc, 0, PHASE_PROPAGATE), 0);
    EXPECT_EQ(OBJ_Style(t) & SF_ARRANGEMENT, ARR_VERTICAL1);
    EXPECT_EQ(FX_Rel(a).x, FX_Rel(b).x);
    EXPECT_GT(FX_Rel(b).y, FX_Rel(a).y);
    EXPECT_EQ(FX_Abs(b).x, 0);
    EXPECT_EQ(FX_Abs(b).y, 0);
    ASSERT_EQ(LAY_UpdatePassUntil(fx.doc, 0, PHASE_COMPACTION), 0);
    EXPECT_EQ(FX_Abs(b).y, 0);
    // Placement puts the top box on the page; the positions follow it down the tree.
    ASSERT_EQ(LAY_UpdatePassUntil(fx.doc, 0, PHASE_POSITIONS), 0);
    EXPECT_GT(FX_Abs(t).y, 0);
    EXPECT_EQ(FX_Abs(b).x, FX_Abs(t).x + FX_Rel(b).x);
    EXPECT_EQ(FX_Abs(b).y, FX_Abs(t).y + FX_Rel(b).y);
    EXPECT_EQ(OBJ_Bounds(b).left, FX_Abs(b).x);
}

TEST_F(UpdatePassTest, ReportSaysWhatTheWindowMustDo)
{
    struct Case {
        int skip;
        bool scroll, invalidate;
    } cases[] = {
        {0, true, true},
        {PASS_SKIP_SCROLL, false, true},
        {PASS_SKIP_SCROLL | PASS_SKIP_INVALIDATE | PASS_SKIP_FRAMES_LISTS, false, false},
        // The frames phase repaints even when the end of the pass does not.
        {PASS_SKIP_INVALIDATE, true, true},
        {PASS_POSITIONS_ONLY, false, true},
    };
    ObjRef t = fx.top(800, 400);
    fx.sub(t, 400, 200);
    for (const Case& c : cases) {
        LAY_PassReport r;
        ASSERT_EQ(LAY_UpdatePass(fx.doc, c.skip, &r), 0) << c.skip;
        EXPECT_EQ(r.scrollIntoView, c.scroll) << c.skip;
        EXPECT_EQ(r.invalidate, c.invalidate) << c.skip;
        EXPECT_TRUE(r.followPages) << c.skip;
        EXPECT_EQ(r.beeps, 0) << c.skip;
    }
}

TEST_F(UpdatePassTest, AnOverflowBelongsToTheRelayoutThatNotedIt)
{
    ObjRef t = fx.top(800, 400);
    fx.setArrangement(t, ARR_VERTICAL1);
    ASSERT_EQ(LAY_UpdatePass(fx.doc, 0), 0);
    for (int i = 0; i < 12; ++i)
        fx.sub(t, 400, 3200);
    // 12 rows of 3280 end beyond a 16-bit field.
    EXPECT_EQ(LAY_RelayoutUpward(fx.doc, TREE_LastChild(t)), IDS_ERR_CHARTSIZE);
    // Smaller boxes fit again: neither the relayout nor the pass remembers the old overflow.
    ChildIter it;
    TREE_ChildBegin(&it, t, CHILD_ALL);
    for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it))
        OBJ_SetBounds(c, RECT{0, 0, 400, 200});
    TREE_ChildBegin(&it, t, CHILD_ALL);
    for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it))
        OBJ_Set(c, OF_branchBottom, 200);
    EXPECT_EQ(LAY_RelayoutUpward(fx.doc, TREE_LastChild(t)), 0);
    EXPECT_EQ(LAY_UpdatePass(fx.doc, 0), 0);
    EXPECT_LT(OBJ_Get(t, OF_branchBottom), 12 * 400);
}

TEST_F(UpdatePassTest, APassAfterAnOverflowedRelayoutRunsUpToCompactionThenAnswers3041)
{
    ObjRef t = fx.top(800, 400);
    ObjRef a = fx.sub(t, 400, 200);
    ObjRef b = fx.sub(t, 400, 200);
    fx.setArrangement(t, ARR_VERTICAL1);
    // The group is arranged (propagation ran), but placement did not run.
    EXPECT_EQ(LAY_UpdatePassAfterRelayout(fx.doc, 0, true), IDS_ERR_CHARTSIZE);
    EXPECT_EQ(OBJ_Style(t) & SF_ARRANGEMENT, ARR_VERTICAL1);
    EXPECT_EQ(FX_Rel(a).x, FX_Rel(b).x);
    EXPECT_GT(FX_Rel(b).y, FX_Rel(a).y);
    EXPECT_EQ(FX_Abs(t).y, 0);
    // Also when the early phases are skipped; and the overflow is not kept.
    EXPECT_EQ(LAY_UpdatePassAfterRelayout(fx.doc, PASS_POSITIONS_ONLY, true), IDS_ERR_CHARTSIZE);
    EXPECT_EQ(FX_Abs(t).y, 0);
    EXPECT_EQ(LAY_UpdatePassAfterRelayout(fx.doc, 0, false), 0);
    EXPECT_GT(FX_Abs(t).y, 0);
}

TEST_F(UpdatePassTest, OverflowOutsideAnyScopeIsClampedAndForgotten)
{
    EXPECT_EQ(LAY_Fit16(40000), LAY_COORD_MAX);
    LAY_OverflowScope scope;
    EXPECT_FALSE(scope.overflowed());
    {
        LAY_OverflowScope inner;
        EXPECT_EQ(LAY_Fit16(-40000), -LAY_COORD_MAX);
        EXPECT_TRUE(inner.overflowed());
        EXPECT_FALSE(scope.overflowed());
    }
    // A closed scope hands its note to the one around it.
    EXPECT_TRUE(scope.overflowed());
}

} // namespace
