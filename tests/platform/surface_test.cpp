/*
 * Checks the pixels a window keeps in its surface: resizing, drawing that inverts, the caret, and
 * painting of the update area. The fixture paints a red band on white and keeps a copy of the
 * picture. Tests of inverting and of the caret change the surface, undo the change by the same
 * means and compare with that copy, so a single stray pixel fails them.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/caret.h"
#include "platform/gdi.h"
#include "platform/paint.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "tests/platform/scriptguard.h"

namespace {

LRESULT plainProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(w, msg, wp, lp); }

class SurfaceTest : public DrivenTest {
protected:
    void SetUp() override
    {
        DrivenTest::SetUp();
        TEST_EnsureClass("SurfaceClass", plainProc, 0, RGB(255, 255, 255));
        w = CreateWindow("SurfaceClass", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 120, 90, 0, 0);
        TD_Pump();
        // A picture to invert over: a red band on white.
        QImage* s = PLT_WindowSurface(w);
        for (int y = 20; y < 40; ++y)
            for (int x = 0; x < s->width(); ++x)
                s->setPixel(x, y, qRgb(200, 10, 10));
        // Copied after the band is drawn and as an image of its own, so later drawing on the
        // surface does not change it.
        before = s->copy();
    }
    HWND w = 0;
    QImage before;
};

TEST_F(SurfaceTest, SurfaceFollowsTheClientSizeAndKeepsItsPixels)
{
    QImage* s = PLT_WindowSurface(w);
    RECT rc;
    GetClientRect(w, &rc);
    EXPECT_EQ(s->width(), rc.right);
    EXPECT_EQ(s->height(), rc.bottom);
    MoveWindow(w, 0, 0, 200, 150, FALSE);
    // Fetched again because the resize may have put another image in place of the old one.
    s = PLT_WindowSurface(w);
    GetClientRect(w, &rc);
    EXPECT_EQ(s->width(), rc.right);
    // The red pixel must survive the resize, and the new far corner must have the white of the
    // class background.
    EXPECT_EQ(TD_Pixel(w, 5, 25), RGB(200, 10, 10));
    EXPECT_EQ(TD_Pixel(w, rc.right - 1, rc.bottom - 1), RGB(255, 255, 255));
}

TEST_F(SurfaceTest, InvertingFeedbackDrawnTwiceRestoresTheSurface)
{
    HDC dc = GetDC(w);
    ASSERT_NE(dc, 0);
    // Inverting the target twice gives back the first picture, so both passes have to draw exactly
    // the same shapes.
    SetROP2(dc, R2_NOT);
    for (int pass = 0; pass < 2; ++pass) {
        MoveToEx(dc, 5, 5, nullptr);
        LineTo(dc, 100, 60);
        PatBlt(dc, 10, 15, 50, 30, DSTINVERT);
        if (pass == 0) {
            // Without this check the test would also pass if nothing were drawn at all.
            EXPECT_NE(*PLT_WindowSurface(w), before);
        }
    }
    ReleaseDC(w, dc);
    EXPECT_EQ(*PLT_WindowSurface(w), before);
}

TEST_F(SurfaceTest, CaretShownAndHiddenRestoresTheSurface)
{
    ASSERT_TRUE(CreateCaret(w, 0, 2, 14));
    SetCaretPos(10, 25);
    ShowCaret(w);
    EXPECT_TRUE(PLT_CaretVisible());
    // The caret inverts what is below it: 255 - 200 = 55 and 255 - 10 = 245 over the red band.
    EXPECT_EQ(TD_Pixel(w, 10, 25), RGB(55, 245, 245));
    // Moving a visible caret has to put back the pixels at the old place before it inverts the new
    // one.
    SetCaretPos(40, 30);
    EXPECT_EQ(TD_Pixel(w, 10, 25), RGB(200, 10, 10));
    HideCaret(w);
    EXPECT_FALSE(PLT_CaretVisible());
    EXPECT_EQ(*PLT_WindowSurface(w), before);
    DestroyCaret();
}

TEST_F(SurfaceTest, ACaretBlinksWhileShownAndStartsOnWhenMoved)
{
    ASSERT_TRUE(CreateCaret(w, 0, 2, 14));
    SetCaretPos(10, 25);
    PLT_CaretBlink();   // hidden: blinking draws nothing
    EXPECT_FALSE(PLT_CaretVisible());
    EXPECT_EQ(*PLT_WindowSurface(w), before);
    ShowCaret(w);
    EXPECT_TRUE(PLT_CaretVisible());
    PLT_CaretBlink();
    EXPECT_FALSE(PLT_CaretVisible());
    EXPECT_EQ(*PLT_WindowSurface(w), before);
    PLT_CaretBlink();
    EXPECT_TRUE(PLT_CaretVisible());
    EXPECT_EQ(TD_Pixel(w, 10, 25), RGB(55, 245, 245));
    // Blinks the caret off first, so that being visible after the move comes from the move itself.
    PLT_CaretBlink();
    SetCaretPos(40, 30);   // a moved caret shows at once
    EXPECT_TRUE(PLT_CaretVisible());
    EXPECT_EQ(TD_Pixel(w, 40, 30), RGB(55, 245, 245));
    EXPECT_EQ(TD_Pixel(w, 10, 25), RGB(200, 10, 10));
    // Off again before hiding, so the next check shows that ShowCaret starts in the on state and
    // does not resume the old one.
    PLT_CaretBlink();
    HideCaret(w);
    ShowCaret(w);   // shown again: on
    EXPECT_TRUE(PLT_CaretVisible());
    // The caret is still visible here, so destroying it has to restore the pixels below it.
    DestroyCaret();
    EXPECT_EQ(*PLT_WindowSurface(w), before);
}

TEST_F(SurfaceTest, PaintTakesTheUpdateRectangleOnce)
{
    RECT r{3, 4, 10, 12};
    InvalidateRect(w, &r, TRUE);
    RECT got;
    BOOL erase = FALSE;
    // Taking the rectangle also empties it: the second call returns FALSE and an empty rectangle.
    // The erase flag comes from the TRUE given to InvalidateRect.
    EXPECT_TRUE(PLT_TakeUpdateRect(w, &got, &erase));
    EXPECT_TRUE(erase);
    EXPECT_EQ(got.left, 3);
    EXPECT_EQ(got.bottom, 12);
    EXPECT_FALSE(PLT_TakeUpdateRect(w, &got, &erase));
    EXPECT_TRUE(IsRectEmpty(&got));
}

TEST_F(SurfaceTest, DefaultPaintErasesOnlyTheUpdateArea)
{
    // Covers columns 0 to 9 of the red band, so the pixel at x = 5 turns white and the one at x =
    // 15 stays red.
    RECT r{0, 20, 10, 30};
    InvalidateRect(w, &r, TRUE);
    TD_Pump();
    EXPECT_EQ(TD_Pixel(w, 5, 25), RGB(255, 255, 255));
    EXPECT_EQ(TD_Pixel(w, 15, 25), RGB(200, 10, 10));
    RECT u;
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
}

}  // namespace
