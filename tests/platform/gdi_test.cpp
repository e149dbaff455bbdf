// Device contexts: mapping and rounding, the pixel rules of pens, rectangles
// and pattern brushes, raster operations, clipping, saving state, recording.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dcrecord.h"
#include "platform/gdi.h"
#include "platform/image.h"
#include "tests/testmain/testenv.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF RED = RGB(255, 0, 0);

// Gives each test its own 64 by 64 image at 96 pixels per inch. The tests count on it starting
// white, in MM_TEXT, with a black pen selected.
class GdiTest : public ::testing::Test {
protected:
    HDC dc = 0;
    void SetUp() override { dc = PLT_CreateImageDC(64, 64, 96); }
    void TearDown() override { DeleteDC(dc); }

    // Reads a device pixel by switching to MM_TEXT with both origins at zero, where logical and
    // device coordinates coincide, then puts the caller's mapping back. Tests can therefore call
    // it in the middle of a scaled drawing.
    COLORREF px(int x, int y)
    {
        // Device pixels, whatever the mapping.
        int mode = GetMapMode(dc);
        POINT org, vorg;
        SIZE we, ve;
        GetWindowOrgEx(dc, &org);
        GetViewportOrgEx(dc, &vorg);
        GetWindowExtEx(dc, &we);
        GetViewportExtEx(dc, &ve);
        SetMapMode(dc, MM_TEXT);
        SetWindowOrg(dc, 0, 0);
        SetViewportOrg(dc, 0, 0);
        COLORREF c = GetPixel(dc, x, y);
        // The mode goes back before the extents: under the Windows rules MM_TEXT has fixed extents
        // and ignores attempts to set them.
        SetMapMode(dc, mode);
        SetWindowExt(dc, we.cx, we.cy);
        SetViewportExt(dc, ve.cx, ve.cy);
        SetWindowOrg(dc, org.x, org.y);
        SetViewportOrg(dc, vorg.x, vorg.y);
        return c;
    }
    // Counts from x0 up to but not including x1, in device pixels.
    int countRow(int y, COLORREF c, int x0 = 0, int x1 = 64)
    {
        int n = 0;
        for (int x = x0; x < x1; x++)
            n += px(x, y) == c;
        return n;
    }
    int countColumn(int x, COLORREF c)
    {
        int n = 0;
        for (int y = 0; y < 64; y++)
            n += px(x, y) == c;
        return n;
    }
};

TEST_F(GdiTest, AnisotropicMappingRoundsToNearest)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 320, 320);
    SetViewportExt(dc, 96, 96);
    // The window origin is subtracted before scaling by 96/320: x = 320 gives (320 + 240) * 0.3 =
    // 168, and y = 360 gives (360 - 40) * 0.3 = 96.
    SetWindowOrg(dc, -240, 40);
    struct {
        POINT lp;
        POINT dp;
    } cases[] = {
        {{0, 40}, {72, 0}},      // 240 units = 0.75 inch = 72 pixels
        {{320, 360}, {168, 96}},
        {{-235, 45}, {2, 2}},    // 5 units = 1.5 pixels -> 2
        {{-245, 35}, {-2, -2}},  // halves away from zero
    };
    for (auto& c : cases) {
        POINT p = c.lp;
        LPtoDP(dc, &p, 1);
        EXPECT_EQ(p.x, c.dp.x);
        EXPECT_EQ(p.y, c.dp.y);
    }
    // The inverse: 72 / 0.3 - 240 = 0 and 0 / 0.3 + 40 = 40.
    POINT back{72, 0};
    DPtoLP(dc, &back, 1);
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 40);
}

TEST_F(GdiTest, IsotropicKeepsUnitsSquare)
{
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExt(dc, 100, 100);
    // The request would scale x by 2 and y by 0.5. The smaller scale wins for both axes, so the
    // width shrinks from 200 to 50.
    SetViewportExt(dc, 200, 50);
    SIZE ve;
    GetViewportExtEx(dc, &ve);
    EXPECT_EQ(ve.cx, 50);
    EXPECT_EQ(ve.cy, 50);
}

