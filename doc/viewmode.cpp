// View modes, scrolling to an object, the corner scroll, keeping the chart
// inside its extent.
#include "doc/viewmode.h"

#include <algorithm>

#include "doc/document.h"
#include "doc/mapping.h"
#include "layout/pagegrid.h"
#include "platform/msgqueue.h"
#include "platform/muldiv.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"

namespace {

// One set of hooks serves all chart windows, and VIEW_SetHooks replaces it whole: a hook left null
// in the new set is switched off.
VIEW_Hooks g_hooks;

// In scroll steps: 800 steps of 40 units are 32000 units, or 100 inches at 320 to the inch.
constexpr int CORNER_MAX_POS = 800;

struct Margins {
    long left, top, right, bottom;
};

Margins marginsOf(ObjRef doc)
{
    return Margins{DOC_Get(doc, DF_marginLeft), DOC_Get(doc, DF_marginTop), DOC_Get(doc, DF_marginRight),
                   DOC_Get(doc, DF_marginBottom)};
}

// Bounding rectangle of the selection; false when nothing is selected.
bool selectionBounds(HWND chartWnd, RECT* out)
{
    RECT u{};
    bool any = false;
    int n = SEL_Count(chartWnd);
    for (int i = 0; i < n; i++) {
        ObjRef o = SEL_Item(chartWnd, i);
        if (!o)
            continue;
        // The union starts from an all-zero rectangle, which MAP_UnionRect treats as nothing, so
        // the first object's bounds are taken as they are.
        u = MAP_UnionRect(u, MAP_NormalizeRect(OBJ_Bounds(o)));
        any = true;
    }
    *out = u;
    return any;
}

// Gives NULL_REF when no hook is installed, which sends callers on to their fallbacks.
ObjRef currentObject(HWND chartWnd)
{
    return g_hooks.currentObject ? g_hooks.currentObject(chartWnd) : NULL_REF;
}

void repaint(HWND chartWnd, bool rulers)
{
    InvalidateRect(chartWnd, nullptr, TRUE);
    if (rulers && g_hooks.repaintRulers)
        g_hooks.repaintRulers(chartWnd);
}

// Zero-based page number of a coordinate. With a step of 2401, an edge at 2400 is on page 0 and
// one at 2401 on page 1. Negative edges count as page 0, and a step that is not positive cannot
// cause a division by zero.
long pageIndex(long edge, long step) { return step > 0 && edge > 0 ? edge / step : 0; }

}  // namespace

void VIEW_SetHooks(const VIEW_Hooks& hooks) { g_hooks = hooks; }

// Finds the units per inch at which margins and page exactly fill the visible pixels. 2720 units
// over 680 pixels at 96 per inch give 2720 * 96 / 680 = 384.
int VIEW_PageScale(long margins, long pageStep, int pixelsPerInch, long visiblePx, int current)
{
    if (visiblePx <= 0)
        return std::clamp(current, MAP_MIN_SCALE, MAP_MAX_SCALE);
    long s = PLT_MulDiv(margins + pageStep, pixelsPerInch, visiblePx);
    return (int)std::clamp<long>(s, MAP_MIN_SCALE, MAP_MAX_SCALE);
}

ObjRef VIEW_TopmostSelected(HWND chartWnd)
{
    ObjRef best = NULL_REF;
    RECT bestR{};
    int n = SEL_Count(chartWnd);
    for (int i = 0; i < n; i++) {
        ObjRef o = SEL_Item(chartWnd, i);
        if (!o)
            continue;
        RECT r = MAP_NormalizeRect(OBJ_Bounds(o));
        // The test for no best yet comes first, so the zeroed bestR is never compared. On equal
        // corners the object earlier in the selection stays.
        if (!best || r.top < bestR.top || (r.top == bestR.top && r.left < bestR.left)) {
            best = o;
            bestR = r;
        }
    }
    return best;
}

