#include "layout/compaction.h"

#include <algorithm>
#include "layout/arrange.h"
#include "layout/arrange_styles.h"
#include "layout/connectors.h"
#include "layout/placement.h"
#include "layout/relayout.h"
#include "store/records.h"
#include "store/tree.h"

// The subordinates are walked in sibling order; each one that is compacted
// slides left against the "fixed group" before it (the members from the
// start of its group up to its left neighbour) by the free shift s that their
// outlines allow. What moves then depends on where the member sits in its
// row. The fixed group's outline is kept in a frame of its own: the group as
// a whole may have moved right by `offset`, and each member's `shift` is how
// far left of its arranged place it lies in that frame. Every shift is thus
// measured against where the neighbours really are.

namespace {

struct Member {
    ObjRef ref = 0;
    long x0 = 0, bl = 0, br = 0, w = 0;   // arranged x, branch extents, box width
    long left = 0, right = 0;   // box bounds relative to the manager, as arranged
    std::vector<CompactRect> rects;
    long x = 0;           // x after the moves so far
    long shift = 0;       // leftward shift within the group's frame
    CompactProfile sides[2];   // left and right outline side, built when first wanted
    bool built[2] = {false, false};
};

const CompactProfile& sideOf(Member& m, bool right)
{
    if (!m.built[right]) {
        m.sides[right] = LAY_BuildProfile(m.rects, right);
        m.built[right] = true;
    }
    return m.sides[right];
}

// What a compacted member's shift moves.
enum class Role {
    NewGroup,      // not compacted: the member starts a new fixed group
    Follow,        // moves left by s, less what its group has moved right
    RowSecond,     // second of a row of four that is not the last: the first member
                   // takes s, its branch kept left of the centre
    RowFourth,     // fourth of such a row: moves left, its branch kept right of the centre
    ThreeSecond,   // middle of a last row of three (Horizontal 4 Columns): stays
                   // centred, the first member takes s
    Centre,        // just right of the centre line: the group on the left moves right,
                   // its box kept left of the centre, then the member moves left by what
                   // is left of s, its box kept right of the centre
};

struct Shape {
    int arrangement;
    long k;              // columns: 0 for the single-row styles
    long count, lastRowStart;
    long w, hSpacing, h;
    bool staggered;
    bool guarded;        // moves stay within the group's arranged extents
    long bl0, br0;       // those extents
};

// Rectangles of a subordinate's branch, relative to the manager's placePoint.
void collectRects(ObjRef doc, Member& s, POINT origin, long h, long v)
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

long columnsOf(int a)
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

// i counts the subordinates from 1. A lone member of a last row is the first
// of its row, so it starts a group and is never moved.
Role roleOf(const Shape& c, long i)
{
    if (c.k == 0)
        return Role::Follow;
    long pos = (i - 1) % c.k;
    bool lastRow = i - 1 >= c.lastRowStart;
    if (!(lastRow && pos != 0) && !(c.k == 4 && i % 2 == 0))
        return Role::NewGroup;
    if (!lastRow)
        return pos == 1 ? Role::RowSecond : Role::RowFourth;
    long inLastRow = c.count - c.lastRowStart;
    if (c.arrangement == ARR_HORIZONTAL4 && inLastRow == 3)
        return pos == 1 ? Role::ThreeSecond : Role::Follow;
    if (c.k == 2 || pos == 2 || inLastRow == 2)
        return Role::Centre;
    return Role::Follow;
}

struct FixedGroup {
    CompactProfile outline;   // right side, in the group's frame
    long offset = 0;          // how far the whole group has moved right
    std::size_t first = 0;
};

// Largest free shift of n against the fixed group, p being n's left neighbour.
long freeShift(const FixedGroup& f, const Member& p, Member& n, const Shape& c, bool* lostTrace)
{
    long limit = c.staggered ? p.left : p.right + c.h;
    long allowed = p.shift + n.left - limit;
    if (allowed <= 0)
        return 0;
    const CompactProfile& moving = sideOf(n, false);
    if (!f.outline.traceable || !moving.traceable) {
        *lostTrace = true;
        return 0;
    }
    return LAY_FreeShift(f.outline, moving, allowed);
}

// Moves the whole fixed group (up to v[last]) right by up to `wanted`, never left.
void moveGroupRight(std::vector<Member>& v, FixedGroup& f, std::size_t last, long wanted,
                    const Shape& c)
{
    long a = std::max(0L, wanted);
    if (c.guarded)
        for (std::size_t j = f.first; j <= last; ++j)
            a = std::min(a, c.br0 - (v[j].x + v[j].br));
    a = std::max(0L, a);
    for (std::size_t j = f.first; j <= last; ++j)
        v[j].x += a;
    f.offset += a;
}

// One walk over the members. With holdRight the last row's groups do not move
// right. False when a member would have to move right past the group's extents.
bool walkMembers(std::vector<Member>& v, const Shape& c, bool holdRight, long* greatest, bool* lostTrace)
{
    for (Member& m : v) {
        m.x = m.x0;
        m.shift = 0;
    }
    *greatest = 0;
    FixedGroup f{sideOf(v[0], true), 0, 0};
    long inner = LAY_HalfTrunc(c.w - c.hSpacing), outer = LAY_HalfTrunc(c.w + c.hSpacing);
    for (long i = 2; i <= c.count; ++i) {
        std::size_t pi = (std::size_t)i - 2, ni = pi + 1;
        Member& p = v[pi];
        Member& n = v[ni];
        Role role = roleOf(c, i);
        if (role == Role::NewGroup) {
            f = FixedGroup{sideOf(n, true), 0, ni};
            continue;
        }
        long s = freeShift(f, p, n, c, lostTrace);
        *greatest = std::max(*greatest, s);
        Member& first = v[f.first];
        bool held = false;       // n keeps its place
        long least = COMPACT_NONE;   // least x the role lets n reach by moving left
        switch (role) {
        case Role::RowSecond:
            moveGroupRight(v, f, pi, std::min(s, inner - first.br - first.x), c);
            held = true;
            break;
        case Role::ThreeSecond:
            moveGroupRight(v, f, pi, holdRight ? 0 : s, c);
            held = true;
            break;
        case Role::RowFourth:
            least = outer + n.bl;
            break;
        case Role::Centre:
            // p is left of the centre; the members before it in its row follow by
            // what p moves, so that none of them comes closer to p than s allowed.
            moveGroupRight(v, f, pi, holdRight ? 0 : std::min(s, inner - p.w - p.x), c);
            least = outer;
            break;
        default:
            break;
        }
        long d = held ? 0 : f.offset - s;
        if (least != COMPACT_NONE)
            d = std::max(d, std::min(0L, least - n.x));
        if (c.guarded) {
            d = std::max(d, -(n.x - n.bl + c.bl0));
            if (d > c.br0 - (n.x + n.br))
                return false;
        }
        n.x += d;
        n.shift = f.offset - d;
        f.outline = LAY_MergeRight(f.outline, sideOf(n, true), n.shift);
    }
    return true;
}

void widenByMembers(WorkGroup& g)
{
    g.bl = 0;
    g.br = g.w;
    for (const GroupMember& m : g.assistants)
        ARR_Widen(g, m);
    for (const GroupMember& m : g.subordinates)
        ARR_Widen(g, m);
}

} // namespace

