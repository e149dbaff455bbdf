// Routing of the chart window's mouse, activation and timer messages.
#include "edit/routing.h"

#include "doc/document.h"
#include "edit/autoscroll.h"
#include "edit/chartdc.h"
#include "edit/dispatch.h"
#include "edit/feedback.h"
#include "edit/hittest.h"
#include "edit/iconhandler.h"
#include "edit/icons.h"
#include "edit/interaction.h"
#include "edit/routes.h"
#include "edit/toolstate.h"
#include "edit/toolwnd.h"
#include "platform/cursor.h"
#include "platform/paint.h"
#include "platform/syscmd.h"
#include "platform/window.h"
#include "store/records.h"
#include "store/selection.h"

namespace {

constexpr int kHelpOnIcon = 8901;
constexpr int kHelpInChart = 8801;

// The casts to short keep the sign. During capture the pointer can lie left of or above the client
// area: a low word of 0xFFFB must read as -5, not 65531.
POINT pointOf(LPARAM lp) { return POINT{(short)LOWORD((DWORD)lp), (short)HIWORD((DWORD)lp)}; }

bool helpMode()
{
    // An unset route counts as help mode off, so presses and moves take the ordinary path.
    const auto mode = MOUSE_GetRoutes().contextHelpMode;
    return mode && mode();
}

void showHelp(int topic)
{
    if (const auto show = MOUSE_GetRoutes().showHelp)
        show(topic);
}

bool onIcon(HWND chartWnd, POINT px)
{
    return EDIT_State().iconsActive && ICON_AtPoint(chartWnd, px) != ICON_NONE;
}

void leavePasteModeUnlessOnTarget(HWND chartWnd, POINT px)
{
    InteractionState& s = EDIT_State();
    // A press on an add-box icon or on a box keeps paste mode on, since it may be the paste
    // target. A press anywhere else ends the mode and then still runs through the rest of
    // leftButton as an ordinary press.
    if (!s.pasteMode || onIcon(chartWnd, px))
        return;
    HIT_Found f;
    HIT_Test(chartWnd, MOUSE_PixelToChart(chartWnd, px), true, &f);
    if (EDIT_IsBox(f.obj))
        return;
    if (const auto leave = MOUSE_GetRoutes().leavePasteMode)
        leave(chartWnd);
    // Cleared here as well, so the mode ends even when no leavePasteMode route is set.
    s.pasteMode = false;
    EDIT_SetToolCursor();
}

// After the icons: an activating click is no editing click; while counting,
// the dispatcher gets no left-button messages.
void commonTail(HWND chartWnd, UINT msg, WPARAM keys, POINT px)
{
    InteractionState& s = EDIT_State();
    if (s.activationClick) {
        // The press was dropped with the flag still set. The release clears the flag but is
        // dropped too, so the dispatcher gets neither half of the activating click.
        if (msg == WM_LBUTTONUP)
            s.activationClick = false;
        return;
    }
    // Right-button presses come through here too and are held back in the same way. Mouse moves
    // are not, because mouseMove calls the dispatcher directly.
    if (s.multiAddState != MULTI_COUNTING)
        MOUSE_Dispatch(chartWnd, msg, keys, px);
}

void leftButton(HWND chartWnd, UINT msg, WPARAM keys, POINT px)
{
    InteractionState& s = EDIT_State();
    // Releases skip the help and paste tests, so a captured gesture still gets its end.
    if (msg != WM_LBUTTONUP) {
        if (helpMode()) {
            showHelp(onIcon(chartWnd, px) ? kHelpOnIcon : kHelpInChart);
            return;
        }
        if (s.activationClick)
            return;
        leavePasteModeUnlessOnTarget(chartWnd, px);
    }
    bool shift = (keys & MK_SHIFT) != 0;
    // Without capture the icons get single presses and Shift double clicks; a plain double click
    // goes to the tail alone, and so does a release. With capture they get all three messages.
    bool forIcons = msg == WM_LBUTTONUP ? s.captured
                                        : (s.captured || msg == WM_LBUTTONDOWN || (msg == WM_LBUTTONDBLCLK && shift));
    if (s.iconsActive && forIcons && !s.activationClick)
        ICON_Handler(chartWnd, msg, keys, px);
    commonTail(chartWnd, msg, keys, px);
}

void mouseMove(HWND chartWnd, WPARAM keys, POINT px)
{
    InteractionState& s = EDIT_State();
    if (!helpMode()) {
        if (chartWnd != CHART_ChartWindow()) {
            SetCursor(LoadCursor(0, IDC_ARROW));
            return;
        }
        // While the mouse is captured the cursor is left as the running gesture set it.
        if (!s.captured)
            EDIT_SetToolCursor();
    }
    // Timer messages carry no position, so the pending-move timer and the autoscroll step dispatch
    // with this pixel instead.
    s.lastPixel = px;
    POINT pt = MOUSE_PixelToChart(chartWnd, px);
    // Two signed 16-bit halves, which mousePoint in rulers.cpp unpacks to put the marks back after
    // a scroll.
    SetWindowLong(chartWnd, CHART_LONG_MOUSE, MAKELONG((WORD)pt.x, (WORD)pt.y));
    if (s.iconsActive) {
        ICON_Handler(chartWnd, WM_MOUSEMOVE, keys, px);
        if (const auto track = MOUSE_GetRoutes().trackRulers)
            track(chartWnd, pt);
        return;
    }
    MOUSE_Dispatch(chartWnd, WM_MOUSEMOVE, keys, px);
}

void timer(HWND chartWnd, UINT id)
{
    switch (id) {
    case TIMER_AUTOSCROLL: AUTO_Step(chartWnd); break;
    case TIMER_PENDINGMOVE: MOUSE_Dispatch(chartWnd, WM_TIMER, 0, EDIT_State().lastPixel); break;
    case TIMER_HOVER: ICON_HoverTimer(chartWnd); break;
    default: break;
    }
}

}  // namespace

