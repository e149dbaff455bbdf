/*
 * Finds routes of horizontal and vertical legs between two objects, and keeps attached lines
 * joined to what they hang on when that moves. The search offers straight candidates, then
 * L-shapes, then Z-shapes; each is checked, scored against the chart's boxes and connector
 * segments, and kept if it beats the best so far. A score of 0 ends the search, so the order of
 * candidates matters. New and rerouted lines take their points from this search, while followed
 * lines keep their inner points unless both ends moved alike. A position on a line is a segment
 * number from 1 and a fraction in 200ths.
 */
#include "layout/routing.h"

#include <algorithm>
#include <unordered_map>
#include "layout/limits.h"
#include "layout/lines.h"
#include "store/objects.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {

// An axis-parallel piece of a line. Whatever is not horizontal() is taken as vertical, so slanted
// pieces must not be put in; a piece of no length counts as horizontal.
struct Seg {
    long x1, y1, x2, y2;
    bool horizontal() const { return y1 == y2; }
    long minX() const { return std::min(x1, x2); }
    long maxX() const { return std::max(x1, x2); }
    long minY() const { return std::min(y1, y2); }
    long maxY() const { return std::max(y1, y2); }
};

struct Box {
    long l, t, r, b;
};

Box boxOf(const RECT& r) { return Box{r.left, r.top, r.right, r.bottom}; }
Box grown(Box x, long d) { return Box{x.l - d, x.t - d, x.r + d, x.b + d}; }

// Shared edges count as touching, so a route that starts on a box's side touches that box. The
// deduction in score() relies on this.
bool touches(const Seg& s, const Box& x)
{
    return s.maxX() >= x.l && s.minX() <= x.r && s.maxY() >= x.t && s.minY() <= x.b;
}

// Penalty of one route segment against one connector segment.
long lineConflict(const Seg& s, const Seg& c)
{
    // A connector segment of no length costs nothing.
    if (c.x1 == c.x2 && c.y1 == c.y2)
        return 0;
    if (s.horizontal() == c.horizontal()) {
        bool overlap = s.horizontal() ? (s.maxX() >= c.minX() && s.minX() <= c.maxX())
                                      : (s.maxY() >= c.minY() && s.minY() <= c.maxY());
        if (!overlap)
            return 0;
        // Parallel segments that share a stretch cost most: 50 on the same line, 30 within
        // ROUTE_NEAR of it, nothing further away.
        long gap = s.horizontal() ? std::labs(s.y1 - c.y1) : std::labs(s.x1 - c.x1);
        if (gap == 0)
            return 50;
        return gap <= ROUTE_NEAR ? 30 : 0;
    }
    const Seg& h = s.horizontal() ? s : c;
    const Seg& v = s.horizontal() ? c : s;
    // The crossing test is widened by ROUTE_NEAR on both axes, so a near miss costs the same 2 as
    // a real crossing.
    bool cross = v.x1 >= h.minX() - ROUTE_NEAR && v.x1 <= h.maxX() + ROUTE_NEAR &&
                 h.y1 >= v.minY() - ROUTE_NEAR && h.y1 <= v.maxY() + ROUTE_NEAR;
    return cross ? 2 : 0;
}

// Obstacles of the chart: box rectangles with their text, connector segments.
struct Obstacles {
    std::vector<Box> boxes;
    std::vector<Seg> lines;
};

// The two objects being joined are not left out here; score() makes up for the boxes among them.
Obstacles collect(ObjRef doc)
{
    Obstacles o;
    DOC_ForEachObject(doc, [&](ObjRef obj) {
        int k = OBJ_Kind(obj);
        if (k == KIND_BOX) {
            Box x = boxOf(OBJ_Bounds(obj));
            x.t -= OBJ_Get(obj, OF_textHeightAbove);
            x.b += OBJ_Get(obj, OF_textHeightBelow);
            o.boxes.push_back(x);
        } else if (KIND_IsConnector(k) && k != KIND_CONNECTOR) {
            POINT a = OBJ_Point(obj, OF_placePoint), b = OBJ_Point(obj, OF_endPoint);
            // Slanted connectors are skipped, because Seg would treat them as vertical.
            if (a.x == b.x || a.y == b.y)
                o.lines.push_back(Seg{a.x, a.y, b.x, b.y});
        }
        return true;
    });
    return o;
}

