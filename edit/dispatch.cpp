// The chart window's mouse dispatcher.
#include "edit/dispatch.h"

#include "doc/document.h"
#include "edit/area.h"
#include "edit/autoscroll.h"
#include "edit/band.h"
#include "edit/chartdc.h"
#include "edit/clicks.h"
#include "edit/feedback.h"
#include "edit/hittest.h"
#include "edit/icons.h"
#include "edit/interaction.h"
#include "edit/routes.h"
#include "edit/snap.h"
#include "edit/toolstate.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {

// Takes one mouse message of the chart window and decides which gesture gets it. MOUSE_Dispatch
// turns the pixel point into a chart point, snaps it if the document asks for that, and switches
// on the message. Presses go through leftDown, which tries handles, then objects, then empty
// ground; moves and releases reach passOn only while the mouse is captured or a line is being
// drawn. The gestures themselves are called through the MOUSE_Routes table, and an empty entry is
// skipped. What a press leaves in InteractionState (tool, drag mode, capture, hit object) steers
// the messages after it.
constexpr int kMaxVertexDrag = 70;

bool drawingTool(int tool) { return tool == TOOL_LABEL || tool == TOOL_LINE || tool == TOOL_FRAME; }

// The mode indexes the table unchecked, so callers must pass a real drag mode; passOn does so only
// for the six modes it lists.
void callDrag(HWND chartWnd, int mode, UINT msg, WPARAM keys, POINT pt)
{
    if (const auto g = MOUSE_GetRoutes().dragGesture[mode])
        g(chartWnd, msg, keys, pt);
}

void callTool(HWND chartWnd, int tool, UINT msg, WPARAM keys, POINT pt)
{
    if (const auto g = MOUSE_GetRoutes().toolGesture[tool])
        g(chartWnd, msg, keys, pt);
}

// Step 4: by DragMode.
void passOn(HWND chartWnd, UINT msg, WPARAM keys, POINT pt)
{
    int mode = EDIT_State().dragMode;
    switch (mode) {
    case DRAG_MOVESELECTION:
    case DRAG_RESIZE:
    case DRAG_LINEDRAW:
    case DRAG_VERTEXDRAG:
    case DRAG_ATTACHEDENDDRAG:
    case DRAG_FREEENDDRAG:
        callDrag(chartWnd, mode, msg, keys, pt);
        break;
    // Modes without a drag gesture of their own end here, and the current tool decides what the
    // move or release means.
    default:
        MOUSE_ToolGesture(chartWnd, msg, keys, pt);
        break;
    }
}

void doubleClick(HWND chartWnd, WPARAM keys, POINT pt)
{
    InteractionState& s = EDIT_State();
    bool shift = (keys & MK_SHIFT) != 0;
    // Shift blocks a double click except with the Line tool; a running capture blocks it with any
    // tool.
    if ((shift && s.currentTool != TOOL_LINE) || s.captured)
        return;
    if ((s.currentTool == TOOL_NONE || s.currentTool == TOOL_POINTER) && !s.pasteMode && !s.moveBoxesMode) {
        SendMessage(EDIT_MainWindow(chartWnd), WM_COMMAND, IDM_ENTERINFO, 0);
        return;
    }
    s.justSelected = false;
    if (s.currentTool == TOOL_LINE)
        callTool(chartWnd, TOOL_LINE, WM_LBUTTONDBLCLK, keys, pt);
}

// Toggles between the pointer and the last drawing tool: with the Line tool on, one click stores
// it and selects the pointer, the next brings it back. With no tool nothing happens.
void rightButton(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    if (s.captured || s.dragMode == DRAG_LINEDRAW || EDIT_Protected(chartWnd))
        return;
    if (s.currentTool == TOOL_POINTER) {
        EDIT_SelectTool(s.previousTool);
    } else if (drawingTool(s.currentTool)) {
        s.previousTool = s.currentTool;
        EDIT_SelectTool(TOOL_POINTER);
    }
}

// Step 6.5: a press on no object.
void noObjectPress(HWND chartWnd, WPARAM keys, POINT pt)
{
    InteractionState& s = EDIT_State();
    // While a line is being drawn the press belongs to that line, so the selection and the tree
    // marks stay as they are.
    if (s.dragMode != DRAG_LINEDRAW) {
        FEED_Hide(chartWnd);
        SEL_Clear(chartWnd, true);
        TREE_ClearMarks(EDIT_Doc(chartWnd));
    }
    // MOUSE_ToolGesture passes nothing on for the Line tool, so its press is sent directly, after
    // the area computation that MOUSE_ToolGesture would otherwise have done.
    if (s.currentTool == TOOL_LINE) {
        AREA_Compute(chartWnd);
        callTool(chartWnd, TOOL_LINE, WM_LBUTTONDOWN, keys, pt);
    } else {
        MOUSE_ToolGesture(chartWnd, WM_LBUTTONDOWN, keys, pt);
    }
}

