// Hit tests of presses.
#include "edit/hittest.h"

#include <cstdlib>
#include <vector>

#include "doc/document.h"
#include "edit/chartdc.h"
#include "edit/feedback.h"
#include "edit/interaction.h"
#include "layout/lines.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"

namespace {

// In chart units, as it is added to bounds before any mapping. A level line with top and bottom
// both 100 would hold no point under the half-open rectangle test; grown, it accepts y from 60 to
// 139.
constexpr int kLineReject = 40;   // a line's bounds grown by this before its pixels are walked

// Carried through LineDDA as its data pointer. The caller fills press and half in pixels once;
// found is reset for each segment, and at means something only while found is true.
struct PointSearch {
    POINT press;
    SIZE half;
    bool found = false;
    POINT at{};   // the line's pixel that was found
};

bool isFrame(int kind) { return kind == KIND_FRAME || kind == KIND_GROUPFRAME; }

bool segmentNear(POINT a, POINT b, PointSearch* s)
{
    // The same record serves segment after segment, and the callback ignores pixels once found is
    // set, so the flag has to be cleared first.
    s->found = false;
    LineDDA(a.x, a.y, b.x, b.y, LINE_FINDPT, s);
    return s->found;
}

// The first segment of a line passing near the press; 0 when none.
int lineSegmentAt(const ChartDC& map, ObjRef line, POINT pt, PointSearch* s)
{
    RECT b = OBJ_Bounds(line);
    RECT grown{b.left - kLineReject, b.top - kLineReject, b.right + kLineReject, b.bottom + kLineReject};
    if (!HIT_RectHolds(grown, pt))
        return 0;
    std::vector<POINT> pts = OBJ_LinePoints(line);
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        if (segmentNear(map.toPixels(pts[i]), map.toPixels(pts[i + 1]), s))
            return (int)i + 1;
    return 0;
}

// Both edges count: with a half size of 3 around x = 10, the pixels 7 to 13 are accepted.
bool squareHolds(POINT c, SIZE h, POINT p) { return std::abs(p.x - c.x) <= h.cx && std::abs(p.y - c.y) <= h.cy; }

}  // namespace

bool HIT_RectHolds(const RECT& r, POINT p) { return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom; }

void LINE_FINDPT(int x, int y, void* data)
{
    auto* s = static_cast<PointSearch*>(data);
    // Later pixels are ignored after the first match, so at is the first pixel within reach
    // counted from the segment's start, not the closest one. On a level segment from 0 to 100 with
    // the press at 50 and a half size of 3, it is 47.
    if (!s->found && squareHolds(POINT{x, y}, s->half, s->press)) {
        s->found = true;
        s->at = POINT{x, y};
    }
}

// Tries selected shapes, then all shapes, then lines, and falls back to a frame last. Each pass
// runs only while nothing has been found; without a document the result is empty.
bool HIT_Test(HWND chartWnd, POINT pt, bool preferSelected, HIT_Found* out)
{
    InteractionState& st = EDIT_State();
    ObjRef doc = EDIT_Doc(chartWnd);
    HIT_Found f;
    if (doc && preferSelected) {
        int n = SEL_Count(chartWnd);
        for (int i = 0; i < n && !f.obj; ++i) {
            ObjRef o = SEL_Item(chartWnd, i);
            int k = OBJ_Kind(o);
            if (KIND_IsShaped(k) && !isFrame(k) && HIT_RectHolds(OBJ_Bounds(o), pt))
                f.obj = o;
        }
    }
    ObjRef frame = NULL_REF;
    if (doc && !f.obj)
        DOC_ForEachObject(doc, [&](ObjRef o) {
            int k = OBJ_Kind(o);
            if (!KIND_IsShaped(k) || !HIT_RectHolds(OBJ_Bounds(o), pt))
                return true;
            if (isFrame(k)) {
                // The walk goes on after a frame, so an object inside it can still win and a later
                // frame replaces an earlier one.
                frame = o;
                return true;
            }
            f.obj = o;
            return false;
        });
    if (doc && !f.obj) {
        ChartDC map(chartWnd);
        PointSearch s;
        s.press = map.toPixels(pt);
        s.half = FEED_HandleHalfSize(chartWnd);
        DOC_ForEachObject(doc, [&](ObjRef o) {
            if (!KIND_IsLine(OBJ_Kind(o)))
                return true;
            if (int seg = lineSegmentAt(map, o, pt, &s)) {
                f.obj = o;
                f.segment = seg;
                f.linePoint = map.toChart(s.at);
                return false;
            }
            return true;
        });
    }
    // Only now does a frame count, so a line crossing its free area is picked before it.
    if (!f.obj)
        f.obj = frame;
    // Written on a miss too, which clears the previous hit.
    st.hitObject = f.obj;
    st.hitSegment = f.segment;
    if (out)
        *out = f;
    return f.obj != NULL_REF;
}

// Works on bare points and leaves the shared hit state alone; *at is not written when the answer
// is false.
bool HIT_NearSegment(HWND chartWnd, POINT a, POINT b, POINT pt, POINT* at)
{
    ChartDC map(chartWnd);
    PointSearch s;
    s.press = map.toPixels(pt);
    s.half = FEED_HandleHalfSize(chartWnd);
    if (!segmentNear(map.toPixels(a), map.toPixels(b), &s))
        return false;
    if (at)
        *at = map.toChart(s.at);
    return true;
}

// Compares in pixels and returns the first match in selection order, so where handles overlap the
// earlier selected object wins. On 0 the stored hitObject stays as it was.
int HIT_Handle(HWND chartWnd, POINT pt)
{
    ChartDC map(chartWnd);
    POINT press = map.toPixels(pt);
    SIZE half = FEED_DisplayHalfSize(chartWnd, map.actualSize());
    int n = SEL_Count(chartWnd);
    for (int i = 0; i < n; ++i) {
        ObjRef o = SEL_Item(chartWnd, i);
        int k = OBJ_Kind(o);
        if (KIND_IsShaped(k)) {
            RECT b = OBJ_Bounds(o);
            for (int h = 1; h <= 8; ++h)
                if (squareHolds(map.toPixels(FEED_HandlePoint(b, h)), half, press)) {
                    EDIT_State().hitObject = o;
                    return h;
                }
            continue;
        }
        std::vector<POINT> pts = OBJ_LinePoints(o);
        for (size_t v = 0; v < pts.size(); ++v)
            if (squareHolds(map.toPixels(pts[v]), half, press)) {
                EDIT_State().hitObject = o;
                // Vertices count from 1 because 0 means no handle: the first vertex gives -1.
                return -(int)(v + 1);
            }
    }
    return 0;
}
