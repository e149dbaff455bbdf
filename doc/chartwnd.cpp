// The chart window procedure and the paint pass.
#include "doc/chartwnd.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "doc/document.h"
#include "doc/mapping.h"
#include "doc/viewmode.h"
#include "layout/pagegrid.h"
#include "platform/metrics.h"
#include "platform/muldiv.h"
#include "platform/paint.h"
#include "platform/scroll.h"
#include "render/boxdraw.h"
#include "render/linedraw.h"
#include "render/textdraw.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

CHRT_Hooks g_hooks;
bool g_grid = false;
HPEN g_dottedPen = 0;
HPEN g_framePen = 0;
HBRUSH g_windowBrush = 0;

constexpr int UPDATE_GROW = 20;
constexpr int UPDATE_GROW_LIMIT = 32748;
constexpr int TEXT_CULL_MARGIN = 20;

// What the sweeps need of a record, read under one lock.
struct ObjHead {
    // One ObjHead is reused for object after object and readHead fills only the fields of the kind
    // it finds, so the others may hold values of an earlier object. Test the kind before using
    // listed, the text heights or the two points.
    int kind = 0;
    ObjRef prev = NULL_REF, next = NULL_REF;
    RECT bounds;
    bool selected = false;
    bool listed = false;
    int textAbove = 0, textBelow = 0;
    POINT first, end;
};

// Copies the fields out and unlocks the record before returning, so no lock is held while the
// caller draws. False, with h unchanged, when the record cannot be locked; the sweeps stop there.
bool readHead(ObjRef o, ObjHead* h)
{
    const BYTE* p = HEAP_Lock(o);
    if (!p)
        return false;
    auto rd = [&](ObjField f, int i = 0) { return REC_Read(p, OBJ_FIELDS[f], i); };
    h->kind = (int)rd(OF_kind);
    h->prev = (ObjRef)rd(OF_prevObject);
    h->next = (ObjRef)rd(OF_nextObject);
    h->bounds = RECT{(int)rd(OF_bounds, 0), (int)rd(OF_bounds, 1), (int)rd(OF_bounds, 2), (int)rd(OF_bounds, 3)};
    h->selected = rd(OF_selectedMark) != 0;
    if (KIND_IsShaped(h->kind)) {
        h->listed = (rd(OF_styleFlags) & SF_LISTED) != 0;
        h->textAbove = (int)rd(OF_textHeightAbove);
        h->textBelow = (int)rd(OF_textHeightBelow);
    } else {
        h->first = POINT{(int)rd(OF_placePoint, 0), (int)rd(OF_placePoint, 1)};
        h->end = POINT{(int)rd(OF_endPoint, 0), (int)rd(OF_endPoint, 1)};
    }
    HEAP_Unlock(o);
    return true;
}

// Culling in 32 bits.
bool headMeets(const ObjHead& h, const RECT& u)
{
    int32_t l = h.bounds.left, t = h.bounds.top, r = h.bounds.right, b = h.bounds.bottom;
    // The bounds may be stored with their corners reversed, so they are put in order before the
    // comparison.
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    // An object without width or height could never pass the strict comparison below. A level line
    // from 100 to 400 at height 200 becomes 99, 199, 401, 201.
    if (l == r || t == b) {
        l -= 1;
        t -= 1;
        r += 1;
        b += 1;
    }
    // Text above and below a box lies outside its bounds. With a top of 500 and 30 units of text
    // above, the box counts from 500 - (30 + 20) = 450.
    if (h.kind == KIND_BOX) {
        if (h.textAbove != 0)
            t -= h.textAbove + TEXT_CULL_MARGIN;
        if (h.textBelow != 0)
            b += h.textBelow + TEXT_CULL_MARGIN;
    }
    // Strict on all four sides: rectangles that only share an edge do not meet.
    return l < u.right && u.left < r && t < u.bottom && u.top < b;
}

bool wanted(const ObjHead& h, const RECT& u, bool onlySelected)
{
    return (!onlySelected || h.selected) && headMeets(h, u);
}

