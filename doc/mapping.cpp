// The chart window's display mapping, visible rectangle, scroll positions
// and ranges, and the rectangle and number helpers.
#include "doc/mapping.h"

#include <algorithm>
#include <cstdlib>

#include "doc/document.h"
#include "layout/pagegrid.h"
#include "platform/muldiv.h"
#include "platform/paint.h"
#include "platform/scroll.h"
#include "platform/window.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

// One flag serves all chart windows. Setting it neither repaints nor recomputes scroll ranges; the
// insets and the visible rectangle pick it up at their next call.
bool g_rulers = false;

// The clamp runs on the long value before it is narrowed to int. The lower bound of 1 keeps zero
// out of the window extent that MAP_SetDisplayMapping sets.
int clampScale(long v) { return (int)std::clamp<long>(v, MAP_MIN_SCALE, MAP_MAX_SCALE); }

// The scroll bars are child controls found by id, so the result is null when the chart window has
// no such child. Callers test for that.
HWND scrollBar(HWND chartWnd, int bar)
{
    return GetDlgItem(chartWnd, bar == SB_HORZ ? CHART_ID_HSCROLL : CHART_ID_VSCROLL);
}

// Ruler sizes in pixels: the width of the vertical ruler and the height of
// the horizontal one.
int rulerWidthPx() { return GetSystemMetrics(SM_CXHSCROLL) - 2; }
int rulerHeightPx() { return GetSystemMetrics(SM_CYVSCROLL) - 2; }

// Pixels to chart units along an axis at the document's scale.
int pixelsToUnits(int px, int scale, int ppi) { return (int)PLT_MulDiv(px, scale, ppi); }

}  // namespace

void MAP_SetRulersShown(bool shown) { g_rulers = shown; }
bool MAP_RulersShown() { return g_rulers; }

SIZE MAP_ViewScale(ObjRef doc)
{
    // Without a document both axes get 320 units to the inch, the same scale as Actual Size.
    if (!doc)
        return SIZE{MAP_ACTUAL_SCALE, MAP_ACTUAL_SCALE};
    return SIZE{clampScale(DOC_Get(doc, DF_viewScale, 0)), clampScale(DOC_Get(doc, DF_viewScale, 1))};
}

SIZE MAP_ScreenPixelsPerInch(HWND chartWnd)
{
    HDC dc = GetDC(chartWnd);
    SIZE s{96, 96};
    if (dc) {
        // The floor of 1 matters because these values serve as divisors in pixelsToUnits and as
        // viewport extents.
        s.cx = std::max(1, GetDeviceCaps(dc, LOGPIXELSX));
        s.cy = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
        ReleaseDC(chartWnd, dc);
    } else {
        s.cx = std::max(1, PLT_ScreenDeviceCaps(LOGPIXELSX));
        s.cy = std::max(1, PLT_ScreenDeviceCaps(LOGPIXELSY));
    }
    return s;
}

POINT MAP_ScrollPos(HWND chartWnd)
{
    HWND h = scrollBar(chartWnd, SB_HORZ), v = scrollBar(chartWnd, SB_VERT);
    // The bars count only as a pair. If either is missing, both positions come from the document,
    // so the two axes never mix sources.
    if (h && v)
        return POINT{GetScrollPos(h, SB_CTL), GetScrollPos(v, SB_CTL)};
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return POINT{};
    return POINT{(int)DOC_Get(doc, DF_scrollPos, 0), (int)DOC_Get(doc, DF_scrollPos, 1)};
}

// With scroll bars present the position goes to the bars alone and the document's stored one is
// left untouched. The bars' current range limits it, so a caller changing both must set the range
// first. Without bars there is no upper limit, just a floor of 0.
void MAP_SetScrollPos(HWND chartWnd, int h, int v)
{
    HWND hb = scrollBar(chartWnd, SB_HORZ), vb = scrollBar(chartWnd, SB_VERT);
    if (hb && vb) {
        int lo, hi;
        GetScrollRange(hb, SB_CTL, &lo, &hi);
        // std::clamp needs its upper bound not below the lower one; max(lo, hi) guarantees that
        // even for a reversed range.
        SetScrollPos(hb, SB_CTL, std::clamp(h, lo, std::max(lo, hi)), TRUE);
        GetScrollRange(vb, SB_CTL, &lo, &hi);
        SetScrollPos(vb, SB_CTL, std::clamp(v, lo, std::max(lo, hi)), TRUE);
        return;
    }
    if (ObjRef doc = DOC_OfChart(chartWnd)) {
        DOC_Set(doc, DF_scrollPos, std::max(0, h), 0);
        DOC_Set(doc, DF_scrollPos, std::max(0, v), 1);
    }
}

int MAP_LeftInset(HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return 0;
    int inset = (int)DOC_Get(doc, DF_marginLeft);
    // The ruler has a fixed width in pixels, so its width in chart units grows with the scale: 15
    // pixels at 96 per inch are 50 units at scale 320 and 100 units at scale 640.
    if (g_rulers)
        inset += pixelsToUnits(rulerWidthPx(), MAP_ViewScale(doc).cx, MAP_ScreenPixelsPerInch(chartWnd).cx);
    return inset;
}