struct Ends {
    std::vector<POINT> pts;   // ends of the object's own connector lines
};

// Objects other than boxes give an empty list, so hitsOwnLine never rejects their points.
Ends ownLineEnds(ObjRef obj)
{
    Ends e;
    if (OBJ_Kind(obj) != KIND_BOX)
        return e;
    for (ObjField f : {OF_stemLine, OF_branchLine})
        if (ObjRef l = OBJ_Ref(obj, f)) {
            e.pts.push_back(OBJ_Point(l, OF_placePoint));
            e.pts.push_back(OBJ_Point(l, OF_endPoint));
        }
    return e;
}

// Only an exact match counts: a route may not end on the very point where the object's own stem or
// branch line ends.
bool hitsOwnLine(const Ends& e, POINT p)
{
    for (const POINT& q : e.pts)
        if (q.x == p.x && q.y == p.y)
            return true;
    return false;
}

// Points closer to a corner than ROUTE_NEAR are refused. A side shorter than twice that distance
// therefore offers no place to attach.
bool onTrimmedSide(const Box& x, POINT p)
{
    bool vertSide = p.x == x.l || p.x == x.r;
    bool horzSide = p.y == x.t || p.y == x.b;
    if (vertSide && p.y >= x.t + ROUTE_NEAR && p.y <= x.b - ROUTE_NEAR)
        return true;
    return horzSide && p.x >= x.l + ROUTE_NEAR && p.x <= x.r - ROUTE_NEAR;
}

// True on the outline only; a point inside the rectangle fails.
bool onRect(const Box& x, POINT p)
{
    bool inX = p.x >= x.l && p.x <= x.r, inY = p.y >= x.t && p.y <= x.b;
    return (inX && (p.y == x.t || p.y == x.b)) || (inY && (p.x == x.l || p.x == x.r));
}

// Attachment positions along a side: for horizontal legs (y values) and vertical legs (x).
std::vector<long> yPositions(const Box& x)
{
    // The middle comes first, so it wins when scores are equal. On a low box the other two can
    // fall outside the side, and valid() then drops them.
    return {x.t + (x.b - x.t) / 2, x.t + ROUTE_CLEARANCE, x.b - ROUTE_CLEARANCE};
}

std::vector<long> xPositions(const Box& x)
{
    long mid = x.l + (x.r - x.l) / 2;
    return {mid, x.l + ROUTE_CLEARANCE, x.r - ROUTE_CLEARANCE, mid - ROUTE_CLEARANCE,
            mid + ROUTE_CLEARANCE};
}

// The state of one search. The rectangles, the box flags and the obstacles must be set before
// scoring; the own line ends are read only by valid(). While bestCount is 0 no route has been
// found and best means nothing.
struct Router {
    ObjRef doc, a, b;
    Box ra, rb;
    Ends ea, eb;
    bool aBox, bBox;
    Obstacles obs;
    long best = -1;
    POINT bestPts[ROUTE_MAX_POINTS];
    int bestCount = 0;

    // Kept scores are never negative, so 0 cannot be beaten and further candidates are pointless.
    bool finished() const { return bestCount > 0 && best == 0; }

    // pts run from A to B.
    bool valid(const POINT* pts, int n) const
    {
        POINT first = pts[0], last = pts[n - 1];
        if (!onRect(ra, first) || !onRect(rb, last))
            return false;
        if (!onTrimmedSide(ra, first) || !onTrimmedSide(rb, last))
            return false;
        // Each leg must keep x or y constant; one slanted leg rejects the whole route.
        for (int i = 0; i + 1 < n; ++i)
            if (pts[i].x != pts[i + 1].x && pts[i].y != pts[i + 1].y)
                return false;
        return !hitsOwnLine(ea, first) && !hitsOwnLine(eb, last);
    }