TEST_F(GdiTest, RectangleExcludesRightAndBottomEdges)
{
    HBRUSH red = CreateSolidBrush(RED);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ old = SelectObject(dc, red);
    // Covers columns 10 to 19 and rows 10 to 14. The pen takes the outermost pixels, which leaves
    // columns 11 to 18 and rows 11 to 13 for the brush.
    Rectangle(dc, 10, 10, 20, 15);
    EXPECT_EQ(px(10, 10), BLACK);
    EXPECT_EQ(px(19, 14), BLACK);
    EXPECT_EQ(px(20, 12), WHITE);
    EXPECT_EQ(px(15, 15), WHITE);
    EXPECT_EQ(px(11, 11), RED);
    EXPECT_EQ(px(18, 13), RED);
    EXPECT_EQ(countRow(10, BLACK), 10);
    // The brush must leave the DC before it is deleted, since deleting a selected object fails.
    SelectObject(dc, old);
    DeleteObject(red);
}

TEST_F(GdiTest, LineToExcludesItsLastPixelAndPolylineRunsOn)
{
    MoveTo(dc, 5, 5);
    LineTo(dc, 15, 5);
    EXPECT_EQ(px(14, 5), BLACK);
    EXPECT_EQ(px(15, 5), WHITE);
    POINT pts[3] = {{5, 20}, {15, 20}, {15, 30}};
    Polyline(dc, pts, 3);
    // The first segment stops short of (15, 20) and the second starts on it, so the corner has no
    // hole; only the very last point stays unpainted.
    EXPECT_EQ(px(15, 20), BLACK);   // the vertex belongs to the next segment
    EXPECT_EQ(px(15, 29), BLACK);
    EXPECT_EQ(px(15, 30), WHITE);
}

TEST_F(GdiTest, WidthZeroAndStyledPensAreOnePixelAtAnyScale)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 10, 10);
    SetViewportExt(dc, 40, 40);   // 4 pixels a unit
    for (int style : {PS_SOLID, PS_DASH, PS_DOT}) {
        // Styled pens are given width 3, which would be 12 pixels at this scale, to show that
        // their width is not applied.
        HPEN pen = CreatePen(style, style == PS_SOLID ? 0 : 3, BLACK);
        HGDIOBJ old = SelectObject(dc, pen);
        // 16 units of 4 pixels cover the whole image, wiping the line of the previous style.
        PatBlt(dc, 0, 0, 16, 16, WHITENESS);
        MoveTo(dc, 1, 5);
        LineTo(dc, 14, 5);
        int y = 20;   // device row of logical 5
        EXPECT_GT(countRow(y, BLACK), 0) << style;
        EXPECT_EQ(countRow(y - 1, BLACK), 0) << style;
        EXPECT_EQ(countRow(y + 1, BLACK), 0) << style;
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

TEST_F(GdiTest, WideSolidPenScalesWithTheMapping)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 10, 10);
    SetViewportExt(dc, 40, 40);
    HPEN pen = CreatePen(PS_SOLID, 1, BLACK);   // 4 pixels
    HGDIOBJ old = SelectObject(dc, pen);
    MoveTo(dc, 2, 8);
    LineTo(dc, 12, 8);
    // Column 28 lies halfway between the device ends 8 and 48, well clear of the caps, so it shows
    // the bare pen width.
    EXPECT_EQ(countColumn(28, BLACK), 4);
    // Round caps reach past the end points.
    EXPECT_EQ(px(48, 32), BLACK);
    // The line starts at device x = 8 and half the pen is 2 pixels, so the cap reaches back to 6.
    EXPECT_EQ(px(6, 32), BLACK);
    SelectObject(dc, old);
    DeleteObject(pen);
}

TEST_F(GdiTest, OpaqueBackgroundFillsTheGapsOfStyledPens)
{
    HPEN pen = CreatePen(PS_DASH, 0, BLACK);
    HGDIOBJ old = SelectObject(dc, pen);
    SetBkColor(dc, RED);
    SetBkMode(dc, TRANSPARENT);
    MoveTo(dc, 0, 3);
    LineTo(dc, 60, 3);
    // The line covers 60 pixels. With dashes of 18 and gaps of 6 that makes 18 + 18 + 12 = 48
    // black and 12 in the gaps.
    int black = countRow(3, BLACK);
    EXPECT_GT(black, 0);
    EXPECT_LT(black, 60);
    EXPECT_EQ(countRow(3, RED), 0);
    SetBkMode(dc, OPAQUE);
    MoveTo(dc, 0, 6);
    LineTo(dc, 60, 6);
    // The same black count shows that the new line starts its pattern afresh, and the red pixels
    // then account for the whole remainder.
    EXPECT_EQ(countRow(6, BLACK), black);
    EXPECT_EQ(countRow(6, RED), 60 - black);
    SelectObject(dc, old);
    DeleteObject(pen);
}