// Draws the shapes and texts of the frames (or else the boxes and labels) wanted,
// walking the ring from the head backwards; a listed box draws only its text.
bool drawBackwards(HDC dc, ObjRef doc, ObjRef head, long count, const RECT& u, bool onlySelected, bool drawText,
                   bool frames)
{
    bool drew = false;
    ObjHead h;
    ObjRef o = head;
    // The walk ends after count objects, at a null link, at an unreadable record or on coming back
    // to the head, so a damaged ring cannot keep it running.
    for (long i = 0; i < count && o && readHead(o, &h); i++) {
        bool inPass = frames ? h.kind == KIND_FRAME || h.kind == KIND_GROUPFRAME
                             : h.kind == KIND_BOX || h.kind == KIND_LABEL;
        if (inPass && wanted(h, u, onlySelected)) {
            if (!(h.kind == KIND_BOX && h.listed))
                BOX_DrawShape(dc, o);
            TEXT_DrawObjectText(dc, doc, o, drawText, 0);
            drew = true;
        }
        o = h.prev;
        if (o == head)
            break;
    }
    return drew;
}

// The offsets of one pixel push the outer borders just outside the client area and let the
// children join. With a width of 800 and a bar of 17, the horizontal bar runs from -1 to 784,
// where the joystick starts, and the vertical bar ends at 801.
void layOutChildren(HWND w)
{
    RECT c;
    GetClientRect(w, &c);
    int cx = c.right, cy = c.bottom;
    int sbW = GetSystemMetrics(SM_CXVSCROLL), sbH = GetSystemMetrics(SM_CYHSCROLL);
    int rulerH = GetSystemMetrics(SM_CYVSCROLL) - 1, rulerW = GetSystemMetrics(SM_CXHSCROLL) - 1;
    auto place = [&](int id, int x, int y, int width, int height) {
        // A child that does not exist is passed over, and a window smaller than its bars gives
        // sizes of 0, not negative ones.
        if (HWND child = GetDlgItem(w, id))
            MoveWindow(child, x, y, std::max(0, width), std::max(0, height), TRUE);
    };
    place(CHART_ID_HSCROLL, -1, cy - sbH + 1, cx - sbW + 2, sbH);
    place(CHART_ID_VSCROLL, cx - sbW + 1, -1, sbW, cy - sbH + 2);
    place(CHART_ID_JOYSTICK, cx - sbW + 1, cy - sbH + 1, sbW, sbH);
    place(CHART_ID_HRULER, -1, -1, cx - sbW + 2, rulerH);
    place(CHART_ID_VRULER, -1, rulerH - 2, rulerW, cy - sbH - rulerH + 4);
}

// Scrolling by steps of 40 units (the wheel), and the scroll bars when the
// editing layer does not take their messages: lines, pages (window long 12), the thumb.
void scroll(HWND w, int bar, int code, int thumb)
{
    POINT pos = MAP_ScrollPos(w);
    LONG page = GetWindowLong(w, CHART_LONG_PAGESTEPS);
    // The low word holds the steps across, the high word those down. At least 1, so that a page
    // click still moves before the window long has been filled.
    int pageSteps = std::max(1, (int)(bar == SB_HORZ ? LOWORD(page) : HIWORD(page)));
    int cur = bar == SB_HORZ ? pos.x : pos.y;
    int next = cur;
    switch (code) {
    case SB_LINEUP: next = cur - 1; break;
    case SB_LINEDOWN: next = cur + 1; break;
    case SB_PAGEUP: next = cur - pageSteps; break;
    case SB_PAGEDOWN: next = cur + pageSteps; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = thumb; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = 32767; break;
    default: return;
    }
    int h = bar == SB_HORZ ? next : pos.x, v = bar == SB_HORZ ? pos.y : next;
    // The hook takes over the whole move, repaint included; the code after it is the plain way
    // without an editing layer.
    if (g_hooks.scrollTo) {
        g_hooks.scrollTo(w, h, v);
        return;
    }
    MAP_SetScrollPos(w, h, v);
    // The position is read back, since the one asked for may not be the one set; the repaint
    // depends on a real change.
    POINT now = MAP_ScrollPos(w);
    if (now.x != pos.x || now.y != pos.y)
        InvalidateRect(w, nullptr, TRUE);
}

// The mouse wheel: each notch is the desktop's number of arrow steps; Shift
// turns the wheel across. Turns smaller than a notch add up.
void wheel(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Remainders are kept for each direction, indexed by SB_HORZ and SB_VERT, and last from one
    // message to the next.
    static int pending[2] = {0, 0};
    bool across = msg == WM_MOUSEHWHEEL || (LOWORD((DWORD)lParam) & MK_SHIFT);
    int bar = across ? SB_HORZ : SB_VERT;
    // Turning the wheel away from the user scrolls up, and to the left with Shift;
    // tilting it to the right scrolls right.
    int turn = (short)wParam;
    // With 3 lines per notch and a WHEEL_DELTA of 120, a turn of 30 away from the user adds -90,
    // which is no step yet. A second one makes -180: one step up, with -60 left over.
    pending[bar] += (msg == WM_MOUSEHWHEEL ? turn : -turn) * PLT_WheelScrollLines();
    int steps = pending[bar] / WHEEL_DELTA;
    pending[bar] -= steps * WHEEL_DELTA;
    for (int i = 0; i < std::abs(steps); ++i)
        scroll(w, bar, steps > 0 ? SB_LINEDOWN : SB_LINEUP, 0);
}