    // Penalties add up per leg, so a box touched by two legs costs 20. The result is the penalty
    // left after the deduction, or -1 when the penalty is smaller than the deduction.
    long score(const POINT* pts, int n) const
    {
        long penalty = 0;
        bool touchA = false, touchB = false;
        for (int i = 0; i + 1 < n; ++i) {
            Seg s{pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y};
            for (const Box& x : obs.boxes) {
                if (touches(s, x))
                    penalty += 10;
                else if (touches(s, grown(x, ROUTE_NEAR)))
                    penalty += 5;
            }
            for (const Seg& c : obs.lines)
                penalty += lineConflict(s, c);
            // Only a straight route asks which end boxes it touches; its single leg may meet one
            // or both.
            if (n == 2) {
                touchA = aBox && touches(s, ra);
                touchB = bBox && touches(s, rb);
            }
        }
        // Touching its own end boxes costs a route 10 each, and this gives it back. A straight
        // route between a box and an object of another kind pays for one box only, so 10 is
        // returned: a penalty of 15 leaves 5.
        long deduction = (n == 2 && touchA != touchB) ? 10 : 20;
        if (penalty < deduction)
            return -1;
        return penalty - deduction;
    }

    void offer(POINT* pts, int n, bool reversed)
    {
        if (finished())
            return;
        // Candidates are built from left to right or from top to bottom, but valid() expects them
        // to run from A to B. The caller's array itself is turned round.
        if (reversed)
            std::reverse(pts, pts + n);
        if (!valid(pts, n))
            return;
        long s = score(pts, n);
        if (s < 0)
            return;
        // Strictly less, so of two equal routes the one offered first stays.
        if (bestCount == 0 || s < best) {
            best = s;
            bestCount = n;
            std::copy(pts, pts + n, bestPts);
        }
    }
};

void straightRoutes(Router& r, const Box& L, const Box& R, bool aIsL, const Box& U, const Box& D,
                    bool aIsU, long h, long v)
{
    // The objects share enough height but not enough width, so a level line can join the facing
    // sides. The lower object supplies the positions, as they are more likely to hit the other's
    // side too; valid() drops those that miss.
    if (v >= 0 && h < 0) {
        const Box& by = (L.b - L.t) <= (R.b - R.t) ? L : R;
        for (long y : yPositions(by)) {
            POINT p[2] = {{(int)L.r, (int)y}, {(int)R.l, (int)y}};
            r.offer(p, 2, !aIsL);
        }
    }
    // The same with the axes swapped: the narrower object supplies the x positions. When both
    // overlaps are large enough, or neither is, no straight route is offered.
    if (h >= 0 && v < 0) {
        const Box& bx = (U.r - U.l) <= (D.r - D.l) ? U : D;
        for (long x : xPositions(bx)) {
            POINT p[2] = {{(int)x, (int)U.b}, {(int)x, (int)D.t}};
            r.offer(p, 2, !aIsU);
        }
    }
}

// The side x of `x` facing a point at px (left or right), false when px is inside.
bool facingX(const Box& x, long px, long* side)
{
    // A px exactly on a side counts as inside, so the leg that leaves from the chosen side always
    // has some length.
    if (px < x.l)
        *side = x.l;
    else if (px > x.r)
        *side = x.r;
    else
        return false;
    return true;
}

bool facingY(const Box& x, long py, long* side)
{
    if (py < x.t)
        *side = x.t;
    else if (py > x.b)
        *side = x.b;
    else
        return false;
    return true;
}

// L-shape: vertical leg from V's facing side at x, horizontal leg from H's facing side at y.
void lRoutes(Router& r, const Box& V, const Box& H, bool aIsV)
{
    for (long x : xPositions(V))
        for (long y : yPositions(H)) {
            long vy, hx;
            // Skipped when y lies within V's height or x within H's width, as a leg would then
            // have no side to meet. If V spans y 0..100 and H spans x 200..300, x = 50 and y = 250
            // give (50,100), (50,250), (200,250).
            if (!facingY(V, y, &vy) || !facingX(H, x, &hx))
                continue;
            POINT p[3] = {{(int)x, (int)vy}, {(int)x, (int)y}, {(int)hx, (int)y}};
            r.offer(p, 3, !aIsV);
            if (r.finished())
                return;
        }
}

// Z-shape through a vertical channel at cx: horizontal legs from both objects.
void zVertical(Router& r, long cx)
{
    long sa, sb;
    // The channel must lie outside the width of both objects. If they span 0..100 and 150..250, cx
    // = 300 leaves from 100 and 250, both right sides, so the route bends round like a U.
    if (!facingX(r.ra, cx, &sa) || !facingX(r.rb, cx, &sb))
        return;
    for (long ya : yPositions(r.ra))
        for (long yb : yPositions(r.rb)) {
            POINT p[4] = {{(int)sa, (int)ya}, {(int)cx, (int)ya}, {(int)cx, (int)yb},
                          {(int)sb, (int)yb}};
            // These points already run from A to B, so nothing is reversed.
            r.offer(p, 4, false);
            if (r.finished())
                return;
        }
}

