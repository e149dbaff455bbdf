// The Line tool.
#include "edit/linetool.h"

#include <cstdlib>

#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/area.h"
#include "edit/autoscroll.h"
#include "edit/clicks.h"
#include "edit/feedback.h"
#include "edit/hittest.h"
#include "edit/interaction.h"
#include "edit/manualedit.h"
#include "layout/lines.h"
#include "layout/routing.h"
#include "platform/gdi.h"
#include "platform/paint.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"

namespace {

LineDrawing& line() { return EDIT_State().line; }

// Needs at least one point; with a count of 0 the index would be -1.
POINT last() { return line().points[line().count - 1]; }

// Draws and erases with the same call, so a segment has to be repeated with exactly the same ends
// to vanish. Without an outline context nothing is drawn.
void segment(POINT a, POINT b)
{
    HDC dc = EDIT_State().captureDC;
    if (!dc)
        return;
    MoveTo(dc, a.x, a.y);
    LineTo(dc, b.x, b.y);
}

// The clicked segments and the rubber segment, drawn once (twice erases).
void drawPolyline()
{
    const LineDrawing& l = line();
    for (int i = 0; i + 1 < l.count; ++i)
        segment(l.points[i], l.points[i + 1]);
    if (l.count > 0)
        segment(last(), l.rubber);
    // GDI may hold drawing calls back in a batch; the flush shows them at once.
    GdiFlush();
}

// Narrower than LINETOOL_EndKind: an attached line may be an end of a drawn line, but no routed
// line is made to it.
bool isRoutable(ObjRef o)
{
    int k = OBJ_Kind(o);
    return k == KIND_BOX || k == KIND_LABEL;
}

// The object a click starts or ends the line on, or null.
ObjRef endObjectAt(HWND chartWnd, POINT pt, HIT_Found* f)
{
    // The result of the hit test also stays in *f, where the callers find the segment and the
    // point on a line.
    if (!HIT_Test(chartWnd, pt, false, f) || !LINETOOL_EndKind(OBJ_Kind(f->obj)))
        return NULL_REF;
    return f->obj;
}

// Where a line meets its end object: on a line the pixel found, else the point.
POINT endPoint(ObjRef obj, const HIT_Found& f, POINT p)
{
    if (obj && KIND_IsLine(OBJ_Kind(obj)))
        return AREA_ClampPoint(f.linePoint);
    return p;
}

// No line is drawn any more: the mouse, the outline context and the timer
// go, the next press starts a new line, the status bar shows its standard.
void stopDrawing(HWND chartWnd)
{
    // Clears the points and the start object, so the line has to be made and the polyline erased
    // before this is called.
    InteractionState& s = EDIT_State();
    AUTO_Stop(chartWnd);
    FEED_EndOutline(chartWnd);
    s.line.ready = true;
    s.line.count = 0;
    s.line.start = NULL_REF;
    s.dragMode = DRAG_IDLE;
    CHART_RefreshStatus(EDIT_MainWindow(chartWnd));
}

// The line is over: the outline context goes, the next press starts anew.
// With an error its message is shown; otherwise the drawing is recorded
// and the chart laid out.
void endLine(HWND chartWnd, int err)
{
    HWND main = EDIT_MainWindow(chartWnd);
    // Runs before any message box, so that neither capture nor autoscroll timer is active behind
    // it.
    stopDrawing(chartWnd);
    if (err) {
        CHART_ShowSorry(main, err);
        return;
    }
    // The chart keeps its place on the pages under the line just drawn.
    EDIT_RecordAndLayOut(chartWnd, UNDO_LINEDRAW, IDS_UNDO_LINEDRAW, 2, EDIT_MANUAL_PASS);
    FEED_Show(chartWnd);
    CHART_RefreshMenus(main);
}

int makeLine(HWND chartWnd, ObjRef endObj, int endSegment)
{
    LineDrawing& l = line();
    ObjRef doc = EDIT_Doc(chartWnd);
    ObjRef made = NULL_REF;
    // Two clicks, from a box or label to another, give a line that the layout routes itself, and
    // the clicked points are not used. With one bend between them the count is 3, and the line
    // keeps the points as drawn.
    if (l.count == 2 && l.start && isRoutable(l.start) && isRoutable(endObj)) {
        int err = LAY_CreateRoutedLine(doc, l.start, endObj, &made);
        // Tested apart from err: whenever a line was made it is repainted and becomes the hit
        // object.
        if (made) {
            MAP_InvalidateChartRect(chartWnd, OBJ_Bounds(made));
            EDIT_State().hitObject = made;
        }
        return err;
    }
    std::vector<POINT> pts(l.points, l.points + l.count);
    return LINETOOL_CreateAttached(chartWnd, pts, l.start, l.startSegment, endObj, endSegment, &made);
}

void firstPress(HWND chartWnd, WPARAM keys, POINT pt)
{
    InteractionState& s = EDIT_State();
    LineDrawing& l = s.line;
    s.dragMode = DRAG_LINEDRAW;
    CHART_RefreshStatus(EDIT_MainWindow(chartWnd));
    FEED_Hide(chartWnd);
    SEL_Clear(chartWnd, true);
    l.constrain = (keys & MK_SHIFT) != 0;
    HIT_Found f;
    // Control starts the line free even over an object. f is then unfilled, and endPoint does not
    // read it for a null object.
    l.start = (keys & MK_CONTROL) ? NULL_REF : endObjectAt(chartWnd, pt, &f);
    l.startSegment = l.start && KIND_IsLine(OBJ_Kind(l.start)) ? f.segment : 0;
    FEED_BeginOutline(chartWnd);
    POINT p = AREA_ClampPoint(pt);
    l.points[0] = endPoint(l.start, f, p);
    l.count = 1;
    // A rubber segment of no length, so that the first move has something to erase.
    l.rubber = l.points[0];
    l.ready = false;
    s.lastPoint = pt;
}

void laterPress(HWND chartWnd, WPARAM keys, POINT pt)
{
    InteractionState& s = EDIT_State();
    LineDrawing& l = s.line;
    POINT p = AREA_ClampPoint(pt);
    // l.constrain still holds the Shift state of the previous click; this click's state is stored
    // further down for the next segment. The second clamp is needed because squaring the direction
    // can push the point outside the area again.
    if (l.constrain)
        p = AREA_ClampPoint(LINETOOL_Constrain(last(), p));
    AUTO_Stop(chartWnd);
    // A click outside the usable rectangle adds no point, and the drawing goes on.
    if (!HIT_RectHolds(AUTO_UsableRect(chartWnd), pt))
        return;
    // The rubber segment becomes the clicked one.
    segment(last(), l.rubber);
    HIT_Found f;
    ObjRef endObj = (keys & MK_CONTROL) ? NULL_REF : endObjectAt(chartWnd, pt, &f);
    // The index is in range: the drawing ends as soon as the count reaches LINE_MAX_POINTS. On a
    // line object the point found there replaces the constrained one.
    l.points[l.count] = endPoint(endObj, f, p);
    // last() is still the previous point here, so this has to come before the count is raised.
    segment(last(), l.points[l.count]);
    l.count++;
    l.rubber = last();
    l.constrain = (keys & MK_SHIFT) != 0;
    // LINETOOL_Drag lets the mouse go at each button-up, so each later press captures it again.
    SetCapture(chartWnd);
    s.captured = true;
    if (endObj) {
        // The polyline is erased: its clicked segments and a rubber one of no length.
        drawPolyline();
        int err = endObj == l.start ? 0 : makeLine(chartWnd, endObj, KIND_IsLine(OBJ_Kind(endObj)) ? f.segment : 0);
        endLine(chartWnd, err);
        return;
    }
    // 65 points make 64 segments. The polyline is erased and the message shown; no line is made
    // from it.
    if (l.count >= LINE_MAX_POINTS) {
        drawPolyline();
        endLine(chartWnd, IDS_ERR_LINESEGMENTS);
    }
}

void doubleClick(HWND chartWnd, POINT pt)
{
    InteractionState& s = EDIT_State();
    if (s.dragMode != DRAG_LINEDRAW)
        return;
    AUTO_Stop(chartWnd);
    if (!HIT_RectHolds(AUTO_UsableRect(chartWnd), pt))
        return;
    // The first click of the pair has already set its point as an ordinary press, so the double
    // click adds none. With only the start point there is no segment, and the drawing is dropped.
    if (s.line.count < 2) {
        LINETOOL_Cancel(chartWnd);
        return;
    }
    drawPolyline();
    // The argument is evaluated first, so makeLine still sees the points that endLine then clears.
    endLine(chartWnd, makeLine(chartWnd, NULL_REF, 0));
}

}  // namespace

