#include "layout/compaction.h"

#include <algorithm>
#include <set>
#include "layout/arrange.h"
#include "layout/arrange_styles.h"
#include "layout/connectors.h"
#include "layout/placement.h"
#include "layout/relayout.h"
#include "store/records.h"
#include "store/tree.h"

namespace {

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
    const CompactProfile& p;
    std::size_t j = 0;
    explicit Cursor(const CompactProfile& prof) : p(prof) {}
    void at(long y, long* point, long* after)
    {
        *point = *after = COMPACT_NONE;
        const std::vector<long>& ys = p.ys;
        if (ys.empty() || y < ys.front() || y > ys.back())
            return;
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
    std::merge(a.ys.begin(), a.ys.end(), b.ys.begin(), b.ys.end(), std::back_inserter(ys));
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    return ys;
}

CompactProfile shifted(const CompactProfile& p, long dx)
{
    CompactProfile q = p;
    for (long& v : q.atPoint)
        if (v != COMPACT_NONE)
            v -= dx;
    for (long& v : q.after)
        if (v != COMPACT_NONE)
            v -= dx;
    return q;
}

struct Sub {
    ObjRef ref;
    long x, bl, br, w;
    long left, right;   // box bounds relative to the manager, before any shift
    std::vector<CompactRect> rects;
    long shift = 0;
};

// Rectangles of a subordinate's branch, relative to the manager's placePoint.
void collectRects(ObjRef doc, Sub& s, POINT origin, long h, long v)
{
    long wr = std::max(0L, h - 1), wd = std::max(0L, v - 1);
    TreeWalk w;
    TREE_WalkBegin(&w, doc, s.ref, WALK_PRE);
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w)) {
        RECT r = OBJ_Bounds(b);
        long l = (long)r.left - origin.x, t = (long)r.top - origin.y;
        long rr = (long)r.right - origin.x, bb = (long)r.bottom - origin.y;
        s.rects.push_back(CompactRect{l, t, rr + wr, bb + wd});
        if (ObjRef stem = OBJ_Ref(b, OF_stemLine)) {
            POINT p = OBJ_Point(stem, OF_placePoint), q = OBJ_Point(stem, OF_endPoint);
            if (q.y > p.y)
                s.rects.push_back(CompactRect{std::min(p.x, q.x) - origin.x, (long)p.y - origin.y,
                                              std::max(p.x, q.x) - origin.x + wr,
                                              (long)q.y - origin.y});
        }
        if (ObjRef branch = OBJ_Ref(b, OF_branchLine)) {
            POINT p = OBJ_Point(branch, OF_placePoint), q = OBJ_Point(branch, OF_endPoint);
            if ((long)q.y - r.top > v && q.y > p.y)
                s.rects.push_back(CompactRect{std::min(p.x, q.x) - origin.x, (long)p.y - origin.y,
                                              std::max(p.x, q.x) - origin.x + wr,
                                              (long)q.y - origin.y});
        }
    }
}

bool compactable(const WorkGroup& g)
{
    if (g.subordinates.size() < 2 || g.listed)
        return false;
    int a = g.arrangement;
    if (a == ARR_VERTICAL1 || a == ARR_LIST || a == ARR_FRAMEDLIST || a > ARR_FRAMEDLIST)
        return false;
    for (const GroupMember& m : g.subordinates)
        if (OBJ_Ref(m.ref, OF_firstChild))
            return true;
    return false;
}

int columnsOf(int a)
{
    switch (a) {
    case ARR_HORIZONTAL:
    case ARR_STAGGERED:
        return 0;
    case ARR_HORIZONTAL2:
    case ARR_VERTICAL2:
        return 2;
    default:
        return 4;
    }
}

} // namespace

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
        p.atPoint.push_back(extreme());
        while (ib < byBottom.size() && rects[byBottom[ib]].b == y) {
            const CompactRect& r = rects[byBottom[ib]];
            active.erase(active.find(right ? r.r : r.l));
            ++ib;
        }
        p.after.push_back(extreme());
    }
    p.after.back() = COMPACT_NONE;
    // Holes of one unit are bridged; a wider hole cannot be traced.
    for (std::size_t i = 0; i + 1 < p.ys.size(); ++i)
        if (p.after[i] == COMPACT_NONE) {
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
    if (!met)
        return allowed;
    return std::clamp(least - 1, 0L, allowed);
}

CompactProfile LAY_MergeRight(const CompactProfile& a, const CompactProfile& b, long shiftLeft)
{
    CompactProfile sb = shifted(b, shiftLeft);
    CompactProfile out;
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
    for (std::size_t i = 0; i + 1 < out.ys.size(); ++i)
        if (out.after[i] == COMPACT_NONE)
            out.traceable = false;
    return out;
}

