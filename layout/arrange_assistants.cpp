#include "layout/arrange_styles.h"

// Assistants sit between the manager and its group: in one row split around
// the stem, or stacked when the manager lies in a list.
void ARR_AssistantsX(WorkGroup& g)
{
    std::vector<GroupMember>& a = g.assistants;
    long s = g.hSpacing, halfS = LAY_HalfDown(s);
    if (g.listed) {
        for (GroupMember& m : a)
            m.x = halfS + ARR_STEM_INSET;
        g.br = GRP_Max(g.br, halfS + ARR_STEM_INSET);
        return;
    }
    std::size_t left = a.size() / 2;
    long t = 0;
    for (std::size_t i = 0; i < left; ++i)
        t += s + a[i].bl + a[i].br;
    a[0].x = ARR_StemX(g) + halfS + a[0].bl - t;
    for (std::size_t i = 1; i < a.size(); ++i)
        a[i].x = a[i - 1].x + a[i - 1].br + s + a[i].bl;
    g.bl = GRP_Max(g.bl, a.front().bl - a.front().x);
    g.br = GRP_Max(g.br, a.back().x + a.back().br);
}

void ARR_AssistantsY(WorkGroup& g)
{
    long top = g.bb + (g.listed ? ARR_LIST_GAP : g.managerGap);
    long deepest = g.bb;
    for (GroupMember& m : g.assistants) {
        long bottom = ARR_PlaceAtRow(m, top);
        deepest = GRP_Max(deepest, bottom);
        if (g.listed)
            top = deepest;
    }
    g.bb = deepest;
}
