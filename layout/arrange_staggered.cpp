/*
 * Places subordinates alternately on two rows, so that second-row boxes sit under the gaps between
 * first-row branches. The horizontal step runs the same placement twice, first from 0 to measure
 * the span and then from the start that centres it. The vertical step needs the first row's depth
 * before it can place the second.
 */
#include "layout/arrange_styles.h"

namespace {

// One run over the subordinates from x0; returns the right end max(B - s, A).
long stagger(std::vector<GroupMember>& v, long x0, long s, long halfS)
{
    long a = x0, b = x0;
    long prevSecondX = 0, prevSecondW = 0;
    bool secondSeen = false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        GroupMember& m = v[i];
        if (i % 2 == 0) {
            // The next first-row branch starts halfS right of the centre of the second-row box
            // before it.
            if (i > 0)
                a = prevSecondX + LAY_HalfTrunc(prevSecondW) + halfS + m.bl;
            m.x = a;
            a = m.x + m.br;
        } else {
            // Centres the box halfS past the first-row branch: with a 100, s 20 and width 60 it
            // goes to x 80, centre 110, and the next branch starts at 120.
            a = a + halfS - LAY_HalfTrunc(m.w);
            b = b + m.bl;
            // b + bl is the least x that stays s clear of the previous second-row branch. The
            // first such member has no neighbour there, so only the centring counts.
            m.x = secondSeen ? GRP_Max(a, b) : a;
            secondSeen = true;
            b = m.x + m.br + s;
            prevSecondX = m.x;
            prevSecondW = m.w;
        }
    }
    return GRP_Max(b - s, a);
}

} // namespace

// Staggered: odd members on a first row, even members on a second row with
// their centres between the first-row branches.
void ARR_StaggeredX(WorkGroup& g)
{
    std::vector<GroupMember>& v = g.subordinates;
    long s = g.hSpacing, halfS = LAY_HalfDown(s);
    stagger(v, 0, s, halfS);
    long span = v.back().x + v.back().w;
    long right = stagger(v, LAY_HalfTrunc(g.w) - LAY_HalfDown(span), s, halfS);
    g.bl = GRP_Max(g.bl, v[0].bl - v[0].x);
    // The first second-row member may have a wide branch that reaches further left than the first
    // row does.
    if (v.size() > 1)
        g.bl = GRP_Max(g.bl, v[1].bl - v[1].x);
    g.br = GRP_Max(g.br, right);
}

void ARR_StaggeredY(WorkGroup& g, long gap)
{
    std::vector<GroupMember>& v = g.subordinates;
    long top = g.bb + g.stemGap + gap;
    long firstDeepest = g.bb;
    for (std::size_t i = 0; i < v.size(); i += 2)
        firstDeepest = GRP_Max(firstDeepest, ARR_PlaceAtRow(v[i], top));
    if (v.size() < 2) {
        g.bb = GRP_Max(g.bb, firstDeepest);
        return;
    }
    // The second row starts below the deepest first-row branch, not merely below its boxes.
    long top2 = firstDeepest + g.vSpacing;
    long secondDeepest = g.bb;
    for (std::size_t i = 1; i < v.size(); i += 2)
        secondDeepest = GRP_Max(secondDeepest, ARR_PlaceAtRow(v[i], top2));
    g.bb = GRP_Max(g.bb, secondDeepest);
}