TEST_F(GdiTest, DashPatternRunsOnAcrossPolylineVertices)
{
    HPEN pen = CreatePen(PS_DASH, 0, BLACK);
    HGDIOBJ old = SelectObject(dc, pen);
    SetBkMode(dc, TRANSPARENT);
    // 18 on, 6 off: a first segment of 10 pixels leaves 8 of the dash for the next.
    POINT pts[3] = {{0, 10}, {10, 10}, {40, 10}};
    Polyline(dc, pts, 3);
    // The dash ends at x = 17, the gap covers 18 to 23, and the next dash starts at 24. A pattern
    // restarted at the vertex would paint 10 to 27 and blacken x = 18.
    EXPECT_EQ(px(17, 10), BLACK);
    EXPECT_EQ(px(18, 10), WHITE);
    EXPECT_EQ(px(24, 10), BLACK);
    SelectObject(dc, old);
    DeleteObject(pen);
}

TEST_F(GdiTest, PatternBrushIsAnchoredAtTheBrushOriginInTextAndBackgroundColours)
{
    // One black pixel per tile at its top-left: rows 0x7F, then 0xFF.
    static const BYTE bits[16] = {0x7F, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
    // Rows of a monochrome bitmap are padded to 16 bits, so every second byte is filler. The top
    // bit is the leftmost pixel, and 0x7F has just that bit clear. Clear bits take the text
    // colour, set bits the background colour.
    HBITMAP bm = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH br = CreatePatternBrush(bm);
    // The brush does not need the bitmap any more; the fills below work after it is gone.
    DeleteObject(bm);
    ASSERT_TRUE(br);
    SetTextColor(dc, RED);
    SetBkColor(dc, RGB(0, 0, 255));
    SetBrushOrg(dc, 3, 5);
    RECT r{0, 0, 32, 32};
    FillRect(dc, &r, br);
    EXPECT_EQ(px(3, 5), RED);
    // One tile further on from the origin in both directions: 3 + 8 and 5 + 8.
    EXPECT_EQ(px(11, 13), RED);
    EXPECT_EQ(px(4, 5), RGB(0, 0, 255));
    EXPECT_EQ(px(2, 5), RGB(0, 0, 255));
    // Never scaled by the mapping: still one pixel in every 8.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 10, 10);
    SetViewportExt(dc, 40, 40);
    SetBrushOrg(dc, 0, 0);
    RECT mapped{0, 0, 16, 16};
    FillRect(dc, &mapped, br);
    // The count alone would not prove it: a tile scaled by 4 would also give 8 red pixels here, at
    // 0 to 3 and 32 to 35. The single pixels checked next tell the two apart.
    EXPECT_EQ(countRow(0, RED), 8);
    EXPECT_EQ(px(8, 0), RED);
    EXPECT_EQ(px(9, 0), RGB(0, 0, 255));
    EXPECT_EQ(px(8, 1), RGB(0, 0, 255));
    EXPECT_EQ(px(8, 8), RED);
    DeleteObject(br);
}

TEST_F(GdiTest, BinaryRasterOperations)
{
    RECT all{0, 0, 64, 64};
    HBRUSH red = CreateSolidBrush(RED);
    FillRect(dc, &all, red);
    // Yellow on red gives a different answer in each channel: XOR leaves 00FF00, its inverse is
    // FF00FF, and AND leaves FF0000.
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(255, 255, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    struct {
        int rop;
        COLORREF expect;
    } cases[] = {
        {R2_COPYPEN, RGB(255, 255, 0)},
        {R2_XORPEN, RGB(0, 255, 0)},
        {R2_NOTXORPEN, RGB(255, 0, 255)},
        {R2_NOT, RGB(0, 255, 255)},
        {R2_MASKPEN, RED},
        {R2_NOP, RED},
    };
    int y = 1;
    for (auto& c : cases) {
        SetROP2(dc, c.rop);
        MoveTo(dc, 0, y);
        LineTo(dc, 10, y);
        EXPECT_EQ(px(5, y), c.expect) << c.rop;
        // Moves to an untouched red row, so that no operation sees the result of the one before.
        y += 2;
    }
    SelectObject(dc, old);
    DeleteObject(pen);
    DeleteObject(red);
}

TEST_F(GdiTest, TernaryRasterOperationsWithAMonochromeSource)
{
    HDC mem = CreateCompatibleDC(dc);
    static const BYTE bits[8] = {0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0};   // left half black
    // 0x0F has its upper four bits clear, which makes the left four pixels of each row the black
    // ones.
    HBITMAP bm = CreateBitmap(8, 4, 1, 1, bits);
    HGDIOBJ oldBm = SelectObject(mem, bm);
    RECT all{0, 0, 64, 64};
    HBRUSH red = CreateSolidBrush(RED);
    FillRect(dc, &all, red);
    // A monochrome source has no colours of its own: its clear bits are drawn in the text colour
    // and its set bits in the background colour, so both are set before the blits.
    SetTextColor(dc, BLACK);
    SetBkColor(dc, WHITE);
    // AND with black clears the left half, while AND with white leaves the red of the right half
    // alone.
    BitBlt(dc, 0, 0, 8, 4, mem, 0, 0, SRCAND);
    EXPECT_EQ(px(1, 1), BLACK);
    EXPECT_EQ(px(6, 1), RED);
    // OR works the other way round: black keeps the red and white overrides it.
    BitBlt(dc, 0, 10, 8, 4, mem, 0, 0, SRCPAINT);
    EXPECT_EQ(px(1, 11), RED);
    EXPECT_EQ(px(6, 11), WHITE);
    BitBlt(dc, 0, 20, 8, 4, mem, 0, 0, SRCINVERT);
    EXPECT_EQ(px(6, 21), RGB(0, 255, 255));
    PatBlt(dc, 20, 20, 4, 4, DSTINVERT);
    EXPECT_EQ(px(21, 21), RGB(0, 255, 255));
    SelectObject(dc, red);
    // The red brush XORed with the red image gives black, which InvertRect then turns to white.
    PatBlt(dc, 30, 30, 4, 4, PATINVERT);
    EXPECT_EQ(px(31, 31), BLACK);
    InvertRect(dc, &all);
    EXPECT_EQ(px(31, 31), WHITE);
    // Both DCs let go of the test's objects before these are deleted.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(mem, oldBm);
    DeleteObject(bm);
    DeleteDC(mem);
    DeleteObject(red);
}

TEST_F(GdiTest, ClipRectanglesLimitDrawingAndSaveDCRestoresThem)
{
    int level = SaveDC(dc);
    // The clip's right and bottom edges are excluded like those of a rectangle: 19 is painted, 20
    // is not.
    IntersectClipRect(dc, 10, 10, 20, 20);
    RECT all{0, 0, 64, 64};
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(px(10, 10), BLACK);
    EXPECT_EQ(px(19, 19), BLACK);
    EXPECT_EQ(px(20, 15), WHITE);
    EXPECT_EQ(px(9, 15), WHITE);
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 20);
    // The second fill reaches (40, 40) only because the clip saved before the intersection is
    // back.
    RestoreDC(dc, level);
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(px(40, 40), BLACK);
}

TEST_F(GdiTest, ObjectsSelectedAreNotDeletedAndNothingLeaks)
{
    // The count at the end must match this one, so a pen that stayed alive would show.
    int before = PLT_GdiObjectCount();
    HPEN pen = CreatePen(PS_SOLID, 2, RED);
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_FALSE(DeleteObject(pen));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(pen));
    // Stock objects are refused too, even though nothing here has this one in use.
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(PLT_GdiObjectCount(), before);
}

