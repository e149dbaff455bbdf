// The rulers: tick positions and heights, what each view mode draws and
// numbers, the painted strip and the tracking marks.
#include <gtest/gtest.h>

#include <algorithm>

#include "doc/document.h"
#include "doc/mapping.h"
#include "doc/viewmode.h"
#include "edit/rulers.h"
#include "layout/pagegrid.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/paint.h"
#include "platform/testdriver.h"
#include "resources/ids.h"
#include "shell/viewsettings.h"
#include "store/records.h"
#include "tests/edit/viewfixture.h"

namespace {

// Checks the ruler arithmetic on plain numbers first, then the ruler windows of a real chart. An
// inch is 320 chart units and a centimetre 126. The window tests work out the expected pixels from
// the chart's own mapping and compare them with the ticks from RULE_Ticks or with the painted
// colours, so the rulers are held to the place where the chart itself draws. The tracking marks
// are state that stays until it is changed, which is why the fixture clears them after each test.
struct TickCase {
    bool metric;
    int n, k;
    int position;
};

class TickPositionTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickPositionTest, LiesWhereTheUnitsPut)
{
    const TickCase& c = GetParam();
    // A position is n whole units plus k divisions. Inches have divisions of 20, so 99 and 15 give
    // 31680 + 300 = 31980. An eighth of a centimetre is 15.75, so 2 and 1 give 267.75, cut to 267.
    EXPECT_EQ(RULE_TickPosition(c.metric, c.n, c.k), c.position);
}

INSTANTIATE_TEST_SUITE_P(InchesAndCentimetres, TickPositionTest,
                         ::testing::Values(TickCase{false, 0, 0, 0}, TickCase{false, 0, 1, 20},
                                           TickCase{false, 1, 0, 320}, TickCase{false, 2, 8, 800},
                                           TickCase{false, 99, 15, 31980}, TickCase{true, 1, 0, 126},
                                           TickCase{true, 0, 4, 63}, TickCase{true, 10, 0, 1260},
                                           TickCase{true, 2, 1, 267}));

// The value is where a tick starts, measured from the strip's edge, so a smaller number means a
// longer tick and 0 spans the whole strip. A strip of 20 is shared out by the number of heights:
// five heights in inches give steps of 4, four heights in centimetres give steps of 5.
TEST(RulerTicks, HalvesAreLongerThanQuarters)
{
    // Inches: five heights over 16 divisions; a strip of 20.
    const int inch[][2] = {{0, 0}, {8, 4}, {4, 8}, {12, 8}, {2, 12}, {6, 12}, {1, 16}, {15, 16}};
    for (const auto& c : inch)
        EXPECT_EQ(RULE_TickStart(false, c[0], 20), c[1]) << "inch division " << c[0];
    // Centimetres: four heights over 8 divisions.
    const int cm[][2] = {{0, 0}, {4, 5}, {2, 10}, {6, 10}, {1, 15}, {7, 15}};
    for (const auto& c : cm)
        EXPECT_EQ(RULE_TickStart(true, c[0], 20), c[1]) << "cm division " << c[0];
    // The divisions include the whole unit itself, so 16 means fifteen shorter ticks between two
    // inches.
    EXPECT_EQ(RULE_Divisions(false), 16);
    EXPECT_EQ(RULE_Divisions(true), 8);
}

TEST(RulerTicks, NumbersNeedMoreThanThreeCharacters)
{
    // The first number is the unit's width in pixels, the second a character's width. Three
    // characters of 6 take 18, so 19 is enough and exactly 18 is not.
    EXPECT_TRUE(RULE_Numbered(96, 6));
    EXPECT_TRUE(RULE_Numbered(19, 6));
    EXPECT_FALSE(RULE_Numbered(18, 6));
    EXPECT_FALSE(RULE_Numbered(5, 6));
}

