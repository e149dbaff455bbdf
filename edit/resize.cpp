// Resizing shaped objects by their handles.
#include "edit/resize.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/area.h"
#include "edit/autoscroll.h"
#include "edit/feedback.h"
#include "edit/interaction.h"
#include "edit/manualedit.h"
#include "edit/movesel.h"
#include "edit/toolstate.h"
#include "layout/frames.h"
#include "layout/lines.h"
#include "layout/routing.h"
#include "layout/updatepass.h"
#include "platform/cursor.h"
#include "platform/paint.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"
#include "store/undo.h"

namespace {

constexpr HINSTANCE kProgram = 1;
constexpr int kTextMargin = 80;   // a box's text plus this each way
constexpr int kMinimumSide = 80;

using RefSet = std::unordered_set<ObjRef>;

bool isFrame(int kind) { return kind == KIND_FRAME || kind == KIND_GROUPFRAME; }

// What one object may shrink to.
SIZE minimumOf(ObjRef o)
{
    // A box is bounded by its text: a text width of 500 gives a minimum width of 580. Other shapes
    // have a fixed minimum.
    if (OBJ_Kind(o) == KIND_BOX)
        return SIZE{(int)OBJ_Get(o, OF_textWidth) + kTextMargin, (int)OBJ_Get(o, OF_textHeightInside) + kTextMargin};
    return SIZE{kMinimumSide, kMinimumSide};
}

// Boxes count with their text rectangle, the same extent minimumOf measures; other objects use
// normalized bounds, so their width and height are not negative.
RECT groupRectOf(ObjRef o)
{
    return OBJ_Kind(o) == KIND_BOX ? FRAME_BoxTextRect(o) : MAP_NormalizeRect(OBJ_Bounds(o));
}

// Callers draw the same rectangle a second time to take it off the screen, so the outline must not
// change between the two calls. Without a capture DC nothing is drawn.
void drawOutline()
{
    InteractionState& s = EDIT_State();
    if (!s.captureDC)
        return;
    const RECT& r = s.resize.outline;
    Rectangle(s.captureDC, r.left, r.top, r.right, r.bottom);
    GdiFlush();
}

// The objects a resize maps: the marked one, or every selected shaped
// object (no frames, which follow their members) and attached line.
std::vector<ObjRef> resizedObjects(HWND chartWnd, bool single)
{
    std::vector<ObjRef> out;
    // The single case goes by the work mark, not the selection, so the mark RESIZE_Start sets must
    // last until RESIZE_Apply has run.
    if (single) {
        DOC_ForEachObject(EDIT_Doc(chartWnd), [&](ObjRef o) {
            if (OBJ_Get(o, OF_workMark))
                out.push_back(o);
            return true;
        });
        return out;
    }
    int n = SEL_Count(chartWnd);
    for (int i = 0; i < n; ++i) {
        ObjRef o = SEL_Item(chartWnd, i);
        int k = OBJ_Kind(o);
        if ((KIND_IsShaped(k) && !isFrame(k)) || k == KIND_ATTACHEDLINE)
            out.push_back(o);
    }
    return out;
}

// Scales one shape from the old outline to the new. A shape that is not a box gets its place point
// here, while a box has its relative offset moved by as much as its top left corner: a left edge
// going from 100 to 90 takes 10 off rel.x. The automatic width and height styles are dropped
// because the size now comes from the mapping.
void mapShape(ObjRef o, const RECT& from, const RECT& to)
{
    RECT old = OBJ_Bounds(o);
    RECT r = MAP_NormalizeRect(MAP_MapRect(old, from, to));
    OBJ_SetBounds(o, r);
    if (OBJ_Kind(o) != KIND_BOX) {
        OBJ_SetPoint(o, OF_placePoint, POINT{r.left, r.top});
        return;
    }
    POINT rel = OBJ_Point(o, OF_relOffset);
    OBJ_SetPoint(o, OF_relOffset, POINT{rel.x + (r.left - old.left), rel.y + (r.top - old.top)});
    OBJ_SetStyleBits(o, SF_AUTOWIDTH | SF_AUTOHEIGHT, false);
}

}  // namespace

int RESIZE_CursorOf(int handle)
{
    switch (handle) {
    case 1:
    case 8: return IDC_RESIZENWSE;
    case 2:
    case 7: return IDC_RESIZENS;
    case 3:
    case 6: return IDC_RESIZENESW;
    default: return IDC_RESIZEWE;
    }
}