// The counterpart with the middle leg level at cy, which must lie above or below each object. Five
// x positions per object make up to 25 candidates.
void zHorizontal(Router& r, long cy)
{
    long sa, sb;
    if (!facingY(r.ra, cy, &sa) || !facingY(r.rb, cy, &sb))
        return;
    for (long xa : xPositions(r.ra))
        for (long xb : xPositions(r.rb)) {
            POINT p[4] = {{(int)xa, (int)sa}, {(int)xa, (int)cy}, {(int)xb, (int)cy},
                          {(int)xb, (int)sb}};
            r.offer(p, 4, false);
            if (r.finished())
                return;
        }
}

int16_t clamp16(long v) { return (int16_t)LAY_Fit16(v); }

} // namespace

// Returns the number of points written to out, or 0 when an object is null, both are the same, or
// no candidate passed; out is then untouched.
int LAY_RouteBetween(ObjRef doc, ObjRef a, ObjRef b, POINT out[ROUTE_MAX_POINTS])
{
    if (!a || !b || a == b)
        return 0;
    Router r;
    r.doc = doc;
    r.a = a;
    r.b = b;
    r.ra = boxOf(OBJ_Bounds(a));
    r.rb = boxOf(OBJ_Bounds(b));
    r.ea = ownLineEnds(a);
    r.eb = ownLineEnds(b);
    r.aBox = OBJ_Kind(a) == KIND_BOX;
    r.bBox = OBJ_Kind(b) == KIND_BOX;
    r.obs = collect(doc);
    // On equal edges A counts as the upper or left object, so both roles are always filled.
    bool aIsU = r.ra.t <= r.rb.t, aIsL = r.ra.l <= r.rb.l;
    const Box& U = aIsU ? r.ra : r.rb;
    const Box& D = aIsU ? r.rb : r.ra;
    const Box& L = aIsL ? r.ra : r.rb;
    const Box& R = aIsL ? r.rb : r.ra;
    // Shared width and height less the required minimum; negative means too little overlap. L.r =
    // 300 and R.l = 200 share 100, so h is 100 - ROUTE_OVERLAP.
    long h = L.r - R.l - ROUTE_OVERLAP, v = U.b - D.t - ROUTE_OVERLAP;
    straightRoutes(r, L, R, aIsL, U, D, aIsU, h, v);
    if (!r.finished()) {
        // Both ways round the corner are tried, first with the vertical leg at the lower object.
        lRoutes(r, D, U, !aIsU);
        lRoutes(r, U, D, aIsU);
    }
    std::vector<long> channels = {L.l - ROUTE_CLEARANCE, R.r + ROUTE_CLEARANCE};
    long topMin = std::min(r.ra.t, r.rb.t), topMax = std::max(r.ra.t, r.rb.t);
    // Boxes whose top lies strictly between the tops of the two objects may stand in the way, so
    // channels along both of their sides are tried too.
    for (const Box& x : r.obs.boxes)
        if (x.t > topMin && x.t < topMax) {
            channels.push_back(x.l - ROUTE_CLEARANCE);
            channels.push_back(x.r + ROUTE_CLEARANCE);
        }
    for (std::size_t i = 0; i < channels.size() && !r.finished(); ++i)
        zVertical(r, channels[i]);
    // Channels below the lower object, above the upper one, and then two between them, near the
    // upper and near the lower. One that falls within either object's height is passed over by
    // zHorizontal.
    for (long cy : {D.b + ROUTE_CLEARANCE, U.t - ROUTE_CLEARANCE, U.b + ROUTE_CLEARANCE,
                    D.t - 2 * ROUTE_CLEARANCE}) {
        if (r.finished())
            break;
        zHorizontal(r, cy);
    }
    for (int i = 0; i < r.bestCount; ++i)
        out[i] = POINT{clamp16(r.bestPts[i].x), clamp16(r.bestPts[i].y)};
    return r.bestCount;
}

