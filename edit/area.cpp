// The drawing area, clamping and sticky edges.
#include "edit/area.h"

#include <algorithm>
#include <cstdint>

#include "doc/mapping.h"
#include "edit/interaction.h"
#include "layout/frames.h"
#include "layout/pagegrid.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {

// Start value of both minima in areaTop. When no box contributes, the two cancel out (32000 -
// 32000 = 0), so the area begins at the chart's top edge.
constexpr int32_t kNoLimit = 32000;
// Taken off the computed top once, however many frames are selected, when areaTop finds at least
// one.
constexpr int32_t kFrameAllowance = 40;

bool isFrame(ObjRef o)
{
    int k = OBJ_Kind(o);
    return k == KIND_FRAME || k == KIND_GROUPFRAME;
}

// Styles whose stem runs between the assistants and the subordinates.
bool stemStyle(int arrangement)
{
    return arrangement == ARR_HORIZONTAL || arrangement == ARR_HORIZONTAL2 || arrangement == ARR_HORIZONTAL4 ||
           arrangement == ARR_STAGGERED;
}

// A box selected together with its frame is listed twice in boxes. That is harmless as long as the
// list only feeds minima, as in areaTop.
struct Considered {
    std::vector<ObjRef> boxes;
    std::vector<ObjRef> frames;   // selected frames and work-group frames
};

Considered considered(HWND chartWnd)
{
    Considered c;
    int n = SEL_Count(chartWnd);
    for (int i = 0; i < n; ++i) {
        ObjRef o = SEL_Item(chartWnd, i);
        if (OBJ_Kind(o) == KIND_BOX)
            c.boxes.push_back(o);
        else if (isFrame(o)) {
            c.frames.push_back(o);
            for (ObjRef m : OBJ_FrameMembers(o))
                c.boxes.push_back(m);
        }
    }
    return c;
}

bool inSelectedFrameWith(const Considered& c, ObjRef box)
{
    for (ObjRef f : c.frames)
        if (TREE_FrameEncloses(f, box))
            return true;
    return false;
}

// Whether the manager or a box above it moves with the box: selected, or in
// a selected frame that holds the box's manager.
bool ancestorMoves(const Considered& c, ObjRef manager)
{
    bool managerFramed = inSelectedFrameWith(c, manager);
    // The bound ends the climb even if the manager links should form a ring.
    long bound = 4096;
    for (ObjRef a = manager; a && bound-- > 0; a = TREE_ManagerOf(a))
        if (SEL_IsSelected(a) || (managerFramed && inSelectedFrameWith(c, a)))
            return true;
    return false;
}

// The lowest branch bottom of the manager's assistants that stay.
int32_t assistantsBottom(ObjRef manager, int purpose, int32_t floor)
{
    ChildIter it;
    TREE_ChildBegin(&it, manager, CHILD_ASSISTANTS);
    // A selected assistant moves along with the selection and sets no limit, but in a resize it
    // stays where it is and counts. OF_branchBottom is measured from the box's own top, hence the
    // addition.
    for (ObjRef a = TREE_ChildNext(&it); a; a = TREE_ChildNext(&it)) {
        if (SEL_IsSelected(a) && purpose != AREA_RESIZING)
            continue;
        floor = std::max<int32_t>(floor, OBJ_Bounds(a).top + (int32_t)OBJ_Get(a, OF_branchBottom));
    }
    return floor;
}

// Finds how far the highest considered box may rise, which is the smallest rise that any box has
// left. With tops at 200 and 300 and rises of 70 and 30, y is 200, rise is 30 and the area's top
// becomes 170, so neither box comes too close to its manager.
int32_t areaTop(HWND chartWnd, int purpose)
{
    if (SEL_Count(chartWnd) == 0)
        return 0;
    Considered c = considered(chartWnd);
    int32_t y = kNoLimit, rise = kNoLimit;
    for (ObjRef b : c.boxes) {
        ObjRef m = TREE_ManagerOf(b);
        RECT r = OBJ_Bounds(b);
        if (!m) {
            if (purpose != AREA_PLAIN)
                y = rise = 0;
            continue;
        }
        // When the manager moves too, the distance to it does not change and limits nothing.
        if (ancestorMoves(c, m))
            continue;
        int32_t floor = OBJ_Bounds(m).bottom + (int32_t)OBJ_Get(m, OF_textHeightBelow);
        if (!TREE_IsAssistant(b))
            floor = assistantsBottom(m, purpose, floor);
        int32_t gap = OBJ_Get(m, OF_spacing, TREE_IsAssistant(b) ? SP_MANAGERGAP : SP_ASSISTANTGAP);
        if (stemStyle(OBJ_Style(m) & SF_ARRANGEMENT))
            gap += OBJ_Get(m, OF_spacing, SP_STEMGAP);
        y = std::min<int32_t>(y, r.top);
        // The rise left is the box's top less the gap less the floor: with a manager bottom of
        // 100, 10 units of text below it, a gap of 20 and a box top of 200, it is 200 - 20 - 110 =
        // 70.
        rise = std::min<int32_t>(rise, r.top - gap - floor);
    }
    int32_t top = y - rise;
    if (!c.frames.empty())
        top -= kFrameAllowance;
    return top;
}

