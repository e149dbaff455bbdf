// The Pointer's move of the selection.
#include "edit/movesel.h"

#include <cstdlib>
#include <unordered_set>

#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/area.h"
#include "edit/autoscroll.h"
#include "edit/clicks.h"
#include "edit/feedback.h"
#include "edit/interaction.h"
#include "edit/manualedit.h"
#include "edit/snap.h"
#include "edit/toolstate.h"
#include "layout/connectors.h"
#include "layout/frames.h"
#include "layout/lines.h"
#include "layout/routing.h"
#include "platform/cursor.h"
#include "platform/msgqueue.h"
#include "platform/timer.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"
#include "store/undo.h"

namespace {

// Turns a press on the selection into a click or a drag, and a finished drag into a recorded
// change. The press leaves a pending state in EDIT_State() that the timer or enough mouse travel
// turns into a moving outline; no object moves until the button goes up. The outline's travel then
// goes to MOVESEL_Apply, which sorts the affected objects into a MovePlan, records the undo entry,
// shifts them and runs the layout.
constexpr HINSTANCE kProgram = 1;
constexpr int kStartX = 3;   // a move across by this much starts the drag
constexpr int kStartY = 2;   // a move down by more than this starts it

using RefSet = std::unordered_set<ObjRef>;

bool isFrame(int kind) { return kind == KIND_FRAME || kind == KIND_GROUPFRAME; }

RECT unite(const RECT& a, const RECT& b) { return MAP_UnionRect(a, b); }

// The rectangle a selected object counts with.
RECT objectRect(ObjRef o)
{
    if (OBJ_Kind(o) == KIND_BOX)
        return FRAME_BoxTextRect(o);
    RECT r = MAP_NormalizeRect(OBJ_Bounds(o));
    // An all-zero rectangle counts as nothing in the union; a point does not.
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0)
        r.right = r.bottom = 1;
    return r;
}

// Branch extents are distances from the box's left top corner: with left 100, branchLeft 40 and
// branchRight 160 the branch spans 60 to 260.
RECT branchRect(ObjRef box)
{
    RECT b = OBJ_Bounds(box);
    POINT p{b.left, b.top};
    RECT r{(int)(p.x - OBJ_Get(box, OF_branchLeft)), p.y, (int)(p.x + OBJ_Get(box, OF_branchRight)),
           (int)(p.y + OBJ_Get(box, OF_branchBottom))};
    return unite(FRAME_BoxTextRect(box), r);
}

