// Lines and arrowheads: the dimension function, the arrow polygons in every
// direction, kind restrictions, styled pens with solid heads.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dcrecord.h"
#include "render/boxdraw.h"
#include "layout/lines.h"
#include "render/linedraw.h"
#include "tests/testchart/testchart.h"

namespace {

constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr int LARGE = 2;

// Packs an arrow as it is stored: shape in the low four bits, size above. Shape 3 in Large is 3 +
// 32 = 35.
int arrow(int shape, int size) { return shape | (size << 4); }
// The low five bits hold the width in units, the bits above them the style code, so pen(1, 9) is
// 41.
int pen(int code, int width) { return (code << 5) | width; }

// The base length depends on the size: 320, 480 or 640 units for sizes 0, 1 and 2. So k = 25 at
// size 0 is 12.8, rounded to 13, and k = 21 at size 1 is 22.9, rounded to 23.
TEST(ArrowDimension, IsTheBaseLengthOverKRounded)
{
    struct {
        int k, size, d;
    } cases[] = {
        {25, 0, 13}, {10, 0, 32}, {10, LARGE, 64}, {20, LARGE, 32}, {6, 1, 80}, {7, 0, 46}, {21, 1, 23},
    };
    for (auto& c : cases)
        EXPECT_EQ(ARROW_Dimension(c.k, c.size), c.d) << c.k << " " << c.size;
}

TEST(ArrowPoints, HorizontalRightNeedsNoRotationAndLeftIsMirrored)
{
    // Point 1 is the tip, on the line's end; points 0 and 2 are the back corners. For Large they
    // lie 640 / 10 = 64 back and 640 / 20 = 32 to each side.
    std::vector<POINT> r = ARROW_Points(arrow(3, LARGE), POINT{0, 100}, POINT{1000, 100});
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].x, 1000 - 64);
    EXPECT_EQ(r[0].y, 100 + 32);
    EXPECT_EQ(r[1].x, 1000);
    EXPECT_EQ(r[2].y, 100 - 32);
    std::vector<POINT> l = ARROW_Points(arrow(3, LARGE), POINT{1000, 100}, POINT{0, 100});
    EXPECT_EQ(l[0].x, 64);
    // The head is turned by half a circle, so corner 0 changes sides as well: it was at +32 and is
    // now at -32. Other tests rely on point 1 staying the tip in each direction.
    EXPECT_EQ(l[0].y, 100 - 32);
    EXPECT_EQ(l[2].y, 100 + 32);
}

TEST(ArrowPoints, VerticalUpAndDownAreMirrorImages)
{
    std::vector<POINT> down = ARROW_Points(arrow(2, 0), POINT{500, 0}, POINT{500, 1000});
    std::vector<POINT> up = ARROW_Points(arrow(2, 0), POINT{500, 1000}, POINT{500, 0});
    ASSERT_EQ(down.size(), 3u);
    ASSERT_EQ(up.size(), 3u);
    // d(10) = 32 back along the line, d(20) = 16 to each side.
    EXPECT_EQ(down[0].y, 1000 - 32);
    EXPECT_EQ(up[0].y, 32);
    // Down and up differ by a half turn, so offsets from the tip change sign in both x and y,
    // point by point.
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(down[i].x - 500, -(up[i].x - 500)) << i;
        EXPECT_EQ(1000 - down[i].y, up[i].y) << i;
    }
    EXPECT_EQ(std::abs(down[0].x - 500), 16);
}

TEST(ArrowPoints, DiagonalUsesUnitSineAndCosine)
{
    // 45 degrees down-right: the back corners lie on either side of the line.
    std::vector<POINT> p = ARROW_Points(arrow(3, LARGE), POINT{0, 0}, POINT{1000, 1000});
    ASSERT_EQ(p.size(), 3u);
    // c = s = 1000 * 32767 / 1414 = 23173; wing (-64, +32): each product
    // rounded, -64c = -45 and 32s = 23, so (-45 - 23, -45 + 23).
    EXPECT_EQ(p[0].x, 1000 - 68);
    // Rounding each product first matters here: -45 + 23 is -22, while the unrounded sum, about
    // -22.6, would round to -23.
    EXPECT_EQ(p[0].y, 1000 - 22);
    EXPECT_EQ(p[2].x, 1000 - 22);
    EXPECT_EQ(p[2].y, 1000 - 68);
}

TEST(ArrowPoints, UnknownShapesGiveNoArrow)
{
    // Four bits can carry shapes up to 15. Zero and the tested values above 7 give an empty list,
    // which callers can take as nothing to draw.
    for (int shape : {0, 8, 12, 15})
        EXPECT_TRUE(ARROW_Points(arrow(shape, 0), POINT{0, 0}, POINT{100, 0}).empty()) << shape;
    EXPECT_EQ(ARROW_Points(arrow(7, 0), POINT{0, 0}, POINT{100, 0}).size(), 4u);
}

