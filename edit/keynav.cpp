// Keyboard navigation.
#include "edit/keynav.h"

#include "doc/document.h"
#include "doc/viewmode.h"
#include "edit/feedback.h"
#include "edit/icons.h"
#include "edit/interaction.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {

int levelOf(ObjRef b) { return (int)OBJ_Get(b, OF_level); }
ObjRef firstChild(ObjRef b) { return OBJ_Ref(b, OF_firstChild); }

// A search along one level: the boxes it may still visit (twice the box
// count: a walk over what follows and one over the next level), the
// arrivals at the top box, and the depth a descent may go.
struct Search {
    ObjRef top = NULL_REF;
    long steps = 0;
    long depth = 0;
    int topArrivals = 0;
    bool changedLevel = false;
    // Takes one step from the budget; with steps at 2 it answers false twice, then true.
    bool spent() { return --steps < 0; }
};

// From b down through first (or last) children until the level or a box
// without children.
ObjRef descend(ObjRef b, int level, bool last, const Search& s)
{
    // A short branch ends above the wanted level, so the callers compare the level of the box they
    // get. The depth limit ends the loop whatever the links say.
    for (long i = 0; b && levelOf(b) < level && TREE_HasChildren(b) && i < s.depth; ++i)
        b = last ? TREE_LastChild(b) : firstChild(b);
    return b;
}

// Climbs until a box has a next sibling, then goes down that branch's first children to the level.
// A branch that is too short is left the same way. The first arrival at the top box moves the
// search one level deeper, the second ends it there. Example: top T has children A and B, and A
// has child A1. From B the search reaches T, goes a level deeper and finds A1; from A1 it passes
// B, meets T twice and returns T.
ObjRef nextAtLevel(ObjRef start, int level, Search& s)
{
    ObjRef p = start;
    while (p && !s.spent()) {
        if (p == s.top) {
            if (++s.topArrivals >= 2 || s.changedLevel)
                return s.top;
            s.changedLevel = true;
            ++level;
            p = descend(p, level, false, s);
        } else if (!TREE_IsLastSibling(p)) {
            p = descend(TREE_NextOf(p), level, false, s);
        } else {
            p = TREE_ManagerOf(p);
            continue;
        }
        if (p && levelOf(p) == level)
            return p;
    }
    return NULL_REF;
}

// The mirror of nextAtLevel: previous siblings, last children, and one level higher at the top
// box. Null means nothing was found, which KEYNAV_Target turns into the top box.
ObjRef previousAtLevel(ObjRef start, int level, Search& s)
{
    ObjRef p = start;
    while (p && !s.spent()) {
        ObjRef m = TREE_ManagerOf(p);
        if (p == s.top) {
            if (++s.topArrivals >= 2 || s.changedLevel || level <= 1)
                return level <= 1 ? s.top : NULL_REF;
            s.changedLevel = true;
            --level;
            p = descend(p, level, true, s);
        } else if (m && firstChild(m) != p) {
            p = descend(TREE_PreviousOf(p), level, true, s);
        } else {
            p = m;
            continue;
        }
        if (p && levelOf(p) == level)
            return p;
    }
    return NULL_REF;
}

ObjRef next(ObjRef x, Search& s)
{
    if (x == s.top)
        return firstChild(x) ? firstChild(x) : x;
    if (!TREE_IsLastSibling(x))
        return TREE_NextOf(x);
    // x is the last child, so the search starts from its manager. If it runs out of steps, the
    // move stays on x.
    ObjRef found = nextAtLevel(TREE_ManagerOf(x), levelOf(x), s);
    return found ? found : x;
}