// Drawing the same rectangle twice erases it, so the outline may change only between an erasing
// and a redrawing call.
void drawOutline()
{
    InteractionState& s = EDIT_State();
    HDC dc = s.captureDC;
    if (!dc)
        return;
    const RECT& r = s.move.outline;
    // A selection without width or height, such as a straight horizontal line, is drawn as a line.
    if (s.move.degenerate) {
        MoveTo(dc, r.left, r.top);
        LineTo(dc, r.right, r.bottom);
    } else {
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    GdiFlush();
}

void startDrag(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    SetCursor(LoadCursor(kProgram, IDC_DRAG));
    AREA_Compute(chartWnd, AREA_MOVING);
    // Mouse travel can start the drag before the timer fires, and a later tick must not start it
    // again.
    KillTimer(chartWnd, TIMER_PENDINGMOVE);
    s.move.pending = false;
    FEED_BeginOutline(chartWnd);
    RECT r = MOVESEL_SelectionRect(chartWnd, true, false);
    ObjRef doc = EDIT_Doc(chartWnd);
    if (SNAP_On(doc))
        r = SNAP_Rect(doc, r);
    s.move.outline = r;
    // The corner is taken after snapping, so the snap does not count as travel: a selection at
    // 103, snapped to 100 and dropped at 150, moves by 50, not 47.
    s.move.startCorner = POINT{r.left, r.top};
    s.move.degenerate = r.right == r.left || r.bottom == r.top;
    drawOutline();
}

// The pressed object alone selected, its hit segment marked.
void selectPressedOnly(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    ObjRef hit = s.hitObject;
    if (!hit)
        return;
    FEED_Hide(chartWnd);
    SEL_Clear(chartWnd, true);
    CLICK_Add(chartWnd, hit, s.hitSegment);
    FEED_Show(chartWnd);
}

// The button went up before a drag began, so the press was a click. Narrowing a larger selection
// to the pressed object waits until here, since at the press it could still have become a move of
// them all. Shift, or a press that itself selected the object, leaves the selection alone.
void releasePending(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    KillTimer(chartWnd, TIMER_PENDINGMOVE);
    s.move.pending = false;
    s.dragMode = DRAG_IDLE;
    AUTO_Stop(chartWnd);
    FEED_EndOutline(chartWnd);
    if (!s.move.pressShift && !s.justSelected)
        selectPressedOnly(chartWnd);
    CHART_RefreshMenus(EDIT_MainWindow(chartWnd));
}

void releaseDrag(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    AUTO_Stop(chartWnd);
    drawOutline();
    FEED_EndOutline(chartWnd);
    s.dragMode = DRAG_IDLE;
    EDIT_SetToolCursor();
    // Travel is measured on the outline, not the mouse. A drag back to its start makes no undo
    // entry.
    long dx = (long)s.move.outline.left - s.move.startCorner.x;
    long dy = (long)s.move.outline.top - s.move.startCorner.y;
    if (dx || dy)
        MOVESEL_Apply(chartWnd, dx, dy);
    CHART_RefreshMenus(EDIT_MainWindow(chartWnd));
}

struct MovePlan {
    std::vector<ObjRef> roots;         // boxes whose offsets change
    std::vector<ObjRef> boxes;         // every box that moves
    std::vector<ObjRef> shapes;        // labels and pictures that move
    std::vector<ObjRef> wholeLines;    // attached lines that move whole
    std::vector<std::pair<ObjRef, bool>> endLines;   // lines whose start (true) or end follows
    RefSet moving;                     // everything that moves, as attachment targets
};

bool hasDirectAncestor(ObjRef box, const RefSet& direct, long bound)
{
    ObjRef m = TREE_ManagerOf(box);
    // The bound ends the climb even if the manager chain ran in a circle.
    for (long i = 0; m && i < bound; ++i, m = TREE_ManagerOf(m))
        if (direct.count(m))
            return true;
    return false;
}

MovePlan plan(HWND chartWnd, ObjRef doc)
{
    MovePlan p;
    RefSet direct;
    std::vector<ObjRef> order;
    // A box can come in both by its own selection and through a frame; the set admits it once.
    auto addDirect = [&](ObjRef b) {
        if (direct.insert(b).second)
            order.push_back(b);
    };
    int n = SEL_Count(chartWnd);
    for (int i = 0; i < n; ++i) {
        ObjRef o = SEL_Item(chartWnd, i);
        int k = OBJ_Kind(o);
        if (k == KIND_BOX)
            addDirect(o);
        else if (isFrame(k))
            for (ObjRef m : OBJ_FrameMembers(o))
                addDirect(m);
        else if (k == KIND_LABEL || k == KIND_PICTURE)
            p.shapes.push_back(o);
    }
    long bound = TREE_WalkBound(doc);
    // Offsets are relative to the manager, so only the topmost chosen boxes change theirs. With a
    // manager and its report both selected, the report rides along and must not be shifted twice.
    for (ObjRef b : order)
        if (!hasDirectAncestor(b, direct, bound))
            p.roots.push_back(b);
    for (ObjRef r : p.roots) {
        TreeWalk w;
        TREE_WalkBegin(&w, doc, r, WALK_PRE);
        for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w))
            if (p.moving.insert(b).second)
                p.boxes.push_back(b);
    }
    for (ObjRef s : p.shapes)
        p.moving.insert(s);
    DOC_ForEachObject(doc, [&](ObjRef l) {
        if (OBJ_Kind(l) != KIND_ATTACHEDLINE)
            return true;
        ObjRef a = OBJ_Ref(l, OF_startAttach), b = OBJ_Ref(l, OF_endAttach);
        // A free end moves only with a selected line, an attached end only with its object. A line
        // from a moving box to a free end thus moves whole when selected; otherwise only its start
        // follows. A selected line whose one attached object stays put does not move.
        bool marked = SEL_IsSelected(l) && !(a && b);
        bool am = a ? p.moving.count(a) != 0 : marked;
        bool bm = b ? p.moving.count(b) != 0 : marked;
        if (am && bm)
            p.wholeLines.push_back(l);
        else if (a && p.moving.count(a))
            p.endLines.push_back({l, true});
        else if (b && p.moving.count(b))
            p.endLines.push_back({l, false});
        return true;
    });
    return p;
}

