#pragma once
// The three view modes (Actual Size, Current Page, Used Pages), scrolling to
// an object, the corner scroll and keeping the chart inside its extent.
#include "layout/updatepass.h"
#include "platform/types.h"
#include "store/objref.h"

enum : int { VIEW_ACTUAL = 0, VIEW_CURRENTPAGE = 1, VIEW_USEDPAGES = 2 };

// What other Parts supply: the current object (the editing layer's
// CurrentBox), menu checks of the View items and repainting the rulers.
// Null hooks are skipped.
struct VIEW_Hooks {
    ObjRef (*currentObject)(HWND chartWnd) = nullptr;
    void (*checkViewMenu)(HWND chartWnd, int mode) = nullptr;
    void (*repaintRulers)(HWND chartWnd) = nullptr;
};
void VIEW_SetHooks(const VIEW_Hooks& hooks);

// Scale of the Current Page view for a visible area of visiblePx pixels;
// `current` when the area is empty; within 1..32767.
int VIEW_PageScale(long margins, long pageStep, int pixelsPerInch, long visiblePx, int current);

// Sets the view mode (commands 2034 to 2036 give 0 to 2), the scale and the
// scroll position, recomputes the ranges and repaints. updateMenu: check the
// chosen View item and uncheck the others.
void VIEW_SetViewMode(HWND chartWnd, int mode, bool updateMenu);
// Applies the document's view mode again (after a size change).
void VIEW_ReapplyViewMode(HWND chartWnd);
// Scrolls to the current object, else the selected object highest on the
// chart, else the top box (the document's scrollToCurrent hook).
void VIEW_ScrollToCurrent(HWND chartWnd);
// Does in the chart window what an update pass reported: beeps, brings the
// current object (else the top box) into view, lets a Used Pages view follow
// the chart's pages, repaints.
void VIEW_ApplyPassReport(HWND chartWnd, const LAY_PassReport& report);
// Centres the view on an object unless it is wholly visible or the window is
// minimized; true when the view moved.
bool VIEW_ScrollToObject(HWND chartWnd, ObjRef obj);
// Ctrl+Home (toEnd false) and Ctrl+End; true when the positions changed.
bool VIEW_ScrollToCorner(HWND chartWnd, bool toEnd);
// Shifts every object inside the chart extent and repaints; 0, or 3041 when
// the chart is wider or higher than the extent.
int VIEW_KeepInsideExtent(HWND chartWnd);
// The selected object highest on the chart (smallest top, then smallest left).
ObjRef VIEW_TopmostSelected(HWND chartWnd);
