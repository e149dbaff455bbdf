// The Label tool.
#include "edit/labeltool.h"

#include <string>

#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/area.h"
#include "edit/autoscroll.h"
#include "edit/feedback.h"
#include "edit/interaction.h"
#include "edit/labeltext.h"
#include "edit/manualedit.h"
#include "edit/snap.h"
#include "edit/toolstate.h"
#include "platform/cursor.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"

namespace {

constexpr HINSTANCE kProgram = 1;

void press(HWND chartWnd, POINT pt)
{
    InteractionState& s = EDIT_State();
    FEED_BeginOutline(chartWnd);
    SetCursor(LoadCursor(kProgram, IDC_DRAG));
    ObjRef doc = EDIT_Doc(chartWnd);
    // Only the centre is snapped; the moves that follow are measured from the unsnapped pointer.
    POINT c = SNAP_On(doc) ? SNAP_Point(doc, pt) : pt;
    int half = LABEL_PLACE_SIDE / 2;
    // Half the side is 240, so a centre at x = 1000 gives 760 to 1240.
    s.trackRect = RECT{c.x - half, c.y - half, c.x - half + LABEL_PLACE_SIDE, c.y - half + LABEL_PLACE_SIDE};
    s.dragMode = DRAG_LABELPLACE;
    AREA_ResetSticky();
    // A move of no distance puts the new square under AREA_MoveRect's rules before it is first
    // drawn.
    AREA_MoveRect(&s.trackRect, pt, pt);
    s.lastPoint = pt;
    FEED_DrawTrackRect();
}

void move(HWND chartWnd, POINT pt)
{
    InteractionState& s = EDIT_State();
    if (s.dragMode != DRAG_LABELPLACE || (pt.x == s.lastPoint.x && pt.y == s.lastPoint.y))
        return;
    AUTO_Check(chartWnd, pt);
    // Drawing the outline a second time erases it, so this call needs the rectangle still unmoved.
    // The one at the end draws it at the new place.
    FEED_DrawTrackRect();
    AREA_MoveRect(&s.trackRect, s.lastPoint, pt);
    s.lastPoint = pt;
    FEED_DrawTrackRect();
}

// The label at the square with the text typed; 0, or 3021 (nothing made).
int place(HWND chartWnd, const RECT& square, const std::string& text)
{
    HWND main = EDIT_MainWindow(chartWnd);
    ObjRef doc = EDIT_Doc(chartWnd);
    ObjRef label = NULL_REF;
    if (int err = OBJ_Create(doc, KIND_LABEL, &label))
        return err;
    OBJ_SetBounds(label, square);
    OBJ_SetPoint(label, OF_placePoint, POINT{square.left, square.top});
    // The label is not yet linked into the chart, so a failure here only has to free it.
    if (int err = LABELTEXT_Store(label, text)) {
        OBJ_Free(doc, &label);
        return err;
    }
    // Needs the square and the text in place: the square's width sets the line breaks and its
    // centre is kept.
    LABELTEXT_FitToText(doc, label);
    EDIT_LinkNew(doc, label);
    MAP_InvalidateChartRect(chartWnd, OBJ_Bounds(label));
    FEED_Hide(chartWnd);
    if (!SEL_Add(chartWnd, label, SEL_ONLY_QUIET)) {
        // Takes the steps back in reverse order, unlinking before freeing.
        OBJ_Unlink(doc, label);
        OBJ_Free(doc, &label);
        return IDS_ERR_MEMORY;
    }
    // Comes after the last step that can fail, so a label that was not placed leaves no undo
    // entry.
    CHART_RecordUndo(UNDO_LABELADD, IDS_UNDO_LABELADD);
    EDIT_State().hitObject = label;
    FEED_Show(chartWnd);
    CHART_RaiseChangeLevel(doc, 2);
    CHART_RefreshMenus(main);
    return 0;
}

void release(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    if (s.dragMode != DRAG_LABELPLACE)
        return;
    AUTO_Stop(chartWnd);
    FEED_DrawTrackRect();
    // The gesture is over before the dialog opens, so mouse messages handled meanwhile do not move
    // a square.
    s.dragMode = DRAG_IDLE;
    // Copied out of the shared state, which other code may change while the dialog runs.
    RECT square = s.trackRect;
    FEED_EndOutline(chartWnd);
    HWND main = EDIT_MainWindow(chartWnd);
    std::string text;
    if (LABELTEXT_Ask(main, &text))
        if (int err = place(chartWnd, square, text))
            CHART_ShowSorry(main, err);
    // Reached after OK, Cancel and an error alike, since the drag cursor was set at the press.
    EDIT_SetToolCursor();
}

}  // namespace

void LABELTOOL_Message(HWND chartWnd, UINT msg, WPARAM, POINT pt)
{
    switch (msg) {
    case WM_LBUTTONDOWN: press(chartWnd, pt); break;
    case WM_MOUSEMOVE: move(chartWnd, pt); break;
    case WM_LBUTTONUP: release(chartWnd); break;
    default: break;
    }
}