bool LINETOOL_EndKind(int kind) { return kind == KIND_BOX || kind == KIND_LABEL || kind == KIND_ATTACHEDLINE; }

// Holds a segment to horizontal, vertical or 45 degrees. An offset of (100, 30) is flat enough, as
// 60 < 100, and becomes (100, 0). (100, -60) is neither flat nor steep, so both parts take the
// larger size and it becomes (100, -100).
POINT LINETOOL_Constrain(POINT lastPt, POINT p)
{
    long dx = (long)p.x - lastPt.x, dy = (long)p.y - lastPt.y;
    long ax = std::labs(dx), ay = std::labs(dy);
    if (2 * ay < ax)
        return POINT{p.x, lastPt.y};
    if (2 * ax < ay)
        return POINT{lastPt.x, p.y};
    long m = ax > ay ? ax : ay;
    return POINT{(int)(lastPt.x + (dx < 0 ? -m : m)), (int)(lastPt.y + (dy < 0 ? -m : m))};
}

void LINETOOL_Press(HWND chartWnd, UINT msg, WPARAM keys, POINT pt)
{
    if (msg == WM_LBUTTONDBLCLK) {
        doubleClick(chartWnd, pt);
        return;
    }
    if (msg != WM_LBUTTONDOWN)
        return;
    // `ready` tells a first press from a later one; stopDrawing sets it, firstPress clears it.
    if (line().ready)
        firstPress(chartWnd, keys, pt);
    else if (EDIT_State().dragMode == DRAG_LINEDRAW)
        laterPress(chartWnd, keys, pt);
}