void paint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (!dc)
        return;
    // WM_ERASEBKGND erases nothing, so the background is filled here. It must come before the
    // paint pass, which sets the chart mapping, because rcPaint is in pixels.
    FillRect(dc, &ps.rcPaint, CHRT_WindowBrush());
    CHRT_PaintPass(w, dc, ps.rcPaint);
    EndPaint(w, &ps);
}

// The grid steps are an inch or a centimetre: 32,000 units are 100 inches at 320 units per inch,
// and 100 inches are 254 cm. The metric remainder of 127 is half the divisor and rounds to the
// nearest unit.
int gridDivisor(bool metric) { return metric ? 254 : 100; }
int gridRemainder(bool metric) { return metric ? 127 : 0; }

}  // namespace

void CHRT_SetHooks(const CHRT_Hooks& hooks) { g_hooks = hooks; }
const CHRT_Hooks& CHRT_GetHooks() { return g_hooks; }

void CHRT_SetUpView(HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return;
    // The positions are read before the layout and set after the ranges, so the view returns to
    // what the document held on entry.
    POINT saved{(int)DOC_Get(doc, DF_scrollPos, 0), (int)DOC_Get(doc, DF_scrollPos, 1)};
    layOutChildren(chartWnd);
    MAP_SetScrollRanges(chartWnd);
    MAP_SetScrollPos(chartWnd, saved.x, saved.y);
}
void CHRT_SetGridShown(bool shown) { g_grid = shown; }
bool CHRT_GridShown() { return g_grid; }

void CHRT_FreeDrawingObjects()
{
    // The handles are zeroed as they are deleted, so a second call does nothing and the next use
    // builds them again.
    for (HGDIOBJ* o : {&g_dottedPen, &g_framePen, &g_windowBrush}) {
        if (*o)
            DeleteObject(*o);
        *o = 0;
    }
}

// Replaces all three objects at once, so a handle obtained earlier is dead after this call; fetch
// it again for each use. Width 0 gives pens one pixel wide at every view scale.
void CHRT_RebuildDrawingObjects()
{
    CHRT_FreeDrawingObjects();
    g_dottedPen = CreatePen(PS_DOT, 0, GetSysColor(COLOR_WINDOWTEXT));
    g_framePen = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_WINDOWFRAME));
    g_windowBrush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
}

HPEN CHRT_FramePen()
{
    if (!g_framePen)
        CHRT_RebuildDrawingObjects();
    return g_framePen;
}

HBRUSH CHRT_WindowBrush()
{
    if (!g_windowBrush)
        CHRT_RebuildDrawingObjects();
    return g_windowBrush;
}

bool CHRT_ObjectMeets(ObjRef obj, const RECT& update)
{
    ObjHead h;
    return readHead(obj, &h) && headMeets(h, update);
}

bool CHRT_DrawObjects(HDC dc, ObjRef doc, const RECT& u, bool onlySelected, bool drawText)
{
    ObjRef head = DOC_Ref(doc, DF_ringHead);
    long count = DOC_Get(doc, DF_objectCount);
    // An empty chart has no head to start from.
    if (!head || count <= 0)
        return false;
    // 1: frames, from the head backwards, so that boxes are drawn over them.
    bool drew = drawBackwards(dc, doc, head, count, u, onlySelected, drawText, true);
    // 2: lines, from the first object forwards.
    ObjHead h;
    // The ring is closed, so the object after the head is the first one and the head itself comes
    // last in this sweep.
    ObjRef first = readHead(head, &h) ? h.next : NULL_REF;
    ObjRef o = first;
    for (long i = 0; i < count && o && readHead(o, &h); i++) {
        // A line whose two ends coincide is not drawn. LDRAW_Line stands before the "or" so that
        // it runs even when something has been drawn already.
        if (KIND_IsLine(h.kind) && !(h.first.x == h.end.x && h.first.y == h.end.y) && wanted(h, u, onlySelected))
            drew = LDRAW_Line(dc, o, ARROWS_BOTH) || drew;
        o = h.next;
        if (o == first)
            break;
    }
    // 3: boxes and labels, from the head backwards.
    return drawBackwards(dc, doc, head, count, u, onlySelected, drawText, false) || drew;
}

