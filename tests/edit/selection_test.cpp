// Hit tests, click, Shift+click, connector groups, the rubber band, double
// click, the right-button tool toggle, activation clicks and feedback.
#include <gtest/gtest.h>

#include <algorithm>

#include "doc/document.h"
#include "doc/mapping.h"
#include "doc/viewmode.h"
#include "edit/autoscroll.h"
#include "edit/band.h"
#include "edit/chartdc.h"
#include "edit/clicks.h"
#include "edit/feedback.h"
#include "edit/hittest.h"
#include "edit/interaction.h"
#include "edit/scrolling.h"
#include "edit/routes.h"
#include "edit/toolstate.h"
#include "edit/toolwnd.h"
#include "layout/lines.h"
#include "platform/dialog.h"
#include "platform/paint.h"
#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/edit/editfixture.h"
#include "tests/testmain/testclass.h"

namespace {

// Drives the chart window with synthetic mouse messages and checks what they leave in the
// selection, in the pixels on screen and in the shared EDIT_State(). Chart positions taken from
// object bounds go straight to the hit tests, but pass through pixelOf before they are sent as
// mouse input. Input is pumped before its result is read. EDIT_State() is one object for the whole
// editor, so the tests that set currentTool by hand put TOOL_NONE back at their end.
class SelectTest : public EditTest {
protected:
    // The base set-up must run first, because the boxes are added to the chart it makes.
    void SetUp() override
    {
        EditTest::SetUp();
        buildFixture();
    }
    // A frame (or work-group frame) of that rectangle, linked last.
    ObjRef frame(const RECT& r, int kind = KIND_FRAME)
    {
        ObjRef f = tc.record(kind);
        OBJ_SetBounds(f, r);
        return f;
    }
    RECT around(ObjRef b, int by)
    {
        RECT r = OBJ_Bounds(b);
        return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by};
    }
    // The segment runs from point `segment` to the next one, so the line needs at least segment +
    // 2 points. The middle is used because an end may be shared with another line of the group.
    POINT midpoint(ObjRef line, int segment = 0)
    {
        std::vector<POINT> p = OBJ_LinePoints(line);
        return POINT{(p[(size_t)segment].x + p[(size_t)segment + 1].x) / 2,
                     (p[(size_t)segment].y + p[(size_t)segment + 1].y) / 2};
    }
    bool selected(ObjRef o) { return SEL_IsSelected(o); }
    // A chart point to the right of every box: empty space.
    POINT empty() { return POINT{OBJ_Bounds(box("C1")).right + 400, OBJ_Bounds(box("C1")).bottom + 400}; }
};

TEST_F(SelectTest, ABoxInsideAFrameIsHitAndTheFrameOnlyOnItsFreeArea)
{
    ObjRef b = box("B");
    ObjRef f = frame(around(b, 200));
    HIT_Found hit;
    RECT r = OBJ_Bounds(b);
    ASSERT_TRUE(HIT_Test(chart, POINT{r.left + 10, r.top + 10}, true, &hit));
    EXPECT_EQ(hit.obj, b);
    // The frame reaches 200 units beyond the box, so a point 150 units out is inside the frame and
    // clear of the box.
    ASSERT_TRUE(HIT_Test(chart, POINT{r.left - 150, r.top - 150}, true, &hit));
    EXPECT_EQ(hit.obj, f);
    // The hit test also leaves its last find in the editor state, not just in the caller's
    // structure.
    EXPECT_EQ(EDIT_State().hitObject, f);
}

// A point 150 units out lies in both frames and goes to the one linked last. At 350 units only the
// 400-unit frame holds the point, so the earlier frame is still reachable there.
TEST_F(SelectTest, OfTwoNestedFramesTheLaterInChartOrderWins)
{
    ObjRef b = box("B");
    ObjRef outer = frame(around(b, 400));
    ObjRef inner = frame(around(b, 200));
    RECT r = OBJ_Bounds(b);
    HIT_Found hit;
    ASSERT_TRUE(HIT_Test(chart, POINT{r.left - 150, r.top - 150}, true, &hit));
    EXPECT_EQ(hit.obj, inner);
    ASSERT_TRUE(HIT_Test(chart, POINT{r.left - 350, r.top - 350}, true, &hit));
    EXPECT_EQ(hit.obj, outer);
}