// Works out a scale and position for the mode, then stores the scale, resets the ranges and sets
// the position, in that order: the ranges depend on the stored scale and the position is clamped
// to the ranges. An unknown mode is treated as Actual Size.
void VIEW_SetViewMode(HWND chartWnd, int mode, bool updateMenu)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return;
    if (mode < VIEW_ACTUAL || mode > VIEW_USEDPAGES)
        mode = VIEW_ACTUAL;
    if (updateMenu && g_hooks.checkViewMenu)
        g_hooks.checkViewMenu(chartWnd, mode);
    // The old scale is kept for two uses: it stays in force when the visible area is empty, and it
    // shows at the end whether the scale changed.
    SIZE oldScale = MAP_ViewScale(doc);
    int scale = oldScale.cx;
    Margins m = marginsOf(doc);
    // Pages lie one step apart, so page k begins at k times the step.
    long stepW = PAGE_UsableWidth(doc) + 1, stepH = PAGE_UsableHeight(doc) + 1;
    // Measured in pixels, which do not depend on the scale, so this can be done before the new
    // scale is known.
    RECT vis = MAP_VisiblePixels(chartWnd);
    long visW = vis.right - vis.left, visH = vis.bottom - vis.top;
    SIZE ppi = MAP_ScreenPixelsPerInch(chartWnd);
    POINT pos{};
    bool keepPos = false;

    switch (mode) {
    case VIEW_ACTUAL:
        scale = MAP_ACTUAL_SCALE;
        // MAP_SetScrollRanges preserves the present position within the new range, and
        // VIEW_ScrollToCurrent then moves it if needed.
        keepPos = true;
        break;
    case VIEW_CURRENTPAGE: {
        // The larger scale draws the smaller chart, so taking the maximum makes both the width and
        // the height of the page fit.
        if (visW > 0 && visH > 0)
            scale = std::max(VIEW_PageScale(m.left + m.right, stepW, ppi.cx, visW, scale),
                             VIEW_PageScale(m.top + m.bottom, stepH, ppi.cy, visH, scale));
        RECT r{};
        ObjRef cur = currentObject(chartWnd);
        // With neither a current object nor a selection, the rectangle stays all zero and the
        // first page is shown.
        if (cur)
            r = MAP_NormalizeRect(OBJ_Bounds(cur));
        else
            selectionBounds(chartWnd, &r);
        // Snaps to the start of the page holding the left edge. With a step of 2401, an edge at
        // 5000 is on page 2, which starts at 4802, so the position is 4802 / 40 = 120.
        pos.x = (int)(pageIndex(r.left, stepW) * stepW / MAP_SCROLL_STEP);
        pos.y = (int)(pageIndex(r.top, stepH) * stepH / MAP_SCROLL_STEP);
        break;
    }
    case VIEW_USEDPAGES: {
        RECT all{};
        PAGE_AllObjectsBounds(doc, &all);
        // First and last page touched in each direction. Objects from 100 to 5000 with a step of
        // 2401 reach from page 0 to page 2, so the scale must fit three pages across.
        long a = pageIndex(all.left, stepW), b = pageIndex(all.right, stepW);
        long c = pageIndex(all.top, stepH), d = pageIndex(all.bottom, stepH);
        if (visW > 0 && visH > 0)
            scale = (int)std::clamp<long>(
                std::max(PLT_MulDiv((b - a + 1) * stepW + m.left + m.right, ppi.cx, visW),
                         PLT_MulDiv((d - c + 1) * stepH + m.top + m.bottom, ppi.cy, visH)),
                MAP_MIN_SCALE, MAP_MAX_SCALE);
        break;
    }
    }
    DOC_Set(doc, DF_viewScale, scale, 0);
    DOC_Set(doc, DF_viewScale, scale, 1);
    // The mode is stored before the scrolling below because VIEW_ScrollToObject reads it; a
    // leftover Current Page value would send it back into this method.
    DOC_Set(doc, DF_viewMode, mode);
    MAP_SetScrollRanges(chartWnd);
    if (!keepPos)
        MAP_SetScrollPos(chartWnd, pos.x, pos.y);
    if (mode == VIEW_ACTUAL)
        VIEW_ScrollToCurrent(chartWnd);
    repaint(chartWnd, scale != oldScale.cx || scale != oldScale.cy || updateMenu);
}

void VIEW_ReapplyViewMode(HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (doc)
        VIEW_SetViewMode(chartWnd, (int)DOC_Get(doc, DF_viewMode), false);
}

// VIEW_ScrollToObject does the moving, so nothing happens when the target is already wholly
// visible.
void VIEW_ScrollToCurrent(HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return;
    ObjRef target = currentObject(chartWnd);
    if (!target)
        target = VIEW_TopmostSelected(chartWnd);
    if (!target)
        target = DOC_Ref(doc, DF_topBox);
    if (target)
        VIEW_ScrollToObject(chartWnd, target);
}

