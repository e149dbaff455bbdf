/*
 * Lays the subordinates side by side with their branches hSpacing apart, then puts all their tops
 * on one line below the manager.
 */
#include "layout/arrange_styles.h"

// Horizontal: one row whose boxes (not branches) are centred under the manager.
void ARR_RowX(WorkGroup& g)
{
    std::vector<GroupMember>& v = g.subordinates;
    long s = g.hSpacing;
    long span = 0;
    for (const GroupMember& m : v)
        span += m.bl + m.br;
    span += s * (long)(v.size() - 1);
    // Trims the outer overhangs, leaving the distance from the first box's left edge to the last
    // box's right edge. Two members with bl 20, br 100, w 60 and s 10 give 250, trimmed to 190.
    span += -v.front().bl - v.back().br + v.back().w;
    v[0].x = LAY_HalfTrunc(g.w) - LAY_HalfDown(span);
    for (std::size_t i = 1; i < v.size(); ++i)
        v[i].x = v[i - 1].x + v[i - 1].br + s + v[i].bl;
    g.bl = GRP_Max(g.bl, v.front().bl - v.front().x);
    g.br = GRP_Max(g.br, v.back().x + v.back().br);
}

void ARR_RowY(WorkGroup& g, long gap)
{
    long top = g.bb + g.stemGap + gap;
    long deepest = g.bb;
    for (GroupMember& m : g.subordinates)
        deepest = GRP_Max(deepest, ARR_PlaceAtRow(m, top));
    g.bb = deepest;
}