// Left and top belong to the rectangle, right and bottom do not: a width of 100 covers x from 0 to
// 99, and a height of 50 covers y from 0 to 49. Two rectangles sharing an edge therefore never
// both claim a point on it.
TEST_F(SelectTest, RectangleEdgesFollowHalfOpenRule)
{
    RECT r{0, 0, 100, 50};
    EXPECT_TRUE(HIT_RectHolds(r, POINT{0, 0}));
    EXPECT_TRUE(HIT_RectHolds(r, POINT{99, 49}));
    EXPECT_FALSE(HIT_RectHolds(r, POINT{100, 10}));
    EXPECT_FALSE(HIT_RectHolds(r, POINT{10, 50}));
}

TEST_F(SelectTest, ClickingABranchOrBarLineSelectsTheGroupAndAStemAlone)
{
    ObjRef t = top();
    ObjRef branch = OBJ_Ref(t, OF_branchLine);
    ObjRef bar = OBJ_Ref(branch, OF_barLine);
    ASSERT_NE(bar, NULL_REF);
    clickAt(pixelOf(midpoint(bar)));
    EXPECT_TRUE(selected(branch));
    EXPECT_TRUE(selected(bar));
    // Two objects, the branch line and its bar line, come from one click on either of them. The
    // plain click on the stem that follows replaces both.
    EXPECT_EQ(SEL_Count(chart), 2);
    ObjRef stem = OBJ_Ref(box("B"), OF_stemLine);
    clickAt(pixelOf(midpoint(stem)));
    EXPECT_TRUE(selected(stem));
    EXPECT_EQ(SEL_Count(chart), 1);
    // Shift on a selected connector takes its whole group out.
    clickAt(pixelOf(midpoint(bar)), MK_SHIFT);
    // The bar was not selected at this click, so Shift brought in its whole group: the stem plus
    // branch and bar makes 3.
    EXPECT_EQ(SEL_Count(chart), 3);
    clickAt(pixelOf(midpoint(branch)), MK_SHIFT);
    EXPECT_FALSE(selected(branch));
    EXPECT_FALSE(selected(bar));
    EXPECT_TRUE(selected(stem));
    EXPECT_EQ(SEL_Count(chart), 1);
}

// The same Shift+click adds a box that is not selected and removes one that is, so the count goes
// 1, 2, 1 and B is what remains.
TEST_F(SelectTest, ShiftClickAddsAndRemovesBoxes)
{
    clickBox(box("A1"));
    clickBox(box("B"), MK_SHIFT);
    EXPECT_EQ(SEL_Count(chart), 2);
    clickBox(box("A1"), MK_SHIFT);
    EXPECT_EQ(SEL_Count(chart), 1);
    EXPECT_TRUE(selected(box("B")));
    // Shift on empty space does nothing: no band, the selection stays.
    clickAt(pixelOf(empty()), MK_SHIFT);
    EXPECT_EQ(SEL_Count(chart), 1);
    EXPECT_EQ(EDIT_State().dragMode, DRAG_IDLE);
}

// Without this rule a plain press on one of several selected boxes would drop the others, and they
// could not be dragged together. The pressed box still becomes the current box.
TEST_F(SelectTest, APressOnAPartOfTheSelectionLeavesItAsItIs)
{
    clickBox(box("A1"));
    clickBox(box("A2"), MK_SHIFT);
    clickBox(box("B"), MK_SHIFT);
    clickBox(box("A2"));
    EXPECT_EQ(SEL_Count(chart), 3);
    EXPECT_EQ(EDIT_State().currentBox, box("A2"));
}

