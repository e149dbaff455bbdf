// Scrolling a window's pixels: what moves, what becomes invalid, and a
// pending invalid area moving along.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/paint.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "tests/platform/scriptguard.h"

namespace {

LRESULT plainProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(w, msg, wp, lp); }

// Fills the surface so that the pixel at (x, y) has red x and green y. After a scroll, a pixel's
// colour tells where it came from.
class ScrollWindowTest : public DrivenTest {
protected:
    void SetUp() override
    {
        DrivenTest::SetUp();
        TEST_EnsureClass("ScrollSurfaceClass", plainProc, 0, RGB(255, 255, 255));
        w = CreateWindow("ScrollSurfaceClass", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 80, 0, 0);
        TD_Pump();
        // Each pixel tells where it was painted.
        QImage* s = PLT_WindowSurface(w);
        for (int y = 0; y < s->height(); ++y)
            for (int x = 0; x < s->width(); ++x)
                s->setPixel(x, y, qRgb(x, y, 7));
        // Clears the update area, so what a test finds there later comes from its own calls.
        ValidateRect(w, nullptr);
    }
    QRgb at(int x, int y) const { return PLT_WindowSurface(w)->pixel(x, y); }
    HWND w = 0;
};

TEST_F(ScrollWindowTest, PixelsMoveInsideTheAreaAndTheUncoveredStripIsInvalid)
{
    RECT area{10, 10, 60, 60};
    // Moving up by 12 brings row 22 to row 10 and the area's last row 59 to row 47. Rows 48 to 59
    // have no source inside the area, so they become the invalid strip with top 48 and bottom 60.
    ASSERT_TRUE(ScrollWindow(w, 0, -12, &area, &area));
    EXPECT_EQ(at(20, 10), qRgb(20, 22, 7));
    EXPECT_EQ(at(59, 47), qRgb(59, 59, 7));
    EXPECT_EQ(at(20, 5), qRgb(20, 5, 7)) << "outside the area nothing moves";
    EXPECT_EQ(at(70, 30), qRgb(70, 30, 7));
    RECT u;
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.left, 10);
    EXPECT_EQ(u.right, 60);
    EXPECT_EQ(u.top, 48);
    EXPECT_EQ(u.bottom, 60);
}

TEST_F(ScrollWindowTest, BothDirectionsAndAPendingAreaMovesAlong)
{
    RECT pending{30, 30, 40, 40};
    InvalidateRect(w, &pending, TRUE);
    // Without rectangles the whole client area moves, so (0, 0) arrives at (5, 6) and (94, 73) at
    // the corner (99, 79). The pending square goes from 30..40 to 35..45 across and 36..46 down.
    ASSERT_TRUE(ScrollWindow(w, 5, 6, nullptr, nullptr));
    EXPECT_EQ(at(5, 6), qRgb(0, 0, 7));
    EXPECT_EQ(at(99, 79), qRgb(94, 73, 7));
    RECT u;
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    // The strips along the left and top, and the pending square at its new place.
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.top, 0);
    // The update rectangle surrounds the strips as well as the square, so it may be larger than
    // the square's new right and bottom edges.
    EXPECT_GE(u.right, 45);
    EXPECT_GE(u.bottom, 46);
}

TEST_F(ScrollWindowTest, FurtherThanTheAreaInvalidatesAllOfIt)
{
    RECT area{0, 0, 50, 50};
    // A shift of 80 in an area 50 wide leaves no pixel to keep, so the whole area becomes invalid
    // and nothing beyond it.
    ASSERT_TRUE(ScrollWindow(w, 80, 0, &area, nullptr));
    RECT u;
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.right, 50);
    EXPECT_EQ(u.bottom, 50);
    // A shift of nothing succeeds, while a window of 0 fails.
    EXPECT_TRUE(ScrollWindow(w, 0, 0, nullptr, nullptr));
    EXPECT_FALSE(ScrollWindow(0, 1, 1, nullptr, nullptr));
}

}  // namespace