int MAP_TopInset(HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return 0;
    int inset = (int)DOC_Get(doc, DF_marginTop);
    if (g_rulers)
        inset += pixelsToUnits(rulerHeightPx(), MAP_ViewScale(doc).cy, MAP_ScreenPixelsPerInch(chartWnd).cy);
    return inset;
}

// One viewScale of chart units fills pixelsPerInch pixels, so a larger scale draws a smaller
// chart. At scale 320 and 96 pixels per inch, 320 units take 96 pixels; at scale 640 they take 48.
void MAP_SetDisplayMapping(HDC dc, SIZE viewScale, SIZE pixelsPerInch, POINT scrollPos, int leftInset,
                           int topInset)
{
    // The mode has to be anisotropic before the extents are set, since GDI ignores extents in its
    // fixed-scale modes.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, clampScale(viewScale.cx), clampScale(viewScale.cy));
    SetViewportExt(dc, std::max(1, (int)pixelsPerInch.cx), std::max(1, (int)pixelsPerInch.cy));
    // The inset is subtracted so that chart position 0 lands to the right of and below the margin
    // and ruler. With an inset of 160, scroll position 0 gives origin -160, and position 10 gives
    // 400 - 160 = 240.
    SetWindowOrg(dc, scrollPos.x * MAP_SCROLL_STEP - leftInset, scrollPos.y * MAP_SCROLL_STEP - topInset);
    SetViewportOrg(dc, 0, 0);
}

void MAP_ApplyDisplayMapping(HDC dc, HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    // The resolution comes from the context being drawn on, not from the window.
    SIZE ppi{std::max(1, GetDeviceCaps(dc, LOGPIXELSX)), std::max(1, GetDeviceCaps(dc, LOGPIXELSY))};
    MAP_SetDisplayMapping(dc, MAP_ViewScale(doc), ppi, MAP_ScrollPos(chartWnd), MAP_LeftInset(chartWnd),
                          MAP_TopInset(chartWnd));
}