TEST_F(SelectTest, RubberBandTakesWhatLiesWhollyInside)
{
    RECT a1 = OBJ_Bounds(box("A1")), a2 = OBJ_Bounds(box("A2")), b = OBJ_Bounds(box("B"));
    // From above-left of A1 to the middle of B: A1 and A2 inside, B only partly.
    POINT from{a1.left - 30, a1.top - 30};
    // The x stops at the centre of B, which cuts B in half. The y goes below the lower of A2 and
    // B, so only the width decides that B stays out.
    POINT to{(b.left + b.right) / 2, std::max(a2.bottom, b.bottom) + 30};
    POINT p0 = pixelOf(from), p1 = pixelOf(to);
    // The press alone must start the band and take the capture; both are checked before any
    // movement.
    TD_Mouse(chart, WM_LBUTTONDOWN, p0.x, p0.y, MK_LBUTTON);
    TD_Pump();
    EXPECT_EQ(EDIT_State().dragMode, DRAG_BAND);
    EXPECT_TRUE(EDIT_State().captured);
    TD_Mouse(chart, WM_MOUSEMOVE, (p0.x + p1.x) / 2, (p0.y + p1.y) / 2, MK_LBUTTON);
    TD_Mouse(chart, WM_MOUSEMOVE, p1.x, p1.y, MK_LBUTTON);
    // The key state is 0 here, since on a button-up message the released button no longer counts
    // as held.
    TD_Mouse(chart, WM_LBUTTONUP, p1.x, p1.y, 0);
    TD_Pump();
    EXPECT_TRUE(selected(box("A1")));
    EXPECT_TRUE(selected(box("A2")));
    EXPECT_FALSE(selected(box("B")));
    EXPECT_FALSE(EDIT_State().captured);
    // The editor's own flag and the system's capture are checked separately, because either could
    // be left behind without the other.
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(EDIT_State().captureDC, 0);
    EXPECT_EQ(EDIT_State().dragMode, DRAG_IDLE);
    // An empty band selects nothing and leaves the selection cleared.
    POINT e = pixelOf(empty());
    // Press and release at one point enclose nothing. A1 and A2 were still selected from the first
    // band, so a count of 0 shows that the press cleared them.
    TD_Mouse(chart, WM_LBUTTONDOWN, e.x, e.y, MK_LBUTTON);
    TD_Mouse(chart, WM_LBUTTONUP, e.x, e.y, 0);
    TD_Pump();
    EXPECT_EQ(SEL_Count(chart), 0);
}

TEST_F(SelectTest, BandSelectionSkipsHiddenConnectorsAndCountsEmptyRectanglesGrown)
{
    // C1 has no children: its branch line is hidden and collapsed to a point.
    ObjRef hidden = OBJ_Ref(box("C1"), OF_branchLine);
    ASSERT_TRUE(LINE_IsHidden(hidden));
    // Large enough to enclose the whole chart, so the hidden line is left out for being hidden and
    // not for its position.
    RECT all{-32000, -32000, 32000, 32000};
    BAND_SelectInside(chart, all);
    EXPECT_FALSE(selected(hidden));
    EXPECT_TRUE(selected(box("C1")));
    ObjRef line = tc.record(KIND_AUXLINE);
    // A rectangle without width or height. The band from 499 to 501 takes it, the one from 500 to
    // 501 does not: it counts as reaching one unit further out at left and top.
    OBJ_SetBounds(line, RECT{500, 500, 500, 500});
    SEL_Clear(chart, true);
    BAND_SelectInside(chart, RECT{499, 499, 501, 501});
    EXPECT_TRUE(selected(line));
    SEL_Clear(chart, true);
    BAND_SelectInside(chart, RECT{500, 500, 501, 501});
    EXPECT_FALSE(selected(line));
}

TEST_F(SelectTest, DoubleClickSelectsThenOpensEnterInformation)
{
    ObjRef b = box("B");
    POINT px = centreOf(b);
    // The answer is queued before the clicks, because the dialog runs inside the handling of the
    // second click and would otherwise have nobody to end it.
    TS_AnswerDialog(IDD_ENTERINFO, [](HWND) { return IDCANCEL; });
    TD_Click(chart, px.x, px.y);
    TD_Click(chart, px.x, px.y);
    TD_Pump();
    EXPECT_TRUE(selected(b));
    ASSERT_FALSE(TS_Journal().empty());
    EXPECT_EQ(TS_Journal().back().number, IDD_ENTERINFO);
    // No answer left over means that the dialog really opened and used it.
    EXPECT_EQ(TS_PendingAnswers(), 0);
}

