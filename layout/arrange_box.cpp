/*
 * Arranges one work group by loading it into a WorkGroup, running a horizontal and a vertical step
 * and storing the results. Each step starts from the manager's own box, lets the assistants widen
 * it, then hands the subordinates to the routine for the arrangement style. The vertical step
 * relies on that order, since the subordinates' rows start from the bottom the assistants leave in
 * g.bb. Comparing the new extents with the loaded old ones tells callers whether the group's own
 * manager needs arranging again.
 */
#include "layout/arrange.h"

#include "layout/arrange_styles.h"
#include "store/records.h"

namespace {

bool isRowsOfK(int a) { return a >= ARR_HORIZONTAL2 && a <= ARR_VERTICAL4; }

void horizontal(WorkGroup& g)
{
    g.bl = 0;
    g.br = g.w;
    if (!g.assistants.empty())
        ARR_AssistantsX(g);
    bool list = g.arrangement == ARR_LIST || g.arrangement == ARR_FRAMEDLIST;
    // The row, staggered and column routines read the first subordinate, so an empty group must
    // stop here. Lists go on, because ARR_ListX also takes the assistants' widths into account.
    if (g.subordinates.empty() && !list)
        return;
    if (g.arrangement == ARR_HORIZONTAL)
        ARR_RowX(g);
    else if (g.arrangement == ARR_STAGGERED)
        ARR_StaggeredX(g);
    else if (isRowsOfK(g.arrangement))
        ARR_ColumnsX(g);
    else if (list && (!g.subordinates.empty() || !g.assistants.empty()))
        ARR_ListX(g);
}

void vertical(WorkGroup& g)
{
    g.bb = g.below + g.h;
    if (!g.assistants.empty())
        ARR_AssistantsY(g);
    if (g.subordinates.empty())
        return;
    // With assistants present g.bb already lies below them, and the gap from there differs from
    // the gap directly under a manager.
    long gap = g.assistants.empty() ? g.managerGap : g.assistantGap;
    if (g.arrangement == ARR_HORIZONTAL)
        ARR_RowY(g, gap);
    else if (g.arrangement == ARR_STAGGERED)
        ARR_StaggeredY(g, gap);
    else if (isRowsOfK(g.arrangement))
        ARR_ColumnsY(g, gap);
    else if (g.arrangement == ARR_LIST || g.arrangement == ARR_FRAMEDLIST)
        ARR_ListY(g);
}

} // namespace

// The two- and four-column vertical styles use the left stem only with a single subordinate, which
// then hangs in one column.
long ARR_StemX(const WorkGroup& g)
{
    int a = g.arrangement;
    long subs = (long)g.subordinates.size();
    if (g.listed || a == ARR_VERTICAL1 || a == ARR_LIST ||
        ((a == ARR_VERTICAL2 || a == ARR_VERTICAL4) && subs == 1))
        return ARR_STEM_INSET;
    return g.w / 2;
}

// With rowTop 100, above 12 and bb 50, the member goes to y 112 and the result is 162.
long ARR_PlaceAtRow(GroupMember& m, long rowTop)
{
    m.y = rowTop + m.above;
    return m.y + m.bb;
}

// bl counts leftward from the origin: a member at x -30 with bl 10 needs a left extent of 40.
void ARR_Widen(WorkGroup& g, const GroupMember& m)
{
    g.bl = GRP_Max(g.bl, m.bl - m.x);
    g.br = GRP_Max(g.br, m.x + m.br);
}

int LAY_StemX(ObjRef box)
{
    WorkGroup g;
    GRP_Load(&g, 0, box);
    return (int)ARR_StemX(g);
}

bool LAY_ArrangeHorizontal(ObjRef doc, ObjRef box)
{
    WorkGroup g;
    GRP_Load(&g, doc, box);
    horizontal(g);
    GRP_StoreX(g);
    return g.bl != g.oldBl || g.br != g.oldBr;
}

bool LAY_ArrangeVertical(ObjRef doc, ObjRef box)
{
    WorkGroup g;
    GRP_Load(&g, doc, box);
    vertical(g);
    GRP_StoreY(g);
    return g.bb != g.oldBb;
}

ArrangeResult LAY_ArrangeBox(ObjRef doc, ObjRef box)
{
    ArrangeResult r;
    if (!box)
        return r;
    WorkGroup g;
    GRP_Load(&g, doc, box);
    horizontal(g);
    vertical(g);
    GRP_StoreX(g);
    GRP_StoreY(g);
    r.extentsChanged = g.bl != g.oldBl || g.br != g.oldBr;
    r.heightChanged = g.bb != g.oldBb;
    return r;
}

void LAY_PlaceAssistants(ObjRef doc, ObjRef box)
{
    WorkGroup g;
    GRP_Load(&g, doc, box);
    if (g.assistants.empty())
        return;
    // The assistant steps need extents reset to the bare box, so the loaded ones are kept here and
    // merged back below. The group's extents can therefore grow but not shrink, and the
    // subordinates are not placed again.
    long bl = g.bl, br = g.br, bb = g.bb;
    g.bl = 0;
    g.br = g.w;
    ARR_AssistantsX(g);
    g.bb = g.below + g.h;
    ARR_AssistantsY(g);
    g.bl = GRP_Max(g.bl, bl);
    g.br = GRP_Max(g.br, br);
    g.bb = GRP_Max(g.bb, bb);
    GRP_StoreX(g);
    GRP_StoreY(g);
}