// The last box of the chart's reading order: from the first box of the
// deepest level (ring order) rightwards to just before the top box.
ObjRef lastBox(ObjRef doc, ObjRef top, long bound)
{
    ObjRef deepest = NULL_REF;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        // The strict comparison keeps the first box met among those of equal depth.
        if (OBJ_Kind(o) == KIND_BOX && (!deepest || levelOf(o) > levelOf(deepest)))
            deepest = o;
        return true;
    });
    if (!deepest || deepest == top)
        return top;
    ObjRef b = deepest;
    for (long i = 0; i < bound; ++i) {
        // Each step gets a fresh search, since next() uses up the budget and the level change. The
        // walk ends when the next box would be the top one, or when next() makes no progress.
        Search s{top, bound, bound};
        ObjRef n = next(b, s);
        if (n == top || n == b)
            return b;
        b = n;
    }
    return b;
}

}  // namespace

ObjRef KEYNAV_Target(ObjRef doc, ObjRef x, int move)
{
    ObjRef top = doc ? DOC_Ref(doc, DF_topBox) : NULL_REF;
    if (!top)
        return NULL_REF;
    // With 10 boxes the depth limit is 11 and the step budget 22; the added one keeps both above
    // zero for a count of 0.
    long boxes = DOC_Get(doc, DF_boxCount) + 1;
    long bound = 2 * boxes;
    if (move == NAV_FIRST)
        return top;
    if (move == NAV_LAST)
        return lastBox(doc, top, bound);
    if (!x || OBJ_Kind(x) != KIND_BOX)
        return NULL_REF;
    Search s{top, bound, boxes};
    switch (move) {
    case NAV_UP: return TREE_ManagerOf(x);
    case NAV_DOWN: return firstChild(x) ? firstChild(x) : x;
    case NAV_NEXT: return next(x, s);
    case NAV_PREVIOUS: {
        if (x == top)
            return lastBox(doc, top, bound);
        ObjRef m = TREE_ManagerOf(x);
        // Only a first child needs the search; any other box has its previous sibling beside it.
        if (m && firstChild(m) != x)
            return TREE_PreviousOf(x);
        ObjRef found = previousAtLevel(m, levelOf(x), s);
        return found ? found : top;
    }
    default: return NULL_REF;
    }
}

int KEYNAV_MoveOfKey(UINT vk, bool shift)
{
    switch (vk) {
    case VK_UP: return NAV_UP;
    case VK_DOWN: return NAV_DOWN;
    case VK_RIGHT: return NAV_NEXT;
    case VK_LEFT: return NAV_PREVIOUS;
    // Shift reverses Tab here, while for the arrows KEYNAV_Key reads it as extending the
    // selection.
    case VK_TAB: return shift ? NAV_PREVIOUS : NAV_NEXT;
    case VK_HOME: return NAV_FIRST;
    case VK_END: return NAV_LAST;
    default: return -1;
    }
}

bool KEYNAV_Key(HWND chartWnd, UINT vk, bool shift)
{
    InteractionState& s = EDIT_State();
    int move = KEYNAV_MoveOfKey(vk, shift);
    ObjRef doc = EDIT_Doc(chartWnd);
    if (move < 0 || !doc)
        return false;
    ObjRef target = KEYNAV_Target(doc, s.currentBox, move);
    // Without a current box, or with no box in the move's direction, the key selects the top box.
    if (!target)
        target = DOC_Ref(doc, DF_topBox);
    if (!target)
        return false;
    // The marks belong to the old selection, so they go before it changes.
    FEED_Hide(chartWnd);
    if (shift && vk != VK_TAB) {
        SEL_Add(chartWnd, target, SEL_ADD);
        ICON_Hide(chartWnd);
    } else {
        ICON_Hide(chartWnd);
        SEL_Add(chartWnd, target, SEL_ONLY_QUIET);
    }
    s.currentBox = target;
    CHART_RefreshMenus(EDIT_MainWindow(chartWnd));
    if (VIEW_ScrollToObject(chartWnd, target)) {
        // The repaint draws the marks and the icons.
        s.feedbackShown = true;
        InvalidateRect(chartWnd, nullptr, TRUE);
    } else {
        FEED_Show(chartWnd);
    }
    return true;
}
