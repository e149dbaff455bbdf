// Box shapes: pattern tiles fixed to the object, borders and the band between
// them, shadows, and the values checked when drawn.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dcrecord.h"
#include "render/boxdraw.h"
#include "tests/testchart/testchart.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF RED = RGB(255, 0, 0);

// Pen byte from a style code and a width.
int pen(int code, int width) { return (code << 5) | width; }

// Each test describes a box with shape() and checks it in one of two ways: drawn on dc, a 200 by
// 200 pixel image read back through px(), or drawn through record(), which returns the logged
// calls in their order.
class BoxDrawTest : public ::testing::Test {
protected:
    TestChart tc;
    HDC dc = 0;
    void SetUp() override
    {
        ASSERT_TRUE(tc.open(TC_TEXT_CHART));
        dc = PLT_CreateImageDC(200, 200, 96);   // one unit a pixel (MM_TEXT)
    }
    void TearDown() override
    {
        DeleteDC(dc);
        tc.close();
    }
    // outer and inner are pen bytes, with the width in the low five bits and the style code above:
    // pen(0, 18) is 18 and pen(7, 2) is 226. Both borders are black, which tells strokes from a
    // red fill.
    ObjRef shape(RECT r, int outer, int inner, int pattern, COLORREF fill, int shadow = 0)
    {
        ObjRef o = tc.record(KIND_FRAME);
        OBJ_SetBounds(o, r);
        OBJ_Set(o, OF_outerBorder, outer);
        OBJ_Set(o, OF_innerBorder, inner);
        OBJ_Set(o, OF_fillPattern, pattern);
        OBJ_Set(o, OF_fillColor, (long)fill);
        OBJ_Set(o, OF_outerBorderColor, (long)BLACK);
        OBJ_Set(o, OF_innerBorderColor, (long)BLACK);
        OBJ_Set(o, OF_shadow, shadow);
        return o;
    }
    COLORREF px(int x, int y) { return GetPixel(dc, x, y); }
    std::vector<DC_Record> record(ObjRef o, int technology = DT_RASDISPLAY)
    {
        HDC rec = PLT_CreateRecordingDC(96, technology);
        BOX_DrawShape(rec, o);
        std::vector<DC_Record> log = *PLT_RecordedCalls(rec);
        DeleteDC(rec);
        return log;
    }
};

TEST_F(BoxDrawTest, PatternTilesStayFixedToTheObject)
{
    // PAT10 is a diagonal: rows 88 11 22 44 ...; two boxes 8k + 3 apart show
    // the same pixels relative to their top-left corners.
    ObjRef a = shape(RECT{10, 10, 50, 50}, pen(PEN_STYLE_NONE, 0), pen(PEN_STYLE_NONE, 0), 10, RED);
    ObjRef b = shape(RECT{63, 21, 103, 61}, pen(0, 0), pen(PEN_STYLE_NONE, 0), 10, RED);
    // Neither border: no fill at all.
    BOX_DrawShape(dc, a);
    EXPECT_EQ(px(20, 20), WHITE);
    OBJ_Set(a, OF_outerBorder, pen(0, 0));
    BOX_DrawShape(dc, a);
    BOX_DrawShape(dc, b);
    int differences = 0, red = 0;
    for (int y = 1; y < 39; y++)
        for (int x = 1; x < 39; x++) {
            differences += px(10 + x, 10 + y) != px(63 + x, 21 + y);
            red += px(10 + x, 10 + y) == RED;
        }
    EXPECT_EQ(differences, 0);
    // Two boxes without any fill would also match each other, so some red must have been seen.
    EXPECT_GT(red, 0);
    // Row 0 of the tile at the object's top-left: 0x88 shows background at column 0, fill at 1.
    EXPECT_EQ(px(10 + 8, 10 + 8), WHITE);
    EXPECT_EQ(px(10 + 9, 10 + 8), RED);
}

