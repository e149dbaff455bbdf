// The editing state and the routing table.
#include "edit/interaction.h"

#include "doc/document.h"
#include "edit/routes.h"
#include "platform/gdi.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

// One state serves every chart window, so it must be reset when a chart closes.
InteractionState g_state;
MOUSE_Routes g_routes;

}  // namespace

InteractionState& EDIT_State() { return g_state; }

void MOUSE_SetRoutes(const MOUSE_Routes& routes) { g_routes = routes; }
const MOUSE_Routes& MOUSE_GetRoutes() { return g_routes; }

// Timers, device context and capture are given up before the reset, which would lose the handles
// needed to release them. Only the two tool fields and the handle size survive.
void EDIT_ChartClosing(HWND chartWnd)
{
    InteractionState& s = g_state;
    for (UINT t : {TIMER_AUTOSCROLL, TIMER_PENDINGMOVE, TIMER_HOVER})
        KillTimer(chartWnd, t);
    if (s.captureDC)
        ReleaseDC(s.captureWnd, s.captureDC);
    if (GetCapture() == chartWnd)
        ReleaseCapture();
    InteractionState fresh;
    fresh.currentTool = s.currentTool;
    fresh.previousTool = s.previousTool;
    fresh.handleHalfSize = s.handleHalfSize;
    s = fresh;
}

ObjRef EDIT_Doc(HWND chartWnd) { return DOC_OfChart(chartWnd); }

bool EDIT_Protected(HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    // A window without a document counts as unprotected.
    return doc && DOC_Get(doc, DF_protectedFlag) != 0;
}

// The null and view checks come before the kind is read from the object.
bool EDIT_IsBox(ObjRef obj) { return obj && HEAP_View(obj) && OBJ_Kind(obj) == KIND_BOX; }

// A chart window without a parent stands in for its own main window; null gives null.
HWND EDIT_MainWindow(HWND chartWnd)
{
    HWND p = chartWnd ? GetParent(chartWnd) : 0;
    return p ? p : chartWnd;
}

bool EDIT_IsKeyMessage(UINT msg)
{
    return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP || msg == WM_CHAR ||
           msg == WM_SYSCHAR;
}

void EDIT_ReleaseForModal()
{
    if (GetCapture())
        ReleaseCapture();
}
