// Scrolling the chart window.
#include "edit/scrolling.h"

#include <algorithm>

#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/autoscroll.h"
#include "edit/dispatch.h"
#include "edit/feedback.h"
#include "edit/gestures.h"
#include "edit/help.h"
#include "edit/interaction.h"
#include "edit/rulers.h"
#include "platform/paint.h"
#include "platform/scroll.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "store/objects.h"

namespace {

// One pointer serves both scroll bars, which holds as long as both were created with the same
// window procedure.
WNDPROC g_standardProc = nullptr;

constexpr int LineDivisor = 5;
// Scrolling during a gesture goes at half the free speed: with a page of 20 steps, 2 steps at a
// time instead of 4.
constexpr int GestureDivisor = 10;
constexpr int FreeDivisor = 5;

HWND barOf(HWND chartWnd, int bar)
{
    return GetDlgItem(chartWnd, bar == SB_HORZ ? CHART_ID_HSCROLL : CHART_ID_VSCROLL);
}

int clampToRange(HWND chartWnd, int bar, int pos)
{
    HWND b = barOf(chartWnd, bar);
    // Without a bar there is no range to ask for, so only the lower bound of 0 applies.
    if (!b)
        return std::max(0, pos);
    int lo = 0, hi = 0;
    GetScrollRange(b, SB_CTL, &lo, &hi);
    // std::clamp needs its bounds in order, hence the max for an empty or reversed range.
    return std::clamp(pos, lo, std::max(lo, hi));
}

// Pixels that steps of 40 units make at Actual Size; false when they are no
// whole number of pixels (the window is then repainted instead).
bool stepPixels(int steps, int pixelsPerInch, int* out)
{
    long units = (long)steps * MAP_SCROLL_STEP * pixelsPerInch;
    // Shifting by a rounded number of pixels would leave the moved picture out of line with what
    // is painted afterwards. The output is not written in this case.
    if (units % MAP_ACTUAL_SCALE != 0)
        return false;
    *out = (int)(units / MAP_ACTUAL_SCALE);
    return true;
}

// Each axis's component of a direction: -1, 0 or 1.
POINT components(int direction)
{
    switch (direction) {
    case SCROLL_DOWNRIGHT: return POINT{1, 1};
    case SCROLL_DOWNLEFT: return POINT{-1, 1};
    case SCROLL_UPRIGHT: return POINT{1, -1};
    case SCROLL_UPLEFT: return POINT{-1, -1};
    case SCROLL_UP: return POINT{0, -1};
    case SCROLL_DOWN: return POINT{0, 1};
    case SCROLL_LEFT: return POINT{-1, 0};
    case SCROLL_RIGHT: return POINT{1, 0};
    default: return POINT{0, 0};
    }
}

}  // namespace

int SCRL_DirectionOf(int h, int v)
{
    static constexpr int kTable[3][3] = {
        {SCROLL_UPLEFT, SCROLL_UP, SCROLL_UPRIGHT},
        {SCROLL_LEFT, SCROLL_NONE, SCROLL_RIGHT},
        {SCROLL_DOWNLEFT, SCROLL_DOWN, SCROLL_DOWNRIGHT},
    };
    // Rows go by v and columns by h, each moved from -1..1 to 0..2. For example h = 5, v = -1 is
    // clamped to 1 and -1 and reads row 0, column 2: SCROLL_UPRIGHT.
    return kTable[std::clamp(v, -1, 1) + 1][std::clamp(h, -1, 1) + 1];
}

// A page of 12 steps gives 2; a page of 3 would give 0, and the minimum of 1 keeps the arrows
// working.
int SCRL_LineStep(int pageSteps) { return std::max(1, pageSteps / LineDivisor); }

int SCRL_PageSteps(HWND chartWnd, int bar)
{
    // The low word holds the horizontal page and the high word the vertical one.
    DWORD page = (DWORD)GetWindowLong(chartWnd, CHART_LONG_PAGESTEPS);
    return bar == SB_HORZ ? LOWORD(page) : HIWORD(page);
}

bool SCRL_ScrollTo(HWND chartWnd, int h, int v)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return false;
    POINT before = MAP_ScrollPos(chartWnd);
    h = clampToRange(chartWnd, SB_HORZ, h);
    v = clampToRange(chartWnd, SB_VERT, v);
    // Compared after clamping, so a request beyond the end of the range reports false;
    // SCRL_AutoscrollStep relies on that to see that the view did not move.
    if (h == before.x && v == before.y)
        return false;
    SIZE scale = MAP_ViewScale(doc);
    SIZE ppi = MAP_ScreenPixelsPerInch(chartWnd);
    int dx = 0, dy = 0;
    // The picture moves against the scroll position: going from 10 to 12 shifts it by -2 steps. If
    // either axis gives no whole pixel count, both fall back to repainting and the deltas go
    // unused.
    bool actualSize = scale.cx == MAP_ACTUAL_SCALE && scale.cy == MAP_ACTUAL_SCALE &&
                      stepPixels(before.x - h, ppi.cx, &dx) && stepPixels(before.y - v, ppi.cy, &dy);
    // Stored before UpdateWindow, so the repaint it triggers already finds the new position.
    MAP_SetScrollPos(chartWnd, h, v);
    if (actualSize) {
        RECT usable = MAP_VisiblePixels(chartWnd);
        ScrollWindow(chartWnd, dx, dy, &usable, &usable);
    } else {
        InvalidateRect(chartWnd, nullptr, TRUE);
    }
    UpdateWindow(chartWnd);
    if (h != before.x)
        RULE_Scroll(chartWnd, SB_HORZ, dx, !actualSize);
    if (v != before.y)
        RULE_Scroll(chartWnd, SB_VERT, dy, !actualSize);
    return true;
}

