// Grid snap, the drawing area, clamping and sticky edges.
#include <gtest/gtest.h>

#include "doc/document.h"
#include "edit/area.h"
#include "edit/interaction.h"
#include "edit/snap.h"
#include "layout/pagegrid.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/edit/editfixture.h"

namespace {

// Values are in chart units, 320 to the inch, since 40 make an eighth.
struct SnapCase {
    int v;
    bool metric;
    bool fine;
    int expected;
};

class GridSnap : public ::testing::TestWithParam<SnapCase> {};

// Inches add half a step and divide: 19 gives 39 / 40 = 0, 20 gives 60 / 40 = 1, so 40. Division
// cuts toward zero, so -30 goes to 0 and not to -40, but with the fine step of 20 it goes to -20.
// Centimetre steps are not whole units: with d at 1016, 62 gives n = 78992 / 32000 = 2, then 64254
// / 1016 = 63.
TEST_P(GridSnap, RoundsToTheStep)
{
    const SnapCase& c = GetParam();
    EXPECT_EQ(SNAP_Value(c.v, c.metric, c.fine), c.expected) << c.v << (c.metric ? " cm" : " in") << (c.fine ? " fine" : "");
}

// Inches: 1/8 inch (40 units), 1/16 with fine snap; centimetres: quarter and
// eighth centimetres by (v * d + 16000) / 32000 and (n * 32000 + d / 4) / d.
INSTANTIATE_TEST_SUITE_P(
    BothUnits, GridSnap,
    ::testing::Values(SnapCase{0, false, false, 0}, SnapCase{19, false, false, 0}, SnapCase{20, false, false, 40},
                      SnapCase{59, false, false, 40}, SnapCase{60, false, false, 80},
                      SnapCase{100, false, false, 120}, SnapCase{19, false, true, 20}, SnapCase{9, false, true, 0},
                      SnapCase{59, false, true, 60}, SnapCase{-30, false, false, 0}, SnapCase{-30, false, true, -20},
                      SnapCase{62, true, false, 63}, SnapCase{64, true, false, 63}, SnapCase{100, true, false, 94},
                      SnapCase{126, true, false, 126}, SnapCase{1000, true, false, 1008},
                      SnapCase{-30, true, false, 0}, SnapCase{-30, true, true, -15}));

class AreaTest : public EditTest {};

TEST_F(AreaTest, SnapMovesARectangleByItsTopLeftCorner)
{
    DOC_Set(doc, DF_snapToGrid, 1);
    EXPECT_TRUE(SNAP_On(doc));
    // The corner alone is snapped and the size carried over. Were the right edge snapped by
    // itself, 121 would go to 120 and the width shrink from 100 to 80.
    RECT r = SNAP_Rect(doc, RECT{21, 59, 121, 109});
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 50);
    POINT p = SNAP_Point(doc, POINT{21, 59});
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 40);
}

TEST_F(AreaTest, TheAreaIsTheChartExtentWithNothingSelected)
{
    SEL_Clear(chart, true);
    RECT a = AREA_ChartRect(chart, AREA_PLAIN);
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(a.top, 0);
    EXPECT_EQ(a.right, PAGE_ExtentWidth(doc));
    EXPECT_EQ(a.bottom, PAGE_ExtentHeight(doc));
    // The computed area keeps the top but is narrower than the chart on both sides.
    RECT in = AREA_Compute(chart);
    EXPECT_EQ(in.top, 0);
    EXPECT_GT(in.left, 0);
    EXPECT_LT(in.right, a.right);
    EXPECT_LE(in.right, a.right);
}

TEST_F(AreaTest, AMovedSubordinateMayRiseToItsManagersFloor)
{
    buildFixture();
    ObjRef b = box("B");
    // The moved box is taken from the selection, so B has to be selected before the area is asked
    // for.
    SEL_Add(chart, b, SEL_ONLY_QUIET);
    ObjRef t = top();
    int floor = OBJ_Bounds(t).bottom + (int)OBJ_Get(t, OF_textHeightBelow);
    // The assistant S may reach lower than the top box and its text, and the lower of the two is
    // the floor. The branch bottom is measured from the box's own top.
    floor = std::max(floor, OBJ_Bounds(box("S")).top + (int)OBJ_Get(box("S"), OF_branchBottom));
    int gap = (int)OBJ_Get(t, OF_spacing, SP_ASSISTANTGAP) + (int)OBJ_Get(t, OF_spacing, SP_STEMGAP);
    RECT a = AREA_ChartRect(chart, AREA_MOVING);
    // From here on this local hides the fixture's top(), which is why t was fetched before.
    int top = OBJ_Bounds(b).top;
    // This comes to floor + gap: with top 500, gap 40 and floor 300 it is 500 - 160 = 340.
    EXPECT_EQ(a.top, top - (top - gap - floor));
    // The top box itself may go to the chart's top.
    SEL_Add(chart, t, SEL_ONLY_QUIET);
    EXPECT_EQ(AREA_ChartRect(chart, AREA_MOVING).top, 0);
}

TEST_F(AreaTest, PointsOutsideGoToTheNearestEdge)
{
    // AREA_ClampPoint takes its limits from this shared state. The axes are clamped separately, so
    // a point outside in x alone keeps its y.
    EDIT_State().drawingArea = RECT{0, 0, 1000, 800};
    POINT p = AREA_ClampPoint(POINT{1500, 900});
    EXPECT_EQ(p.x, 1000);
    EXPECT_EQ(p.y, 800);
    p = AREA_ClampPoint(POINT{-5, 400});
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 400);
}

TEST_F(AreaTest, AMovedRectangleSticksToTheEdgesItMeets)
{
    EDIT_State().drawingArea = RECT{0, 0, 1000, 800};
    // The held edges are remembered between calls of AREA_MoveRect, so an earlier drag must be
    // forgotten first.
    AREA_ResetSticky();
    RECT r{800, 300, 900, 400};
    // Beyond the right edge by 150: it stops there.
    AREA_MoveRect(&r, POINT{850, 350}, POINT{1100, 350});
    EXPECT_EQ(r.right, 1000);
    EXPECT_EQ(r.left, 900);
    // While the pointer stays beyond, it only follows along the edge.
    AREA_MoveRect(&r, POINT{1100, 350}, POINT{1050, 420});
    EXPECT_EQ(r.right, 1000);
    EXPECT_EQ(r.top, 370);
    // Back inside it follows again, from where the pointer met the edge.
    AREA_MoveRect(&r, POINT{1050, 420}, POINT{900, 420});
    // The right edge was reached with the pointer at 950 (850 + 100). At 900 the pointer is 50
    // back inside, so left goes from 900 to 850; the plain step of -150 would give 750.
    EXPECT_EQ(r.left, 850);
    EXPECT_EQ(r.right, 950);
    // Into the corner: held by both edges.
    AREA_MoveRect(&r, POINT{900, 420}, POINT{1400, 1400});
    EXPECT_EQ(r.right, 1000);
    EXPECT_EQ(r.bottom, 800);
    // Both coordinates of the pointer are still beyond where the edges were met, so moving back by
    // 100 changes nothing.
    AREA_MoveRect(&r, POINT{1400, 1400}, POINT{1300, 1300});
    EXPECT_EQ(r.right, 1000);
    EXPECT_EQ(r.bottom, 800);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 100);
}

}  // namespace