TEST_F(BoxDrawTest, PatternOriginIsTheObjectsTopLeftPixelUnderTheDisplayMapping)
{
    // 96 pixels per inch, scrolled: PAT10 rows 88 11 22 44, never scaled.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 320, 320);
    SetViewportExt(dc, 96, 96);
    SetWindowOrg(dc, -203, 117);
    ObjRef o = shape(RECT{100, 200, 500, 600}, pen(0, 0), pen(PEN_STYLE_NONE, 0), 10, RED);
    BOX_DrawShape(dc, o);
    // 320 units map to 96 pixels, 0.3 pixel a unit, so the corner falls at (303 * 0.3, 83 * 0.3) =
    // (90.9, 24.9), between pixels. LPtoDP decides which pixel counts as the origin.
    POINT org{100, 200};
    LPtoDP(dc, &org, 1);
    // px() takes logical coordinates, so the mapping goes back to one unit a pixel and the
    // scrolled origin is cleared as well.
    SetMapMode(dc, MM_TEXT);
    SetWindowOrg(dc, 0, 0);
    ASSERT_EQ(px(org.x, org.y + 5), BLACK);   // the border
    for (int tile : {8, 16, 48})
        for (int row = 0; row < 4; row++) {
            int y = org.y + tile + row;
            for (int col = 0; col < 8; col++) {
                // Row 0 shifts by 24 and leaves 0x88 in the low byte; row 1 shifts by 16 and
                // leaves 0x11, set at columns 3 and 7. A set bit shows the background, a clear bit
                // the fill.
                bool background = (0x88112244u >> (8 * (3 - row))) & (0x80 >> col);
                EXPECT_EQ(px(org.x + tile + col, y), background ? WHITE : RED) << tile << " " << row << " " << col;
            }
        }
}

TEST_F(BoxDrawTest, APatternOnWhiteIsDrawnBlackWithEitherBorder)
{
    for (int withOuter : {1, 0}) {
        ObjRef o = shape(RECT{20, 20, 60, 60}, withOuter ? pen(0, 0) : pen(PEN_STYLE_NONE, 0),
                         withOuter ? pen(PEN_STYLE_NONE, 0) : pen(0, 0), 3, WHITE);
        std::vector<DC_Record> log = record(o);
        ASSERT_FALSE(log.empty());
        const DC_Record& r = log.back();
        EXPECT_EQ(r.op, DCR_RECTANGLE);
        EXPECT_EQ(r.brush.lbStyle, BS_PATTERN);
        // GDI paints the clear bits of a monochrome pattern in the text colour and the set bits in
        // the background colour, so white text colour on a white background would hide the
        // pattern.
        EXPECT_EQ(r.textColor, BLACK) << withOuter;
        EXPECT_EQ(r.bkMode, OPAQUE);
    }
}

TEST_F(BoxDrawTest, DoubleBorderInsetsAndTheBandBetween)
{
    // 4 pt borders: outer rectangle inset 9, inner 9 + 18 = 27.
    ObjRef o = shape(RECT{0, 0, 200, 100}, pen(0, 18), pen(0, 18), 0, RED);
    std::vector<DC_Record> log = record(o);
    // The outer rectangle is filled with the band colour first, then the inner one is painted over
    // its middle. In the reverse order the band would cover the red.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].rect.left, 9);
    EXPECT_EQ(log[0].rect.bottom, 91);
    EXPECT_EQ(log[0].brush.lbColor, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(log[1].rect.left, 27);
    EXPECT_EQ(log[1].rect.right, 173);
    EXPECT_EQ(log[1].brush.lbColor, RED);
    // On paper the band is white.
    std::vector<DC_Record> paper = record(o, DT_RASPRINTER);
    EXPECT_EQ(paper[0].brush.lbColor, WHITE);

    // Hairlines on pixels: outer at 0, inner at 18, the band between shows the window colour.
    OBJ_Set(o, OF_outerBorder, pen(0, 0));
    // The inner rectangle stays 18 inside the outer one, 0 to 18 here and 9 to 27 above, so that
    // step does not follow the pen width.
    OBJ_Set(o, OF_innerBorder, pen(0, 0));
    BOX_DrawShape(dc, o);
    EXPECT_EQ(px(0, 50), BLACK);
    EXPECT_EQ(px(9, 50), WHITE);
    EXPECT_EQ(px(18, 50), BLACK);
    EXPECT_EQ(px(30, 50), RED);
    EXPECT_EQ(px(181, 50), BLACK);
    EXPECT_EQ(px(190, 50), WHITE);
}

TEST_F(BoxDrawTest, ShadowsToEitherSide)
{
    // The shadow is the box moved 16 down and 16 sideways: x 66 to 166 or 34 to 134, y 66 to 116.
    // Row 105 is just below the box, (100, 110) lies in both shadows and row 120 is past them.
    struct {
        int shadow;
        int x;   // a pixel of the shadow beside the box, at y 105
    } cases[] = {{SHADOW_RIGHT, 155}, {SHADOW_LEFT, 45}};
    for (auto& c : cases) {
        // A fresh image for each case, or black left by the first shadow could satisfy the second.
        HDC d = PLT_CreateImageDC(200, 200, 96);
        ObjRef o = shape(RECT{50, 50, 150, 100}, pen(0, 0), pen(PEN_STYLE_NONE, 0), 0, RED, c.shadow);
        BOX_DrawShape(d, o);
        EXPECT_EQ(GetPixel(d, c.x, 105), BLACK) << c.shadow;
        EXPECT_EQ(GetPixel(d, 100, 110), BLACK) << c.shadow;
        EXPECT_EQ(GetPixel(d, 100, 75), RED) << c.shadow;
        EXPECT_EQ(GetPixel(d, 100, 120), WHITE) << c.shadow;
        DeleteDC(d);
    }
}

// Ink on a plotter cannot be covered by later drawing, so the shadow is cut to the part beside the
// box. The area 34 to 134 by 66 to 116 less the box leaves a strip below, from y 100, and one at
// the left, ending at x 50.
TEST_F(BoxDrawTest, OnAPlotterTheShadowComesAfterTheBoxInStrips)
{
    ObjRef o = shape(RECT{50, 50, 150, 100}, pen(0, 0), pen(PEN_STYLE_NONE, 0), 0, RED, SHADOW_LEFT);
    std::vector<DC_Record> log = record(o, DT_PLOTTER);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].brush.lbColor, RED);
    RECT box{50, 50, 150, 100};
    for (int i = 1; i < 3; i++) {
        const RECT& s = log[i].rect;
        bool overlaps = s.left < box.right && box.left < s.right && s.top < box.bottom && box.top < s.bottom;
        EXPECT_FALSE(overlaps) << i;
        EXPECT_EQ(log[i].brush.lbColor, BLACK);
    }
    EXPECT_EQ(log[1].rect.top, 100);
    EXPECT_EQ(log[1].rect.left, 34);
    EXPECT_EQ(log[2].rect.right, 50);
}

