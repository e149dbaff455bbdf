// The Frame tool.
#include "edit/frametool.h"

#include <vector>

#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/band.h"
#include "edit/feedback.h"
#include "edit/interaction.h"
#include "edit/manualedit.h"
#include "layout/frames.h"
#include "platform/paint.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"

// Turns a dragged rectangle into a frame around the boxes inside it. FRAMETOOL_Message feeds mouse
// messages to BAND_Track until that reports a finished rectangle, then calls
// FRAMETOOL_CreateFromRect, which gathers members, builds the frame and tests it against the
// chart's extent. Results other than the FRAME_ values are error numbers shown to the user.
void FRAMETOOL_Message(HWND chartWnd, UINT msg, WPARAM, POINT pt)
{
    if (!BAND_Track(chartWnd, msg, pt))
        return;
    int result = FRAMETOOL_CreateFromRect(chartWnd, EDIT_State().trackRect);
    if (result != FRAME_MADE && result != FRAME_NOTHING_ENCLOSED && result != FRAME_TOO_BIG)
        CHART_ShowSorry(EDIT_MainWindow(chartWnd), result);
    FEED_Show(chartWnd);
    CHART_RefreshMenus(EDIT_MainWindow(chartWnd));
}

int FRAMETOOL_CreateFromRect(HWND chartWnd, const RECT& r, ObjRef* out)
{
    if (out)
        *out = NULL_REF;
    ObjRef doc = EDIT_Doc(chartWnd);
    if (!doc)
        return IDS_ERR_MEMORY;
    std::vector<ObjRef> members;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_BOX && !OBJ_HasStyle(o, SF_LISTED) && MAP_RectContains(r, BAND_ObjectRect(o)))
            members.push_back(o);
        return true;
    });
    ObjRef frame = NULL_REF;
    // Created before the member count is looked at, so a failure to create is reported even when
    // nothing is enclosed.
    if (int err = OBJ_Create(doc, KIND_FRAME, &frame))
        return err;
    if (members.empty()) {
        OBJ_Free(doc, &frame);
        return FRAME_NOTHING_ENCLOSED;
    }
    if (int err = FRAME_SetMembers(frame, members)) {
        OBJ_Free(doc, &frame);
        return err;
    }
    EDIT_LinkNew(doc, frame);
    FRAME_Fit(frame);
    // The frame is already linked and fitted here, so the extent test can count it; a failure must
    // unlink it before freeing it.
    if (!EDIT_ExtentFits(chartWnd)) {
        OBJ_Unlink(doc, frame);
        OBJ_Free(doc, &frame);
        CHART_RecordUndo(UNDO_NOTHING, IDS_UNDO_NOTHING);
        InvalidateRect(chartWnd, nullptr, TRUE);
        return FRAME_TOO_BIG;
    }
    MAP_InvalidateChartRect(chartWnd, OBJ_Bounds(frame));
    // The old marks must be erased while the old selection still exists, since erasing redraws
    // them from it.
    FEED_Hide(chartWnd);
    SEL_Add(chartWnd, frame, SEL_ONLY_QUIET);
    EDIT_State().hitObject = frame;
    CHART_RecordUndo(UNDO_FRAMEDRAW, IDS_UNDO_FRAMEDRAW);
    CHART_RaiseChangeLevel(doc, 2);
    if (out)
        *out = frame;
    return FRAME_MADE;
}