// Handles 1 to 3 lie on the top edge and 6 to 8 on the bottom; 1, 4 and 6 are left, 3, 5 and 8
// right. With edges 100 and 200, handle 5 and dx 10 give 90 and 210, so the width grows by twice
// the movement.
RECT RESIZE_Track(const RECT& o, int handle, long dx, long dy, SIZE minimum)
{
    RECT r = o;
    // One axis: the dragged edge by d, the opposite one by -d; refused below the minimum.
    auto axis = [](int* lo, int* hi, bool low, bool high, long d, long min) {
        long a = *lo, b = *hi;
        if (low) {
            a += d;
            b -= d;
        } else if (high) {
            b += d;
            a -= d;
        }
        // A step too small is refused whole, not cut to fit: from 100 and 200 with a minimum of
        // 80, dx -15 on handle 5 would leave 70, so both edges stay. The other axis is judged
        // separately.
        if (b - a >= min) {
            *lo = (int)a;
            *hi = (int)b;
        }
    };
    axis(&r.left, &r.right, handle == 1 || handle == 4 || handle == 6, handle == 3 || handle == 5 || handle == 8, dx,
         minimum.cx);
    axis(&r.top, &r.bottom, handle >= 1 && handle <= 3, handle >= 6 && handle <= 8, dy, minimum.cy);
    return r;
}

SIZE RESIZE_GroupMinimum(HWND chartWnd, const RECT& group)
{
    long gw = group.right - group.left, gh = group.bottom - group.top;
    long mw = 0, mh = 0;
    // Each member asks for the group size at which it would just reach its own minimum, rounded
    // up, and the largest demand wins. In a group 1000 wide, a member 300 wide with minimum 100
    // asks for (100000 + 299) / 300 = 334.
    for (ObjRef o : resizedObjects(chartWnd, false)) {
        RECT r = groupRectOf(o);
        long w = r.right - r.left, h = r.bottom - r.top;
        SIZE m = minimumOf(o);
        // A member with no width (or height) puts no bound on that axis.
        if (w > 0)
            mw = std::max(mw, (gw * m.cx + w - 1) / w);
        if (h > 0)
            mh = std::max(mh, (gh * m.cy + h - 1) / h);
    }
    // A member already below its minimum would ask for more than the group has; the cap keeps the
    // present size acceptable.
    return SIZE{(int)std::min(mw, gw), (int)std::min(mh, gh)};
}

void RESIZE_Start(HWND chartWnd, int handle, WPARAM keys, POINT pt)
{
    InteractionState& s = EDIT_State();
    ObjRef obj = s.hitObject;
    if (!obj || isFrame(OBJ_Kind(obj)) || !KIND_IsShaped(OBJ_Kind(obj)))
        return;
    ObjRef doc = EDIT_Doc(chartWnd);
    s.dragMode = DRAG_RESIZE;
    s.resize.handle = handle;
    SetCursor(LoadCursor(kProgram, RESIZE_CursorOf(handle)));
    FEED_BeginOutline(chartWnd);
    // Old marks go first, so that in the single case the pressed object is the only one marked.
    TREE_ClearMarks(doc);
    if (keys & MK_SHIFT) {
        s.resize.single = false;
        s.resize.start = MOVESEL_SelectionRect(chartWnd, false, true);
        s.resize.minimum = RESIZE_GroupMinimum(chartWnd, s.resize.start);
    } else {
        s.resize.single = true;
        s.resize.start = OBJ_Bounds(obj);
        OBJ_Set(obj, OF_workMark, 1);
        s.resize.minimum = minimumOf(obj);
    }
    s.resize.outline = s.resize.start;
    s.lastPoint = pt;
    // The area must be known before the first move, which clamps the outline's corners to it.
    AREA_Compute(chartWnd, AREA_RESIZING);
    drawOutline();
}