TEST_F(BoxDrawTest, ValuesOutOfRangeDrawNothingOfTheirKind)
{
    // Pen codes 5 and 7 lose the stroke but still count as a border, so the fill is drawn.
    // PEN_STYLE_NONE on both borders drops the fill as well.
    struct {
        int outer, pattern, shadow;
        size_t records;
        int penStyle, brushStyle;
    } cases[] = {
        {pen(0, 0), 100, 0, 1, PS_SOLID, BS_NULL},    // unknown pattern: no fill
        {pen(0, 0), 255, 0, 1, PS_SOLID, BS_NULL},
        {pen(0, 0), 254, 0, 1, PS_SOLID, BS_NULL},
        {pen(5, 0), 0, 0, 1, PS_NULL, BS_SOLID},      // pen codes 5 and 7: no stroke
        {pen(7, 2), 0, 0, 1, PS_NULL, BS_SOLID},
        {pen(0, 0), 0, 3, 1, PS_SOLID, BS_SOLID},     // shadow 3: none
        {pen(0, 0), 0, 2, 2, PS_SOLID, BS_SOLID},
    };
    for (auto& c : cases) {
        ObjRef o = shape(RECT{0, 0, 100, 100}, c.outer, pen(PEN_STYLE_NONE, 0), c.pattern, RED, c.shadow);
        std::vector<DC_Record> log = record(o);
        ASSERT_EQ(log.size(), c.records) << c.outer << " " << c.pattern << " " << c.shadow;
        // On a raster device the box is recorded after its shadow, so back() is the box even when
        // there are two records.
        EXPECT_EQ(log.back().pen.lopnStyle, c.penStyle);
        EXPECT_EQ(log.back().brush.lbStyle, c.brushStyle);
        // The stored bytes are kept.
        EXPECT_EQ(OBJ_Get(o, OF_fillPattern), c.pattern);
        EXPECT_EQ(OBJ_Get(o, OF_shadow), c.shadow);
    }
}

TEST_F(BoxDrawTest, NoBorderDrawsOnlyTheShadow)
{
    ObjRef o = shape(RECT{0, 0, 100, 100}, pen(PEN_STYLE_NONE, 0), pen(PEN_STYLE_NONE, 0), 0, RED, 2);
    std::vector<DC_Record> log = record(o);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rect.left, 16);
    EXPECT_EQ(log[0].rect.top, 16);
    EXPECT_EQ(log[0].brush.lbColor, BLACK);
}

TEST_F(BoxDrawTest, DrawingLeavesTheContextAndObjectCountAsTheyWere)
{
    // This has to come before the count is taken, or the bitmap loaded by the first drawing would
    // look like a leaked object.
    BOX_PatternBitmap(7);   // loaded once and kept
    int before = PLT_GdiObjectCount();
    HGDIOBJ pen0 = GetCurrentObject(dc, OBJ_PEN), brush0 = GetCurrentObject(dc, OBJ_BRUSH);
    SetTextColor(dc, RGB(1, 2, 3));
    ObjRef o = shape(RECT{0, 0, 100, 100}, pen(1, 4), pen(0, 2), 7, RED, 1);
    BOX_DrawShape(dc, o);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen0);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush0);
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(PLT_GdiObjectCount(), before);
}

}  // namespace