class LineDrawTest : public ::testing::Test {
protected:
    TestChart tc;
    void SetUp() override { ASSERT_TRUE(tc.open(TC_TEXT_CHART)); }
    void TearDown() override { tc.close(); }
    // Makes a two-point line of the given kind. Both points sit in the record itself; lines with
    // more points keep the others in a separate block. The pen and arrow arguments are the packed
    // values built by pen() and arrow().
    ObjRef line(int kind, POINT a, POINT b, int linePen, int start, int end)
    {
        ObjRef l = tc.record(kind);
        OBJ_SetPoint(l, OF_placePoint, a);
        OBJ_SetPoint(l, OF_endPoint, b);
        OBJ_Set(l, OF_pointCount, 2);
        OBJ_Set(l, OF_linePen, linePen);
        OBJ_Set(l, OF_lineColor, (long)BLACK);
        OBJ_Set(l, OF_startArrow, start);
        OBJ_Set(l, OF_endArrow, end);
        return l;
    }
    // Draws the line on a recording context and returns the calls made. The log is copied while
    // the context still exists, because it is reached through a pointer obtained from it.
    std::vector<DC_Record> record(ObjRef l, int arrows = ARROWS_BOTH)
    {
        HDC rec = PLT_CreateRecordingDC();
        LDRAW_Line(rec, l, arrows);
        std::vector<DC_Record> log = *PLT_RecordedCalls(rec);
        DeleteDC(rec);
        return log;
    }
    static int count(const std::vector<DC_Record>& log, DC_RecordOp op)
    {
        int n = 0;
        for (const DC_Record& r : log)
            n += r.op == op;
        return n;
    }
};

TEST_F(LineDrawTest, KindsRestrictTheirArrows)
{
    // Each line asks for a head at both ends, so the polygon count shows what its kind lets
    // through: one for stem and branch lines, none for bar lines, two for the free kinds.
    struct {
        int kind;
        int polygons;
    } cases[] = {
        {KIND_STEMLINE, 1}, {KIND_BRANCHLINE, 1}, {KIND_BARLINE, 0}, {KIND_AUXLINE, 2}, {KIND_ATTACHEDLINE, 2},
    };
    for (auto& c : cases) {
        ObjRef l = line(c.kind, POINT{0, 0}, POINT{0, 1000}, pen(0, 2), arrow(3, 0), arrow(3, 0));
        std::vector<DC_Record> log = record(l);
        EXPECT_EQ(count(log, DCR_POLYGON), c.polygons) << c.kind;
    }
    // The stem line's head is at its last point, the branch line's at its first.
    ObjRef stem = line(KIND_STEMLINE, POINT{0, 0}, POINT{0, 1000}, pen(0, 2), arrow(3, 0), arrow(3, 0));
    std::vector<DC_Record> log = record(stem);
    for (const DC_Record& r : log)
        if (r.op == DCR_POLYGON) {
            // The tip is point 1, so its y value tells at which end the head sits.
            EXPECT_EQ(r.points[1].y, 1000);
        }
    ObjRef branch = line(KIND_BRANCHLINE, POINT{0, 0}, POINT{0, 1000}, pen(0, 2), arrow(3, 0), arrow(3, 0));
    for (const DC_Record& r : record(branch))
        if (r.op == DCR_POLYGON) {
            EXPECT_EQ(r.points[1].y, 0);
        }
}

TEST_F(LineDrawTest, DashedLineGetsASolidFilledHead)
{
    ObjRef l = line(KIND_AUXLINE, POINT{0, 500}, POINT{2000, 500}, pen(1, 9), 0, arrow(3, LARGE));
    std::vector<DC_Record> log = record(l);
    ASSERT_GE(count(log, DCR_POLYLINE), 1);
    // The log mixes line and head calls. The dash style belongs to the line alone; the head takes
    // over the width of 9 units but with a solid pen, so its outline has no gaps.
    for (const DC_Record& r : log) {
        if (r.op == DCR_POLYLINE) {
            EXPECT_EQ(r.pen.lopnStyle, PS_DASH);
        }
        if (r.op == DCR_POLYGON) {
            EXPECT_EQ(r.pen.lopnStyle, PS_SOLID);
            EXPECT_EQ(r.pen.lopnWidth.x, 9);
            EXPECT_EQ(r.brush.lbStyle, BS_SOLID);
            EXPECT_EQ(r.brush.lbColor, BLACK);
            // 64 long and 64 wide.
            EXPECT_EQ(r.points[1].x - r.points[0].x, 64);
            EXPECT_EQ(r.points[0].y - r.points[2].y, 64);
        }
    }
    EXPECT_EQ(count(log, DCR_POLYGON), 1);
}

