// The paint pass: the order of the three sweeps, culling, hidden lines, page
// boundaries, the grid, and painting through the window procedure.
#include <gtest/gtest.h>

#include <vector>

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/mapping.h"
#include "platform/dcrecord.h"
#include "platform/paint.h"
#include "tests/testchart/testchart.h"
#include "tests/testmain/testclass.h"

namespace {

constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF GREEN = RGB(0, 255, 0);

class ChartWndTest : public ::testing::Test {
protected:
    TestChart tc;
    HDC rec = 0;
    void SetUp() override
    {
        ASSERT_TRUE(tc.open(TC_TEXT_CHART));
        rec = PLT_CreateRecordingDC();
    }
    void TearDown() override
    {
        DeleteDC(rec);
        tc.close();
    }
    ObjRef shaped(int kind, RECT r, COLORREF fill)
    {
        ObjRef o = tc.record(kind);
        OBJ_SetBounds(o, r);
        OBJ_Set(o, OF_fillColor, (long)fill);
        OBJ_Set(o, OF_fillPattern, 0);
        OBJ_Set(o, OF_outerBorder, 0);
        OBJ_Set(o, OF_innerBorder, 0xC0);
        return o;
    }
    ObjRef line(int kind, POINT a, POINT b)
    {
        ObjRef l = tc.record(kind);
        OBJ_SetPoint(l, OF_placePoint, a);
        OBJ_SetPoint(l, OF_endPoint, b);
        OBJ_SetBounds(l, MAP_NormalizeRect(RECT{a.x, a.y, b.x, b.y}));
        return l;
    }
    std::vector<DC_Record> ops(DC_RecordOp op) { return PLT_RecordedOps(rec, op); }
    static RECT all() { return RECT{0, 0, 32000, 32000}; }
};

TEST_F(ChartWndTest, FramesAreDrawnFirstThenLinesThenBoxes)
{
    // Linked box first, frame last: the frame still goes under the box.
    shaped(KIND_BOX, RECT{100, 100, 500, 400}, RED);
    line(KIND_AUXLINE, POINT{0, 250}, POINT{600, 250});
    shaped(KIND_FRAME, RECT{50, 50, 550, 450}, GREEN);
    EXPECT_TRUE(CHRT_DrawObjects(rec, tc.doc, all(), false, false));
    std::vector<DC_RecordOp> order;
    std::vector<COLORREF> fills;
    for (const DC_Record& r : *PLT_RecordedCalls(rec))
        if (r.op == DCR_RECTANGLE || r.op == DCR_POLYLINE) {
            order.push_back(r.op);
            fills.push_back(r.brush.lbColor);
        }
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], DCR_RECTANGLE);
    EXPECT_EQ(fills[0], GREEN);
    EXPECT_EQ(order[1], DCR_POLYLINE);
    EXPECT_EQ(order.back(), DCR_RECTANGLE);
    EXPECT_EQ(fills.back(), RED);
    // On pixels the box shows over the frame's fill.
    HDC dc = PLT_CreateImageDC(600, 500, 96);
    CHRT_DrawObjects(dc, tc.doc, all(), false, false);
    EXPECT_EQ(GetPixel(dc, 300, 150), RED);
    EXPECT_EQ(GetPixel(dc, 70, 70), GREEN);
    DeleteDC(dc);
}

TEST_F(ChartWndTest, HiddenLinesAndPicturesAreNotDrawn)
{
    line(KIND_STEMLINE, POINT{300, 300}, POINT{300, 300});
    shaped(KIND_PICTURE, RECT{0, 0, 300, 300}, RED);
    EXPECT_FALSE(CHRT_DrawObjects(rec, tc.doc, all(), false, true));
    EXPECT_TRUE(PLT_RecordedCalls(rec)->empty());
    line(KIND_STEMLINE, POINT{300, 300}, POINT{300, 600});
    EXPECT_TRUE(CHRT_DrawObjects(rec, tc.doc, all(), false, true));
    EXPECT_FALSE(ops(DCR_POLYLINE).empty());
}

