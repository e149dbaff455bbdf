// Scrolling: steps of the scroll bars and keys at each view mode, the window
// and the rulers moving together, autoscroll's directions and steps, and the
// joystick.
#include <gtest/gtest.h>

#include "doc/document.h"
#include "doc/mapping.h"
#include "doc/viewmode.h"
#include "edit/interaction.h"
#include "edit/joystick.h"
#include "edit/rulers.h"
#include "edit/scrolling.h"
#include "platform/gdi.h"
#include "platform/paint.h"
#include "platform/scroll.h"
#include "platform/testdriver.h"
#include "shell/viewsettings.h"
#include "store/records.h"
#include "tests/edit/viewfixture.h"

namespace {

// Checks the step sizes and direction tables on plain numbers, then scrolls a real chart by
// requests, keys, a rubber band and the joystick. Positions are counted in scroll steps, not
// pixels, and are read back through MAP_ScrollPos. Most window tests first call setPage(), which
// stores a known page size in the chart window, so the expected moves can be worked out by hand.
// The timed tests let the scroll timer run with TD_Wait and check the position after each tick.
TEST(ScrollSteps, LineStepIsAFifthOfThePage)
{
    // The division drops the remainder and the result is at least 1: 24 / 5 gives 4, while 4 / 5
    // would give 0 and is raised to 1, so a line step moves even on a tiny page.
    EXPECT_EQ(SCRL_LineStep(10), 2);
    EXPECT_EQ(SCRL_LineStep(24), 4);
    EXPECT_EQ(SCRL_LineStep(4), 1);
    EXPECT_EQ(SCRL_LineStep(0), 1);
}

struct DirectionCase {
    POINT p;
    int direction;
};

class AutoscrollDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(AutoscrollDirectionTest, PointAgainstTheUsableRectangle)
{
    // The right and bottom edges lie outside the rectangle, so 99 is the last pixel inside. A
    // point left of it at y 50 scrolls only left, but at y 0 or 99 it already counts as a corner
    // and scrolls diagonally.
    const RECT r{0, 0, 100, 100};
    EXPECT_EQ(SCRL_Direction(r, GetParam().p), GetParam().direction)
        << GetParam().p.x << "," << GetParam().p.y;
}

INSTANTIATE_TEST_SUITE_P(
    EveryDirection, AutoscrollDirectionTest,
    ::testing::Values(DirectionCase{{150, 150}, SCROLL_DOWNRIGHT}, DirectionCase{{-5, 150}, SCROLL_DOWNLEFT},
                      DirectionCase{{150, -5}, SCROLL_UPRIGHT}, DirectionCase{{-5, -5}, SCROLL_UPLEFT},
                      DirectionCase{{50, -5}, SCROLL_UP}, DirectionCase{{50, 150}, SCROLL_DOWN},
                      DirectionCase{{-5, 50}, SCROLL_LEFT}, DirectionCase{{150, 50}, SCROLL_RIGHT},
                      DirectionCase{{50, 50}, SCROLL_NONE},
                      // On a corner's boundary: the diagonal.
                      DirectionCase{{-5, 0}, SCROLL_UPLEFT}, DirectionCase{{-5, 99}, SCROLL_DOWNLEFT},
                      DirectionCase{{0, -5}, SCROLL_UPLEFT}, DirectionCase{{99, 150}, SCROLL_DOWNRIGHT}));

TEST(Joystick, CellsNameTheirDirections)
{
    const int expected[3][3] = {{SCROLL_UPLEFT, SCROLL_UP, SCROLL_UPRIGHT},
                                {SCROLL_LEFT, SCROLL_NONE, SCROLL_RIGHT},
                                {SCROLL_DOWNLEFT, SCROLL_DOWN, SCROLL_DOWNRIGHT}};
    // JOY_Direction takes the column first, while the table is indexed by row first so that it
    // reads like the joystick on the screen.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(JOY_Direction(col, row), expected[row][col]);
    // A column past the grid means no scrolling, not a wrap into the next row.
    EXPECT_EQ(JOY_Direction(3, 0), SCROLL_NONE);
}

class ScrollTest : public ChartViewTest {
protected:
    POINT pos() const { return MAP_ScrollPos(chart); }
    // The low word holds the steps of a page across, the high word those down.
    void setPage(int across, int down) { SetWindowLong(chart, CHART_LONG_PAGESTEPS, MAKELONG(across, down)); }
    int barMax(int bar) const
    {
        int lo = 0, hi = 0;
        // The scroll bars are child controls of the chart, so each is asked for its own range with
        // SB_CTL.
        GetScrollRange(GetDlgItem(chart, bar == SB_HORZ ? CHART_ID_HSCROLL : CHART_ID_VSCROLL), SB_CTL, &lo, &hi);
        return hi;
    }
};

TEST_F(ScrollTest, PageOfTenStepsMovesTenAndALineTwo)
{
    setPage(30, 10);
    ASSERT_TRUE(SCRL_Request(chart, SB_VERT, SB_PAGEDOWN, 0));
    EXPECT_EQ(pos().y, 10);
    ASSERT_TRUE(SCRL_Request(chart, SB_VERT, SB_LINEDOWN, 0));
    EXPECT_EQ(pos().y, 12);
    ASSERT_TRUE(SCRL_Request(chart, SB_VERT, SB_LINEUP, 0));
    ASSERT_TRUE(SCRL_Request(chart, SB_VERT, SB_PAGEUP, 0));
    EXPECT_EQ(pos().y, 0);
    // The result tells whether anything moved, so a request at the edge returns false.
    EXPECT_FALSE(SCRL_Request(chart, SB_VERT, SB_PAGEUP, 0)) << "nothing moves at the edge";
    ASSERT_TRUE(SCRL_Request(chart, SB_HORZ, SB_LINEDOWN, 0));
    EXPECT_EQ(pos().x, 6);
}

TEST_F(ScrollTest, ThumbPositionMovesTrackingAndOthersDoNot)
{
    ASSERT_TRUE(SCRL_Request(chart, SB_HORZ, SB_THUMBPOSITION, 7));
    EXPECT_EQ(pos().x, 7);
    // The chart moves when the thumb is released, not while it is dragged; dragging and the end of
    // scrolling leave the position at 7.
    EXPECT_FALSE(SCRL_Request(chart, SB_HORZ, SB_THUMBTRACK, 20));
    EXPECT_FALSE(SCRL_Request(chart, SB_HORZ, SB_ENDSCROLL, 0));
    EXPECT_EQ(pos().x, 7);
    // A position beyond the range is cut to the bar's maximum.
    ASSERT_TRUE(SCRL_Request(chart, SB_HORZ, SB_THUMBPOSITION, 30000));
    EXPECT_EQ(pos().x, barMax(SB_HORZ));
}

TEST_F(ScrollTest, PageKeysScrollDownAndWithControlAcross)
{
    int page = SCRL_PageSteps(chart, SB_VERT), across = SCRL_PageSteps(chart, SB_HORZ);
    // The page size here is the window's own. If it were 0, the checks below would pass without
    // any scrolling.
    ASSERT_GT(page, 0);
    TD_Key(VK_NEXT, 0, main);
    TD_Pump();
    EXPECT_EQ(pos().y, page);
    TD_Key(VK_NEXT, TD_CONTROL, main);
    TD_Pump();
    EXPECT_EQ(pos().x, across);
    TD_Key(VK_PRIOR, 0, main);
    TD_Pump();
    EXPECT_EQ(pos().y, 0);
}

// A 40-unit step is 12 pixels on the tests' screen of 96 pixels per inch.
constexpr int StepPixels = 12;

TEST_F(ScrollTest, ActualSizeMovesThePixelsAndTheRulerTogether)
{
    // The top box's top edge and the vertical ruler's tick for one inch.
    RECT box = MAP_ChartToPixels(chart, OBJ_Bounds(top()));
    HWND vRuler = GetDlgItem(chart, CHART_ID_VRULER);
    RECT rr;
    GetWindowRect(vRuler, &rr);
    int tick = MAP_ChartToPixels(chart, RECT{0, 320, 0, 320}).top - rr.top;
    int midX = (box.left + box.right) / 2;
    // Both pixels are checked before scrolling, to be sure that they really lie on the box's edge
    // and on the tick.
    ASSERT_EQ(TD_Pixel(chart, midX, box.top), GetSysColor(COLOR_WINDOWFRAME));
    ASSERT_EQ(TD_Pixel(vRuler, 1, tick), GetSysColor(COLOR_WINDOWFRAME));
    // Two steps of 12 pixels move the picture up by 24.
    ASSERT_TRUE(SCRL_Request(chart, SB_VERT, SB_THUMBPOSITION, 2));
    EXPECT_EQ(TD_Pixel(chart, midX, box.top - 2 * StepPixels), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(TD_Pixel(vRuler, 1, tick - 2 * StepPixels), GetSysColor(COLOR_WINDOWFRAME));
    // The old place now shows the point 80 units further down, a quarter inch. That tick does not
    // reach column 1, so the pixel must be background.
    EXPECT_EQ(TD_Pixel(vRuler, 1, tick), GetSysColor(COLOR_WINDOW));
    // The picture after scrolling is the one a whole repaint gives.
    COLORREF scrolled = TD_Pixel(chart, midX, box.top - 2 * StepPixels);
    // Pixels shifted to a wrong place, or a strip left unpainted there, would change colour with
    // this full repaint.
    InvalidateRect(chart, nullptr, TRUE);
    UpdateWindow(chart);
    EXPECT_EQ(TD_Pixel(chart, midX, box.top - 2 * StepPixels), scrolled);
}

class ScrollModeTest : public ScrollTest, public ::testing::WithParamInterface<int> {};

TEST_P(ScrollModeTest, StepsAndRulersFollowTheView)
{
    VIEW_SetViewMode(chart, GetParam(), true);
    TD_Pump();
    // Set after the view change, so that the numbers below hold whatever page size the new view
    // brought.
    setPage(8, 10);
    POINT before = pos();
    // A page of 10 and a line of 2 need 12 free steps; with less room the requests would stop at
    // the edge and the sums would fail.
    if (barMax(SB_VERT) - before.y < 12)
        GTEST_SKIP() << "the view has no room to scroll";
    ASSERT_TRUE(SCRL_Request(chart, SB_VERT, SB_PAGEDOWN, 0));
    EXPECT_EQ(pos().y, before.y + 10);
    ASSERT_TRUE(SCRL_Request(chart, SB_VERT, SB_LINEDOWN, 0));
    EXPECT_EQ(pos().y, before.y + 12);
    // The vertical ruler is drawn again for the new position: its ticks stand
    // where the chart's mapping puts the units.
    HWND vRuler = GetDlgItem(chart, CHART_ID_VRULER);
    RECT rc;
    GetClientRect(vRuler, &rc);
    // False asks for the vertical ruler, so the strip's height is its length and its width the
    // thickness.
    std::vector<RULE_Tick> ticks = RULE_Ticks(chart, false, 0, rc.bottom, rc.right, 5);
    ASSERT_FALSE(ticks.empty());
    // Two pixels from the base edge even the shortest tick is drawn, so this works for any first
    // tick.
    EXPECT_EQ(TD_Pixel(vRuler, rc.right - 2, ticks[0].pixel), GetSysColor(COLOR_WINDOWFRAME));
}

INSTANTIATE_TEST_SUITE_P(EveryView, ScrollModeTest, ::testing::Values(VIEW_ACTUAL, VIEW_CURRENTPAGE, VIEW_USEDPAGES));

TEST_F(ScrollTest, AutoscrollStepIsATenthInAGestureAndAFifthOtherwise)
{
    // In a gesture a tenth of 20 and 30 moves by 2 and 3, from 10,10 to 12,13. Otherwise a fifth
    // moves by 4 and 6, back to 8,7.
    setPage(20, 30);
    ASSERT_TRUE(SCRL_ScrollTo(chart, 10, 10));
    ASSERT_TRUE(SCRL_Step(chart, SCROLL_DOWNRIGHT, true));
    EXPECT_EQ(pos().x, 12);
    EXPECT_EQ(pos().y, 13);
    ASSERT_TRUE(SCRL_Step(chart, SCROLL_UPLEFT, false));
    EXPECT_EQ(pos().x, 8);
    EXPECT_EQ(pos().y, 7);
    ASSERT_TRUE(SCRL_Step(chart, SCROLL_LEFT, false));
    EXPECT_EQ(pos().x, 4);
    EXPECT_EQ(pos().y, 7);
    // A tenth of 3 is 0, which would stop autoscroll on small windows, so one step is the least.
    setPage(3, 3);
    ASSERT_TRUE(SCRL_Step(chart, SCROLL_UP, true));
    EXPECT_EQ(pos().y, 6) << "at least one step";
    EXPECT_FALSE(SCRL_Step(chart, SCROLL_NONE, false));
}

TEST_F(ScrollTest, RubberBandBelowTheWindowScrollsDownATenthEvery80ms)
{
    RECT vis = MAP_VisiblePixels(chart);
    int page = SCRL_PageSteps(chart, SB_VERT);
    // An empty spot of the chart, then below the usable area.
    POINT start{vis.left + 10, vis.bottom - 10};
    TD_Mouse(chart, WM_LBUTTONDOWN, start.x, start.y, MK_LBUTTON);
    TD_Pump();
    TD_Mouse(chart, WM_MOUSEMOVE, start.x + 40, vis.bottom + 3, MK_LBUTTON);
    TD_Pump();
    // The press must have hit an empty spot; on a box it would have started a different drag.
    ASSERT_EQ(EDIT_State().dragMode, DRAG_BAND);
    int y0 = pos().y;
    TD_Wait(80);
    EXPECT_EQ(pos().y, y0 + std::max(1, page / 10));
    TD_Wait(80);
    EXPECT_EQ(pos().y, y0 + 2 * std::max(1, page / 10));
    TD_Mouse(chart, WM_LBUTTONUP, start.x + 40, vis.bottom + 3, 0);
    TD_Pump();
    int y1 = pos().y;
    // Two timer periods pass, enough to show a timer that was left running.
    TD_Wait(160);
    EXPECT_EQ(pos().y, y1) << "the timer stops with the gesture";
}

class JoystickTest : public ScrollTest {
protected:
    void SetUp() override
    {
        ScrollTest::SetUp();
        stick = GetDlgItem(chart, CHART_ID_JOYSTICK);
        ASSERT_NE(stick, 0);
        GetClientRect(stick, &area);
        // The top-right cell's middle, well inside the grid lines.
        topRight = POINT{area.right - 2, 2};
        // Cells are counted by rows from the top left, so the top right one is 2 and the middle
        // one 4.
        ASSERT_EQ(JOY_CellAt(stick, topRight), 2);
    }
    HWND stick = 0;
    RECT area{};
    POINT topRight;
};

TEST_F(JoystickTest, HoldingTheTopRightCellScrollsUpAndRightUntilAnEdge)
{
    setPage(10, 10);
    // A joystick tick moves a fifth of the page, 2 steps here. From 0,5 the ticks lead to 2,3,
    // then 4,1, then 6,0, where the last move up is cut at the edge.
    ASSERT_TRUE(SCRL_ScrollTo(chart, 0, 5));
    // The cell's colour before the press, to tell the inverted cell from the normal one and to see
    // it restored.
    COLORREF face = TD_Pixel(stick, topRight.x, topRight.y);
    TD_Mouse(stick, WM_LBUTTONDOWN, topRight.x, topRight.y, MK_LBUTTON);
    TD_Pump();
    EXPECT_EQ(pos().y, 5) << "nothing before the first tick";
    TD_Wait(25);
    EXPECT_EQ(pos().x, 2);
    EXPECT_EQ(pos().y, 3);
    EXPECT_NE(TD_Pixel(stick, topRight.x, topRight.y), face) << "the held cell is shown inverted";
    TD_Wait(25);
    TD_Wait(25);
    EXPECT_EQ(pos().x, 6);
    EXPECT_EQ(pos().y, 0);   // the top edge is reached, the scrolling goes on across
    TD_Mouse(stick, WM_LBUTTONUP, topRight.x, topRight.y, 0);
    TD_Pump();
    EXPECT_EQ(TD_Pixel(stick, topRight.x, topRight.y), face);
    // Time for four more ticks, had the timer gone on.
    TD_Wait(100);
    EXPECT_EQ(pos().x, 6) << "the timer stops with the release";
}

TEST_F(JoystickTest, LeavingTheJoystickStopsAndComingBackGoesOn)
{
    setPage(10, 10);
    TD_Mouse(stick, WM_LBUTTONDOWN, topRight.x, topRight.y, MK_LBUTTON);
    TD_Pump();
    TD_Wait(25);
    int x = pos().x;
    EXPECT_EQ(x, 2);
    // The button stays down outside the joystick, so scrolling only pauses, and the move back
    // resumes it without a new press.
    TD_Mouse(stick, WM_MOUSEMOVE, area.right + 30, topRight.y, MK_LBUTTON);
    TD_Pump();
    TD_Wait(100);
    EXPECT_EQ(pos().x, x);
    TD_Mouse(stick, WM_MOUSEMOVE, topRight.x, topRight.y, MK_LBUTTON);
    TD_Pump();
    TD_Wait(25);
    EXPECT_EQ(pos().x, x + 2);
    TD_Mouse(stick, WM_LBUTTONUP, topRight.x, topRight.y, 0);
    TD_Pump();
}

TEST_F(JoystickTest, TheMiddleCellDoesNotScroll)
{
    POINT middle{area.right / 2, area.bottom / 2};
    ASSERT_EQ(JOY_CellAt(stick, middle), 4);
    POINT before = pos();
    TD_Mouse(stick, WM_LBUTTONDOWN, middle.x, middle.y, MK_LBUTTON);
    TD_Pump();
    // Another cell would have scrolled four times in this time.
    TD_Wait(100);
    EXPECT_EQ(pos().x, before.x);
    EXPECT_EQ(pos().y, before.y);
    TD_Mouse(stick, WM_LBUTTONUP, middle.x, middle.y, 0);
    TD_Pump();
}

}  // namespace