TEST_F(SelectTest, RightClickTogglesBetweenTheToolAndThePointer)
{
    POINT px = pixelOf(empty());
    TD_Mouse(chart, WM_RBUTTONDOWN, px.x, px.y, MK_RBUTTON);
    TD_Mouse(chart, WM_RBUTTONUP, px.x, px.y, 0);
    TD_Pump();
    EXPECT_EQ(EDIT_State().currentTool, TOOL_NONE);   // Tools window hidden: nothing
    EDIT_State().currentTool = TOOL_FRAME;
    TD_Mouse(chart, WM_RBUTTONDOWN, px.x, px.y, MK_RBUTTON);
    TD_Mouse(chart, WM_RBUTTONUP, px.x, px.y, 0);
    TD_Pump();
    EXPECT_EQ(EDIT_State().currentTool, TOOL_POINTER);
    // Waits longer than the default Windows double-click time of 500 ms, so that the next press is
    // a fresh click and not the second half of a double click.
    TD_Wait(600);
    TD_Mouse(chart, WM_RBUTTONDOWN, px.x, px.y, MK_RBUTTON);
    TD_Mouse(chart, WM_RBUTTONUP, px.x, px.y, 0);
    TD_Pump();
    // The pointer gives way to the frame tool again, so the tool in use before the first toggle
    // has been remembered.
    EXPECT_EQ(EDIT_State().currentTool, TOOL_FRAME);
    // A protected chart keeps the tool.
    DOC_Set(doc, DF_protectedFlag, 1);
    TD_Wait(600);
    TD_Mouse(chart, WM_RBUTTONDOWN, px.x, px.y, MK_RBUTTON);
    TD_Pump();
    EXPECT_EQ(EDIT_State().currentTool, TOOL_FRAME);
    EDIT_State().currentTool = TOOL_NONE;
}

