// Autoscroll's timer and its plain step.
#include "edit/autoscroll.h"

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/chartdc.h"
#include "edit/dispatch.h"
#include "edit/feedback.h"
#include "edit/gestures.h"
#include "edit/hittest.h"
#include "edit/interaction.h"
#include "edit/routes.h"
#include "platform/paint.h"
#include "platform/timer.h"
#include "platform/window.h"

namespace {

// -1, 0 or 1 per axis: where the point lies against the rectangle.
POINT direction(const RECT& r, POINT p)
{
    // The right and bottom edges already count as outside: with r.right at 500, x = 499 gives 0
    // and x = 500 gives 1.
    POINT d;
    d.x = p.x < r.left ? -1 : p.x >= r.right ? 1 : 0;
    d.y = p.y < r.top ? -1 : p.y >= r.bottom ? 1 : 0;
    return d;
}

// One scroll step (40 units) per axis in the direction; true when the view moved.
bool scrollBy(HWND chartWnd, POINT d)
{
    POINT before = MAP_ScrollPos(chartWnd);
    MAP_SetScrollPos(chartWnd, before.x + d.x, before.y + d.y);
    // The position is read back, so a request that had no effect at the end of the range counts as
    // no move.
    POINT after = MAP_ScrollPos(chartWnd);
    if (after.x == before.x && after.y == before.y)
        return false;
    InvalidateRect(chartWnd, nullptr, TRUE);
    // Painting at once lets the caller draw the outline on the finished picture instead of having
    // a later repaint wipe it out.
    UpdateWindow(chartWnd);
    for (int id : {CHART_ID_HRULER, CHART_ID_VRULER})
        if (HWND ruler = GetDlgItem(chartWnd, id))
            InvalidateRect(ruler, nullptr, TRUE);
    return true;
}

}  // namespace

RECT AUTO_UsableRect(HWND chartWnd)
{
    RECT r = MAP_VisibleChartRect(chartWnd);
    // A pointer on the very first column thus counts as outside and scrolls left, even if it
    // cannot go further.
    r.left += 1;
    return r;
}

void AUTO_Check(HWND chartWnd, POINT pt)
{
    InteractionState& s = EDIT_State();
    bool outside = !HIT_RectHolds(AUTO_UsableRect(chartWnd), pt);
    if (outside && !s.autoscrollRunning) {
        // If SetTimer fails the flag stays false, and the next mouse move tries again.
        s.autoscrollRunning = SetTimer(chartWnd, TIMER_AUTOSCROLL, AUTOSCROLL_MS) != 0;
    } else if (!outside && s.autoscrollRunning) {
        AUTO_Stop(chartWnd);
    }
}

void AUTO_Stop(HWND chartWnd)
{
    KillTimer(chartWnd, TIMER_AUTOSCROLL);
    EDIT_State().autoscrollRunning = false;
}

void AUTO_Step(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    // For the band the last pixel is mapped anew, because the same pixel stands for another chart
    // point after each scroll.
    POINT pt = s.dragMode == DRAG_BAND || s.dragMode == DRAG_IDLE ? MOUSE_PixelToChart(chartWnd, s.lastPixel)
                                                                  : s.lastPoint;
    // An installed step routine takes over completely, including the decision when to stop the
    // timer.
    if (const auto step = MOUSE_GetRoutes().autoscrollStep) {
        step(chartWnd, pt);
        return;
    }
    POINT d = direction(AUTO_UsableRect(chartWnd), pt);
    if (d.x == 0 && d.y == 0) {
        AUTO_Stop(chartWnd);
        return;
    }
    // The gesture's outline goes before the view moves and comes back after.
    EDIT_DrawGestureOutline(chartWnd);
    bool moved = scrollBy(chartWnd, d);
    FEED_RemapOutline(chartWnd);
    EDIT_DrawGestureOutline(chartWnd);
    // The resting mouse sends no moves of its own, so one is dispatched at the old pixel and the
    // gesture follows the scrolled view. Without movement the timer has nothing left to do.
    if (moved)
        MOUSE_Dispatch(chartWnd, WM_MOUSEMOVE, 0, s.lastPixel);
    else
        AUTO_Stop(chartWnd);
}