class RulerTest : public ChartViewTest {
protected:
    void SetUp() override
    {
        ChartViewTest::SetUp();
        hRuler = GetDlgItem(chart, CHART_ID_HRULER);
        vRuler = GetDlgItem(chart, CHART_ID_VRULER);
        ASSERT_TRUE(IsWindowVisible(hRuler));
    }
    void TearDown() override
    {
        // RULE_Shown() takes no chart, so the shown position is shared between tests. It is reset
        // while the chart window still exists.
        RULE_Track(chart, POINT{CHART_NO_MOUSE, CHART_NO_MOUSE});
        EditTest::TearDown();
    }
    // The chart window's pixel of a chart point, less the ruler's place.
    int rulerPixelX(int x) const
    {
        // The mapping works on rectangles, so a single coordinate goes in as one without width and
        // comes back as its left edge.
        RECT p = MAP_ChartToPixels(chart, RECT{x, 0, x, 0});
        RECT r;
        GetWindowRect(hRuler, &r);
        return p.left - r.left;
    }
    int rulerPixelY(int y) const
    {
        RECT p = MAP_ChartToPixels(chart, RECT{0, y, 0, y});
        RECT r;
        GetWindowRect(vRuler, &r);
        return p.top - r.top;
    }
    int width(HWND w) const
    {
        RECT r;
        GetClientRect(w, &r);
        return r.right;
    }
    int thickness() const
    {
        // Only the horizontal strip is measured; the tests use the same thickness for the vertical
        // one.
        RECT r;
        GetClientRect(hRuler, &r);
        return r.bottom;
    }
    HWND hRuler = 0, vRuler = 0;
};

TEST_F(RulerTest, ActualSizeInchesShowEveryDivisionAndNumberEachInch)
{
    // The last argument is the character width. With 5, a unit wider than 15 pixels gets its
    // number, which an inch at actual size does.
    std::vector<RULE_Tick> ticks = RULE_Ticks(chart, true, 0, width(hRuler), thickness(), 5);
    auto whole = [](const RULE_Tick& t) { return t.start == 0; };
    std::vector<RULE_Tick> units;
    std::copy_if(ticks.begin(), ticks.end(), std::back_inserter(units), whole);
    // The spacing is checked between units[1] and units[2], so fewer than three whole ticks must
    // end the test here.
    ASSERT_GE(units.size(), 3u);
    // The first whole tick is the chart's origin, not numbered; then 1, 2, 3 ...
    EXPECT_EQ(units[0].pixel, rulerPixelX(0));
    EXPECT_EQ(units[0].number, 0);
    for (size_t i = 1; i < units.size(); ++i) {
        EXPECT_EQ(units[i].number, (int)i);
        EXPECT_EQ(units[i].pixel, rulerPixelX((int)i * 320));
    }
    // Fifteen shorter ticks between two inches.
    long between = std::count_if(ticks.begin(), ticks.end(), [&](const RULE_Tick& t) {
        return t.pixel > units[1].pixel && t.pixel < units[2].pixel;
    });
    EXPECT_EQ(between, 15);
    for (const RULE_Tick& t : ticks) {
        if (t.pixel > units[1].pixel && t.pixel < units[2].pixel) {
            EXPECT_GT(t.start, 0);
        }
    }
}

TEST_F(RulerTest, CentimetreChartsShowEightDivisions)
{
    // The flag is changed in the document alone and nothing is told of it, so RULE_Ticks has to
    // read the unit at each call.
    DOC_Set(doc, DF_metric, 1);
    std::vector<RULE_Tick> ticks = RULE_Ticks(chart, true, 0, width(hRuler), thickness(), 5);
    std::vector<int> units;
    for (const RULE_Tick& t : ticks)
        if (t.start == 0)
            units.push_back(t.pixel);
    ASSERT_GE(units.size(), 3u);
    EXPECT_EQ(units[1], rulerPixelX(126));
    long between = std::count_if(ticks.begin(), ticks.end(),
                                 [&](const RULE_Tick& t) { return t.pixel > units[1] && t.pixel < units[2]; });
    // Eight divisions to a centimetre leave seven ticks between two whole ones.
    EXPECT_EQ(between, 7);
}

struct ModeCase {
    int mode;
    const char* name;
};

// RulerTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RulerModeTest : public RulerTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RulerModeTest, SmallerViewsDrawWholeUnitsNumberedOnlyWhenWideEnough)
{
    VIEW_SetViewMode(chart, GetParam().mode, true);
    TD_Pump();
    // The two widths lie on either side of the limit: with 1 a unit needs more than 3 pixels to be
    // numbered, with 40 more than 120.
    for (int charWidth : {1, 40}) {
        std::vector<RULE_Tick> ticks = RULE_Ticks(chart, true, 0, width(hRuler), thickness(), charWidth);
        ASSERT_GE(ticks.size(), 2u);
        int unitPixels = rulerPixelX(320) - rulerPixelX(0);
        for (const RULE_Tick& t : ticks) {
            EXPECT_EQ(t.start, 0) << "only whole units";
            // The origin's tick has number 0 at any width, so it says nothing about the rule and
            // is left out.
            if (t.pixel != rulerPixelX(0)) {
                EXPECT_EQ(t.number != 0, unitPixels > 3 * charWidth) << charWidth;
            }
        }
    }
}

TEST_P(RulerModeTest, TicksStopOneUnitAfterTheChartsWidthAndNumbersAtIt)
{
    VIEW_SetViewMode(chart, GetParam().mode, true);
    long extent = PAGE_ExtentWidth(doc);
    // The pixel range is far wider than the strip, so what ends the ticks is the chart's extent
    // and not the window.
    std::vector<RULE_Tick> ticks = RULE_Ticks(chart, true, -100000, 100000, thickness(), 1);
    ASSERT_FALSE(ticks.empty());
    // With an extent of 1000, 1000 / 320 + 1 is 4, so the last tick stands at 1280. The highest
    // number is 3, since 3 * 320 = 960 still fits and 1280 does not.
    EXPECT_EQ(ticks.back().pixel, rulerPixelX((int)(extent / 320 + 1) * 320));
    for (const RULE_Tick& t : ticks)
        EXPECT_LE(t.number * 320, extent);
}