TEST_F(ChartWndTest, OnlyObjectsMeetingTheUpdateAreDrawn)
{
    ObjRef near = shaped(KIND_BOX, RECT{100, 100, 500, 400}, RED);
    ObjRef far = shaped(KIND_BOX, RECT{5000, 5000, 5400, 5300}, GREEN);
    RECT update{0, 0, 1000, 1000};
    EXPECT_TRUE(CHRT_ObjectMeets(near, update));
    EXPECT_FALSE(CHRT_ObjectMeets(far, update));
    // Text above a box reaches up into the update rectangle.
    ObjRef below = shaped(KIND_BOX, RECT{100, 1100, 500, 1400}, GREEN);
    EXPECT_FALSE(CHRT_ObjectMeets(below, update));
    OBJ_Set(below, OF_textHeightAbove, 90);
    EXPECT_TRUE(CHRT_ObjectMeets(below, update));
    // An empty rectangle is grown by one so that thin objects still show.
    ObjRef thin = line(KIND_AUXLINE, POINT{1000, 200}, POINT{1000, 800});
    EXPECT_TRUE(CHRT_ObjectMeets(thin, update));
    CHRT_DrawObjects(rec, tc.doc, update, false, false);
    EXPECT_EQ(ops(DCR_RECTANGLE).size(), 2u);
    // Only the selected ones.
    PLT_ClearRecordedCalls(rec);
    OBJ_Set(near, OF_selectedMark, 1);
    CHRT_DrawObjects(rec, tc.doc, update, true, false);
    ASSERT_EQ(ops(DCR_RECTANGLE).size(), 1u);
    EXPECT_EQ(ops(DCR_RECTANGLE)[0].brush.lbColor, RED);
}

TEST_F(ChartWndTest, AnEmptyChartShowsOnlyPageBoundaries)
{
    // Letter landscape, 0.75 inch margins: pages 3040 by 2240.
    EXPECT_FALSE(CHRT_DrawChart(rec, tc.doc, RECT{0, 0, 7000, 5000}, true, false));
    std::vector<DC_Record> lines = ops(DCR_LINETO);
    ASSERT_EQ(lines.size(), 6u);
    for (const DC_Record& r : lines)
        EXPECT_EQ(r.pen.lopnStyle, PS_DOT);
    EXPECT_EQ(lines[1].points[0].y, 2240);
    EXPECT_EQ(lines[1].points[1].x, 7000);
    EXPECT_EQ(lines[4].points[0].x, 3040);
    EXPECT_EQ(lines[5].points[1].y, 5000);
    // Boundaries stop at the extent (10 pages across).
    PLT_ClearRecordedCalls(rec);
    CHRT_DrawPageBoundaries(rec, tc.doc, RECT{29000, 0, 32000, 100});
    std::vector<DC_Record> edge = ops(DCR_LINETO);
    ASSERT_FALSE(edge.empty());
    EXPECT_EQ(edge[0].points[1].x, 30400);
}

TEST_F(ChartWndTest, GridDotsAtInchesOrCentimetresWithHalfSteps)
{
    EXPECT_EQ(CHRT_GridDot(1, false), 320);
    EXPECT_EQ(CHRT_GridDot(1, true), 126);
    EXPECT_EQ(CHRT_GridDot(2, true), 252);
    EXPECT_EQ(CHRT_GridHalfDot(0, false), 160);
    EXPECT_EQ(CHRT_GridHalfDot(0, true), 63);
    struct {
        bool fine;
        size_t dots;
    } cases[] = {{false, 16}, {true, 49}};   // 0, 320, 640, 960 (and the halves) each way
    for (auto& c : cases) {
        PLT_ClearRecordedCalls(rec);
        CHRT_DrawGrid(rec, tc.doc, RECT{0, 0, 1000, 1000}, c.fine);
        EXPECT_EQ(ops(DCR_SETPIXEL).size(), c.dots);
    }
    // Fine at Actual Size on a 96 pixels per inch screen, coarse when zoomed out.
    HDC dc = PLT_CreateImageDC(10, 10, 96);
    MAP_SetDisplayMapping(dc, SIZE{320, 320}, SIZE{96, 96}, POINT{}, 0, 0);
    EXPECT_TRUE(CHRT_GridIsFine(dc, tc.doc));
    MAP_SetDisplayMapping(dc, SIZE{3200, 3200}, SIZE{96, 96}, POINT{}, 0, 0);
    EXPECT_FALSE(CHRT_GridIsFine(dc, tc.doc));
    DeleteDC(dc);
}

TEST_F(ChartWndTest, PaintMessageDrawsTheChartOnTheWindowSurface)
{
    shaped(KIND_BOX, RECT{0, 0, 320, 320}, RED);
    DOC_Set(tc.doc, DF_viewScale, 320, 0);
    DOC_Set(tc.doc, DF_viewScale, 320, 1);
    WNDPROC old = SubclassWindow(tc.chart, CHRT_WNDPROC);
    ShowWindow(tc.owner, SW_SHOW);
    ShowWindow(tc.chart, SW_SHOW);
    InvalidateRect(tc.chart, nullptr, TRUE);
    UpdateWindow(tc.chart);
    HDC dc = GetDC(tc.chart);
    // The chart origin lies 240 units (72 pixels) in from the window's corner.
    EXPECT_EQ(GetPixel(dc, 72 + 48, 72 + 48), RED);
    EXPECT_EQ(GetPixel(dc, 72 + 100, 72 + 48), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 72, 72 + 48), RGB(0, 0, 0));   // the border
    ReleaseDC(tc.chart, dc);
    SubclassWindow(tc.chart, old);
}

