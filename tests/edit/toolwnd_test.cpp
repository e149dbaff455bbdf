// The Tools palette: shown and hidden by Manual Drawing Tools, its buttons'
// hit test and pictures, pressing and tracking, the tool cursors, and the
// right-button tool toggle it shows.
#include <gtest/gtest.h>

#include "edit/interaction.h"
#include "edit/toolstate.h"
#include "edit/toolwnd.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/metrics.h"
#include "platform/messages.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "tests/edit/editfixture.h"

namespace {

// Drives the palette with mouse messages sent through TD_Mouse, then compares the editor state,
// the cursor and the painted pixels with what the chosen tool should give. The plain TEST cases
// need no window: they check button geometry, bitmap names and bitmap sizes. The cases on this
// fixture start with the palette hidden, so each runs IDM_MANUALTOOLS before pressing a button. A
// tool is chosen by a press and a release sent through mouse(), which pumps messages after each,
// so the checks that follow see a settled state.
class ToolsTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        buildFixture();
        // The palette window exists even while it is hidden, so its handle can be taken here,
        // before a test shows it.
        palette = TOOL_Window();
        ASSERT_NE(palette, 0);
    }
    POINT centreOfButton(int b)
    {
        RECT r = TOOL_ButtonRect(b);
        // With 24 by 20 buttons, button 1 spans x 24 to 48 and y 0 to 20, which gives the point
        // (36, 10).
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void mouse(UINT msg, int b, WPARAM keys = 0)
    {
        // A negative b means a point off the buttons. Five button widths lie beyond the four
        // buttons, while half a height stays inside the row, so the miss comes from x alone: (120,
        // 10) at the normal size.
        POINT p = b >= 0 ? centreOfButton(b) : POINT{TOOL_BUTTON_WIDTH * 5, TOOL_BUTTON_HEIGHT / 2};
        TD_Mouse(palette, msg, p.x, p.y, keys);
        TD_Pump();
    }
    void rightClick()
    {
        RECT r = OBJ_Bounds(box("C1"));
        // The point lies 400 beyond C1's lower right corner in both directions, so the click does
        // not land on that box.
        POINT px = pixelOf(POINT{r.right + 400, r.bottom + 400});
        TD_Mouse(chart, WM_RBUTTONDOWN, px.x, px.y, MK_RBUTTON);
        TD_Mouse(chart, WM_RBUTTONUP, px.x, px.y, 0);
        TD_Pump();
        // Keeps one right click apart in time from the next, as the toggle test sends two in a
        // row.
        TD_Wait(600);
    }
    bool checked() { return (GetMenuState(GetMenu(main), IDM_MANUALTOOLS, MF_BYCOMMAND) & MF_CHECKED) != 0; }
    HWND palette = 0;
};