RECT MAP_VisiblePixels(HWND chartWnd, bool withRulers)
{
    RECT r;
    GetClientRect(chartWnd, &r);
    r.right -= GetSystemMetrics(SM_CXVSCROLL) - 1;
    r.bottom -= GetSystemMetrics(SM_CYHSCROLL) - 1;
    if (g_rulers || withRulers) {
        r.left += GetSystemMetrics(SM_CXVSCROLL) - 1;
        r.top += GetSystemMetrics(SM_CYHSCROLL) - 2;
    }
    // A window smaller than its bars and rulers yields an empty rectangle instead of an inverted
    // one, so widths and heights taken from the result are never negative.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

// Converts the two corners with the window's current scroll position and scale, so the result is
// out of date once either changes. If no context can be had, the input comes back unconverted,
// still in pixels.
RECT MAP_PixelsToChart(HWND chartWnd, const RECT& r)
{
    HDC dc = GetDC(chartWnd);
    if (!dc)
        return r;
    MAP_ApplyDisplayMapping(dc, chartWnd);
    POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    DPtoLP(dc, p, 2);
    ReleaseDC(chartWnd, dc);
    return MAP_NormalizeRect(RECT{p[0].x, p[0].y, p[1].x, p[1].y});
}

RECT MAP_ChartToPixels(HWND chartWnd, const RECT& r)
{
    HDC dc = GetDC(chartWnd);
    if (!dc)
        return r;
    // The mapping must be on the context before LPtoDP, which converts by whatever mapping the
    // context holds.
    MAP_ApplyDisplayMapping(dc, chartWnd);
    POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    LPtoDP(dc, p, 2);
    ReleaseDC(chartWnd, dc);
    return MAP_NormalizeRect(RECT{p[0].x, p[0].y, p[1].x, p[1].y});
}

RECT MAP_VisibleChartRect(HWND chartWnd, bool withRulers)
{
    return MAP_PixelsToChart(chartWnd, MAP_VisiblePixels(chartWnd, withRulers));
}

// The added step makes a remainder reachable. With margins 320, extent 4010 and 1000 units
// visible, n is 3330; 83 steps cover 3320 and step 84 shows the last 10. A chart that fits
// entirely still gets a maximum of 1.
int MAP_ScrollRangeMax(long margins, long extent, long visible)
{
    long n = margins + extent - visible;
    if (n < 0)
        n = 0;
    // The cap keeps the maximum within a signed 16-bit value.
    return (int)std::min<long>(n / MAP_SCROLL_STEP + 1, 32767);
}

// Reads the scale through the visible rectangle, so a new view scale must be stored in the
// document before this is called.
void MAP_SetScrollRanges(HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return;
    RECT vis = MAP_VisibleChartRect(chartWnd);
    long visW = vis.right - vis.left, visH = vis.bottom - vis.top;
    int hMax = MAP_ScrollRangeMax(DOC_Get(doc, DF_marginLeft) + DOC_Get(doc, DF_marginRight),
                                  PAGE_ExtentWidth(doc), visW);
    int vMax = MAP_ScrollRangeMax(DOC_Get(doc, DF_marginTop) + DOC_Get(doc, DF_marginBottom),
                                  PAGE_ExtentHeight(doc), visH);
    // The position is read before the ranges change, because setting a range can itself move a
    // bar's position. It is put back below, cut to the new maximum.
    POINT pos = MAP_ScrollPos(chartWnd);
    if (HWND hb = scrollBar(chartWnd, SB_HORZ))
        SetScrollRange(hb, SB_CTL, 0, hMax, TRUE);
    if (HWND vb = scrollBar(chartWnd, SB_VERT))
        SetScrollRange(vb, SB_CTL, 0, vMax, TRUE);
    MAP_SetScrollPos(chartWnd, std::clamp<int>(pos.x, 0, hMax), std::clamp<int>(pos.y, 0, vMax));
    // The low word holds the visible width and the high word the visible height, both in scroll
    // steps.
    SetWindowLong(chartWnd, CHART_LONG_PAGESTEPS,
                  MAKELONG((WORD)(visW / MAP_SCROLL_STEP), (WORD)(visH / MAP_SCROLL_STEP)));
}

void MAP_InvalidateChartRect(HWND chartWnd, const RECT& r)
{
    RECT g{r.left - 100, r.top - 100, r.right + 100, r.bottom + 100};
    RECT px = MAP_ChartToPixels(chartWnd, g);
    // The last argument asks for the background to be erased too, which clears what was drawn
    // there before.
    InvalidateRect(chartWnd, &px, TRUE);
}

// Lets a caller start from RECT{} and add rectangles one by one. Just the all-zero rectangle is
// skipped; one of zero width elsewhere still extends the union. Inputs should be normalized, since
// the minimum and maximum are taken edge by edge.
RECT MAP_UnionRect(const RECT& a, const RECT& b)
{
    auto empty = [](const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; };
    if (empty(a))
        return b;
    if (empty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT MAP_NormalizeRect(const RECT& r)
{
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

// Shared edges count as contained, so a rectangle contains itself.
bool MAP_RectContains(const RECT& o, const RECT& i)
{
    return i.left >= o.left && i.top >= o.top && i.right <= o.right && i.bottom <= o.bottom;
}

// The comparisons are strict, so rectangles that merely share an edge do not meet: 0 to 10 and 10
// to 20 are apart.
bool MAP_RectsMeet(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Goes to device pixels and back, so the context must already carry the mapping in use. At 320
// units to 96 pixels a pixel is about 3.33 units, and the step in whole units varies with
// rounding.
int MAP_NextPixelX(HDC dc, int x)
{
    POINT p{x, 0};
    LPtoDP(dc, &p, 1);
    p.x += 1;
    DPtoLP(dc, &p, 1);
    return p.x;
}

int MAP_NextPixelY(HDC dc, int y)
{
    POINT p{0, y};
    LPtoDP(dc, &p, 1);
    p.y += 1;
    DPtoLP(dc, &p, 1);
    return p.y;
}

RECT MAP_GrowByPixel(HDC dc, const RECT& r)
{
    return RECT{r.left, r.top, MAP_NextPixelX(dc, r.right), MAP_NextPixelY(dc, r.bottom)};
}

// Scales the offset from one corner to the other rectangle's size. With x from 0..100 to 200..400,
// 25 becomes 200 + 25 * 200 / 100 = 250. The source rectangle's width and height are the divisors.
POINT MAP_MapPoint(POINT p, const RECT& from, const RECT& to)
{
    long fw = from.right - from.left, fh = from.bottom - from.top;
    long tw = to.right - to.left, th = to.bottom - to.top;
    return POINT{to.left + (int)PLT_MulDiv(p.x - from.left, tw, fw),
                 to.top + (int)PLT_MulDiv(p.y - from.top, th, fh)};
}

RECT MAP_MapRect(const RECT& r, const RECT& from, const RECT& to)
{
    POINT a = MAP_MapPoint(POINT{r.left, r.top}, from, to);
    POINT b = MAP_MapPoint(POINT{r.right, r.bottom}, from, to);
    // The corners are not reordered, so a mirrored target rectangle gives a mirrored result.
    return RECT{a.x, a.y, b.x, b.y};
}

std::string MAP_FormatNumber(int value)
{
    // The cast keeps the low 16 bits, so 40000 is written as -25536.
    int v = (int16_t)value;
    return std::to_string(v);
}

// Signs and spaces are not digits, so they give 0 as well. A caller cannot tell a refused text
// from a typed zero.
long MAP_ParseNumber(const char* text)
{
    if (!text || !*text)
        return 0;
    long v = 0;
    for (const char* p = text; *p; p++) {
        if (*p < '0' || *p > '9')
            return 0;
        int digit = *p - '0';
        // Tests before multiplying, so v never passes the limit. With v at 214748364, digit 7 is
        // accepted and gives 2147483647, while digit 8 lowers the bound to 214748363 and the text
        // is refused.
        if (v > (0x7FFFFFFF - digit) / 10)
            return 0;
        v = v * 10 + digit;
    }
    return v;
}