TEST_F(ChartWndTest, SelectionMarksComeAfterTheObjects)
{
    static int calls = 0;
    calls = 0;
    CHRT_Hooks hooks;
    hooks.drawSelectionMarks = [](HWND, HDC) { calls++; };
    CHRT_SetHooks(hooks);
    HDC dc = PLT_CreateImageDC(50, 50, 96);
    RECT px{0, 0, 50, 50};
    CHRT_PaintPass(tc.chart, dc, px);
    EXPECT_EQ(calls, 0);   // empty ring
    shaped(KIND_BOX, RECT{0, 0, 320, 320}, RED);
    CHRT_PaintPass(tc.chart, dc, px);
    EXPECT_EQ(calls, 1);
    CHRT_SetHooks(CHRT_Hooks());
    DeleteDC(dc);
}

}  // namespace

namespace {

TEST_F(ChartWndTest, ScrollMessagesMoveTheViewByLinesAndPages)
{
    SetWindowLong(tc.chart, CHART_LONG_PAGESTEPS, MAKELONG(12, 8));
    MAP_SetScrollPos(tc.chart, 3, 3);
    CHRT_WNDPROC(tc.chart, WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(MAP_ScrollPos(tc.chart).x, 4);
    CHRT_WNDPROC(tc.chart, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(MAP_ScrollPos(tc.chart).y, 11);
    CHRT_WNDPROC(tc.chart, WM_HSCROLL, SB_THUMBPOSITION, 20);
    EXPECT_EQ(MAP_ScrollPos(tc.chart).x, 20);
    CHRT_WNDPROC(tc.chart, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(MAP_ScrollPos(tc.chart).y, 0);
    CHRT_WNDPROC(tc.chart, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(MAP_ScrollPos(tc.chart).y, 0);   // never below 0
}

// One notch of the wheel is three arrow steps (the fixed desktop setting);
// Shift and the tilt wheel go across; parts of a notch add up.
TEST_F(ChartWndTest, MouseWheelScrollsByArrowSteps)
{
    auto wheel = [&](UINT msg, int turn, WORD keys = 0) {
        CHRT_WNDPROC(tc.chart, msg, (WPARAM)(short)turn, MAKELONG(keys, 0));
        return MAP_ScrollPos(tc.chart);
    };
    MAP_SetScrollPos(tc.chart, 10, 10);
    EXPECT_EQ(wheel(WM_MOUSEWHEEL, WHEEL_DELTA).y, 7);            // away from the user: up
    EXPECT_EQ(wheel(WM_MOUSEWHEEL, -2 * WHEEL_DELTA).y, 13);      // towards: down
    EXPECT_EQ(wheel(WM_MOUSEWHEEL, WHEEL_DELTA, MK_SHIFT).x, 7);  // Shift: left
    EXPECT_EQ(wheel(WM_MOUSEWHEEL, -WHEEL_DELTA, MK_SHIFT).x, 10);
    EXPECT_EQ(wheel(WM_MOUSEHWHEEL, WHEEL_DELTA).x, 13);          // tilted right: right
    EXPECT_EQ(wheel(WM_MOUSEWHEEL, -WHEEL_DELTA / 4).y, 13);      // a quarter notch is no step yet
    EXPECT_EQ(wheel(WM_MOUSEWHEEL, -WHEEL_DELTA / 4).y, 14);      // half a notch: one and a half steps
    EXPECT_EQ(wheel(WM_MOUSEWHEEL, -WHEEL_DELTA / 2).y, 16);      // the notch complete
    EXPECT_EQ(MAP_ScrollPos(tc.chart).x, 13);
    // A child that does not scroll hands the wheel to the chart window.
    TEST_EnsureClass("WheelTestChild", TEST_PlainProc);
    HWND child = CreateWindow("WheelTestChild", "", WS_CHILD, 0, 0, 10, 10, tc.chart, 3);
    WNDPROC old = SubclassWindow(tc.chart, CHRT_WNDPROC);
    SendMessage(child, WM_MOUSEWHEEL, (WPARAM)WHEEL_DELTA, 0);
    EXPECT_EQ(MAP_ScrollPos(tc.chart).y, 13);
    DestroyWindow(child);
    SubclassWindow(tc.chart, old);
}

}  // namespace
