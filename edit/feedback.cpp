// Selection feedback, handles and the captured outline context.
#include "edit/feedback.h"

#include <vector>

#include "doc/mapping.h"
#include "edit/chartdc.h"
#include "edit/icons.h"
#include "edit/interaction.h"
#include "layout/lines.h"
#include "layout/pagegrid.h"
#include "platform/muldiv.h"
#include "platform/window.h"
#include "store/records.h"
#include "store/selection.h"

namespace {

// Draws selection marks and drag outlines by inverting pixels, so the same drawing made twice
// leaves the window as it was. FEED_Show and FEED_Hide both run drawSelection and flip
// feedbackShown, which keeps the two in step; the selection, tool and mapping must therefore be
// the same at hide time as at show time. FEED_PaintMarks puts the marks back on a paint context
// without changing the flag. Outline gestures use a second path: FEED_BeginOutline keeps a
// prepared context in InteractionState until FEED_EndOutline gives it back.
constexpr int kHandleUnits = 10;     // handle half size at Actual Size
constexpr int kOutlineInflate = 10;  // the dotted outline around a shaped object (no tool)

bool hollowHandles(int kind) { return kind == KIND_FRAME || kind == KIND_GROUPFRAME; }

// A square of half size h around a pixel, inverted: filled or its frame.
void invertSquare(HDC dc, POINT c, SIZE h, bool filled)
{
    // The odd width keeps the square centred on the pixel: a half size of 4 gives 9 pixels, and 0
    // still gives one.
    int w = 2 * h.cx + 1, hh = 2 * h.cy + 1;
    int x = c.x - h.cx, y = c.y - h.cy;
    // Below 3 pixels there is no inside to leave open, so a hollow square is filled too.
    if (filled || w < 3 || hh < 3) {
        PatBlt(dc, x, y, w, hh, DSTINVERT);
        return;
    }
    PatBlt(dc, x, y, w, 1, DSTINVERT);
    PatBlt(dc, x, y + hh - 1, w, 1, DSTINVERT);
    // The upright sides leave out the top and bottom rows. A corner inverted twice would vanish.
    PatBlt(dc, x, y + 1, 1, hh - 2, DSTINVERT);
    PatBlt(dc, x + w - 1, y + 1, 1, hh - 2, DSTINVERT);
}

// A dotted inverted rectangle in pixels.
void invertDotted(HDC dc, const RECT& r)
{
    HPEN pen = CreatePen(PS_DOT, 0, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    int oldRop = SetROP2(dc, R2_NOT);
    int oldBk = SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SetBkMode(dc, oldBk);
    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    // The old pen goes back first, because a pen still selected into a context must not be
    // deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// One object's feedback on a context in pixels, converting through `map`.
void drawObject(HDC px, const ChartDC& map, ObjRef obj, SIZE half)
{
    int kind = OBJ_Kind(obj);
    bool tool = EDIT_State().currentTool != TOOL_NONE;
    if (KIND_IsShaped(kind)) {
        RECT b = OBJ_Bounds(obj);
        if (!tool) {
            // Inflated in chart units before conversion, so the gap around the object scales with
            // the view.
            RECT g{b.left - kOutlineInflate, b.top - kOutlineInflate, b.right + kOutlineInflate,
                   b.bottom + kOutlineInflate};
            invertDotted(px, map.toPixels(g));
            return;
        }
        for (int n = 1; n <= 8; ++n)
            invertSquare(px, map.toPixels(FEED_HandlePoint(b, n)), half, !hollowHandles(kind));
        return;
    }
    // Line points are hollow squares, filled only for attached lines while a tool is chosen.
    bool filled = tool && kind == KIND_ATTACHEDLINE;
    for (POINT p : OBJ_LinePoints(obj))
        invertSquare(px, map.toPixels(p), half, filled);
}

void drawSelection(HWND chartWnd, HDC px, const ChartDC& map)
{
    SIZE half = FEED_DisplayHalfSize(chartWnd, map.actualSize());
    int n = SEL_Count(chartWnd);
    for (int i = 0; i < n; ++i)
        drawObject(px, map, SEL_Item(chartWnd, i), half);
}

// A plain pixel context of the window.
struct PixelDC {
    HWND w;
    HDC dc;
    explicit PixelDC(HWND wnd) : w(wnd), dc(GetDC(wnd)) {}
    ~PixelDC()
    {
        if (dc)
            ReleaseDC(w, dc);
    }
};

bool iconsWanted()
{
    const InteractionState& s = EDIT_State();
    return s.currentTool == TOOL_NONE && EDIT_IsBox(s.currentBox) && !s.iconsSuppressed;
}

}  // namespace

SIZE FEED_HandleHalfSize(HWND chartWnd)
{
    SIZE& h = EDIT_State().handleHalfSize;
    // The reference points into InteractionState, so the measured size stays there for later
    // calls.
    if (h.cx == 0 && h.cy == 0) {
        SIZE ppi = MAP_ScreenPixelsPerInch(chartWnd);
        h.cx = (int)PLT_MulDiv(kHandleUnits, ppi.cx, MAP_UNITS_PER_INCH);
        h.cy = (int)PLT_MulDiv(kHandleUnits, ppi.cy, MAP_UNITS_PER_INCH);
    }
    return h;
}

SIZE FEED_DisplayHalfSize(HWND chartWnd, bool actualSize)
{
    SIZE h = FEED_HandleHalfSize(chartWnd);
    return actualSize ? h : SIZE{h.cx / 2, h.cy / 2};
}

POINT FEED_HandlePoint(const RECT& r, int n)
{
    // Halving the width, not the sum of the edges, rounds towards the left: edges 10 and 15 give
    // 12.
    int cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
    static const int col[8] = {0, 1, 2, 0, 2, 0, 1, 2};
    static const int row[8] = {0, 0, 0, 1, 1, 2, 2, 2};
    // Handle 5 becomes index 4, column 2 and row 1: the middle of the right edge. The mask keeps
    // the index within the tables, so 9 wraps to handle 1.
    int i = (n - 1) & 7;
    int xs[3] = {r.left, cx, r.right}, ys[3] = {r.top, cy, r.bottom};
    return POINT{xs[col[i]], ys[row[i]]};
}

void FEED_Show(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    if (!chartWnd)
        return;
    if (!s.feedbackShown) {
        ChartDC map(chartWnd);
        PixelDC px(chartWnd);
        drawSelection(chartWnd, px.dc, map);
        s.feedbackShown = true;
    }
    // The icons are drawn on every call, even when the marks were already shown.
    if (iconsWanted())
        ICON_Draw(chartWnd, s.currentBox, ICON_HasZone());
}

void FEED_Hide(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    if (!chartWnd || !s.feedbackShown)
        return;
    ChartDC map(chartWnd);
    PixelDC px(chartWnd);
    drawSelection(chartWnd, px.dc, map);
    s.feedbackShown = false;
}

// Leaves feedbackShown alone, so the caller must pair the call with the object's entering or
// leaving a shown selection.
void FEED_Toggle(HWND chartWnd, ObjRef obj)
{
    if (!chartWnd || !obj)
        return;
    ChartDC map(chartWnd);
    PixelDC px(chartWnd);
    drawObject(px.dc, map, obj, FEED_DisplayHalfSize(chartWnd, map.actualSize()));
}

void FEED_PaintMarks(HWND chartWnd, HDC dc)
{
    if (!EDIT_State().feedbackShown)
        return;
    ChartDC map(chartWnd);
    // The marks are computed in pixels, so the paint context's mapping and origins are put aside
    // for them and restored before the icons are drawn. The separate ChartDC still supplies the
    // chart mapping.
    SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetWindowOrg(dc, 0, 0);
    SetViewportOrg(dc, 0, 0);
    drawSelection(chartWnd, dc, map);
    RestoreDC(dc, -1);
    if (iconsWanted())
        ICON_DrawOn(chartWnd, dc, EDIT_State().currentBox);
}

void FEED_BeginOutline(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    // An outline still running is ended first, on its own window; otherwise its context and pen
    // would be lost.
    if (s.captureDC)
        FEED_EndOutline(s.captureWnd);
    SetCapture(chartWnd);
    s.captured = true;
    s.captureWnd = chartWnd;
    s.captureDC = GetDC(chartWnd);
    // The capture and the flag stand even without a context. The gesture then runs without an
    // outline, and FEED_EndOutline still releases the mouse.
    if (!s.captureDC)
        return;
    MAP_ApplyDisplayMapping(s.captureDC, chartWnd);
    SelectObject(s.captureDC, GetStockObject(HOLLOW_BRUSH));
    SetROP2(s.captureDC, R2_NOT);
    SetBkMode(s.captureDC, TRANSPARENT);
    SelectObject(s.captureDC, CreatePen(PS_DOT, 0, GetSysColor(COLOR_WINDOWTEXT)));
}

void FEED_EndOutline(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    if (s.captureDC) {
        // The dotted pen's handle was not kept, so swapping in a stock pen is how it is recovered.
        // It is deleted only after it has left the context.
        HGDIOBJ pen = SelectObject(s.captureDC, GetStockObject(BLACK_PEN));
        ReleaseDC(s.captureWnd ? s.captureWnd : chartWnd, s.captureDC);
        DeleteObject(pen);
    }
    s.captureDC = 0;
    s.captureWnd = 0;
    s.captured = false;
    if (GetCapture() == chartWnd)
        ReleaseCapture();
}

void FEED_DrawTrackRect()
{
    InteractionState& s = EDIT_State();
    if (!s.captureDC)
        return;
    const RECT& r = s.trackRect;
    Rectangle(s.captureDC, r.left, r.top, r.right, r.bottom);
    // GDI may batch drawing calls; flushing makes the outline follow the mouse at once.
    GdiFlush();
}

void FEED_RemapOutline(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    if (s.captureDC)
        MAP_ApplyDisplayMapping(s.captureDC, chartWnd);
}
