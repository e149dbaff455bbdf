// The rubber band.
#include "edit/band.h"

#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/area.h"
#include "edit/autoscroll.h"
#include "edit/clicks.h"
#include "edit/feedback.h"
#include "edit/interaction.h"
#include "layout/lines.h"
#include "platform/messages.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"

namespace {

// Both ends have the same point and the same offset, so the line has no length and nothing the
// user could have meant to enclose.
bool isHiddenConnector(ObjRef o)
{
    if (!KIND_IsConnector(OBJ_Kind(o)))
        return false;
    POINT a = OBJ_Point(o, OF_placePoint), b = OBJ_Point(o, OF_endPoint);
    POINT ra = OBJ_Point(o, OF_relOffset), rb = OBJ_Point(o, OF_endOffset);
    return a.x == b.x && a.y == b.y && ra.x == rb.x && ra.y == rb.y;
}

RECT corners(POINT a, POINT b) { return MAP_NormalizeRect(RECT{a.x, a.y, b.x, b.y}); }

}  // namespace

RECT BAND_ObjectRect(ObjRef obj)
{
    RECT r = MAP_NormalizeRect(OBJ_Bounds(obj));
    // A level line from (10, 50) to (90, 50) counts as (9, 49) to (91, 51), so the band must reach
    // a little beyond it on every side.
    if (r.left == r.right || r.top == r.bottom)
        r = RECT{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
    return r;
}

void BAND_SelectInside(HWND chartWnd, const RECT& band)
{
    ObjRef doc = EDIT_Doc(chartWnd);
    if (!doc)
        return;
    // Skipped objects return true to keep the walk going; for the others the result of CLICK_Add
    // is passed on.
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (isHiddenConnector(o) || !MAP_RectContains(band, BAND_ObjectRect(o)))
            return true;
        return CLICK_Add(chartWnd, o, 0);
    });
    CHART_RefreshMenus(EDIT_MainWindow(chartWnd));
}

bool BAND_Track(HWND chartWnd, UINT msg, POINT pt)
{
    InteractionState& s = EDIT_State();
    switch (msg) {
    case WM_LBUTTONDOWN:
        FEED_BeginOutline(chartWnd);
        // The anchor is clamped against the stored drawing area, which must therefore be up to
        // date before the press.
        s.anchor = AREA_ClampPoint(pt);
        s.trackRect = corners(s.anchor, s.anchor);
        s.lastPoint = s.anchor;
        s.dragMode = DRAG_BAND;
        FEED_DrawTrackRect();
        return false;
    case WM_MOUSEMOVE:
        if (s.dragMode != DRAG_BAND || (pt.x == s.lastPoint.x && pt.y == s.lastPoint.y))
            return false;
        s.lastPoint = pt;
        // Autoscroll gets the unclamped point, since a clamped one might never leave the window
        // and start the timer.
        AUTO_Check(chartWnd, pt);
        // The same call erases and draws: first with the old rectangle still in trackRect, then
        // with the new one. Changing trackRect before the first call would leave the old outline
        // on the screen.
        FEED_DrawTrackRect();
        s.trackRect = corners(s.anchor, AREA_ClampPoint(pt));
        FEED_DrawTrackRect();
        return false;
    case WM_LBUTTONUP:
        if (s.dragMode != DRAG_BAND)
            return false;
        AUTO_Stop(chartWnd);
        // Erases the outline as the last move left it; the release point itself does not alter the
        // rectangle.
        FEED_DrawTrackRect();
        s.dragMode = DRAG_IDLE;
        FEED_EndOutline(chartWnd);
        s.trackRect = MAP_NormalizeRect(s.trackRect);
        return true;
    default:
        return false;
    }
}

void BAND_Message(HWND chartWnd, UINT msg, POINT pt)
{
    InteractionState& s = EDIT_State();
    // The press forgets the current box whatever BAND_Track does with it; the selection changes
    // only on the release, the one message for which BAND_Track returns true.
    if (msg == WM_LBUTTONDOWN)
        s.currentBox = NULL_REF;
    if (BAND_Track(chartWnd, msg, pt)) {
        BAND_SelectInside(chartWnd, s.trackRect);
        FEED_Show(chartWnd);
    }
}
