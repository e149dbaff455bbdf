// Vertex drags of attached lines.
#include "edit/vertexdrag.h"

#include <vector>

#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/area.h"
#include "edit/autoscroll.h"
#include "edit/feedback.h"
#include "edit/hittest.h"
#include "edit/interaction.h"
#include "edit/manualedit.h"
#include "layout/lines.h"
#include "layout/routing.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/tree.h"
#include "store/undo.h"

namespace {

constexpr int kMarkUnits = 10;   // half side of the square that marks a sliding end

// The drag's data lives in the shared interaction state, so it lasts from one mouse message to the
// next.
VertexMove& vm() { return EDIT_State().vertex; }

bool dragging(int mode)
{
    return mode == DRAG_VERTEXDRAG || mode == DRAG_FREEENDDRAG || mode == DRAG_ATTACHEDENDDRAG;
}

void segment(HDC dc, POINT a, POINT b)
{
    MoveTo(dc, a.x, a.y);
    LineTo(dc, b.x, b.y);
}

// Called in pairs around a change of vm().point: first with the old point, to take the lines away,
// then with the new one. The point and the drag mode must therefore still be the old ones at the
// first call.
void drawRubber()
{
    InteractionState& s = EDIT_State();
    HDC dc = s.captureDC;
    if (!dc || !vm().line)
        return;
    std::vector<POINT> pts = OBJ_LinePoints(vm().line);
    int i = vm().vertex - 1;
    if (i < 0 || i >= (int)pts.size())
        return;
    // The stored points stay unchanged during the drag; only the dragged vertex is replaced by
    // vm().point. A middle vertex has two segments to draw, an end only one.
    POINT p = vm().point;
    if (i > 0)
        segment(dc, pts[i - 1], p);
    if (i + 1 < (int)pts.size())
        segment(dc, p, pts[i + 1]);
    // Rectangle leaves out its right and bottom edges, hence the + 1: around x = 50 it gets 40 and
    // 61 and draws columns 40 to 60, ten on each side.
    if (s.dragMode == DRAG_ATTACHEDENDDRAG)
        Rectangle(dc, p.x - kMarkUnits, p.y - kMarkUnits, p.x + kMarkUnits + 1, p.y + kMarkUnits + 1);
    GdiFlush();
}

// The outline of the object an end is attached to, as segments.
std::vector<std::pair<POINT, POINT>> outlineOf(ObjRef obj)
{
    // The order matters, because slide turns the index into a segment number: a line of n points
    // gives its n - 1 segments from the start, a box its top, right, bottom and left sides.
    std::vector<std::pair<POINT, POINT>> out;
    if (KIND_IsLine(OBJ_Kind(obj))) {
        std::vector<POINT> pts = OBJ_LinePoints(obj);
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            out.push_back({pts[i], pts[i + 1]});
        return out;
    }
    RECT r = OBJ_Bounds(obj);
    POINT tl{r.left, r.top}, tr{r.right, r.top}, br{r.right, r.bottom}, bl{r.left, r.bottom};
    out = {{tl, tr}, {tr, br}, {br, bl}, {bl, tl}};
    return out;
}

// Any vertex but 1 reads the end attachment, so the answer has meaning only for an end vertex;
// callers check that by the vertex or the drag mode.
ObjRef attachedObject()
{
    const VertexMove& v = vm();
    return OBJ_Ref(v.line, v.vertex == 1 ? OF_startAttach : OF_endAttach);
}

// The slid end: on the outline within the hit tolerance of the pointer.
bool slide(HWND chartWnd, POINT pt, POINT* at, int* seg)
{
    // The first side near enough wins, so at a box's top right corner the top side is taken before
    // the right one. The number given back counts from 1, and it is left alone when no side is
    // near.
    std::vector<std::pair<POINT, POINT>> sides = outlineOf(attachedObject());
    for (size_t i = 0; i < sides.size(); ++i)
        if (HIT_NearSegment(chartWnd, sides[i].first, sides[i].second, pt, at)) {
            *seg = (int)i + 1;
            return true;
        }
    return false;
}

void release(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    VertexMove& v = vm();
    ObjRef doc = EDIT_Doc(chartWnd);
    // Kept because dragMode is reset below, while the ratio step still needs to know which drag
    // this was.
    int mode = s.dragMode;
    AUTO_Stop(chartWnd);
    drawRubber();
    FEED_EndOutline(chartWnd);
    s.dragMode = DRAG_IDLE;
    std::vector<POINT> pts = OBJ_LinePoints(v.line);
    int i = v.vertex - 1;
    // A vertex let go where it started ends here, before any undo entry is recorded.
    if (i < 0 || i >= (int)pts.size() || (pts[i].x == v.point.x && pts[i].y == v.point.y))
        return;
    // Lines attached to the dragged line are gathered before the change, so that they can be
    // handed to the undo entry along with it.
    std::vector<ObjRef> followers;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_ATTACHEDLINE && (OBJ_Ref(o, OF_startAttach) == v.line || OBJ_Ref(o, OF_endAttach) == v.line))
            followers.push_back(o);
        return true;
    });
    FEED_Hide(chartWnd);
    EDIT_RecordWith(chartWnd, UNDO_CHANGE, IDS_UNDO_MOVE, followers);
    // Taken before the new points are stored, since both the old and the new place must be
    // repainted.
    RECT before = OBJ_Bounds(v.line);
    pts[i] = v.point;
    if (int err = OBJ_SetLinePoints(v.line, pts)) {
        CHART_ShowSorry(EDIT_MainWindow(chartWnd), err);
        FEED_Show(chartWnd);
        return;
    }
    ObjRef attached = attachedObject();
    if (mode == DRAG_ATTACHEDENDDRAG && attached && KIND_IsLine(OBJ_Kind(attached))) {
        ObjField ratio = v.vertex == 1 ? OF_startRatio : OF_endRatio;
        // Index 0 holds the segment number, counted from 1, and index 1 the fraction on that
        // segment; VERTEX_Start reads index 0 back for the next drag.
        OBJ_Set(v.line, ratio, v.segment, 0);
        OBJ_Set(v.line, ratio, LAY_FractionOnLine(attached, v.segment, v.point), 1);
    }
    LAY_FollowLine(doc, v.line);
    for (ObjRef f : followers)
        MAP_InvalidateChartRect(chartWnd, OBJ_Bounds(f));
    MAP_InvalidateChartRect(chartWnd, before);
    MAP_InvalidateChartRect(chartWnd, OBJ_Bounds(v.line));
    TREE_ClearMarks(doc);
    CHART_RaiseChangeLevel(doc, 2);
    FEED_Show(chartWnd);
    CHART_RefreshMenus(EDIT_MainWindow(chartWnd));
}

}  // namespace