void shift(ObjRef o, ObjField f, long dx, long dy)
{
    POINT p = OBJ_Point(o, f);
    OBJ_SetPoint(o, f, POINT{(int)(p.x + dx), (int)(p.y + dy)});
}

void shiftBounds(ObjRef o, long dx, long dy)
{
    RECT r = OBJ_Bounds(o);
    OBJ_SetBounds(o, RECT{(int)(r.left + dx), (int)(r.top + dy), (int)(r.right + dx), (int)(r.bottom + dy)});
}

int carryOut(ObjRef doc, const MovePlan& p, long dx, long dy)
{
    for (ObjRef r : p.roots)
        shift(r, OF_relOffset, dx, dy);
    // Boxes are where the pass will put them, so that it moves no line twice.
    for (ObjRef b : p.boxes) {
        shift(b, OF_placePoint, dx, dy);
        shiftBounds(b, dx, dy);
    }
    for (ObjRef s : p.shapes) {
        shiftBounds(s, dx, dy);
        shift(s, OF_placePoint, dx, dy);
    }
    std::vector<ObjRef> changed;
    for (ObjRef l : p.wholeLines) {
        if (int err = LINE_Move(l, dx, dy))
            return err;
        changed.push_back(l);
    }
    for (const auto& [l, start] : p.endLines) {
        std::vector<POINT> pts = OBJ_LinePoints(l);
        // Only the attached end moves; the points between keep their place.
        POINT& e = start ? pts.front() : pts.back();
        e = POINT{(int)(e.x + dx), (int)(e.y + dy)};
        if (int err = OBJ_SetLinePoints(l, pts))
            return err;
        changed.push_back(l);
    }
    for (ObjRef l : changed)
        if (int err = LAY_FollowLine(doc, l))
            return err;
    // A set, so several moved reports of one manager cause one rebuild.
    RefSet managers;
    for (ObjRef r : p.roots) {
        LAY_UpdateBranchExtents(doc, r);
        if (ObjRef m = TREE_ManagerOf(r))
            managers.insert(m);
    }
    for (ObjRef m : managers)
        LAY_RebuildConnectors(doc, m);
    return 0;
}

}  // namespace

RECT MOVESEL_SelectionRect(HWND chartWnd, bool withBranches, bool attachedOnly)
{
    RECT r{};
    int n = SEL_Count(chartWnd);
    for (int i = 0; i < n; ++i) {
        ObjRef o = SEL_Item(chartWnd, i);
        int k = OBJ_Kind(o);
        if (KIND_IsLine(k) && (attachedOnly ? k != KIND_ATTACHEDLINE : KIND_IsConnector(k)))
            continue;
        r = unite(r, objectRect(o));
        // Only a box with no selected manager above it adds its branch, which spans the boxes
        // below it as well.
        if (withBranches && k == KIND_BOX && !TREE_NearestSelectedAncestor(o))
            r = unite(r, branchRect(o));
    }
    return r;
}