TEST_F(GdiTest, PolygonFillsInsideAndStrokesItsWholeOutline)
{
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // With no outline drawn, the pixels checked depend on the fill alone. The slanted side runs
    // along x + y = 40, so (12, 12) is inside and (28, 28) outside.
    SelectObject(dc, GetStockObject(NULL_PEN));
    POINT tri[3] = {{10, 10}, {30, 10}, {10, 30}};
    Polygon(dc, tri, 3);
    EXPECT_EQ(px(12, 12), BLACK);
    EXPECT_EQ(px(28, 28), WHITE);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
}

TEST_F(GdiTest, WideSolidPenJoinsAreRound)
{
    // Nine pixels reach 4 to either side of the centre line, so the legs cover rows 6 to 14 and
    // columns 36 to 44. Round the corner at (40, 10) the radius is 4.5: (44, 10) is 4 away and
    // inside, (44, 7) is 5 away and outside.
    HPEN pen = CreatePen(PS_SOLID, 9, BLACK);
    HGDIOBJ old = SelectObject(dc, pen);
    POINT corner[3] = {{10, 10}, {40, 10}, {40, 40}};
    Polyline(dc, corner, 3);
    // Inside the band on both legs, and round outside the corner: a square
    // join would blacken (44, 6) and (44, 7).
    struct {
        int x, y;
        COLORREF c;
    } cases[] = {{25, 6, BLACK}, {44, 25, BLACK}, {44, 10, BLACK}, {44, 6, WHITE}, {44, 7, WHITE}};
    for (auto& c : cases)
        EXPECT_EQ(px(c.x, c.y), c.c) << c.x << "," << c.y;
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Each of these operations flips a fixed set of bits, so a second pass cancels the first, whatever
// overlaps there are: a red value of 0x25 XORed with 0xFF is 0xDA, and again 0x25.
TEST_F(GdiTest, InvertingFeedbackDrawnTwiceRestoresTheImage)
{
    // A busy background: stripes of colours.
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            SetPixel(dc, x, y, RGB((x * 37) & 0xFF, (y * 53) & 0xFF, ((x + y) * 11) & 0xFF));
    // Stored row by row, so the pixel (x, y) is found at y * 64 + x.
    std::vector<COLORREF> before;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            before.push_back(px(x, y));
    HPEN dashed = CreatePen(PS_DASH, 0, RED);
    HPEN wide = CreatePen(PS_SOLID, 5, RGB(0, 0, 255));
    HBRUSH red = CreateSolidBrush(RED);
    // Selects its own pens, brushes and start point, because the second pass must draw exactly
    // what the first did.
    auto feedback = [&]() {
        SelectObject(dc, dashed);
        SetBkMode(dc, OPAQUE);
        MoveTo(dc, 2, 3);
        LineTo(dc, 60, 3);
        LineTo(dc, 60, 50);
        SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
        Rectangle(dc, 5, 5, 40, 30);
        POINT pl[4] = {{3, 60}, {30, 40}, {50, 62}, {62, 10}};
        Polyline(dc, pl, 4);
        SelectObject(dc, wide);
        Polyline(dc, pl, 4);
        SelectObject(dc, red);
        Rectangle(dc, 20, 20, 50, 45);
        POINT tri[3] = {{10, 40}, {30, 35}, {15, 60}};
        Polygon(dc, tri, 3);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        Ellipse(dc, 30, 5, 58, 25);
        RECT fr{8, 8, 33, 27};
        DrawFocusRect(dc, &fr);
        InvertRect(dc, &fr);
        // Uses the brush still selected, the red one, which is the same in both passes.
        PatBlt(dc, 12, 30, 20, 20, PATINVERT);
        PatBlt(dc, 40, 40, 10, 10, DSTINVERT);
    };
    for (int rop : {R2_NOT, R2_XORPEN, R2_NOTXORPEN}) {
        SetROP2(dc, rop);
        feedback();
        // Guards against an empty success: if nothing were drawn, the image would also be
        // unchanged after two passes.
        EXPECT_NE(px(30, 3), before[3 * 64 + 30]) << rop;
        feedback();
        std::vector<COLORREF> after;
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                after.push_back(px(x, y));
        EXPECT_EQ(after, before) << rop;
    }
    // The stock brush replaces the red one, which would otherwise still be selected when it is
    // deleted.
    SetROP2(dc, R2_COPYPEN);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(dashed);
    DeleteObject(wide);
    DeleteObject(red);
}

TEST(GdiRecording, LogsCallsInLogicalUnitsWithTheirState)
{
    HDC rec = PLT_CreateRecordingDC(96, DT_RASDISPLAY);
    SetMapMode(rec, MM_ANISOTROPIC);
    SetWindowExt(rec, 320, 320);
    SetViewportExt(rec, 96, 96);
    HPEN pen = CreatePen(PS_DASH, 4, RED);
    HGDIOBJ old = SelectObject(rec, pen);
    SetBkMode(rec, TRANSPARENT);
    MoveTo(rec, 100, 200);
    LineTo(rec, 500, 200);
    Rectangle(rec, 0, 0, 640, 320);
    TextOut(rec, 10, 20, "Ab", 2);
    const std::vector<DC_Record>* log = PLT_RecordedCalls(rec);
    ASSERT_TRUE(log);
    // The four drawing calls, MoveTo included, make one record each; setting the mapping, pen and
    // background mode adds none.
    ASSERT_EQ(log->size(), 4u);
    EXPECT_EQ((*log)[1].op, DCR_LINETO);
    // The line's record carries its start, which came from the preceding MoveTo. The end stays at
    // the logical 500, where device units would give 150.
    EXPECT_EQ((*log)[1].points[0].x, 100);
    EXPECT_EQ((*log)[1].points[1].x, 500);
    EXPECT_EQ((*log)[1].pen.lopnStyle, PS_DASH);
    EXPECT_EQ((*log)[1].pen.lopnWidth.x, 4);
    EXPECT_EQ((*log)[1].bkMode, TRANSPARENT);
    EXPECT_EQ((*log)[2].op, DCR_RECTANGLE);
    EXPECT_EQ((*log)[2].rect.right, 640);
    EXPECT_EQ((*log)[3].text, "Ab");
    SelectObject(rec, old);
    DeleteObject(pen);
    // The log is read before this point, while its DC still exists.
    DeleteDC(rec);
}

TEST(GdiReference, MeasuresAt320PerInchAndDrawsNothing)
{
    HDC ref = PLT_CreateReferenceDC();
    EXPECT_EQ(GetDeviceCaps(ref, LOGPIXELSX), 320);
    // There is no image behind this DC, so no pixel can be read, yet drawing calls still report
    // success and text can be measured.
    EXPECT_EQ(GetPixel(ref, 0, 0), CLR_INVALID);
    EXPECT_TRUE(Rectangle(ref, 0, 0, 10, 10));
    SIZE sz;
    EXPECT_TRUE(GetTextExtentPoint(ref, "Hello", 5, &sz));
    EXPECT_GT(sz.cx, 0);
    DeleteDC(ref);
}

TEST(GdiImage, SavesAPngAndReadsItBack)
{
    HDC dc = PLT_CreateImageDC(8, 6, 150);
    SetPixel(dc, 3, 2, RED);
    std::string path = TEST_ScratchDir() + "/gdi.png";
    EXPECT_EQ(PLT_SaveDCImagePNG(dc, path.c_str()), 0);
    // 2 is the result when the file cannot be written, 1, further down, when the DC has no image
    // to save.
    EXPECT_EQ(PLT_SaveDCImagePNG(dc, "/nonexistent-dir/x.png"), 2);
    DeleteDC(dc);
    HDC back = PLT_LoadPNGImageDC(path.c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(GetDeviceCaps(back, HORZRES), 8);
    EXPECT_EQ(GetDeviceCaps(back, VERTRES), 6);
    // PNG stores resolution in whole pixels per metre, and 150 per inch is about 5905.5 of them,
    // so this also checks that the rounding does not show.
    EXPECT_EQ(GetDeviceCaps(back, LOGPIXELSX), 150);
    EXPECT_EQ(GetPixel(back, 3, 2), RED);
    // The neighbour was never set and must come back as the white a new image starts with.
    EXPECT_EQ(GetPixel(back, 4, 2), WHITE);
    DeleteDC(back);
    EXPECT_EQ(PLT_LoadPNGImageDC("/nonexistent-dir/x.png"), 0);
    HDC ref = PLT_CreateReferenceDC();
    EXPECT_EQ(PLT_SaveDCImagePNG(ref, path.c_str()), 1);
    DeleteDC(ref);
}

}  // namespace
