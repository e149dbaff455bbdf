/*
 * Reduces a set of rectangles to one side of its outline and measures how far one set can slide
 * left towards another. A profile keeps sorted, distinct y values, with one x at each value and
 * one for the open stretch that follows it. LAY_BuildProfile makes either side, LAY_FreeShift
 * compares a right side with a left side, and LAY_MergeRight folds the moved set into the fixed
 * one, so the result can serve as the fixed side again. COMPACT_NONE marks a y without a rectangle
 * and is kept out of the arithmetic.
 */
#include "layout/compaction.h"

#include <algorithm>
#include <iterator>
#include <set>

// Outline sides of rectangle sets: the extreme x over y, the free shift
// between a left set's right side and a right set's left side, and merging.

namespace {

// An empty side gives way to the other, so COMPACT_NONE, a very low number, cannot win the minimum
// on a left side.
long pick(long a, long b, bool right)
{
    if (a == COMPACT_NONE)
        return b;
    if (b == COMPACT_NONE)
        return a;
    return right ? std::max(a, b) : std::min(a, b);
}

// Value of a profile at y (point) and on the open interval just after y.
struct Cursor {
    // Held by reference, so the profile has to outlive the cursor.
    const CompactProfile& p;
    // Moves forward only: callers must ask for y in ascending order, as the loops over mergedYs
    // do.
    std::size_t j = 0;
    explicit Cursor(const CompactProfile& prof) : p(prof) {}
    void at(long y, long* point, long* after)
    {
        *point = *after = COMPACT_NONE;
        const std::vector<long>& ys = p.ys;
        if (ys.empty() || y < ys.front() || y > ys.back())
            return;
        // With ys 0, 10, 20 and y = 15, j stops at 1 and both answers are after[1].
        while (j + 1 < ys.size() && ys[j + 1] <= y)
            ++j;
        if (ys[j] == y) {
            *point = p.atPoint[j];
            *after = p.after[j];
        } else {
            *point = *after = p.after[j];
        }
    }
};

std::vector<long> mergedYs(const CompactProfile& a, const CompactProfile& b)
{
    std::vector<long> ys;
    ys.reserve(a.ys.size() + b.ys.size());
    // std::merge needs both lists sorted. A y present in both is then reduced to one, so each
    // breakpoint is visited once.
    std::merge(a.ys.begin(), a.ys.end(), b.ys.begin(), b.ys.end(), std::back_inserter(ys));
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    return ys;
}

CompactProfile shifted(const CompactProfile& p, long dx)
{
    CompactProfile q = p;
    // Empty entries stay put: moved by dx they would no longer equal COMPACT_NONE and would pass
    // for a real edge.
    for (long& v : q.atPoint)
        if (v != COMPACT_NONE)
            v -= dx;
    for (long& v : q.after)
        if (v != COMPACT_NONE)
            v -= dx;
    return q;
}

} // namespace

// Sweeps down the breakpoints, keeping the x values of the rectangles open at each y. Every
// rectangle needs t <= b, as its value must be in the set before its bottom takes it out. Right
// sides of 50 over y 0..10 and 30 over 10..20 give atPoint 50, 50, 30 and after 50, 30, none.
CompactProfile LAY_BuildProfile(const std::vector<CompactRect>& rects, bool right)
{
    CompactProfile p;
    if (rects.empty())
        return p;
    std::vector<std::size_t> byTop(rects.size()), byBottom(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i)
        byTop[i] = byBottom[i] = i;
    std::sort(byTop.begin(), byTop.end(), [&](std::size_t a, std::size_t b) { return rects[a].t < rects[b].t; });
    std::sort(byBottom.begin(), byBottom.end(),
              [&](std::size_t a, std::size_t b) { return rects[a].b < rects[b].b; });
    for (const CompactRect& r : rects) {
        p.ys.push_back(r.t);
        p.ys.push_back(r.b);
    }
    std::sort(p.ys.begin(), p.ys.end());
    p.ys.erase(std::unique(p.ys.begin(), p.ys.end()), p.ys.end());
    std::multiset<long> active;
    std::size_t it = 0, ib = 0;
    auto extreme = [&]() -> long {
        if (active.empty())
            return COMPACT_NONE;
        return right ? *active.rbegin() : *active.begin();
    };
    for (long y : p.ys) {
        while (it < byTop.size() && rects[byTop[it]].t == y)
            active.insert(right ? rects[byTop[it]].r : rects[byTop[it]].l), ++it;
        // Read between insertions and removals, so a rectangle that starts or ends at this y still
        // counts at the point itself.
        p.atPoint.push_back(extreme());
        while (ib < byBottom.size() && rects[byBottom[ib]].b == y) {
            const CompactRect& r = rects[byBottom[ib]];
            // Takes out one copy; erasing by value would also drop other open rectangles with the
            // same x.
            active.erase(active.find(right ? r.r : r.l));
            ++ib;
        }
        p.after.push_back(extreme());
    }
    p.after.back() = COMPACT_NONE;
    // Holes of one unit are bridged; a wider hole cannot be traced.
    for (std::size_t i = 0; i + 1 < p.ys.size(); ++i)
        if (p.after[i] == COMPACT_NONE) {
            // For a bottom at 10 and the next top at 11, with right sides 40 and 60, the stretch
            // gets 60, the outer one.
            if (p.ys[i + 1] - p.ys[i] <= 1)
                p.after[i] = pick(p.atPoint[i], p.atPoint[i + 1], right);
            else
                p.traceable = false;
        }
    return p;
}

long LAY_FreeShift(const CompactProfile& fixedRight, const CompactProfile& movingLeft, long allowed)
{
    if (allowed <= 0)
        return 0;
    long least = COMPACT_NONE;
    bool met = false;
    Cursor f(fixedRight), m(movingLeft);
    for (long y : mergedYs(fixedRight, movingLeft)) {
        long fp, fa, mp, ma;
        f.at(y, &fp, &fa);
        m.at(y, &mp, &ma);
        if (fp != COMPACT_NONE && mp != COMPACT_NONE) {
            least = met ? std::min(least, mp - fp) : mp - fp;
            met = true;
        }
        if (fa != COMPACT_NONE && ma != COMPACT_NONE) {
            least = met ? std::min(least, ma - fa) : ma - fa;
            met = true;
        }
    }
    // Without a shared y nothing stands in the way, so the whole allowance is free.
    if (!met)
        return allowed;
    // One unit of the smallest gap is kept so the outlines do not touch: a gap of 10 gives 9, or 5
    // when only 5 is allowed. A gap of 0 or an overlap gives 0.
    return std::clamp(least - 1, 0L, allowed);
}

CompactProfile LAY_MergeRight(const CompactProfile& a, const CompactProfile& b, long shiftLeft)
{
    CompactProfile sb = shifted(b, shiftLeft);
    CompactProfile out;
    // A hole in either input keeps the union untraceable, even where the other set covers it.
    out.traceable = a.traceable && b.traceable;
    out.ys = mergedYs(a, sb);
    Cursor ca(a), cb(sb);
    for (long y : out.ys) {
        long ap, aa, bp, ba;
        ca.at(y, &ap, &aa);
        cb.at(y, &bp, &ba);
        out.atPoint.push_back(pick(ap, bp, true));
        out.after.push_back(pick(aa, ba, true));
    }
    // The last breakpoint is left out because nothing follows it; an empty stretch before it means
    // the two sets leave a hole between them.
    for (std::size_t i = 0; i + 1 < out.ys.size(); ++i)
        if (out.after[i] == COMPACT_NONE)
            out.traceable = false;
    return out;
}
