#include "layout/arrange_styles.h"

// List and Framed List: members stacked 5 apart at one x, indented right of
// the stem, or centred under the manager when it heads a Framed List.

namespace {

bool headsFramedList(const WorkGroup& g) { return g.own == ARR_FRAMEDLIST && !g.listed; }

} // namespace

void ARR_ListX(WorkGroup& g)
{
    long widest = 0;
    for (const GroupMember& m : g.subordinates)
        widest = GRP_Max(widest, m.br);
    for (const GroupMember& m : g.assistants)
        widest = GRP_Max(widest, m.br);
    long x = headsFramedList(g) ? LAY_HalfTrunc(g.w) - LAY_HalfTrunc(widest)
                                : LAY_HalfDown(g.hSpacing) + ARR_STEM_INSET;
    long leftmost = 0;
    bool any = false;
    for (GroupMember& m : g.subordinates) {
        m.x = x;
        leftmost = any ? GRP_Max(leftmost, m.bl) : m.bl;
        any = true;
    }
    if (any)
        g.bl = GRP_Max(g.bl, leftmost - x);
    g.br = GRP_Max(g.br, widest + x);
}

void ARR_ListY(WorkGroup& g)
{
    long gap;
    if (!g.assistants.empty())
        gap = ARR_ASSISTANT_LIST_GAP;
    else if (g.listed)
        gap = ARR_LIST_GAP;
    else if (g.arrangement == ARR_FRAMEDLIST)
        gap = g.assistantGap + ARR_FRAMED_LIST_DROP;
    else
        gap = g.assistantGap;
    long top = g.bb + gap;
    long bottom = top;
    for (GroupMember& m : g.subordinates) {
        bottom = ARR_PlaceAtRow(m, top);
        top = bottom + ARR_LIST_GAP;
    }
    g.bb = bottom;
}
