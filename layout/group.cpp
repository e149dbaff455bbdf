/*
 * Copies a manager and its children from their records into a WorkGroup, so that the arrangement
 * steps can compute on plain numbers, and writes the results back. GRP_Load comes first;
 * GRP_StoreX and GRP_StoreY then save one axis each, so horizontal results can be stored without
 * touching the vertical ones. Stored values pass through LAY_Fit16, which clamps them to the range
 * of the fields and notes the overflow.
 */
#include "layout/group.h"

#include "layout/limits.h"
#include "store/heap.h"
#include "store/records.h"
#include "store/tree.h"

namespace {

long rd(const BYTE* p, ObjField f, int i = 0) { return REC_Read(p, OBJ_FIELDS[f], i); }

void storeRange(const WorkGroup& g, const std::vector<GroupMember>& v, int axis)
{
    for (const GroupMember& m : v) {
        BYTE* p = HEAP_Address(m.ref);
        if (!p)
            continue;
        REC_Write(p, OBJ_FIELDS[OF_relOffset], LAY_Fit16(axis == 0 ? m.x : m.y), axis);
    }
}

} // namespace

GroupMember GRP_ReadMember(ObjRef ref)
{
    GroupMember m;
    m.ref = ref;
    const BYTE* p = HEAP_View(ref);
    // Without a record the member keeps its ref and zero geometry.
    if (!p)
        return m;
    m.w = rd(p, OF_bounds, 2) - rd(p, OF_bounds, 0);
    m.h = rd(p, OF_bounds, 3) - rd(p, OF_bounds, 1);
    m.bl = rd(p, OF_branchLeft);
    m.br = rd(p, OF_branchRight);
    m.bb = rd(p, OF_branchBottom);
    m.above = rd(p, OF_textHeightAbove);
    m.x = rd(p, OF_relOffset, 0);
    m.y = rd(p, OF_relOffset, 1);
    return m;
}

void GRP_Load(WorkGroup* g, ObjRef doc, ObjRef box)
{
    g->doc = doc;
    g->box = box;
    // Cleared before the record is read, so a reused WorkGroup keeps no children of an earlier box
    // even when this one has no record; its other values then stay as they were.
    g->assistants.clear();
    g->subordinates.clear();
    const BYTE* p = HEAP_View(box);
    if (!p)
        return;
    g->w = rd(p, OF_bounds, 2) - rd(p, OF_bounds, 0);
    g->h = rd(p, OF_bounds, 3) - rd(p, OF_bounds, 1);
    g->below = rd(p, OF_textHeightBelow);
    g->style = (WORD)rd(p, OF_styleFlags);
    g->hSpacing = rd(p, OF_spacing, 0);
    g->vSpacing = rd(p, OF_spacing, 1);
    g->managerGap = rd(p, OF_spacing, 2);
    g->assistantGap = rd(p, OF_spacing, 3);
    g->stemGap = rd(p, OF_spacing, 4);
    // The old and the working extents both start from the stored ones, so the two can be compared
    // after a computation.
    g->oldBl = g->bl = rd(p, OF_branchLeft);
    g->oldBr = g->br = rd(p, OF_branchRight);
    g->oldBb = g->bb = rd(p, OF_branchBottom);
    g->arrangement = g->style & SF_ARRANGEMENT;
    g->own = (g->style & SF_OWNARRANGEMENT) >> 4;
    g->listed = (g->style & SF_LISTED) != 0;
    ChildIter it;
    TREE_ChildBegin(&it, box, CHILD_ALL);
    for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it)) {
        GroupMember m = GRP_ReadMember(c);
        if (TREE_IsAssistant(c))
            g->assistants.push_back(m);
        else
            g->subordinates.push_back(m);
    }
}

void GRP_StoreX(const WorkGroup& g)
{
    storeRange(g, g.assistants, 0);
    storeRange(g, g.subordinates, 0);
    OBJ_Set(g.box, OF_branchLeft, LAY_Fit16(g.bl));
    OBJ_Set(g.box, OF_branchRight, LAY_Fit16(g.br));
}

void GRP_StoreY(const WorkGroup& g)
{
    storeRange(g, g.assistants, 1);
    storeRange(g, g.subordinates, 1);
    OBJ_Set(g.box, OF_branchBottom, LAY_Fit16(g.bb));
}

long GRP_Width(ObjRef box)
{
    RECT r = OBJ_Bounds(box);
    return (long)r.right - r.left;
}

long GRP_Height(ObjRef box)
{
    RECT r = OBJ_Bounds(box);
    return (long)r.bottom - r.top;
}