TEST_F(LineDrawTest, HollowHeadsAreFilledWithTheWindowColourAndOpenHeadsAreLines)
{
    ObjRef hollow = line(KIND_AUXLINE, POINT{0, 0}, POINT{1000, 0}, pen(0, 2), 0, arrow(2, 0));
    // Shape 2 is still a polygon, filled with the window colour in place of the line colour.
    for (const DC_Record& r : record(hollow))
        if (r.op == DCR_POLYGON) {
            EXPECT_EQ(r.brush.lbColor, GetSysColor(COLOR_WINDOW));
        }
    ObjRef open = line(KIND_AUXLINE, POINT{0, 0}, POINT{1000, 0}, pen(0, 2), 0, arrow(1, 0));
    std::vector<DC_Record> log = record(open);
    EXPECT_EQ(count(log, DCR_POLYGON), 0);
    bool wing = false;
    // The line itself has 2 points, so a polyline of 4 can come just from the open head.
    for (const DC_Record& r : log)
        wing = wing || (r.op == DCR_POLYLINE && r.points.size() == 4);
    EXPECT_TRUE(wing);
}

TEST_F(LineDrawTest, StyledPenIsOnePixelWideOnTheSurface)
{
    HDC dc = PLT_CreateImageDC(120, 60, 96);
    // 320 units cover 96 pixels, so one unit is 0.3 pixel and the 380-unit line ends at pixel 114
    // of 120.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 320, 320);
    SetViewportExt(dc, 96, 96);
    // In opaque mode GDI fills the gaps of a styled pen with the background colour.
    SetBkMode(dc, TRANSPARENT);
    // A dashed 2 pt line (9 units, about 3 pixels) with a filled head.
    ObjRef l = line(KIND_AUXLINE, POINT{0, 100}, POINT{380, 100}, pen(1, 9), 0, arrow(3, 0));
    LDRAW_Line(dc, l, ARROWS_BOTH);
    // GetPixel takes logical coordinates, so the mapping goes back to one unit a pixel before the
    // surface is read.
    SetMapMode(dc, MM_TEXT);
    int row = 30;   // 100 units
    int above = 0, on = 0;
    // Stops at 80, clear of the head, which begins near pixel 104 (348 units).
    for (int x = 0; x < 80; x++) {
        on += GetPixel(dc, x, row) == BLACK;
        above += GetPixel(dc, x, row - 1) == BLACK;
        above += GetPixel(dc, x, row + 1) == BLACK;
    }
    EXPECT_GT(on, 40);
    EXPECT_LT(on, 80);   // gaps
    EXPECT_EQ(above, 0);
    // The head (32 units long = about 10 pixels) is solid across several rows.
    EXPECT_EQ(GetPixel(dc, 110, row), BLACK);
    // Pixel 108 is 360 units, 20 back from the tip. There the head reaches 10 units, or 3 pixels,
    // to each side, so two rows off the line are still inside.
    EXPECT_EQ(GetPixel(dc, 108, row - 2), BLACK);
    EXPECT_EQ(GetPixel(dc, 108, row + 2), BLACK);
    DeleteDC(dc);
}

TEST_F(LineDrawTest, FilledHeadsOnPixelsPointAlongTheLine)
{
    // One unit a pixel; Large shape 3: 64 long, 32 to each side, so 50 back
    // from the tip it is 25 wide on each side.
    struct {
        // The inside point at 20 lies within the 25 of the head there, and the outside point at 40
        // is beyond even its full half width of 32. The point near the start catches a head drawn
        // at the wrong end. In the diagonal row, (279, 251) is 49.5 back from the tip and 19.8 off
        // the line.
        POINT a, b;
        POINT inside, outside, atStart;   // 20 and 40 off the line near the tip; 20 off near the start
    } cases[] = {
        {{100, 0}, {100, 300}, {120, 250}, {140, 250}, {120, 50}},
        {{100, 300}, {100, 0}, {80, 50}, {60, 50}, {80, 250}},
        {{0, 100}, {300, 100}, {250, 80}, {250, 60}, {50, 80}},
        {{300, 100}, {0, 100}, {50, 120}, {50, 140}, {250, 120}},
        {{0, 0}, {300, 300}, {279, 251}, {293, 237}, {49, 21}},
    };
    for (auto& c : cases) {
        HDC dc = PLT_CreateImageDC(320, 320, 96);
        LDRAW_Line(dc, line(KIND_AUXLINE, c.a, c.b, pen(0, 0), 0, arrow(3, LARGE)), ARROWS_BOTH);
        EXPECT_EQ(GetPixel(dc, c.b.x, c.b.y), BLACK) << c.b.x << "," << c.b.y;
        EXPECT_EQ(GetPixel(dc, c.inside.x, c.inside.y), BLACK) << c.b.x << "," << c.b.y;
        EXPECT_EQ(GetPixel(dc, c.outside.x, c.outside.y), WHITE) << c.b.x << "," << c.b.y;
        EXPECT_EQ(GetPixel(dc, c.atStart.x, c.atStart.y), WHITE) << c.b.x << "," << c.b.y;
        DeleteDC(dc);
    }
}