bool LAY_CompactGroup(ObjRef doc, ObjRef manager, bool* untraced)
{
    WorkGroup g;
    GRP_Load(&g, doc, manager);
    if (!compactable(g))
        return false;
    if (LAY_AbsolutePositions(doc, manager))
        return false;
    POINT origin = OBJ_Point(manager, OF_placePoint);
    bool staggered = g.arrangement == ARR_STAGGERED;
    long h = staggered ? g.hSpacing / 2 : g.hSpacing;
    std::vector<Sub> subs;
    for (const GroupMember& m : g.subordinates) {
        Sub s{m.ref, m.x, m.bl, m.br, m.w, 0, 0, {}, 0};
        RECT r = OBJ_Bounds(m.ref);
        s.left = (long)r.left - origin.x;
        s.right = (long)r.right - origin.x;
        collectRects(doc, s, origin, h, g.vSpacing);
        subs.push_back(std::move(s));
    }
    int k = columnsOf(g.arrangement);
    long count = (long)subs.size();
    long lastRowStart = k ? (count - 1) / k * k : 0;
    long w = g.w, hs = g.hSpacing;
    long greatest = 0;
    bool beeped = false;
    CompactProfile fixed = LAY_BuildProfile(subs[0].rects, true);
    long remembered = 0;
    for (long i = 2; i <= count; ++i) {
        Sub& p = subs[(std::size_t)i - 2];
        Sub& n = subs[(std::size_t)i - 1];
        long pos = k ? (i - 1) % k : 0;
        bool lastRow = k && i - 1 >= lastRowStart;
        bool compact = k == 0 || (lastRow && pos != 0) || (k == 4 && i % 2 == 0);
        if (!compact) {
            fixed = LAY_BuildProfile(n.rects, true);
            continue;
        }
        long limit = staggered ? p.left : p.right + h;
        long allowed = p.shift + n.left - limit;
        CompactProfile moving = LAY_BuildProfile(n.rects, false);
        long s = 0;
        if (allowed > 0) {
            if (!fixed.traceable || !moving.traceable) {
                beeped = true;
            } else {
                s = LAY_FreeShift(fixed, moving, allowed);
            }
        }
        n.shift = s;
        fixed = LAY_MergeRight(fixed, LAY_BuildProfile(n.rects, true), s);
        greatest = std::max(greatest, s);
        if (s == 0)
            continue;
        long rowFirst = i - 1 - pos;
        long inLastRow = count - lastRowStart;
        bool vertical = g.arrangement == ARR_VERTICAL2 || g.arrangement == ARR_VERTICAL4;
        Sub& first = subs[(std::size_t)rowFirst];
        if (k == 4 && !lastRow && pos == 1) {
            first.x = std::min(first.x + s, (w - hs) / 2 - first.br);
            n.shift = 0;
        } else if (k == 4 && !lastRow && pos == 3) {
            n.x = std::max(n.x - s, (w + hs) / 2 + n.bl);
            n.shift = 0;
        } else if (g.arrangement == ARR_HORIZONTAL4 && lastRow && inLastRow == 3 && pos == 1) {
            first.x += s;
            remembered = s;
        } else if (g.arrangement == ARR_HORIZONTAL4 && lastRow && inLastRow == 3 && pos == 2) {
            n.x += remembered - s;
        } else if ((k == 2 && i % 2 == 0) || (k == 4 && pos == 2) ||
                   (k == 4 && lastRow && inLastRow == 2 && pos == 1)) {
            Sub& leftOfCentre = subs[(std::size_t)i - 2];
            leftOfCentre.x = std::min(leftOfCentre.x + s, (w - hs) / 2 - leftOfCentre.w);
            if (k == 4 && pos == 2)
                first.x = std::min(first.x + s, (w - hs) / 2 - first.w);
            n.x = std::max(n.x - s, (w + hs) / 2);
        } else if (vertical && lastRow && inLastRow == 1) {
            // A lone member of a last row stays.
        } else {
            n.x -= s;
        }
    }
    if (!(g.arrangement == ARR_HORIZONTAL || staggered))
        greatest = 0;
    for (std::size_t i = 0; i < subs.size(); ++i) {
        g.subordinates[i].x = subs[i].x + greatest / 2;
    }
    g.bl = 0;
    g.br = g.w;
    for (const GroupMember& m : g.assistants)
        ARR_Widen(g, m);
    for (const GroupMember& m : g.subordinates)
        ARR_Widen(g, m);
    GRP_StoreX(g);
    if (untraced)
        *untraced = beeped;
    return true;
}

int LAY_CompactBranches(ObjRef doc)
{
    ObjRef top = DOC_Ref(doc, DF_topBox);
    if (!top)
        return 0;
    std::vector<ObjRef> flagged;
    TreeWalk w;
    TREE_WalkBegin(&w, doc, top, WALK_POST);
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w))
        if (OBJ_HasStyle(b, SF_MINIMIZEBRANCH))
            flagged.push_back(b);
    if (flagged.empty())
        return 0;
    // Lines of list groups follow their whole list, not only the extents that
    // relayout upward watches: bring them up to date before they are traced.
    TREE_WalkBegin(&w, doc, top, WALK_PRE);
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w)) {
        int a = OBJ_Style(b) & SF_ARRANGEMENT;
        if (a == ARR_LIST || a == ARR_FRAMEDLIST)
            LAY_RebuildConnectors(doc, b);
    }
    int beeps = 0;
    for (ObjRef b : flagged) {
        // Compaction starts from the group's own arrangement, whatever an
        // earlier pass left, so its result does not depend on the edits' path.
        ArrangeResult fresh = LAY_ArrangeBox(doc, b);
        LAY_RebuildConnectors(doc, b);
        bool untraced = false;
        bool compacted = LAY_CompactGroup(doc, b, &untraced);
        if (untraced)
            ++beeps;
        if (!compacted && !fresh.extentsChanged && !fresh.heightChanged)
            continue;
        LAY_RebuildConnectors(doc, b);
        if (ObjRef m = TREE_ManagerOf(b))
            LAY_RelayoutUpward(doc, m);
    }
    return beeps;
}