void VIEW_ApplyPassReport(HWND chartWnd, const LAY_PassReport& report)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return;
    for (int i = 0; i < report.beeps; ++i)
        MessageBeep(0);
    if (report.scrollIntoView) {
        ObjRef box = currentObject(chartWnd);
        if (!box)
            box = DOC_Ref(doc, DF_topBox);
        if (box)
            VIEW_ScrollToObject(chartWnd, box);
    }
    // Just this mode takes its scale from the bounds of the objects, so it has to be worked out
    // again when the pages change.
    if (report.followPages && DOC_Get(doc, DF_viewMode) == VIEW_USEDPAGES)
        VIEW_ReapplyViewMode(chartWnd);
    if (report.invalidate)
        InvalidateRect(chartWnd, nullptr, TRUE);
}

bool VIEW_ScrollToObject(HWND chartWnd, ObjRef obj)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc || !obj || IsIconic(chartWnd))
        return false;
    RECT b = MAP_NormalizeRect(OBJ_Bounds(obj));
    RECT vis = MAP_VisibleChartRect(chartWnd);
    if (MAP_RectContains(vis, b))
        return false;
    // This mode shows whole pages, so the page is chosen anew by setting the mode again instead of
    // centring. The result is true without comparing positions.
    if (DOC_Get(doc, DF_viewMode) == VIEW_CURRENTPAGE) {
        VIEW_SetViewMode(chartWnd, VIEW_CURRENTPAGE, false);
        return true;
    }
    bool shaped = KIND_IsShaped(OBJ_Kind(obj));
    long visW = vis.right - vis.left, visH = vis.bottom - vis.top;
    // Shaped objects are centred on their middle, others on their top left corner. The inset is
    // added because the mapping subtracts it from the origin. For left 4000, width 800, 3000
    // visible and inset 160: (4000 + 400 - 1500 + 160) / 40 = 76.
    long h = (b.left + (shaped ? (b.right - b.left) / 2 : 0) - visW / 2 + MAP_LeftInset(chartWnd)) / MAP_SCROLL_STEP;
    long v = (b.top + (shaped ? (b.bottom - b.top) / 2 : 0) - visH / 2 + MAP_TopInset(chartWnd)) / MAP_SCROLL_STEP;
    POINT old = MAP_ScrollPos(chartWnd);
    MAP_SetScrollRanges(chartWnd);
    MAP_SetScrollPos(chartWnd, (int)std::max(0L, h), (int)std::max(0L, v));
    // Read back because the range may have cut the requested position; the result reports real
    // movement.
    POINT now = MAP_ScrollPos(chartWnd);
    repaint(chartWnd, true);
    return now.x != old.x || now.y != old.y;
}

// The start corner is position 0, 0. The end corner brings the far edge of the last used page,
// margins included, to the edge of the view. A chart without objects is left alone.
bool VIEW_ScrollToCorner(HWND chartWnd, bool toEnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    RECT all{};
    if (!doc || !PAGE_AllObjectsBounds(doc, &all))
        return false;
    POINT old = MAP_ScrollPos(chartWnd);
    long h = 0, v = 0;
    if (toEnd) {
        Margins m = marginsOf(doc);
        long stepW = PAGE_UsableWidth(doc) + 1, stepH = PAGE_UsableHeight(doc) + 1;
        RECT vis = MAP_VisibleChartRect(chartWnd);
        long across = pageIndex(all.right, stepW) + 1, down = pageIndex(all.bottom, stepH) + 1;
        // With margins of 320 together, three pages of 2401 and 3000 units visible, this is (320 +
        // 7203 - 3000) / 40 = 113.
        h = (m.left + m.right + across * stepW - (vis.right - vis.left)) / MAP_SCROLL_STEP;
        v = (m.top + m.bottom + down * stepH - (vis.bottom - vis.top)) / MAP_SCROLL_STEP;
        h = std::clamp<long>(h, 0, CORNER_MAX_POS);
        v = std::clamp<long>(v, 0, CORNER_MAX_POS);
    }
    if (h == old.x && v == old.y)
        return false;
    // The ranges are not recomputed here; the target is clamped to the ranges the scroll bars
    // already have.
    MAP_SetScrollPos(chartWnd, (int)h, (int)v);
    repaint(chartWnd, true);
    return true;
}

int VIEW_KeepInsideExtent(HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return 0;
    int err = PAGE_KeepInsideExtent(doc);
    // The repaint follows success alone; on an error the code goes back to the caller and the
    // window is not invalidated.
    if (!err)
        InvalidateRect(chartWnd, nullptr, TRUE);
    return err;
}