TEST(ToolButtons, HitTestPlacesFourButtonsInOneRow)
{
    // The cases sit on both sides of each edge. Left and top edges belong to a button, right and
    // bottom edges do not: x 23 is still button 0 and x 24 is button 1, while x 96 (4 * 24) and y
    // 20 are already outside and give -1.
    struct Case {
        POINT p;
        int button;
    } cases[] = {
        {{0, 0}, 0},   {{23, 19}, 0}, {{24, 0}, 1}, {{47, 10}, 1}, {{48, 10}, 2},
        {{71, 19}, 2}, {{72, 0}, 3},  {{95, 19}, 3}, {{96, 5}, -1}, {{10, 20}, -1}, {{-1, 5}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TOOL_ButtonAt(c.p), c.button) << c.p.x << "," << c.p.y;
    EXPECT_EQ(TOOL_ToolOfButton(0), TOOL_POINTER);
    EXPECT_EQ(TOOL_ToolOfButton(1), TOOL_FRAME);
    EXPECT_EQ(TOOL_ToolOfButton(2), TOOL_LINE);
    EXPECT_EQ(TOOL_ToolOfButton(3), TOOL_LABEL);
    // Having no tool maps to -1, the same value the hit test gives for a miss.
    EXPECT_EQ(TOOL_ButtonOfTool(TOOL_NONE), -1);
}

TEST(ToolButtons, TheLowResolutionSetIsUsedAt72DotsPerInchAndBothSetsExist)
{
    // The bitmaps are the editor's resources, whichever test ran before.
    RES_UseEditorResources();
    // The first letter follows the resolution, v at 96 and e at 72. The last follows the face: u
    // released, s selected, d pressed.
    EXPECT_STREQ(TOOL_BitmapName(0, TOOL_FACE_RELEASED, 96), "vtoolmu");
    EXPECT_STREQ(TOOL_BitmapName(3, TOOL_FACE_SELECTED, 96), "vtoolts");
    EXPECT_STREQ(TOOL_BitmapName(1, TOOL_FACE_PRESSED, 72), "etoolbd");
    EXPECT_STREQ(TOOL_BitmapName(2, TOOL_FACE_RELEASED, 72), "etoollu");
    // Button 4 is one past the last, and the lookup answers null instead of a name.
    EXPECT_EQ(TOOL_BitmapName(4, 0, 96), nullptr);
    for (int ppi : {72, 96})
        for (int b = 0; b < TOOL_BUTTON_COUNT; ++b)
            for (int face = 0; face < 3; ++face) {
                HBITMAP bm = PLT_LoadBitmapByName(TOOL_BitmapName(b, face, ppi));
                ASSERT_NE(bm, 0) << TOOL_BitmapName(b, face, ppi);
                SIZE sz{};
                GetBitmapSize(bm, &sz);
                // A picture is one pixel larger each way than its 24 by 20 button.
                EXPECT_EQ(sz.cx, 25);
                EXPECT_EQ(sz.cy, 21);
                DeleteObject(bm);
            }
}

// On a screen scaled by two the pictures and the buttons are twice as large.
TEST(ToolButtons, AScreenScaledByTwoDoublesTheButtonsAndTheirPictures)
{
    RES_UseEditorResources();
    // The ratio is a setting outside the fixture, so it has to be set again before the test ends.
    PLT_SetPixelRatio(2);
    RECT r = TOOL_ButtonRect(1);
    EXPECT_EQ(r.left, 48);
    EXPECT_EQ(r.right, 96);
    EXPECT_EQ(r.bottom, 40);
    // Doubled, button 1 covers x 48 to 95 and y 0 to 39, so these three points test its last
    // pixel, the next button and the first row below.
    EXPECT_EQ(TOOL_ButtonAt(POINT{95, 39}), 1);
    EXPECT_EQ(TOOL_ButtonAt(POINT{96, 0}), 2);
    EXPECT_EQ(TOOL_ButtonAt(POINT{10, 40}), -1);
    // 192 is twice 96, and the picture asked for measures 50 by 42, twice 25 by 21.
    HBITMAP bm = PLT_LoadBitmapByName(TOOL_BitmapName(0, TOOL_FACE_RELEASED, 192));
    SIZE sz{};
    EXPECT_TRUE(GetBitmapSize(bm, &sz));
    EXPECT_EQ(sz.cx, 50);
    EXPECT_EQ(sz.cy, 42);
    DeleteObject(bm);
    // Ends the doubling for the tests that follow. The checks above are EXPECTs, so a failed one
    // still reaches this line.
    PLT_SetPixelRatio(0);
}

TEST_F(ToolsTest, ManualDrawingToolsShowsThePaletteWithThePointerAndHidesItAgain)
{
    EXPECT_FALSE(IsWindowVisible(palette));
    ASSERT_TRUE(command(IDM_MANUALTOOLS));
    EXPECT_TRUE(IsWindowVisible(palette));
    EXPECT_TRUE(checked());
    EXPECT_EQ(EDIT_State().currentTool, TOOL_POINTER);
    EXPECT_EQ(TOOL_CurrentButton(), 0);
    EXPECT_EQ(PLT_CursorId(EDIT_ToolCursor()), IDC_POINTERTOOL);
    // The palette stays with its owner, above it.
    EXPECT_EQ(GetOwner(palette), main);
    ASSERT_TRUE(command(IDM_MANUALTOOLS));
    EXPECT_FALSE(IsWindowVisible(palette));
    EXPECT_FALSE(checked());
    EXPECT_EQ(EDIT_State().currentTool, TOOL_NONE);
    // Its close box runs the command.
    ASSERT_TRUE(command(IDM_MANUALTOOLS));
    SendMessage(palette, WM_CLOSE, 0, 0);
    TD_Pump();
    EXPECT_FALSE(IsWindowVisible(palette));
    EXPECT_EQ(EDIT_State().currentTool, TOOL_NONE);
    // Hiding clears the current tool but keeps the one that was in use as the previous tool.
    EXPECT_EQ(EDIT_State().previousTool, TOOL_POINTER);
}

TEST_F(ToolsTest, PressingLineAndReleasingOnFrameSelectsFrame)
{
    ASSERT_TRUE(command(IDM_MANUALTOOLS));
    mouse(WM_LBUTTONDOWN, 2, MK_LBUTTON);
    EXPECT_EQ(TOOL_PressedButton(), 2);
    EXPECT_TRUE(TOOL_Tracking());
    EXPECT_TRUE(EDIT_State().captured);
    // The pressed button follows the mouse while the left button is held, so Line gives way to
    // Frame before the release.
    mouse(WM_MOUSEMOVE, 1, MK_LBUTTON);
    EXPECT_EQ(TOOL_PressedButton(), 1);
    mouse(WM_LBUTTONUP, 1);
    EXPECT_EQ(EDIT_State().currentTool, TOOL_FRAME);
    EXPECT_EQ(TOOL_CurrentButton(), 1);
    // Both the editor's own flag and the window capture must be given up, or later mouse input
    // would still go to the palette.
    EXPECT_FALSE(EDIT_State().captured);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(PLT_CursorId(EDIT_ToolCursor()), IDC_FRAMETOOL);
}

TEST_F(ToolsTest, DraggingOffEveryButtonKeepsTheToolAndReleasingOnTheCurrentOneToo)
{
    ASSERT_TRUE(command(IDM_MANUALTOOLS));
    mouse(WM_LBUTTONDOWN, 3, MK_LBUTTON);
    mouse(WM_MOUSEMOVE, -1, MK_LBUTTON);
    // Off the buttons tracking stops although the mouse button is still down, and the release then
    // has no button to choose.
    EXPECT_FALSE(TOOL_Tracking());
    mouse(WM_LBUTTONUP, -1);
    EXPECT_EQ(EDIT_State().currentTool, TOOL_POINTER);
    EXPECT_EQ(TOOL_CurrentButton(), 0);
    // Choosing the current tool again leaves it selected; it does not switch it off.
    mouse(WM_LBUTTONDOWN, 0, MK_LBUTTON);
    mouse(WM_LBUTTONUP, 0);
    EXPECT_EQ(EDIT_State().currentTool, TOOL_POINTER);
    EXPECT_EQ(TOOL_CurrentButton(), 0);
}

TEST_F(ToolsTest, EachToolHasItsCursor)
{
    ASSERT_TRUE(command(IDM_MANUALTOOLS));
    // Indexed by button, in the same left-to-right order as TOOL_ToolOfButton.
    const int cursors[TOOL_BUTTON_COUNT] = {IDC_POINTERTOOL, IDC_FRAMETOOL, IDC_LINETOOL, IDC_LABELTOOL};
    for (int b = 0; b < TOOL_BUTTON_COUNT; ++b) {
        mouse(WM_LBUTTONDOWN, b, MK_LBUTTON);
        mouse(WM_LBUTTONUP, b);
        EXPECT_EQ(PLT_CursorId(EDIT_ToolCursor()), cursors[b]) << b;
        // The cursor on screen must change on the release itself, without a further mouse move.
        EXPECT_EQ(PLT_CursorId(GetCursor()), cursors[b]) << b;
    }
}

TEST_F(ToolsTest, TheCurrentButtonIsDrawnSelectedAndTheOthersReleased)
{
    ASSERT_TRUE(command(IDM_MANUALTOOLS));
    TD_Pump();
    // Bitmap pixel (3, 4), clear of every picture: checked white on the
    // selected face, light grey on a released one.
    auto facePixel = [&](int b) {
        RECT r = TOOL_ButtonRect(b);
        // The picture starts one pixel up and left of the button's rectangle, so bitmap pixel (3,
        // 4) shows at offset (2, 3).
        return TD_Pixel(palette, r.left + 2, r.top + 3);
    };
    EXPECT_EQ(facePixel(0), RGB(255, 255, 255));
    EXPECT_EQ(facePixel(3), RGB(192, 192, 192));
    mouse(WM_LBUTTONDOWN, 3, MK_LBUTTON);
    mouse(WM_LBUTTONUP, 3);
    // Both faces are read again because a change of tool must repaint the button left behind as
    // well as the new one.
    EXPECT_EQ(facePixel(3), RGB(255, 255, 255));
    EXPECT_EQ(facePixel(0), RGB(192, 192, 192));
}

TEST_F(ToolsTest, ARightClickWithTheLabelToolSwitchesToThePointerAndBack)
{
    ASSERT_TRUE(command(IDM_MANUALTOOLS));
    mouse(WM_LBUTTONDOWN, 3, MK_LBUTTON);
    mouse(WM_LBUTTONUP, 3);
    ASSERT_EQ(EDIT_State().currentTool, TOOL_LABEL);
    rightClick();
    EXPECT_EQ(EDIT_State().currentTool, TOOL_POINTER);
    EXPECT_EQ(TOOL_CurrentButton(), 0);
    EXPECT_EQ(PLT_CursorId(GetCursor()), IDC_POINTERTOOL);
    // The second click returns to Label and not to some fixed tool, so the toggle has to remember
    // what it left.
    rightClick();
    EXPECT_EQ(EDIT_State().currentTool, TOOL_LABEL);
    EXPECT_EQ(TOOL_CurrentButton(), 3);
    // Hidden, the palette leaves no tool for a right click to switch.
    ASSERT_TRUE(command(IDM_MANUALTOOLS));
    rightClick();
    EXPECT_EQ(EDIT_State().currentTool, TOOL_NONE);
}

}  // namespace