void CHRT_DrawPageBoundaries(HDC dc, ObjRef doc, const RECT& u)
{
    int32_t w = (int32_t)PAGE_UsableWidth(doc), h = (int32_t)PAGE_UsableHeight(doc);
    if (w <= 0 || h <= 0)
        return;
    // Whole pages only: a usable width of 3,040 gives 10 columns, and the level boundaries end at
    // 30,400.
    int32_t cols = 32000 / w, rows = 32000 / h;
    int32_t extentR = w * cols, extentB = h * rows;
    if (!g_dottedPen)
        CHRT_RebuildDrawingObjects();
    HGDIOBJ old = SelectObject(dc, g_dottedPen);
    for (int32_t i = 0; i <= rows; i++) {
        int32_t y = h * i;
        if (y < u.top || y > u.bottom)
            continue;
        // Each boundary is cut to the part inside both the update rectangle and the page extent;
        // nothing is drawn when no length remains.
        int32_t x0 = std::max<int32_t>(0, u.left), x1 = std::min<int32_t>(u.right, extentR);
        if (x0 < x1) {
            MoveTo(dc, x0, y);
            LineTo(dc, x1, y);
        }
    }
    for (int32_t i = 0; i <= cols; i++) {
        int32_t x = w * i;
        if (x < u.left || x > u.right)
            continue;
        int32_t y0 = std::max<int32_t>(0, u.top), y1 = std::min<int32_t>(extentB, u.bottom);
        if (y0 < y1) {
            MoveTo(dc, x, y0);
            LineTo(dc, x, y1);
        }
    }
    // The shared pen must not stay selected, since GDI does not delete a pen that is still
    // selected into a context.
    SelectObject(dc, old);
}

int CHRT_GridDot(int i, bool metric)
{
    // Inches: dot 3 is 96,000 / 100 = 960. Metric: dot 1 is (32,000 + 127) / 254 = 126, where
    // plain division would cut 125.98 to 125.
    return (int)(((int32_t)i * 32000 + gridRemainder(metric)) / gridDivisor(metric));
}

int CHRT_GridHalfDot(int i, bool metric)
{
    // Numerator and divisor are doubled to keep the half step in whole numbers. Half dot 0 is
    // 32,000 / 200 = 160 in inches and 32,254 / 508 = 63 in metric.
    return (int)(((int32_t)(2 * i + 1) * 32000 + 2 * gridRemainder(metric)) / (2 * gridDivisor(metric)));
}

bool CHRT_GridIsFine(HDC dc, ObjRef doc)
{
    bool metric = DOC_Get(doc, DF_metric) == 1;
    int step = CHRT_GridDot(1, metric);
    // Two points are converted and subtracted so that the scroll origin cancels out and only the
    // length of a step is left.
    POINT p[2] = {{0, 0}, {step, 0}};
    LPtoDP(dc, p, 2);
    return std::abs(p[1].x - p[0].x) > 2 * GetSystemMetrics(SM_CYMENU);
}

void CHRT_DrawGrid(HDC dc, ObjRef doc, const RECT& u, bool fine)
{
    bool metric = DOC_Get(doc, DF_metric) == 1;
    int32_t right = std::min<int32_t>(u.right, (int32_t)PAGE_ExtentWidth(doc));
    int32_t bottom = std::min<int32_t>(u.bottom, (int32_t)PAGE_ExtentHeight(doc));
    // Dots lie only between the chart origin and the page extent, whatever the update rectangle
    // covers beyond them.
    int32_t left = std::max<int32_t>(u.left, 0), top = std::max<int32_t>(u.top, 0);
    if (left >= right || top >= bottom)
        return;
    int d = gridDivisor(metric);
    // Positions along one axis within [lo, hi).
    auto positions = [&](int32_t lo, int32_t hi, bool halves) {
        std::vector<int32_t> out;
        // Starts one step early, so that neither rounding in the quotient nor a half dot is lost.
        // For lo = 480 in inches the quotient is 1.5; even if it is rounded up to 2, stepping back
        // to 1 finds the half dot at 480.
        int32_t i = (int32_t)PLT_MulDiv(lo, d, 32000);
        if (i > 0)
            i--;
        for (;; i++) {
            int32_t a = CHRT_GridDot(i, metric);
            // Dots rise with i, and a half dot lies after its dot, so nothing further can fall
            // below hi.
            if (a >= hi)
                break;
            if (a >= lo)
                out.push_back(a);
            if (halves) {
                int32_t b = CHRT_GridHalfDot(i, metric);
                if (b >= lo && b < hi)
                    out.push_back(b);
            }
        }
        return out;
    };
    std::vector<int32_t> xs = positions(left, right, fine);
    std::vector<int32_t> ys = positions(top, bottom, fine);
    COLORREF c = GetSysColor(COLOR_WINDOWTEXT);
    for (int32_t y : ys)
        for (int32_t x : xs)
            SetPixel(dc, x, y, c);
}

