// View mapping and view modes: the display mapping, scroll ranges, the three
// modes and their scale, scrolling to an object and to the corners, keeping
// the chart inside its extent, and the helpers.
#include <gtest/gtest.h>

#include "doc/document.h"
#include "doc/mapping.h"
#include "doc/viewmode.h"
#include "layout/pagegrid.h"
#include "platform/controls.h"
#include "platform/muldiv.h"
#include "platform/paint.h"
#include "platform/scroll.h"
#include "platform/window.h"
#include "tests/testchart/testchart.h"

namespace {

TEST(Mapping, ActualSizeShows320UnitsIn96Pixels)
{
    HDC dc = PLT_CreateImageDC(10, 10, 96);
    MAP_SetDisplayMapping(dc, SIZE{320, 320}, SIZE{96, 96}, POINT{2, 3}, 240, 240);
    // Window origin at the scroll position less the insets: (80 - 240, 120 - 240).
    POINT p[2] = {{-160, -120}, {160, 200}};
    LPtoDP(dc, p, 2);
    EXPECT_EQ(p[0].x, 0);
    EXPECT_EQ(p[0].y, 0);
    // The second point lies 320 units from the window origin on both axes (160 + 160 and 200 +
    // 120), and 320 units map to 96 pixels, so it lands on (96, 96).
    EXPECT_EQ(p[1].x, 96);
    EXPECT_EQ(p[1].y, 96);
    DeleteDC(dc);
}

TEST(Mapping, ScrollRangeClampsANegativeNumerator)
{
    // The range is the part of the chart that does not fit, counted in steps of 40, plus one:
    // 29880 / 40 + 1 = 748. In the second case 480 + 1000 - 4000 is -2520. It is clamped to 0
    // before the division, which gives 1 and not a negative maximum.
    EXPECT_EQ(MAP_ScrollRangeMax(480, 30400, 1000), (480 + 30400 - 1000) / 40 + 1);
    EXPECT_EQ(MAP_ScrollRangeMax(480, 1000, 4000), 1);
}

TEST(Mapping, PageScaleKeepsTheScaleForAnEmptyAreaAndStaysInRange)
{
    // The last argument is the scale to fall back on. A visible size of zero or less cannot be
    // divided by, so that scale comes back unchanged.
    EXPECT_EQ(VIEW_PageScale(480, 3041, 96, 0, 555), 555);
    EXPECT_EQ(VIEW_PageScale(480, 3041, 96, -5, 555), 555);
    // 3521 * 96 / 584 is 578.8, rounded to 579. The next two cases show the limits: a huge
    // quotient is cut to 32767, the largest signed 16-bit number, and a zero one is raised to 1 so
    // that the scale stays usable as a divisor.
    EXPECT_EQ(VIEW_PageScale(480, 3041, 96, 584, 320), 579);
    EXPECT_EQ(VIEW_PageScale(480, 32000, 96, 1, 320), 32767);
    EXPECT_EQ(VIEW_PageScale(0, 0, 96, 100000, 320), 1);
}

TEST(Mapping, RectangleAndNumberHelpers)
{
    RECT empty{};
    RECT a{10, 20, 30, 40}, b{-5, 25, 15, 60};
    // An all-zero rectangle adds nothing to a union. Were it taken as a point at the origin, the
    // left side would come out as 0 instead of 10.
    RECT u = MAP_UnionRect(empty, a);
    EXPECT_EQ(u.left, 10);
    EXPECT_EQ(u.bottom, 40);
    u = MAP_UnionRect(a, b);
    EXPECT_EQ(u.left, -5);
    EXPECT_EQ(u.bottom, 60);
    RECT n = MAP_NormalizeRect(RECT{30, 40, 10, 20});
    EXPECT_EQ(n.left, 10);
    EXPECT_EQ(n.bottom, 40);
    EXPECT_TRUE(MAP_RectContains(RECT{0, 0, 100, 100}, a));
    EXPECT_FALSE(MAP_RectContains(a, RECT{0, 0, 100, 100}));
    // The point keeps its relative place from one rectangle to the other, per axis: x grows
    // threefold (10 to 30, 20 to 60), while y is halved (20 to 10).
    RECT m = MAP_MapRect(RECT{10, 10, 20, 20}, RECT{0, 0, 100, 100}, RECT{0, 0, 300, 50});
    EXPECT_EQ(m.left, 30);
    EXPECT_EQ(m.right, 60);
    EXPECT_EQ(m.bottom, 10);
    EXPECT_EQ(MAP_FormatNumber(-120), "-120");
    EXPECT_EQ(MAP_FormatNumber(0), "0");
    EXPECT_EQ(MAP_FormatNumber(40000), "-25536");   // a signed 16-bit number
    EXPECT_EQ(MAP_ParseNumber("0042"), 42);
    // One character that is not a digit, a minus sign included, makes the whole text count as 0.
    // So does a value above 2147483647, the largest signed 32-bit number, as the last case shows.
    EXPECT_EQ(MAP_ParseNumber("4a2"), 0);
    EXPECT_EQ(MAP_ParseNumber("-5"), 0);
    EXPECT_EQ(MAP_ParseNumber("999999999"), 999999999);
    EXPECT_EQ(MAP_ParseNumber("2147483647"), 2147483647);
    EXPECT_EQ(MAP_ParseNumber("2147483648"), 0);
    HDC dc = PLT_CreateImageDC(10, 10, 96);
    MAP_SetDisplayMapping(dc, SIZE{320, 320}, SIZE{96, 96}, POINT{}, 0, 0);
    RECT g = MAP_GrowByPixel(dc, RECT{0, 0, 100, 100});
    // One pixel is 320 / 96, about 3.3 units, so the edge must move by at least one unit and by no
    // more than four.
    EXPECT_GT(g.right, 100);
    EXPECT_LE(g.right, 104);
    DeleteDC(dc);
}

class ViewModeTest : public ::testing::Test {
protected:
    TestChart tc;
    void SetUp() override
    {
        ASSERT_TRUE(tc.open(TC_TEXT_CHART));
        // The expected visible size of 584 by 384 pixels allows for scroll bars alone, so the
        // rulers are switched off before each test.
        MAP_SetRulersShown(false);
    }
    void TearDown() override { tc.close(); }
    // Writes the bounds straight into a new record with no layout step, so the page counts and
    // scales expected by the tests follow from the rectangle given.
    ObjRef box(RECT r)
    {
        ObjRef b = tc.record(KIND_BOX);
        OBJ_SetBounds(b, r);
        return b;
    }
    int scale() { return (int)DOC_Get(tc.doc, DF_viewScale, 0); }
};

TEST_F(ViewModeTest, TheThreeModesSetTheirScale)
{
    // The two candidates are 579 for the width and 680 for the height. Taking the larger number of
    // units per pixel makes the whole page fit both ways.
    box(RECT{100, 100, 500, 400});
    VIEW_SetViewMode(tc.chart, VIEW_CURRENTPAGE, false);
    // Visible 584 by 384 pixels (600 by 400 less the scroll bars): the larger
    // of (480 + 3041) * 96 / 584 and (480 + 2241) * 96 / 384.
    EXPECT_EQ(scale(), 680);
    EXPECT_EQ(DOC_Get(tc.doc, DF_viewScale, 1), 680);
    EXPECT_EQ(DOC_Get(tc.doc, DF_viewMode), VIEW_CURRENTPAGE);
    VIEW_SetViewMode(tc.chart, VIEW_ACTUAL, false);
    EXPECT_EQ(scale(), 320);
    // Used pages: two pages across, one down.
    box(RECT{3500, 100, 3900, 400});
    // The second box starts at 3500, beyond the first page's 3041 units, so two pages count
    // across. Now the width decides: 6562 * 96 / 584 gives 1079 against 680 for the height.
    VIEW_SetViewMode(tc.chart, VIEW_USEDPAGES, false);
    EXPECT_EQ(scale(), std::max(PLT_MulDiv(2 * 3041 + 480, 96, 584), PLT_MulDiv(2241 + 480, 96, 384)));
    EXPECT_EQ(MAP_ScrollPos(tc.chart).x, 0);
    // A mode byte out of range counts as Actual Size.
    VIEW_SetViewMode(tc.chart, 9, false);
    EXPECT_EQ(scale(), 320);
    EXPECT_EQ(DOC_Get(tc.doc, DF_viewMode), VIEW_ACTUAL);
}

TEST_F(ViewModeTest, ScrollRangesCountStepsOf40Units)
{
    HWND hb = CreateWindow("SCROLLBAR", "", WS_CHILD | SBS_HORZ, 0, 0, 0, 0, tc.chart, CHART_ID_HSCROLL);
    HWND vb = CreateWindow("SCROLLBAR", "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, tc.chart, CHART_ID_VSCROLL);
    ASSERT_TRUE(hb && vb);
    // Static, because the hook below is a lambda without captures and can reach the box only
    // through static storage.
    static ObjRef current = NULL_REF;
    current = box(RECT{3100, 2300, 3400, 2500});   // on page (1, 1)
    for (int mode : {VIEW_ACTUAL, VIEW_CURRENTPAGE, VIEW_USEDPAGES}) {
        VIEW_SetViewMode(tc.chart, mode, false);
        RECT vis = MAP_VisibleChartRect(tc.chart);
        int lo = -1, hi = -1;
        GetScrollRange(hb, SB_CTL, &lo, &hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, std::max(0L, 480L + 30400 - (vis.right - vis.left)) / 40 + 1) << mode;
        GetScrollRange(vb, SB_CTL, &lo, &hi);
        EXPECT_EQ(hi, std::max(0L, 480L + 31360 - (vis.bottom - vis.top)) / 40 + 1) << mode;
        // The low word holds the steps in one visible width and the high word those in one visible
        // height, both rounded down to whole steps of 40 units.
        LONG steps = GetWindowLong(tc.chart, CHART_LONG_PAGESTEPS);
        EXPECT_EQ(LOWORD(steps), (vis.right - vis.left) / 40) << mode;
        EXPECT_EQ(HIWORD(steps), (vis.bottom - vis.top) / 40) << mode;
    }
    // Current Page shows the page of the current object: page steps of W + 1 and H + 1.
    VIEW_Hooks hooks;
    hooks.currentObject = [](HWND) { return current; };
    VIEW_SetHooks(hooks);
    VIEW_SetViewMode(tc.chart, VIEW_CURRENTPAGE, false);
    // Default hooks go back in at once, so that later tests do not call a lambda that returns a
    // box of this closed chart.
    VIEW_SetHooks(VIEW_Hooks());
    POINT pos = MAP_ScrollPos(tc.chart);
    // Whole steps round down: 3041 / 40 is 76 and 2241 / 40 is 56, which puts the view a little
    // before the page's edge.
    EXPECT_EQ(pos.x, 3041 / 40);
    EXPECT_EQ(pos.y, 2241 / 40);
    // Used Pages starts at the top-left.
    VIEW_SetViewMode(tc.chart, VIEW_USEDPAGES, false);
    EXPECT_EQ(MAP_ScrollPos(tc.chart).x, 0);
    EXPECT_EQ(MAP_ScrollPos(tc.chart).y, 0);
    DestroyWindow(hb);
    DestroyWindow(vb);
}

TEST_F(ViewModeTest, AnEmptyClientAreaKeepsTheScale)
{
    box(RECT{100, 100, 500, 400});
    // 700 is neither the Actual Size scale nor the one computed for a page here, so a recomputed
    // scale would show up in the checks.
    DOC_Set(tc.doc, DF_viewScale, 700, 0);
    DOC_Set(tc.doc, DF_viewScale, 700, 1);
    MoveWindow(tc.chart, 0, 0, 0, 0, FALSE);
    VIEW_SetViewMode(tc.chart, VIEW_CURRENTPAGE, false);
    EXPECT_EQ(scale(), 700);
    VIEW_SetViewMode(tc.chart, VIEW_USEDPAGES, false);
    EXPECT_EQ(scale(), 700);
}

TEST_F(ViewModeTest, ScrollToObjectCentresItUnlessVisible)
{
    ObjRef nearBox = box(RECT{100, 100, 500, 400});
    ObjRef farBox = box(RECT{10000, 8000, 10400, 8300});
    VIEW_SetViewMode(tc.chart, VIEW_ACTUAL, false);
    MAP_SetScrollPos(tc.chart, 0, 0);
    EXPECT_FALSE(VIEW_ScrollToObject(tc.chart, nearBox));
    EXPECT_TRUE(VIEW_ScrollToObject(tc.chart, farBox));
    RECT vis = MAP_VisibleChartRect(tc.chart);
    int cx = (vis.left + vis.right) / 2, cy = (vis.top + vis.bottom) / 2;
    // The box's centre is (10200, 8150). The scroll position moves in steps of 40 units, so the
    // view can miss exact centring by up to a step.
    EXPECT_NEAR(cx, 10200, 40);
    EXPECT_NEAR(cy, 8150, 40);
    EXPECT_FALSE(VIEW_ScrollToObject(tc.chart, farBox));
}

TEST_F(ViewModeTest, PassReportScrollsAndRepaintsAsItSays)
{
    ObjRef top = box(RECT{10000, 8000, 10400, 8300});
    DOC_SetRef(tc.doc, DF_topBox, top);
    VIEW_SetViewMode(tc.chart, VIEW_ACTUAL, false);
    MAP_SetScrollPos(tc.chart, 0, 0);
    // Clears the pending update region first. After that, GetUpdateRect reports just what applying
    // the report has invalidated.
    ValidateRect(tc.chart, nullptr);
    RECT r;
    LAY_PassReport quiet;
    VIEW_ApplyPassReport(tc.chart, quiet);
    EXPECT_EQ(MAP_ScrollPos(tc.chart).x, 0);
    EXPECT_FALSE(GetUpdateRect(tc.chart, &r, FALSE));
    // Without a current object the top box comes into view.
    LAY_PassReport full;
    full.scrollIntoView = full.followPages = full.invalidate = true;
    VIEW_ApplyPassReport(tc.chart, full);
    EXPECT_TRUE(MAP_RectContains(MAP_VisibleChartRect(tc.chart), OBJ_Bounds(top)));
    EXPECT_TRUE(GetUpdateRect(tc.chart, &r, FALSE));
}

TEST_F(ViewModeTest, CornerScrolls)
{
    EXPECT_FALSE(VIEW_ScrollToCorner(tc.chart, false));   // empty chart
    box(RECT{100, 100, 500, 400});
    box(RECT{6500, 100, 6900, 400});
    // Starts away from the corner so that the first call has something to scroll. The result tells
    // whether the view moved, hence false when the call is repeated.
    MAP_SetScrollPos(tc.chart, 5, 5);
    EXPECT_TRUE(VIEW_ScrollToCorner(tc.chart, false));
    EXPECT_EQ(MAP_ScrollPos(tc.chart).x, 0);
    EXPECT_FALSE(VIEW_ScrollToCorner(tc.chart, false));
    EXPECT_TRUE(VIEW_ScrollToCorner(tc.chart, true));
    // Three pages across: (480 + 3 * 3041 - visible width) / 40.
    RECT vis = MAP_VisibleChartRect(tc.chart);
    EXPECT_EQ(MAP_ScrollPos(tc.chart).x, (480 + 3 * 3041 - (vis.right - vis.left)) / 40);
}

TEST_F(ViewModeTest, KeepInsideTheExtent)
{
    ObjRef b = box(RECT{-100, 50, 300, 350});
    // The box is shifted, not cut: its left side goes from -100 to 0 and its width of 400 is kept.
    // Zero means that the chart fits.
    EXPECT_EQ(VIEW_KeepInsideExtent(tc.chart), 0);
    EXPECT_EQ(OBJ_Bounds(b).left, 0);
    EXPECT_EQ(OBJ_Bounds(b).right, 400);
    ObjRef wide = box(RECT{0, 0, 32000, 100});
    OBJ_SetBounds(wide, RECT{-500, 0, 32500, 100});
    // A width of 33000 exceeds the 30400 units of the extent, so no shift can bring the box inside
    // and the result is not zero. The first box, already at 0, stays there.
    EXPECT_EQ(VIEW_KeepInsideExtent(tc.chart), 3041);
    EXPECT_EQ(OBJ_Bounds(b).left, 0);
}

}  // namespace