INSTANTIATE_TEST_SUITE_P(Views, RulerModeTest,
                         ::testing::Values(ModeCase{VIEW_CURRENTPAGE, "CurrentPage"},
                                           ModeCase{VIEW_USEDPAGES, "UsedPages"}),
                         [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST_F(RulerTest, PaintedTicksAndTheBlankCorner)
{
    InvalidateRect(hRuler, nullptr, TRUE);
    // UpdateWindow paints at once, so the pixels can be read without pumping messages.
    UpdateWindow(hRuler);
    int x = rulerPixelX(320);
    EXPECT_EQ(TD_Pixel(hRuler, x, thickness() - 2), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(TD_Pixel(hRuler, x, 1), GetSysColor(COLOR_WINDOWFRAME));   // a whole unit spans the strip
    // 340 is one sixteenth past the inch. That shortest tick starts four fifths of the way across
    // the strip, so row 1 is still background and only the far edge shows it.
    int sixteenth = rulerPixelX(340);
    EXPECT_EQ(TD_Pixel(hRuler, sixteenth, 1), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(TD_Pixel(hRuler, sixteenth, thickness() - 2), GetSysColor(COLOR_WINDOWFRAME));
    // Over the vertical ruler the horizontal one is blank.
    for (int cx = 0; cx < GetSystemMetrics(SM_CXHSCROLL) - 1; ++cx)
        EXPECT_EQ(TD_Pixel(hRuler, cx, 1), GetSysColor(COLOR_WINDOW)) << cx;
    InvalidateRect(vRuler, nullptr, TRUE);
    UpdateWindow(vRuler);
    // On the vertical ruler the axes change places: 1 is the distance across the strip and the
    // tick's position is the y coordinate.
    EXPECT_EQ(TD_Pixel(vRuler, 1, rulerPixelY(320)), GetSysColor(COLOR_WINDOWFRAME));
}

// The tests recognise a mark by this colour, which holds only where the mark lies on plain white
// background and not on a tick.
constexpr COLORREF MarkOnWhite = RGB(127, 127, 127);

TEST_F(RulerTest, MarksFollowThePointerAndGoAwayAgain)
{
    // This row is just past the middle, where the shortest ticks have not begun. 500 is 320 + 9 *
    // 20, an odd sixteenth, whose tick in a strip of 20 starts at 16, so row 11 has only
    // background under the mark.
    int mid = thickness() / 2 + 1;
    RULE_Track(chart, POINT{500, 700});
    int x1 = rulerPixelX(500), y1 = rulerPixelY(700);
    EXPECT_EQ(TD_Pixel(hRuler, x1, mid), MarkOnWhite);
    EXPECT_EQ(TD_Pixel(vRuler, mid, y1), MarkOnWhite);
    EXPECT_EQ(RULE_Shown().x, 500);
    RULE_Track(chart, POINT{900, 1010});
    // Moving the pointer must also restore the old place, or marks would pile up along the strip.
    EXPECT_NE(TD_Pixel(hRuler, x1, mid), MarkOnWhite);
    EXPECT_EQ(TD_Pixel(hRuler, rulerPixelX(900), mid), MarkOnWhite);
    EXPECT_EQ(TD_Pixel(vRuler, mid, rulerPixelY(1010)), MarkOnWhite);
    // A repaint keeps the mark where it is.
    InvalidateRect(hRuler, nullptr, TRUE);
    UpdateWindow(hRuler);
    EXPECT_EQ(TD_Pixel(hRuler, rulerPixelX(900), mid), MarkOnWhite);
    RULE_Track(chart, POINT{CHART_NO_MOUSE, CHART_NO_MOUSE});
    EXPECT_NE(TD_Pixel(hRuler, rulerPixelX(900), mid), MarkOnWhite);
    EXPECT_EQ(RULE_Shown().x, CHART_NO_MOUSE);
}

TEST_F(RulerTest, MouseMovesOverTheChartMoveTheMarks)
{
    RECT vis = MAP_VisiblePixels(chart);
    POINT at{(vis.left + vis.right) / 2, (vis.top + vis.bottom) / 2};
    TD_Mouse(chart, WM_MOUSEMOVE, at.x, at.y);
    TD_Pump();
    RECT r;
    GetWindowRect(hRuler, &r);
    int mid = thickness() / 2 + 1;
    // The mark stands at the pointer's chart point, a pixel either way for the snapping.
    int marked = -1;
    for (int x = at.x - r.left - 2; x <= at.x - r.left + 2; ++x)
        if (TD_Pixel(hRuler, x, mid) == MarkOnWhite)
            marked = x;
    EXPECT_NE(marked, -1);
    // Snapping may shift the exact y, so it is enough that some position is shown.
    EXPECT_NE(RULE_Shown().y, CHART_NO_MOUSE);
    // Leaving the chart takes the marks away.
    PostMessage(chart, WM_NCMOUSEMOVE, 0, 0);
    // The message was posted, not sent, so it takes effect only when the queue is pumped.
    TD_Pump();
    EXPECT_NE(TD_Pixel(hRuler, marked, mid), MarkOnWhite);
    EXPECT_EQ(RULE_Shown().x, CHART_NO_MOUSE);
    // LOWORD is unsigned; the cast gives the 16-bit coordinate its sign back before the
    // comparison.
    EXPECT_EQ((short)LOWORD((DWORD)GetWindowLong(chart, CHART_LONG_MOUSE)), CHART_NO_MOUSE);
}

TEST_F(RulerTest, RulersCommandHidesThemAndTheirMarks)
{
    // Marks are put up first, so that finding none after the command shows that hiding the rulers
    // removed them.
    RULE_Track(chart, POINT{500, 700});
    ASSERT_TRUE(command(IDM_RULERS));
    EXPECT_FALSE(IsWindowVisible(hRuler));
    EXPECT_FALSE(IsWindowVisible(vRuler));
    EXPECT_FALSE(TD_MenuState(main, IDM_RULERS) & MF_CHECKED);
    EXPECT_EQ(RULE_Shown().x, CHART_NO_MOUSE);
    EXPECT_EQ(RULE_Shown().y, CHART_NO_MOUSE);
    // Tracking while the rulers are hidden must not record a position either.
    RULE_Track(chart, POINT{500, 700});
    EXPECT_EQ(RULE_Shown().x, CHART_NO_MOUSE);
    ASSERT_TRUE(command(IDM_RULERS));
    EXPECT_TRUE(IsWindowVisible(hRuler));
}

}  // namespace