bool MOUSE_Route(HWND chartWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    InteractionState& s = EDIT_State();
    *result = 0;
    switch (msg) {
    case WM_DESTROY:
        // Returning false leaves the message to the window's own destroy handling.
        EDIT_ChartClosing(chartWnd);
        return false;
    case WM_MOUSEACTIVATE: {
        HWND before = (HWND)wParam;
        // The result 1 is MA_ACTIVATE, so the button message still arrives after the activation;
        // activationClick is what makes leftButton and commonTail ignore it.
        if (!before || (before != EDIT_MainWindow(chartWnd) && before != TOOL_Window()))
            s.activationClick = true;
        *result = 1;
        return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        leftButton(chartWnd, msg, wParam, pointOf(lParam));
        return true;
    case WM_NCLBUTTONDOWN:
        if (!helpMode())
            return false;
        showHelp(kHelpInChart);
        return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        commonTail(chartWnd, msg, wParam, pointOf(lParam));
        return true;
    case WM_RBUTTONUP:
        // The right button's counterpart to the clearing in commonTail; the release is not
        // dispatched.
        s.activationClick = false;
        return true;
    case WM_MOUSEMOVE:
        mouseMove(chartWnd, wParam, pointOf(lParam));
        return true;
    case WM_SETCURSOR:
        // Over the client area the message is reported as handled, otherwise the default handling
        // would put the class cursor over the one mouseMove chose.
        if (LOWORD((DWORD)lParam) != HTCLIENT)
            return false;
        *result = 1;
        return true;
    case WM_TIMER:
        timer(chartWnd, (UINT)wParam);
        return true;
    default:
        // Keys belong to the main window, which has them when the chart was clicked into.
        if (!EDIT_IsKeyMessage(msg))
            return false;
        *result = SendMessage(EDIT_MainWindow(chartWnd), msg, wParam, lParam);
        return true;
    }
}

void MOUSE_PaintMarks(HWND chartWnd, HDC dc) { FEED_PaintMarks(chartWnd, dc); }

ObjRef MOUSE_CurrentBox(ObjRef doc)
{
    ObjRef box = EDIT_State().currentBox;
    return doc && EDIT_IsBox(box) ? box : NULL_REF;
}

void MOUSE_ChartShown(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    s.feedbackShown = true;
    if (s.currentTool == TOOL_NONE && SEL_Count(chartWnd) == 1 && EDIT_IsBox(SEL_Item(chartWnd, 0)))
        s.currentBox = SEL_Item(chartWnd, 0);
    InvalidateRect(chartWnd, nullptr, TRUE);
}