void MOVESEL_StartPending(HWND chartWnd, WPARAM keys, POINT pt)
{
    InteractionState& s = EDIT_State();
    // No state has been changed yet, so without a timer the press ends with the beep.
    if (!SetTimer(chartWnd, TIMER_PENDINGMOVE, PENDINGMOVE_MS)) {
        MessageBeep(0);
        return;
    }
    s.move.pending = true;
    s.move.press = pt;
    // Kept from the press, because releasePending decides by it even if Shift has been let go
    // since.
    s.move.pressShift = (keys & MK_SHIFT) != 0;
    SetCapture(chartWnd);
    s.captured = true;
    s.dragMode = DRAG_MOVESELECTION;
    s.lastPoint = pt;
    AREA_ResetSticky();
    if (EDIT_IsBox(s.hitObject))
        s.currentBox = s.hitObject;
}

void MOVESEL_Timer(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    // Windows timers repeat until killed. A tick that was queued before the button went up finds
    // the mode idle and does nothing.
    KillTimer(chartWnd, TIMER_PENDINGMOVE);
    if (s.dragMode == DRAG_MOVESELECTION && s.move.pending)
        startDrag(chartWnd);
}

void MOVESEL_Drag(HWND chartWnd, UINT msg, WPARAM, POINT pt)
{
    InteractionState& s = EDIT_State();
    if (s.dragMode != DRAG_MOVESELECTION)
        return;
    if (msg == WM_LBUTTONUP) {
        if (s.move.pending)
            releasePending(chartWnd);
        else
            releaseDrag(chartWnd);
        return;
    }
    if (msg != WM_MOUSEMOVE)
        return;
    if (s.move.pending) {
        long dx = std::labs((long)pt.x - s.move.press.x), dy = std::labs((long)pt.y - s.move.press.y);
        // A travel of 2 across and 2 down is still a click; 3 in either direction starts the drag.
        // Until then lastPoint stays at the press, so the outline catches up on this first travel.
        if (dx < kStartX && dy <= kStartY)
            return;
        startDrag(chartWnd);
    }
    if (pt.x == s.lastPoint.x && pt.y == s.lastPoint.y)
        return;
    AUTO_Check(chartWnd, pt);
    // Erase at the old place, shift by the step since lastPoint, then draw; in another order the
    // old outline would stay on screen.
    drawOutline();
    AREA_MoveRect(&s.move.outline, s.lastPoint, pt);
    s.lastPoint = pt;
    drawOutline();
}

void MOVESEL_DrawOutline(HWND) { drawOutline(); }

int MOVESEL_Apply(HWND chartWnd, long dx, long dy)
{
    InteractionState& s = EDIT_State();
    ObjRef doc = EDIT_Doc(chartWnd);
    if (!doc)
        return 0;
    MovePlan p = plan(chartWnd, doc);
    // Lines that follow without being selected change too, so the undo entry has to save them.
    std::vector<ObjRef> followers = p.wholeLines;
    for (const auto& e : p.endLines)
        followers.push_back(e.first);
    FEED_Hide(chartWnd);
    // The entry saves the objects as they are now, so it must come before carryOut.
    EDIT_RecordWith(chartWnd, UNDO_CHANGE, IDS_UNDO_MOVE, followers);
    if (int err = carryOut(doc, p, dx, dy)) {
        CHART_ShowSorry(EDIT_MainWindow(chartWnd), err);
        CHART_UndoNow(EDIT_MainWindow(chartWnd));
        return err;
    }
    s.currentBox = NULL_REF;
    DOC_Set(doc, DF_toolChange, 1);
    // A failed pass has already been reported and undone in there; the extent check below only
    // reports, so its undo is made here.
    if (int err = EDIT_LayOutManual(chartWnd, 2, EDIT_MANUAL_PASS))
        return err;
    if (!EDIT_ExtentFits(chartWnd)) {
        CHART_UndoNow(EDIT_MainWindow(chartWnd));
        return IDS_ERR_CHARTSIZE;
    }
    InvalidateRect(chartWnd, nullptr, TRUE);
    FEED_Show(chartWnd);
    return 0;
}