bool CHRT_DrawChart(HDC dc, ObjRef doc, const RECT& update, bool drawText, bool grid)
{
    if (!doc)
        return false;
    CHRT_DrawPageBoundaries(dc, doc, update);
    if (grid)
        CHRT_DrawGrid(dc, doc, update, CHRT_GridIsFine(dc, doc));
    RECT u = update;
    // Only the objects use the grown rectangle; boundaries and grid keep the exact one. One less
    // than the limit, 32,747, grows to 32,767, the largest 16-bit coordinate; from the limit on,
    // no side grows.
    if (u.right < UPDATE_GROW_LIMIT && u.bottom < UPDATE_GROW_LIMIT) {
        u.left -= UPDATE_GROW;
        u.top -= UPDATE_GROW;
        u.right += UPDATE_GROW;
        u.bottom += UPDATE_GROW;
    }
    if (DOC_Get(doc, DF_objectCount) <= 0)
        return false;
    return CHRT_DrawObjects(dc, doc, u, false, drawText);
}

void CHRT_PaintPass(HWND chartWnd, HDC dc, const RECT& updatePixels)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return;
    // The mapping comes first: DPtoLP below converts with it, and all drawing after it is in chart
    // units.
    MAP_ApplyDisplayMapping(dc, chartWnd);
    if (GetDeviceCaps(dc, TECHNOLOGY) != DT_RASPRINTER) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    SIZE scale = MAP_ViewScale(doc);
    // Both scales must be the actual one for the text to be drawn in full; otherwise it is
    // greeked.
    bool actualSize = scale.cx == MAP_ACTUAL_SCALE && scale.cy == MAP_ACTUAL_SCALE;
    POINT p[2] = {{updatePixels.left, updatePixels.top}, {updatePixels.right, updatePixels.bottom}};
    DPtoLP(dc, p, 2);
    RECT u = MAP_NormalizeRect(RECT{p[0].x, p[0].y, p[1].x, p[1].y});
    CHRT_DrawChart(dc, doc, u, actualSize, g_grid);
    if (DOC_Get(doc, DF_objectCount) > 0 && g_hooks.drawSelectionMarks)
        g_hooks.drawSelectionMarks(chartWnd, dc);
}

LRESULT CHRT_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        // The document is built by the caller that creates the window.
        return 0;
    case WM_DESTROY: {
        // The editing layer lets go of the chart first.
        LRESULT ignored = 0;
        if (g_hooks.routeMessage)
            g_hooks.routeMessage(w, WM_DESTROY, wParam, lParam, &ignored);
        // Runs whatever the hook answered. If the chart was closed before DestroyWindow,
        // CHART_CloseChart finds no document and frees none again.
        CHART_CloseChart(w);
        return 0;
    }
    case WM_SIZE:
        // A size message sent while the window is still being created is ignored, because it is
        // not yet the chart window. setUpView in the document code sends another once it is.
        if (w == CHART_ChartWindow()) {
            layOutChildren(w);
            VIEW_ReapplyViewMode(w);
        }
        return 0;
    case WM_PAINT:
        paint(w);
        return 0;
    case WM_ERASEBKGND:
        return 1;   // the paint pass erases inside the update area
    case WM_CLOSE:
        // Closing only hides the tools; the message never reaches DefWindowProc, which would
        // destroy the window.
        if (CHART_GetHooks().hideTools)
            CHART_GetHooks().hideTools();
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        LRESULT result = 0;
        // Scroll bar messages go to the editing layer first, while the wheel goes straight to
        // scroll, which reaches that layer through scrollTo.
        if (g_hooks.routeMessage && g_hooks.routeMessage(w, msg, wParam, lParam, &result))
            return result;
        scroll(w, msg == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam, LOWORD((DWORD)lParam));
        return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        wheel(w, msg, wParam, lParam);
        return 0;
    default: {
        // Mouse, activation and timer messages belong to the editing layer.
        LRESULT result = 0;
        if (g_hooks.routeMessage && g_hooks.routeMessage(w, msg, wParam, lParam, &result))
            return result;
        return DefWindowProc(w, msg, wParam, lParam);
    }
    }
}