// Scores the given points without checking that they form a valid route, so the own line ends need
// not be collected.
long LAY_RouteScore(ObjRef doc, ObjRef a, ObjRef b, const POINT* pts, int count)
{
    Router r;
    r.doc = doc;
    r.a = a;
    r.b = b;
    r.ra = boxOf(OBJ_Bounds(a));
    r.rb = boxOf(OBJ_Bounds(b));
    r.aBox = OBJ_Kind(a) == KIND_BOX;
    r.bBox = OBJ_Kind(b) == KIND_BOX;
    r.obs = collect(doc);
    return r.score(pts, count);
}

// Finding no route is not an error: the result is 0 and *out stays null, so callers have to test
// *out as well.
int LAY_CreateRoutedLine(ObjRef doc, ObjRef a, ObjRef b, ObjRef* out)
{
    *out = NULL_REF;
    POINT pts[ROUTE_MAX_POINTS];
    int n = LAY_RouteBetween(doc, a, b, pts);
    if (n == 0)
        return 0;
    ObjRef line = NULL_REF;
    if (int err = LINE_Create(doc, KIND_AUXLINE, NULL_REF, &line))
        return err;
    OBJ_SetRef(line, OF_startAttach, a);
    OBJ_SetRef(line, OF_endAttach, b);
    // If the points cannot be stored, the line is deleted again, so a failed call leaves no line
    // without a route.
    if (int err = OBJ_SetLinePoints(line, std::vector<POINT>(pts, pts + n))) {
        LINE_Delete(doc, &line);
        return err;
    }
    if (HWND wnd = (HWND)DOC_Get(doc, DF_chartWindow))
        SEL_Add(wnd, line, SEL_ONLY);
    *out = line;
    return 0;
}

// Lines are gathered first, so none is changed while the objects are being walked. A line without
// a route keeps its points and is not counted; on an error the lines already rerouted stay so.
int LAY_RerouteLines(ObjRef doc, int* routed)
{
    if (routed)
        *routed = 0;
    std::vector<ObjRef> lines;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_AUXLINE && OBJ_Ref(o, OF_startAttach) && OBJ_Ref(o, OF_endAttach))
            lines.push_back(o);
        return true;
    });
    for (ObjRef l : lines) {
        POINT pts[ROUTE_MAX_POINTS];
        int n = LAY_RouteBetween(doc, OBJ_Ref(l, OF_startAttach), OBJ_Ref(l, OF_endAttach), pts);
        if (n == 0)
            continue;
        if (int err = OBJ_SetLinePoints(l, std::vector<POINT>(pts, pts + n)))
            return err;
        if (routed)
            ++*routed;
    }
    return 0;
}

// Needs a line of at least two points. Segment and fraction are pulled into range, then the point
// is interpolated: from x = 100 to x = 300 a fraction of 50 gives 100 + 200 * 50 / 200 = 150.
POINT LAY_PointOnLine(ObjRef line, int segment, int fraction)
{
    std::vector<POINT> pts = OBJ_LinePoints(line);
    int segments = (int)pts.size() - 1;
    if (segment < 1)
        segment = 1;
    if (segment > segments)
        segment = segments;
    if (fraction < 0)
        fraction = 0;
    if (fraction > 200)
        fraction = 200;
    const POINT& p = pts[segment - 1];
    const POINT& q = pts[segment];
    return POINT{(int)(p.x + ((long)q.x - p.x) * fraction / 200),
                 (int)(p.y + ((long)q.y - p.y) * fraction / 200)};
}

int LAY_FractionOnLine(ObjRef line, int segment, POINT p)
{
    std::vector<POINT> pts = OBJ_LinePoints(line);
    int segments = (int)pts.size() - 1;
    if (segments < 1)
        return 0;
    segment = std::clamp(segment, 1, segments);
    const POINT& a = pts[segment - 1];
    const POINT& b = pts[segment];
    long dx = (long)b.x - a.x, dy = (long)b.y - a.y;
    long len2 = dx * dx + dy * dy;
    // Both ends of the segment coincide, so there is no direction to project on and the division
    // below would be by zero.
    if (len2 == 0)
        return 0;
    // Projects p on the segment; half of len2 is added to round to the nearest 200th. On a level
    // segment 400 long, a point 101 along gives (40400 * 200 + 80000) / 160000 = 51. Points beyond
    // an end are clamped to 0 or 200.
    long along = ((long)p.x - a.x) * dx + ((long)p.y - a.y) * dy;
    long f = (along * 200 + len2 / 2) / len2;
    return (int)std::clamp(f, 0L, 200L);
}