TEST_F(LineDrawTest, InvisibleAndUndefinedPensStrokeNothing)
{
    // A line that records no polyline at all passes as well; what counts is that none is stroked
    // with a visible pen.
    for (int code : {5, 6, 7}) {
        ObjRef l = line(KIND_AUXLINE, POINT{0, 0}, POINT{1000, 0}, pen(code, 2), 0, 0);
        for (const DC_Record& r : record(l))
            if (r.op == DCR_POLYLINE) {
                EXPECT_EQ(r.pen.lopnStyle, PS_NULL) << code;
            }
    }
}

TEST_F(LineDrawTest, PolylineIsOnePathWithHeadsOnItsEndSegments)
{
    ObjRef l = line(KIND_ATTACHEDLINE, POINT{0, 0}, POINT{0, 0}, pen(1, 2), arrow(3, 0), arrow(3, 0));
    // Points 2..4 in the morePoints block.
    const POINT more[3] = {{1000, 0}, {1000, 1000}, {2000, 1000}};
    BlockRef block = NULL_REF;
    // Each point takes 5 bytes, hence 15 for three. The first four hold x and y, low byte first;
    // the fifth is not set here.
    ASSERT_TRUE(HEAP_Alloc(&block, 15));
    BYTE* p = HEAP_Lock(block);
    for (int i = 0; i < 3; i++) {
        p[i * 5] = (BYTE)(more[i].x & 0xFF);
        p[i * 5 + 1] = (BYTE)(more[i].x >> 8);
        p[i * 5 + 2] = (BYTE)(more[i].y & 0xFF);
        p[i * 5 + 3] = (BYTE)(more[i].y >> 8);
    }
    HEAP_Unlock(block);
    // The end point in the record repeats the last point of the block, so both agree on where the
    // line ends.
    OBJ_SetBlock(l, OF_morePoints, block);
    OBJ_Set(l, OF_pointCount, 4);
    OBJ_SetPoint(l, OF_endPoint, POINT{2000, 1000});
    std::vector<DC_Record> log = record(l);
    ASSERT_GE(log.size(), 3u);
    int paths = 0;
    for (const DC_Record& r : log) {
        // The heads have shape 3, a polygon, so a polyline of 4 points is the path itself. Exactly
        // one shows that the segments are stroked together, which lets a dash pattern run on
        // around the corners.
        if (r.op == DCR_POLYLINE && r.points.size() == 4) {
            paths++;
            EXPECT_EQ(r.points[2].y, 1000);
        }
        if (r.op == DCR_POLYGON) {
            // With both tips checked against the outer points, a head at one of the two inner
            // corners would fail.
            bool atStart = r.points[1].x == 0 && r.points[1].y == 0;
            bool atEnd = r.points[1].x == 2000 && r.points[1].y == 1000;
            EXPECT_TRUE(atStart || atEnd);
        }
    }
    EXPECT_EQ(paths, 1);
    EXPECT_EQ(count(log, DCR_POLYGON), 2);
    // A damaged count never reads beyond the block.
    OBJ_Set(l, OF_pointCount, 60000);
    // The count says 60000, but the 15-byte block holds 3 points; with the one in the record that
    // makes at most 4.
    EXPECT_LE(OBJ_LinePoints(l).size(), 4u);
}

TEST_F(LineDrawTest, ALineCollapsedToAPointIsNotDrawn)
{
    // Equal end points give no direction for the head to be turned to, and a length of zero to
    // divide by. The call returns false and leaves the log empty, although an arrow was asked for.
    ObjRef l = line(KIND_STEMLINE, POINT{50, 50}, POINT{50, 50}, pen(0, 2), 0, arrow(3, 0));
    HDC rec = PLT_CreateRecordingDC();
    EXPECT_FALSE(LDRAW_Line(rec, l, ARROWS_BOTH));
    EXPECT_TRUE(PLT_RecordedCalls(rec)->empty());
    DeleteDC(rec);
}

}  // namespace