bool SCRL_Request(HWND chartWnd, int bar, int request, int thumb)
{
    int page = std::max(1, SCRL_PageSteps(chartWnd, bar));
    POINT pos = MAP_ScrollPos(chartWnd);
    int cur = bar == SB_HORZ ? pos.x : pos.y;
    int next;
    switch (request) {
    case SB_LINEUP: next = cur - SCRL_LineStep(page); break;
    case SB_LINEDOWN: next = cur + SCRL_LineStep(page); break;
    case SB_PAGEUP: next = cur - page; break;
    case SB_PAGEDOWN: next = cur + page; break;
    case SB_THUMBPOSITION: next = thumb; break;
    // Other requests, such as SB_THUMBTRACK, are refused, so the view moves when the thumb is
    // released and not while it is dragged.
    default: return false;
    }
    return bar == SB_HORZ ? SCRL_ScrollTo(chartWnd, next, pos.y) : SCRL_ScrollTo(chartWnd, pos.x, next);
}

int SCRL_Direction(const RECT& r, POINT p)
{
    // Right and bottom are exclusive. In a rectangle from 0 to 100, the point (100, 99) gives h =
    // 1 and v = 0; as 99 is the last row inside, v becomes 1 and the direction is down-right.
    int h = p.x < r.left ? -1 : p.x >= r.right ? 1 : 0;
    int v = p.y < r.top ? -1 : p.y >= r.bottom ? 1 : 0;
    // Beyond one edge and on the boundary of the other: the diagonal.
    if (h != 0 && v == 0)
        v = p.y == r.top ? -1 : p.y == r.bottom - 1 ? 1 : 0;
    else if (v != 0 && h == 0)
        h = p.x == r.left ? -1 : p.x == r.right - 1 ? 1 : 0;
    return SCRL_DirectionOf(h, v);
}

bool SCRL_Step(HWND chartWnd, int direction, bool gesture)
{
    POINT d = components(direction);
    if (d.x == 0 && d.y == 0)
        return false;
    int divisor = gesture ? GestureDivisor : FreeDivisor;
    // At least one step, so a small window still scrolls.
    int stepX = std::max(1, SCRL_PageSteps(chartWnd, SB_HORZ) / divisor);
    int stepY = std::max(1, SCRL_PageSteps(chartWnd, SB_VERT) / divisor);
    POINT pos = MAP_ScrollPos(chartWnd);
    return SCRL_ScrollTo(chartWnd, pos.x + d.x * stepX, pos.y + d.y * stepY);
}

void SCRL_AutoscrollStep(HWND chartWnd, POINT pt)
{
    InteractionState& s = EDIT_State();
    int direction = SCRL_Direction(AUTO_UsableRect(chartWnd), pt);
    if (direction == SCROLL_NONE) {
        // The pointer is back inside, so the autoscroll ends before anything is drawn.
        AUTO_Stop(chartWnd);
        return;
    }
    // The running gesture's outline (band, label square, move or resize
    // outline, rubber lines) goes before the view moves and comes back after.
    EDIT_DrawGestureOutline(chartWnd);
    bool moved = SCRL_Step(chartWnd, direction, s.dragMode != DRAG_IDLE);
    FEED_RemapOutline(chartWnd);
    EDIT_DrawGestureOutline(chartWnd);
    if (moved) {
        // The gesture follows the pointer into the newly shown part.
        MOUSE_Dispatch(chartWnd, WM_MOUSEMOVE, 0, s.lastPixel);
        // Tested after the dispatch, because handling the move may have stopped the autoscroll.
        // Setting the same timer id again restarts its interval and adds no second timer.
        if (s.autoscrollRunning)
            SetTimer(chartWnd, TIMER_AUTOSCROLL, AUTOSCROLL_MS);
    }
}

void SCRL_PageKey(HWND chartWnd, UINT key, bool control)
{
    if (!chartWnd || (key != VK_PRIOR && key != VK_NEXT))
        return;
    // With Control held the page keys work sideways: Page Up goes left, Page Down right.
    SCRL_Request(chartWnd, control ? SB_HORZ : SB_VERT, key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
}

LRESULT SCRL_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT taken = 0;
    if (HELP_Filter(w, msg, wParam, lParam, &taken, HELPAREA_SCROLLBAR))
        return taken;
    // DefWindowProc stands in until SCRL_SubclassScrollBars has stored the bars' former procedure.
    return g_standardProc ? CallWindowProc(g_standardProc, w, msg, wParam, lParam)
                          : DefWindowProc(w, msg, wParam, lParam);
}

void SCRL_SubclassScrollBars(HWND chartWnd)
{
    for (int bar : {SB_HORZ, SB_VERT}) {
        HWND b = barOf(chartWnd, bar);
        if (!b)
            continue;
        WNDPROC old = SubclassWindow(b, SCRL_WNDPROC);
        // On a bar that is already subclassed, the old procedure is SCRL_WNDPROC itself; storing
        // it would make the procedure call itself without end.
        if (old && old != SCRL_WNDPROC)
            g_standardProc = old;
    }
}