// Recomputes the ends that sit on this line from their stored segment and fraction, so the line
// must already have its new points. Inner points of the followers stay where they are.
int LAY_FollowLine(ObjRef doc, ObjRef line)
{
    std::vector<ObjRef> lines;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (o != line && OBJ_Kind(o) == KIND_ATTACHEDLINE &&
            (OBJ_Ref(o, OF_startAttach) == line || OBJ_Ref(o, OF_endAttach) == line))
            lines.push_back(o);
        return true;
    });
    for (ObjRef l : lines) {
        std::vector<POINT> pts = OBJ_LinePoints(l);
        if (OBJ_Ref(l, OF_startAttach) == line)
            pts.front() = LAY_PointOnLine(line, (int)OBJ_Get(l, OF_startRatio, 0), (int)OBJ_Get(l, OF_startRatio, 1));
        if (OBJ_Ref(l, OF_endAttach) == line)
            pts.back() = LAY_PointOnLine(line, (int)OBJ_Get(l, OF_endRatio, 0), (int)OBJ_Get(l, OF_endRatio, 1));
        if (int err = OBJ_SetLinePoints(l, pts))
            return err;
    }
    return 0;
}

int LAY_FollowAttachments(ObjRef doc, const std::vector<LineFollow>& moved)
{
    // Indexed by object for the lookups below; if an object is listed twice, its last displacement
    // counts.
    std::unordered_map<ObjRef, LineFollow> by;
    for (const LineFollow& f : moved)
        by[f.obj] = f;
    std::vector<ObjRef> lines;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_ATTACHEDLINE)
            lines.push_back(o);
        return true;
    });
    std::unordered_map<ObjRef, bool> changed;
    for (ObjRef l : lines) {
        auto sa = by.find(OBJ_Ref(l, OF_startAttach));
        auto se = by.find(OBJ_Ref(l, OF_endAttach));
        bool ms = sa != by.end(), me = se != by.end();
        if (!ms && !me)
            continue;
        // Both ends moved by the same amount, so the whole line is shifted and keeps its shape.
        // Otherwise only the moved ends shift and the inner points stay.
        if (ms && me && sa->second.dx == se->second.dx && sa->second.dy == se->second.dy) {
            if (int err = LINE_Move(l, sa->second.dx, sa->second.dy))
                return err;
        } else {
            std::vector<POINT> pts = OBJ_LinePoints(l);
            if (ms) {
                pts.front().x = (int)LAY_Fit16(pts.front().x + sa->second.dx);
                pts.front().y = (int)LAY_Fit16(pts.front().y + sa->second.dy);
            }
            if (me) {
                pts.back().x = (int)LAY_Fit16(pts.back().x + se->second.dx);
                pts.back().y = (int)LAY_Fit16(pts.back().y + se->second.dy);
            }
            if (int err = OBJ_SetLinePoints(l, pts))
                return err;
        }
        // Remembered for the second loop, where lines attached to this one need its final points.
        changed[l] = true;
    }
    // Ends sitting on lines that changed are derived from those lines again.
    for (ObjRef l : lines) {
        bool any = false;
        // Read afresh, so a shift the first loop gave the other end is kept.
        std::vector<POINT> pts = OBJ_LinePoints(l);
        ObjRef s = OBJ_Ref(l, OF_startAttach), e = OBJ_Ref(l, OF_endAttach);
        if (s && changed.count(s)) {
            pts.front() = LAY_PointOnLine(s, (int)OBJ_Get(l, OF_startRatio, 0), (int)OBJ_Get(l, OF_startRatio, 1));
            any = true;
        }
        if (e && changed.count(e)) {
            pts.back() = LAY_PointOnLine(e, (int)OBJ_Get(l, OF_endRatio, 0), (int)OBJ_Get(l, OF_endRatio, 1));
            any = true;
        }
        if (any)
            if (int err = OBJ_SetLinePoints(l, pts))
                return err;
    }
    return 0;
}