TEST_F(SelectTest, AnActivatingClickNeitherSelectsNorAdds)
{
    ObjRef b = box("B");
    TEST_EnsureClass("OtherProgramWindowClass", TEST_PlainProc);
    HWND other = CreateWindow("OtherProgramWindowClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0);
    // The message carries the hit-test code 1 (client area) in the low word and the mouse message
    // in the high word. The window passed along decides whether the click that follows only
    // activates.
    SendMessage(chart, WM_MOUSEACTIVATE, other, MAKELONG(1, WM_LBUTTONDOWN));
    clickBox(b);
    EXPECT_FALSE(selected(b));
    // The mark lasts for one click. If it stayed set, the next ordinary click would be swallowed
    // as well.
    EXPECT_FALSE(EDIT_State().activationClick);
    // From the main window or the Tools window a click edits.
    SendMessage(chart, WM_MOUSEACTIVATE, TOOL_Window(), MAKELONG(1, WM_LBUTTONDOWN));
    clickBox(b);
    EXPECT_TRUE(selected(b));
    DestroyWindow(other);
}

TEST_F(SelectTest, HandleSizeIsMeasuredAtActualSizeWhateverTheView)
{
    // Empties the stored half size, so that a value from before the change of view cannot satisfy
    // the checks.
    EDIT_State().handleHalfSize = SIZE{};
    DOC_Set(doc, DF_viewScale, 960, 0);
    DOC_Set(doc, DF_viewScale, 960, 1);
    SIZE h = FEED_HandleHalfSize(chart);
    SIZE ppi = MAP_ScreenPixelsPerInch(chart);
    // Ten chart units at 320 to the inch, rounded to whole pixels by adding half the divisor. At
    // 96 pixels per inch this is (960 + 160) / 320 = 3, whatever the view scale.
    EXPECT_EQ(h.cx, (10 * ppi.cx + 160) / 320);
    EXPECT_EQ(h.cy, (10 * ppi.cy + 160) / 320);
    EXPECT_GT(h.cx, 0);
    EXPECT_EQ(FEED_DisplayHalfSize(chart, false).cx, h.cx / 2);
    EXPECT_EQ(FEED_DisplayHalfSize(chart, true).cx, h.cx);
}

TEST_F(SelectTest, FeedbackIsDrawnInvertedAndRemovedWithoutRepainting)
{
    ObjRef b = box("B");
    RECT r = OBJ_Bounds(b);
    POINT corner = pixelOf(POINT{r.left - 10, r.top - 10});
    // A strip of 12 pixels that starts just outside the top left corner, recorded before any
    // handle is drawn over it.
    std::vector<COLORREF> before;
    for (int dx = 0; dx < 12; ++dx)
        before.push_back(TD_Pixel(chart, corner.x + dx, corner.y));
    SEL_Add(chart, b, SEL_ADD);
    FEED_Toggle(chart, b);
    int changed = 0;
    for (int dx = 0; dx < 12; ++dx)
        changed += TD_Pixel(chart, corner.x + dx, corner.y) != before[(size_t)dx];
    EXPECT_GT(changed, 0);
    RECT pending;
    // An empty update region shows that the handles were drawn straight onto the window and not by
    // asking for a repaint.
    EXPECT_FALSE(GetUpdateRect(chart, &pending, FALSE));
    // Drawing inverted a second time must restore each pixel exactly. Toggles therefore have to
    // come in pairs, or handles stay behind on the screen.
    FEED_Toggle(chart, b);
    for (int dx = 0; dx < 12; ++dx)
        EXPECT_EQ(TD_Pixel(chart, corner.x + dx, corner.y), before[(size_t)dx]) << dx;
}

TEST_F(SelectTest, HandlesOfTheSelectionAreFoundByThePointerTool)
{
    ObjRef b = box("B");
    clickBox(b);
    EDIT_State().currentTool = TOOL_POINTER;
    RECT r = OBJ_Bounds(b);
    // Box handles have positive numbers, 8 at the bottom right corner and 4 at the middle of the
    // left side. The centre of the box gives 0, no handle.
    EXPECT_EQ(HIT_Handle(chart, POINT{r.right, r.bottom}), 8);
    EXPECT_EQ(HIT_Handle(chart, POINT{r.left, (r.top + r.bottom) / 2}), 4);
    EXPECT_EQ(HIT_Handle(chart, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}), 0);
    ObjRef stem = OBJ_Ref(b, OF_stemLine);
    SEL_Add(chart, stem, SEL_ONLY_QUIET);
    // Points of a line answer with negative numbers, here -2 for the point at index 1, which keeps
    // them apart from box handles and from 0.
    EXPECT_EQ(HIT_Handle(chart, OBJ_LinePoints(stem)[1]), -2);
    EXPECT_EQ(EDIT_State().hitObject, stem);
    EDIT_State().currentTool = TOOL_NONE;
}

TEST_F(SelectTest, ABandDraggedOutOfTheWindowScrollsWhileOutside)
{
    POINT p0 = pixelOf(empty());
    TD_Mouse(chart, WM_LBUTTONDOWN, p0.x, p0.y, MK_LBUTTON);
    RECT client;
    GetClientRect(chart, &client);
    // A point 40 pixels beyond both edges, so that both axes have to scroll.
    TD_Mouse(chart, WM_MOUSEMOVE, client.right + 40, client.bottom + 40, MK_LBUTTON);
    TD_Pump();
    EXPECT_TRUE(EDIT_State().autoscrollRunning);
    POINT before = MAP_ScrollPos(chart);
    TD_Wait(AUTOSCROLL_MS);
    POINT after = MAP_ScrollPos(chart);
    // A tenth of a page on each axis while the band owns the mouse.
    EXPECT_EQ(after.x, before.x + std::max(1, SCRL_PageSteps(chart, SB_HORZ) / 10));
    EXPECT_EQ(after.y, before.y + std::max(1, SCRL_PageSteps(chart, SB_VERT) / 10));
    // Back inside the window the scrolling must stop although the button is still down. Only the
    // release further on gives up the capture.
    TD_Mouse(chart, WM_MOUSEMOVE, client.right / 2, client.bottom / 2, MK_LBUTTON);
    TD_Pump();
    EXPECT_FALSE(EDIT_State().autoscrollRunning);
    TD_Mouse(chart, WM_LBUTTONUP, client.right / 2, client.bottom / 2, 0);
    TD_Pump();
    EXPECT_FALSE(EDIT_State().captured);
}

}  // namespace
