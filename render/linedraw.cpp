// Lines with pens and arrowheads.
#include "render/linedraw.h"

#include <cmath>
#include <cstdlib>

#include "platform/muldiv.h"
#include "render/boxdraw.h"
#include "store/linepoints.h"
#include "store/records.h"

namespace {

// Draws stored lines and single segments, with the arrowheads at their ends. LDRAW_Line takes
// points, pen and colour from an object, LDRAW_Segment from its caller, and both hand arrowheads
// to LDRAW_Arrow. That gets its polygon from ARROW_Points, which lays the shape out along +x and
// has ARROW_Rotate turn it about the tip. Pens and brushes made for one call are selected out of
// the context before they are deleted.
constexpr long UNIT = 32767;

long mulDiv(long v, long f) { return PLT_MulDiv(v, f, UNIT); }

// Integer square root of n, rounded to the nearest integer.
long roundedSqrt(int64_t n)
{
    if (n <= 0)
        return 0;
    int64_t r = (int64_t)std::sqrt((double)n);
    // The double root can miss by one for large n, since a double holds 53 bits; the two loops
    // bring r to the exact floor.
    while (r * r > n)
        r--;
    while ((r + 1) * (r + 1) <= n)
        r++;
    // r*r <= n < (r+1)^2; round up when n is nearer (r+1)^2: n > r^2 + r.
    return (long)(n > r * r + r ? r + 1 : r);
}

// Made on first use and kept for later calls, so callers must not delete it.
HBRUSH hollowFillBrush()
{
    static HBRUSH b = 0;
    if (!b)
        b = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    return b;
}

bool samePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

}  // namespace

int ARROW_BaseLength(int sizeCode)
{
    switch (sizeCode) {
    case 0: return 320;
    case 1: return 480;
    default: return 640;
    }
}

int ARROW_Dimension(int k, int sizeCode)
{
    // Keeps the division below from a zero divisor.
    if (k <= 0)
        return 0;
    // One decimal digit is carried for the rounding: k 25 at size code 0 gives 3200 / 25 = 128,
    // then 133 / 10 = 13 for 12.8.
    return (ARROW_BaseLength(sizeCode) * 10 / k + 5) / 10;
}

void ARROW_Rotate(POINT* pts, int count, POINT tip, POINT a, POINT b, bool reverse)
{
    long dx = (long)b.x - a.x, dy = (long)b.y - a.y;
    long c, s;
    if (dx == 0 && dy == 0)
        return;
    // Along an axis sine and cosine are exactly 0 or UNIT, so no root is taken and no rounding
    // enters.
    if (dx == 0) {
        c = 0;
        bool down = a.y < b.y;
        s = (down != reverse) ? UNIT : -UNIT;
    } else if (dy == 0) {
        bool right = a.x < b.x;
        // The points already lie along +x, so there is nothing to turn.
        if (right != reverse)
            return;
        c = -UNIT;
        s = 0;
    } else {
        long len = roundedSqrt((int64_t)dx * dx + (int64_t)dy * dy);
        if (len == 0)
            return;
        // The product is formed in 64 bits because long may have only 32. For dx 300 and dy 400,
        // len is 500, c is 19660 and s is 26213; the signs are put back below.
        c = (long)((int64_t)std::labs(dx) * UNIT / len);
        s = (long)((int64_t)std::labs(dy) * UNIT / len);
        if (dx < 0)
            c = -c;
        if (dy < 0)
            s = -s;
        // The opposite direction is a half turn, which negates both sine and cosine.
        if (reverse) {
            c = -c;
            s = -s;
        }
    }
    for (int i = 0; i < count; i++) {
        if (samePoint(pts[i], tip))
            continue;
        // Both offsets are taken before either coordinate is written, since the new y also needs
        // the old x.
        long px = (long)pts[i].x - tip.x, py = (long)pts[i].y - tip.y;
        pts[i].x = (int)(tip.x + mulDiv(px, c) - mulDiv(py, s));
        pts[i].y = (int)(tip.y + mulDiv(px, s) + mulDiv(py, c));
    }
}

// The dimensions are distances back from the tip and to either side of it, so a smaller divisor
// gives a longer part. The order of the points matters to LDRAW_Arrow, which for shape 1 expects
// the tip in the middle.
std::vector<POINT> ARROW_Points(int arrowByte, POINT from, POINT tip)
{
    int shape = ARROW_Shape(arrowByte), size = ARROW_SizeCode(arrowByte);
    int x0 = tip.x, y0 = tip.y;
    std::vector<POINT> pts;
    switch (shape) {
    case 1:
        // At size code 0 the barbs end 32 behind the tip and 13 to each side.
        pts = {{x0 - ARROW_Dimension(10, size), y0 + ARROW_Dimension(25, size)}, tip,
               {x0 - ARROW_Dimension(10, size), y0 - ARROW_Dimension(25, size)}};
        break;
    case 2:
    // Paired shapes share an outline; LDRAW_Arrow tells them apart by the fill.
    case 3:
        pts = {{x0 - ARROW_Dimension(10, size), y0 + ARROW_Dimension(20, size)}, tip,
               {x0 - ARROW_Dimension(10, size), y0 - ARROW_Dimension(20, size)}};
        break;
    case 4:
    case 5:
        pts = {{x0 - ARROW_Dimension(6, size), y0 + ARROW_Dimension(21, size)}, tip,
               {x0 - ARROW_Dimension(6, size), y0 - ARROW_Dimension(21, size)}};
        break;
    case 6:
    // Four points, with a notch in the back at three quarters of the depth, so the barbs reach
    // further back than the middle.
    case 7: {
        int d7 = ARROW_Dimension(7, size);
        pts = {tip, {x0 - d7, y0 + ARROW_Dimension(25, size)}, {x0 - (int)PLT_MulDiv(d7, 3, 4), y0},
               {x0 - d7, y0 - ARROW_Dimension(25, size)}};
        break;
    }
    default:
        return pts;
    }
    ARROW_Rotate(pts.data(), (int)pts.size(), tip, from, tip, false);
    return pts;
}

