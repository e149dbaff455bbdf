// The gestures in the routing table.
#include "edit/gestures.h"

#include "edit/boxmove.h"
#include "edit/clipcmds.h"
#include "edit/feedback.h"
#include "edit/frametool.h"
#include "edit/interaction.h"
#include "edit/labeltext.h"
#include "edit/labeltool.h"
#include "edit/linetool.h"
#include "edit/movesel.h"
#include "edit/pastemode.h"
#include "edit/resize.h"
#include "edit/routes.h"
#include "edit/toolwnd.h"
#include "edit/vertexdrag.h"

// Connects the gesture modules to the dispatcher and redraws whichever gesture is running. The
// table filled here at startup is the one the mouse code calls through, indexed by drag mode and
// by tool; EDIT_DrawGestureOutline later picks the drawing routine by the same drag mode.
void EDIT_ConnectGestures()
{
    // The table is copied, changed and written back whole, so entries not named here keep their
    // values.
    MOUSE_Routes r = MOUSE_GetRoutes();
    r.dragGesture[DRAG_MOVESELECTION] = MOVESEL_Drag;
    r.dragGesture[DRAG_RESIZE] = RESIZE_Drag;
    r.dragGesture[DRAG_LINEDRAW] = LINETOOL_Drag;
    // Three drag modes share one handler, which must tell them apart by the state.
    r.dragGesture[DRAG_VERTEXDRAG] = VERTEX_Drag;
    r.dragGesture[DRAG_ATTACHEDENDDRAG] = VERTEX_Drag;
    r.dragGesture[DRAG_FREEENDDRAG] = VERTEX_Drag;
    r.toolGesture[TOOL_LABEL] = LABELTOOL_Message;
    // The Line tool has two entries: this one takes its presses and double clicks, DRAG_LINEDRAW
    // its moves and releases.
    r.toolGesture[TOOL_LINE] = LINETOOL_Press;
    r.toolGesture[TOOL_FRAME] = FRAMETOOL_Message;
    r.startResize = RESIZE_Start;
    r.startVertexDrag = VERTEX_Start;
    r.startPendingMove = MOVESEL_StartPending;
    r.pendingMoveTimer = MOVESEL_Timer;
    r.startMoveBoxes = BOXMOVE_Start;
    r.hover = BOXMOVE_Hover;
    r.moveBoxesTo = BOXMOVE_MoveTo;
    r.pasteAtIcon = PASTE_AtIcon;
    r.leavePasteMode = PASTE_LeaveMode;
    r.pasteObjectCount = PASTE_ObjectCount;
    r.toolChanged = TOOL_ShowTool;
    r.labelTextEntry = LABELTEXT_Edit;
    MOUSE_SetRoutes(r);
    CLIPCMD_Hooks clip = CLIPCMD_GetHooks();
    clip.enterBoxPlacement = PASTE_EnterMode;
    CLIPCMD_SetHooks(clip);
}

void EDIT_DrawGestureOutline(HWND chartWnd)
{
    const InteractionState& s = EDIT_State();
    if (!s.captureDC)
        return;
    switch (s.dragMode) {
    case DRAG_BAND:
    case DRAG_LABELPLACE: FEED_DrawTrackRect(); break;
    case DRAG_MOVESELECTION:
        // A pending move has drawn no outline yet; drawing one here would leave it on the window
        // instead of erasing it.
        if (!s.move.pending)
            MOVESEL_DrawOutline(chartWnd);
        break;
    case DRAG_RESIZE: RESIZE_DrawOutline(chartWnd); break;
    case DRAG_LINEDRAW: LINETOOL_DrawRubber(chartWnd); break;
    case DRAG_VERTEXDRAG:
    case DRAG_ATTACHEDENDDRAG:
    case DRAG_FREEENDDRAG: VERTEX_DrawRubber(chartWnd); break;
    default: break;
    }
}