void VERTEX_Start(HWND chartWnd, int vertex, WPARAM, POINT pt)
{
    InteractionState& s = EDIT_State();
    ObjRef line = s.hitObject;
    if (!line || OBJ_Kind(line) != KIND_ATTACHEDLINE)
        return;
    std::vector<POINT> pts = OBJ_LinePoints(line);
    if (vertex < 1 || vertex > (int)pts.size())
        return;
    AREA_Compute(chartWnd);
    FEED_BeginOutline(chartWnd);
    VertexMove& v = vm();
    // Line and vertex must be set before attachedObject is called, as it reads both.
    v.line = line;
    v.vertex = vertex;
    // Starts at the vertex itself, not at the mouse, so a click without movement leaves the line
    // as it was.
    v.point = pts[vertex - 1];
    v.segment = 0;
    bool end = vertex == 1 || vertex == (int)pts.size();
    ObjRef attached = end ? attachedObject() : NULL_REF;
    if (attached) {
        s.dragMode = DRAG_ATTACHEDENDDRAG;
        ObjField ratio = vertex == 1 ? OF_startRatio : OF_endRatio;
        v.segment = KIND_IsLine(OBJ_Kind(attached)) ? (int)OBJ_Get(line, ratio, 0) : 0;
    } else {
        s.dragMode = end ? DRAG_FREEENDDRAG : DRAG_VERTEXDRAG;
    }
    s.lastPoint = pt;
    drawRubber();
}

void VERTEX_Drag(HWND chartWnd, UINT msg, WPARAM, POINT pt)
{
    InteractionState& s = EDIT_State();
    if (!dragging(s.dragMode))
        return;
    // The release takes the last point stored by a move; the position of the button message itself
    // is not used.
    if (msg == WM_LBUTTONUP) {
        release(chartWnd);
        return;
    }
    if (msg != WM_MOUSEMOVE || (pt.x == s.lastPoint.x && pt.y == s.lastPoint.y))
        return;
    s.lastPoint = pt;
    AUTO_Check(chartWnd, pt);
    // The clamped point serves free ends and middle vertices. For an attached end, slide replaces
    // it with a point found from the unclamped mouse position; away from the outline the end stays
    // where it last was.
    POINT next = AREA_ClampPoint(pt);
    int seg = vm().segment;
    if (s.dragMode == DRAG_ATTACHEDENDDRAG && !slide(chartWnd, pt, &next, &seg))
        return;
    drawRubber();
    vm().point = next;
    // Only an attachment to a line keeps a segment number; for any other object it stays 0.
    if (s.dragMode == DRAG_ATTACHEDENDDRAG && KIND_IsLine(OBJ_Kind(attachedObject())))
        vm().segment = seg;
    drawRubber();
}

void VERTEX_DrawRubber(HWND) { drawRubber(); }
