/*
 * Carries a change in one box up through its managers. One function arranges each work group again
 * and rebuilds its connectors; the other recomputes branch extents from the children and places
 * only assistants again. Both can stop early once a level's values no longer change, and both
 * report values that did not fit through a scope opened before the work starts.
 */
#include "layout/relayout.h"

#include "layout/arrange.h"
#include "layout/connectors.h"
#include "layout/limits.h"
#include "resources/ids.h"
#include "store/records.h"
#include "store/tree.h"

int LAY_RelayoutUpward(ObjRef doc, ObjRef box)
{
    LAY_OverflowScope overflow;
    bool changed = true;
    long bound = TREE_WalkBound(doc);
    // The box's manager runs at least once: the box's own size may have
    // changed without changing its extents.
    for (long i = 0; box && (changed || i < 2) && i < bound + 2; ++i) {
        ArrangeResult r = LAY_ArrangeBox(doc, box);
        changed = r.extentsChanged || r.heightChanged;
        LAY_RebuildConnectors(doc, box);
        box = TREE_ManagerOf(box);
    }
    return overflow.overflowed() ? IDS_ERR_CHARTSIZE : 0;
}

int LAY_UpdateBranchExtents(ObjRef doc, ObjRef box)
{
    LAY_OverflowScope overflow;
    long bound = TREE_WalkBound(doc);
    for (long i = 0; box && i < bound; ++i) {
        RECT r = OBJ_Bounds(box);
        // Starting from the box's own size keeps the extents from falling below it. Left is a
        // distance leftwards: a child at x = -50 with branchLeft 20 gives 70.
        long left = 0, right = (long)r.right - r.left;
        long bottom = (long)r.bottom - r.top + OBJ_Get(box, OF_textHeightBelow);
        ChildIter it;
        TREE_ChildBegin(&it, box, CHILD_ALL);
        for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it)) {
            POINT p = OBJ_Point(c, OF_relOffset);
            long l = OBJ_Get(c, OF_branchLeft) - p.x;
            long rr = p.x + OBJ_Get(c, OF_branchRight);
            long bb = p.y + OBJ_Get(c, OF_branchBottom);
            left = l > left ? l : left;
            right = rr > right ? rr : right;
            bottom = bb > bottom ? bb : bottom;
        }
        left = LAY_Fit16(left);
        right = LAY_Fit16(right);
        bottom = LAY_Fit16(bottom);
        // Compared after clamping and before the writes, so it matches what the fields really
        // hold.
        bool same = OBJ_Get(box, OF_branchLeft) == left && OBJ_Get(box, OF_branchRight) == right &&
                    OBJ_Get(box, OF_branchBottom) == bottom;
        OBJ_Set(box, OF_branchLeft, left);
        OBJ_Set(box, OF_branchRight, right);
        OBJ_Set(box, OF_branchBottom, bottom);
        ObjRef m = TREE_ManagerOf(box);
        // This case skips the early stop, so the manager's extents are always recomputed after its
        // assistants were placed.
        if (m && TREE_IsAssistant(box)) {
            LAY_PlaceAssistants(doc, m);
            LAY_RebuildConnectors(doc, m);
        } else if (same && i > 0) {
            // The moved box itself keeps its extents; its managers stop the walk.
            break;
        }
        box = m;
    }
    return overflow.overflowed() ? IDS_ERR_CHARTSIZE : 0;
}