void RESIZE_Drag(HWND chartWnd, UINT msg, WPARAM, POINT pt)
{
    InteractionState& s = EDIT_State();
    if (s.dragMode != DRAG_RESIZE)
        return;
    if (msg == WM_MOUSEMOVE) {
        if (pt.x == s.lastPoint.x && pt.y == s.lastPoint.y)
            return;
        AUTO_Check(chartWnd, pt);
        drawOutline();
        // The step counts from the last point, not from the press, and is applied to the current
        // outline, so lastPoint has to be updated with it.
        RECT r = RESIZE_Track(s.resize.outline, s.resize.handle, (long)pt.x - s.lastPoint.x,
                              (long)pt.y - s.lastPoint.y, s.resize.minimum);
        POINT a = AREA_ClampPoint(POINT{r.left, r.top}), b = AREA_ClampPoint(POINT{r.right, r.bottom});
        s.resize.outline = RECT{a.x, a.y, b.x, b.y};
        s.lastPoint = pt;
        drawOutline();
        return;
    }
    if (msg != WM_LBUTTONUP)
        return;
    s.captured = false;
    AUTO_Stop(chartWnd);
    // Takes the outline off while the capture DC is still there; FEED_EndOutline comes after.
    drawOutline();
    FEED_EndOutline(chartWnd);
    s.dragMode = DRAG_IDLE;
    // An outline back at its start records no undo entry and causes no layout.
    RECT from = s.resize.start, to = s.resize.outline;
    if (!EqualRect(&from, &to))
        RESIZE_Apply(chartWnd, from, to, s.resize.single);
    // Cleared only now, since RESIZE_Apply finds a single object by its mark.
    TREE_ClearMarks(EDIT_Doc(chartWnd));
    EDIT_SetToolCursor();
    CHART_RefreshMenus(EDIT_MainWindow(chartWnd));
}

void RESIZE_DrawOutline(HWND) { drawOutline(); }

int RESIZE_Apply(HWND chartWnd, const RECT& from, const RECT& to, bool single)
{
    ObjRef doc = EDIT_Doc(chartWnd);
    if (!doc)
        return 0;
    std::vector<ObjRef> objects = resizedObjects(chartWnd, single);
    RefSet resized(objects.begin(), objects.end());
    // Attached lines with an end on a resized object follow that end.
    std::vector<ObjRef> followers;
    DOC_ForEachObject(doc, [&](ObjRef l) {
        if (OBJ_Kind(l) == KIND_ATTACHEDLINE && !resized.count(l) &&
            (resized.count(OBJ_Ref(l, OF_startAttach)) || resized.count(OBJ_Ref(l, OF_endAttach))))
            followers.push_back(l);
        return true;
    });
    FEED_Hide(chartWnd);
    // Recorded before any geometry changes, so the entry holds the old state. The followers are
    // passed along because they are changed too without being among the resized objects.
    EDIT_RecordWith(chartWnd, UNDO_CHANGE, IDS_UNDO_RESIZE, followers);
    std::vector<ObjRef> boxes, lines;
    for (ObjRef o : objects) {
        if (KIND_IsShaped(OBJ_Kind(o))) {
            mapShape(o, from, to);
            if (OBJ_Kind(o) == KIND_BOX)
                boxes.push_back(o);
            continue;
        }
        std::vector<POINT> pts = OBJ_LinePoints(o);
        for (POINT& p : pts)
            p = MAP_MapPoint(p, from, to);
        OBJ_SetLinePoints(o, pts);
        lines.push_back(o);
    }
    for (ObjRef l : followers) {
        std::vector<POINT> pts = OBJ_LinePoints(l);
        bool s = resized.count(OBJ_Ref(l, OF_startAttach)) != 0, e = resized.count(OBJ_Ref(l, OF_endAttach)) != 0;
        // With both ends on resized objects the whole line scales; with one, only that end point
        // moves. Of four points attached at the start alone, point 0 is mapped and 1 to 3 stay.
        for (size_t i = 0; i < pts.size(); ++i)
            if ((s && e) || (s && i == 0) || (e && i + 1 == pts.size()))
                pts[i] = MAP_MapPoint(pts[i], from, to);
        OBJ_SetLinePoints(l, pts);
        lines.push_back(l);
    }
    // Lines are followed only after every shape has its new bounds, so none is fitted to an old
    // position.
    for (ObjRef l : lines)
        LAY_FollowLine(doc, l);
    for (ObjRef b : boxes) {
        // The pass places the box where the mapping put it.
        RECT r = OBJ_Bounds(b);
        OBJ_SetPoint(b, OF_placePoint, POINT{r.left, r.top});
        LAY_RelayoutUpward(doc, b);
    }
    // The window is redrawn and the feedback shown again whether or not the layout succeeded; the
    // caller gets its result.
    int err = EDIT_LayOutManual(chartWnd, 2, EDIT_MANUAL_PASS);
    InvalidateRect(chartWnd, nullptr, TRUE);
    FEED_Show(chartWnd);
    return err;
}