int LDRAW_AllowedArrows(int kind, int asked)
{
    // The result is a mask of what was asked: ARROWS_BOTH on a KIND_STEMLINE leaves ARROWS_END,
    // while ARROWS_START alone leaves 0.
    switch (kind) {
    case KIND_STEMLINE: return asked & ARROWS_END;
    case KIND_BRANCHLINE: return asked & ARROWS_START;
    case KIND_BARLINE: return 0;
    }
    return asked & ARROWS_BOTH;
}

HPEN LDRAW_MakePen(ObjRef line)
{
    return BOX_MakePen((int)OBJ_Get(line, OF_linePen), (COLORREF)OBJ_Get(line, OF_lineColor) & 0xFFFFFF);
}

void LDRAW_Arrow(HDC dc, int arrowByte, POINT from, POINT tip, int width, COLORREF color)
{
    std::vector<POINT> pts = ARROW_Points(arrowByte, from, tip);
    if (pts.empty())
        return;
    int shape = ARROW_Shape(arrowByte);
    HPEN pen = CreatePen(PS_SOLID, width, color);
    HGDIOBJ oldPen = SelectObject(dc, pen ? pen : GetStockObject(BLACK_PEN));
    if (shape == 1) {
        // The last barb is retraced to the tip, so the end pixel that Polyline leaves out is one
        // already drawn.
        POINT open[4] = {pts[0], pts[1], pts[2], pts[1]};
        Polyline(dc, open, 4);
    } else {
        // A hollow head is filled with the window colour rather than left open, which covers the
        // line running beneath it.
        bool filled = shape == 3 || shape == 5 || shape == 7;
        HBRUSH own = filled ? CreateSolidBrush(color) : 0;
        HGDIOBJ brush = filled ? (own ? own : GetStockObject(HOLLOW_BRUSH)) : hollowFillBrush();
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        Polygon(dc, pts.data(), (int)pts.size());
        SelectObject(dc, oldBrush);
        if (own)
            DeleteObject(own);
    }
    SelectObject(dc, oldPen);
    if (pen)
        DeleteObject(pen);
}

void LDRAW_Segment(HDC dc, POINT p, POINT q, int startArrow, int endArrow, int width, COLORREF color,
                      int arrows)
{
    MoveTo(dc, p.x, p.y);
    LineTo(dc, q.x, q.y);
    if (arrows & ARROWS_START)
        LDRAW_Arrow(dc, startArrow, q, p, width, color);
    if (arrows & ARROWS_END)
        LDRAW_Arrow(dc, endArrow, p, q, width, color);
    MoveTo(dc, q.x, q.y);
}

BOOL LDRAW_Line(HDC dc, ObjRef line, int arrows)
{
    std::vector<POINT> pts = OBJ_LinePoints(line);
    // Two equal points give no direction and no length, so nothing is drawn.
    if (pts.size() < 2 || (pts.size() == 2 && samePoint(pts[0], pts[1])))
        return FALSE;
    int kind = OBJ_Kind(line);
    int penByte = (int)OBJ_Get(line, OF_linePen);
    COLORREF color = (COLORREF)OBJ_Get(line, OF_lineColor) & 0xFFFFFF;
    int allowed = LDRAW_AllowedArrows(kind, arrows);
    HPEN pen = LDRAW_MakePen(line);
    // With the null pen the line itself is invisible, but arrowheads still show because
    // LDRAW_Arrow makes its own pen.
    HGDIOBJ oldPen = SelectObject(dc, pen ? pen : GetStockObject(NULL_PEN));

    // One path, so that a dash pattern runs on across the vertices; a solid
    // line is stroked back as well so that its last pixel is drawn.
    Polyline(dc, pts.data(), (int)pts.size());
    if (PEN_StyleCode(penByte) == PS_SOLID) {
        std::vector<POINT> back(pts.rbegin(), pts.rend());
        Polyline(dc, back.data(), (int)back.size());
    }
    size_t n = pts.size();
    int width = PEN_Width(penByte);
    // Each head takes its direction from the vertex next to its end, not from the far end of the
    // polyline.
    if (allowed & ARROWS_START)
        LDRAW_Arrow(dc, (int)OBJ_Get(line, OF_startArrow), pts[1], pts[0], width, color);
    if (allowed & ARROWS_END)
        LDRAW_Arrow(dc, (int)OBJ_Get(line, OF_endArrow), pts[n - 2], pts[n - 1], width, color);
    MoveTo(dc, pts[n - 1].x, pts[n - 1].y);

    SelectObject(dc, oldPen);
    if (pen)
        DeleteObject(pen);
    return TRUE;
}

void LDRAW_Sample(HDC dc, POINT p, POINT q, int arrowByte, int penByte, COLORREF color)
{
    HPEN pen = BOX_MakePen(penByte, color);
    HGDIOBJ oldPen = SelectObject(dc, pen ? pen : GetStockObject(NULL_PEN));
    LDRAW_Segment(dc, p, q, 0, arrowByte, PEN_Width(penByte), color, ARROWS_END);
    SelectObject(dc, oldPen);
    if (pen)
        DeleteObject(pen);
}