bool LAY_CompactGroup(ObjRef doc, ObjRef manager, bool* untraced)
{
    WorkGroup g;
    GRP_Load(&g, doc, manager);
    if (!compactable(g))
        return false;
    if (LAY_AbsolutePositions(doc, manager))
        return false;
    POINT origin = OBJ_Point(manager, OF_placePoint);
    Shape c{};
    c.arrangement = g.arrangement;
    c.staggered = g.arrangement == ARR_STAGGERED;
    c.k = columnsOf(g.arrangement);
    c.count = (long)g.subordinates.size();
    c.lastRowStart = c.k ? (c.count - 1) / c.k * c.k : 0;
    c.w = g.w;
    c.hSpacing = g.hSpacing;
    c.h = c.staggered ? g.hSpacing / 2 : g.hSpacing;
    c.guarded = c.k != 0;
    widenByMembers(g);
    c.bl0 = g.bl;
    c.br0 = g.br;
    std::vector<Member> v;
    v.reserve(g.subordinates.size());
    for (const GroupMember& m : g.subordinates) {
        Member s;
        s.ref = m.ref;
        s.x0 = m.x;
        s.bl = m.bl;
        s.br = m.br;
        s.w = m.w;
        RECT r = OBJ_Bounds(m.ref);
        s.left = (long)r.left - origin.x;
        s.right = (long)r.right - origin.x;
        collectRects(doc, s, origin, c.h, g.vSpacing);
        v.push_back(std::move(s));
    }
    // A last-row group that moved right can force a later member right past
    // the group's extents; the walk is then made again without those moves.
    long greatest = 0;
    bool lostTrace = false;
    if (!walkMembers(v, c, false, &greatest, &lostTrace) &&
        !walkMembers(v, c, true, &greatest, &lostTrace)) {
        for (Member& m : v)
            m.x = m.x0;
        greatest = 0;
    }
    if (!(g.arrangement == ARR_HORIZONTAL || c.staggered))
        greatest = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        g.subordinates[i].x = v[i].x + greatest / 2;
    widenByMembers(g);
    GRP_StoreX(g);
    if (untraced)
        *untraced = lostTrace;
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