void LINETOOL_Drag(HWND chartWnd, UINT msg, WPARAM, POINT pt)
{
    InteractionState& s = EDIT_State();
    LineDrawing& l = s.line;
    if (s.dragMode != DRAG_LINEDRAW || l.count == 0)
        return;
    if (msg == WM_LBUTTONUP) {
        // The line goes on; the mouse is free between the clicks.
        s.captured = false;
        // Releases only a capture that this window holds, not one another window has taken since.
        if (GetCapture() == chartWnd)
            ReleaseCapture();
        return;
    }
    if (msg == WM_LBUTTONDBLCLK) {
        doubleClick(chartWnd, pt);
        return;
    }
    if (msg != WM_MOUSEMOVE || (pt.x == s.lastPoint.x && pt.y == s.lastPoint.y))
        return;
    s.lastPoint = pt;
    AUTO_Check(chartWnd, pt);
    // Erases the old rubber segment, so it has to run before l.rubber changes.
    segment(last(), l.rubber);
    POINT p = AREA_ClampPoint(pt);
    if (l.constrain)
        p = AREA_ClampPoint(LINETOOL_Constrain(last(), p));
    l.rubber = p;
    segment(last(), l.rubber);
    GdiFlush();
}

// As drawing twice erases, the same call takes the polyline off the window and puts it back.
void LINETOOL_DrawRubber(HWND) { drawPolyline(); }

bool LINETOOL_Cancel(HWND chartWnd)
{
    if (EDIT_State().dragMode != DRAG_LINEDRAW)
        return false;
    // The repaint takes the rubber lines away.
    InvalidateRect(chartWnd, nullptr, TRUE);
    // No erasing by redrawing is needed here, as the whole window is repainted.
    stopDrawing(chartWnd);
    return true;
}

bool LINETOOL_Drawing() { return EDIT_State().dragMode == DRAG_LINEDRAW; }

// Makes the line, gives it its points, selects it and only then attaches the ends. A failure
// before the attaching deletes the line, so no other object is left marked as having attachments.
// *out stays null unless all of it worked.
int LINETOOL_CreateAttached(HWND chartWnd, const std::vector<POINT>& points, ObjRef from, int fromSegment,
                            ObjRef to, int toSegment, ObjRef* out)
{
    *out = NULL_REF;
    ObjRef doc = EDIT_Doc(chartWnd);
    if (!doc || points.size() < 2)
        return IDS_ERR_MEMORY;
    ObjRef made = NULL_REF;
    if (int err = LINE_Create(doc, KIND_ATTACHEDLINE, NULL_REF, &made))
        return err;
    if (int err = OBJ_SetLinePoints(made, points)) {
        LINE_Delete(doc, &made);
        return err;
    }
    FEED_Hide(chartWnd);
    SEL_Clear(chartWnd, true);
    if (!CLICK_Add(chartWnd, made, points.size() > 2 ? 1 : 0)) {
        LINE_Delete(doc, &made);
        return IDS_ERR_MEMORY;
    }
    struct End {
        ObjRef obj;
        int segment;
        ObjField attach, ratio;
        POINT at;
    };
    // Both ends go through the same steps, each with its own fields and its own outermost point.
    for (const End& e : {End{from, fromSegment, OF_startAttach, OF_startRatio, points.front()},
                         End{to, toSegment, OF_endAttach, OF_endRatio, points.back()}}) {
        // An end without an object stays free.
        if (!e.obj)
            continue;
        OBJ_SetRef(made, e.attach, e.obj);
        OBJ_Set(e.obj, OF_hasAttachments, 1);
        if (KIND_IsLine(OBJ_Kind(e.obj))) {
            // On a line, index 0 of the ratio field holds the segment and index 1 the fraction
            // along it. An end on a box or label leaves the field alone.
            OBJ_Set(made, e.ratio, e.segment, 0);
            OBJ_Set(made, e.ratio, LAY_FractionOnLine(e.obj, e.segment, e.at), 1);
        }
    }
    MAP_InvalidateChartRect(chartWnd, OBJ_Bounds(made));
    EDIT_State().hitObject = made;
    FEED_Show(chartWnd);
    *out = made;
    return 0;
}