// Keeps one axis of a moved rectangle inside [lo, hi).
void moveAxis(int* a, int* b, int delta, int pointer, int lo, int hi, int lowBit, int highBit, int* stickAt)
{
    InteractionState& s = EDIT_State();
    int size = *b - *a;
    int next = *a + delta;
    if (s.stickyEdges & lowBit) {
        if (pointer < *stickAt)
            next = lo;
        else {
            s.stickyEdges &= ~lowBit;
            next = lo + (pointer - *stickAt);
        }
    } else if (s.stickyEdges & highBit) {
        if (pointer > *stickAt)
            next = hi - size;
        else {
            s.stickyEdges &= ~highBit;
            next = hi - size - (*stickAt - pointer);
        }
    }
    // A rectangle larger than the area is held at the low edge, which keeps its left or top side
    // in view.
    if (next < lo || size > hi - lo) {
        if (!(s.stickyEdges & lowBit))
            *stickAt = pointer + (lo - next);
        s.stickyEdges |= lowBit;
        next = lo;
    } else if (next + size > hi) {
        if (!(s.stickyEdges & highBit))
            *stickAt = pointer - (next + size - hi);
        s.stickyEdges |= highBit;
        next = hi - size;
    }
    *a = next;
    *b = next + size;
}

}  // namespace

// Takes the extent from the page grid and only the top from the selection. The top may be
// negative, for example -40 when a selected frame has no box that sets a limit.
RECT AREA_ChartRect(HWND chartWnd, int purpose)
{
    ObjRef doc = EDIT_Doc(chartWnd);
    RECT r;
    if (!doc)
        return r;
    r.right = (int)PAGE_ExtentWidth(doc);
    r.bottom = (int)PAGE_ExtentHeight(doc);
    r.top = (int)std::clamp<int32_t>(areaTop(chartWnd, purpose), -32767, r.bottom);
    return r;
}

RECT AREA_Compute(HWND chartWnd, int purpose)
{
    RECT r = AREA_ChartRect(chartWnd, purpose);
    // The inset is one pixel rather than one chart unit, so it is made in pixels and mapped back.
    // A top of exactly 0 gets no inset and is put back to 0 after the mapping.
    RECT px = MAP_ChartToPixels(chartWnd, r);
    px.left += 1;
    px.right -= 1;
    px.bottom -= 1;
    if (r.top != 0)
        px.top += 1;
    RECT back = MAP_PixelsToChart(chartWnd, px);
    // The inset never moves an edge across the chart's own.
    back.left = std::max(back.left, r.left);
    back.right = std::max(std::min(back.right, r.right), back.left);
    back.bottom = std::min(back.bottom, r.bottom);
    if (r.top == 0)
        back.top = 0;
    back.bottom = std::max(back.bottom, back.top);
    // AREA_ClampPoint and AREA_MoveRect read this stored rectangle, so it must be computed again
    // whenever the selection or the purpose changes.
    EDIT_State().drawingArea = back;
    return back;
}

POINT AREA_ClampPoint(POINT p)
{
    const RECT& a = EDIT_State().drawingArea;
    // std::clamp needs a high bound not below the low one; the inner std::max guarantees that even
    // for an inverted area.
    return POINT{std::clamp(p.x, a.left, std::max(a.left, a.right)), std::clamp(p.y, a.top, std::max(a.top, a.bottom))};
}

// A bit left from an earlier gesture would make moveAxis compare the new pointer with an old
// stickPoint and jump to the edge.
void AREA_ResetSticky() { EDIT_State().stickyEdges = 0; }

void AREA_MoveRect(RECT* r, POINT from, POINT to)
{
    InteractionState& s = EDIT_State();
    const RECT a = s.drawingArea;
    // Each axis has its own sticky bits and stick point, so a rectangle held at the left edge
    // still follows the pointer up and down.
    moveAxis(&r->left, &r->right, to.x - from.x, to.x, a.left, a.right, AREA_STICKY_LEFT, AREA_STICKY_RIGHT,
             &s.stickPoint.x);
    moveAxis(&r->top, &r->bottom, to.y - from.y, to.y, a.top, a.bottom, AREA_STICKY_TOP, AREA_STICKY_BOTTOM,
             &s.stickPoint.y);
}