// Step 6.8: the current box and its icons, or the pointer's pending move.
void afterObjectPress(HWND chartWnd, WPARAM keys, POINT pt)
{
    InteractionState& s = EDIT_State();
    bool prot = EDIT_Protected(chartWnd);
    ObjRef hit = s.hitObject;
    // On a protected chart the pointer treats a box as if no tool were chosen: the box becomes
    // current and no move can start. The capture taken here ends with the button up in
    // MOUSE_Dispatch.
    if ((s.currentTool != TOOL_POINTER || prot) && EDIT_IsBox(hit)) {
        s.currentBox = hit;
        SetCapture(chartWnd);
        s.captured = true;
        if (s.currentTool == TOOL_NONE)
            ICON_Draw(chartWnd, hit, true);
        return;
    }
    int kind = OBJ_Kind(hit);
    if (s.currentTool == TOOL_POINTER && !prot && (KIND_IsShaped(kind) || kind == KIND_ATTACHEDLINE))
        if (const auto start = MOUSE_GetRoutes().startPendingMove)
            start(chartWnd, keys, pt);
}

void leftDown(HWND chartWnd, WPARAM keys, POINT px, POINT pt)
{
    InteractionState& s = EDIT_State();
    bool shift = (keys & MK_SHIFT) != 0;
    if (s.captured && !shift)
        return;
    s.hitSegment = 0;
    s.justSelected = false;
    bool prot = EDIT_Protected(chartWnd);
    const MOUSE_Routes& r = MOUSE_GetRoutes();
    // Drawing tools skip handle and object tests, so a frame, label or line can be started on top
    // of a box.
    if (!prot && drawingTool(s.currentTool)) {
        noObjectPress(chartWnd, keys, pt);
        return;
    }
    if (!prot && s.currentTool == TOOL_POINTER) {
        // The sign tells the two kinds of handle apart: 3 starts a resize at handle 3, -3 a drag
        // of vertex 3. Zero, or a vertex beyond kMaxVertexDrag such as -71, falls through to the
        // object test.
        int n = HIT_Handle(chartWnd, pt);
        if (n > 0) {
            if (r.startResize)
                r.startResize(chartWnd, n, keys, pt);
            return;
        }
        if (n < 0 && -n <= kMaxVertexDrag) {
            if (r.startVertexDrag)
                r.startVertexDrag(chartWnd, -n, keys, pt);
            return;
        }
    }
    if (DOC_Get(EDIT_Doc(chartWnd), DF_objectCount) == 0) {
        MOUSE_ToolGesture(chartWnd, WM_LBUTTONDOWN, keys, pt);
        return;
    }
    // The icon test takes the client pixels, not the converted and snapped point. A press on an
    // icon skips HIT_Test and counts as a press on no object.
    bool onIcon = s.iconsActive && ICON_AtPoint(chartWnd, px) != ICON_NONE;
    if (onIcon || !HIT_Test(chartWnd, pt, true)) {
        // Shift on empty ground does nothing, so a missed Shift+click does not lose the selection.
        if (!shift)
            noObjectPress(chartWnd, keys, pt);
        return;
    }
    CLICK_ObjectPress(chartWnd, shift);
    if (!shift)
        afterObjectPress(chartWnd, keys, pt);
    CHART_RefreshMenus(EDIT_MainWindow(chartWnd));
}

}  // namespace

void MOUSE_ToolGesture(HWND chartWnd, UINT msg, WPARAM keys, POINT pt)
{
    // The sticky area state is reset before the area is computed for a new press; moves and
    // releases of the same gesture keep it.
    if (msg == WM_LBUTTONDOWN)
        AREA_ResetSticky();
    AREA_Compute(chartWnd);
    if (EDIT_Protected(chartWnd))
        return;
    int tool = EDIT_State().currentTool;
    // No tool and the pointer share the rubber band. The Line tool is left out because its press
    // comes from noObjectPress and its moves through DRAG_LINEDRAW.
    if (tool == TOOL_NONE || tool == TOOL_POINTER)
        BAND_Message(chartWnd, msg, pt);
    else if (tool != TOOL_LINE)
        callTool(chartWnd, tool, msg, keys, pt);
}

void MOUSE_Dispatch(HWND chartWnd, UINT msg, WPARAM keys, POINT px)
{
    ObjRef doc = EDIT_Doc(chartWnd);
    if (!doc)
        return;
    InteractionState& s = EDIT_State();
    POINT pt = MOUSE_PixelToChart(chartWnd, px);
    if (SNAP_On(doc))
        pt = SNAP_Point(doc, pt);
    switch (msg) {
    case WM_LBUTTONDBLCLK:
        doubleClick(chartWnd, keys, pt);
        break;
    case WM_MOUSEMOVE:
        if (const auto track = MOUSE_GetRoutes().trackRulers)
            track(chartWnd, pt);
        if (s.captured || s.dragMode == DRAG_LINEDRAW)
            passOn(chartWnd, msg, keys, pt);
        break;
    case WM_LBUTTONUP:
        if (s.captured || s.dragMode == DRAG_LINEDRAW)
            passOn(chartWnd, msg, keys, pt);
        // Every gesture ends on its button up: nothing may keep the mouse,
        // a timer or the outline context.
        if (s.dragMode == DRAG_IDLE && (s.captured || s.captureDC)) {
            AUTO_Stop(chartWnd);
            // Also ends a capture that never had an outline context, such as the one
            // afterObjectPress takes for a current box.
            FEED_EndOutline(chartWnd);
        }
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        rightButton(chartWnd);
        break;
    case WM_LBUTTONDOWN:
        leftDown(chartWnd, keys, px, pt);
        break;
    case WM_TIMER:
        if (const auto timer = MOUSE_GetRoutes().pendingMoveTimer)
            timer(chartWnd);
        break;
    default:
        break;
    }
}
