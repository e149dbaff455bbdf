/*
 * Turns the manager-relative offsets stored in boxes and connector lines into absolute chart
 * coordinates, and chooses the top box's offset so that the chart sits on its pages by the chosen
 * alignment. The walk goes down from a start box: each box is placed first, then the lines hanging
 * from it, then its children from its new point. Displacements of boxes with attachments are
 * gathered on the way and handed to the routing code in one call at the end. Chart placement runs
 * that walk, then the frame sync, then measures the bounds, because each step reads what the one
 * before wrote.
 */
#include "layout/placement.h"

#include <algorithm>
#include <unordered_map>
#include <vector>
#include "layout/frames.h"
#include "layout/limits.h"
#include "layout/pagegrid.h"
#include "layout/routing.h"
#include "platform/muldiv.h"
#include "resources/ids.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/tree.h"

namespace {

constexpr long kScreenDpi = 96;

long rd(const BYTE* p, ObjField f, int i = 0) { return REC_Read(p, OBJ_FIELDS[f], i); }
void wr(BYTE* p, ObjField f, long v, int i = 0) { REC_Write(p, OBJ_FIELDS[f], v, i); }

// Positions a connector line from the box at (px, py); false when out of range.
bool placeLine(ObjRef line, long px, long py)
{
    // A line without an address counts as placed and does not stop the chart, whereas placeBox
    // reports failure in the same case.
    BYTE* p = HEAP_Address(line);
    if (!p)
        return true;
    long x1 = px + rd(p, OF_relOffset, 0), y1 = py + rd(p, OF_relOffset, 1);
    long x2 = px + rd(p, OF_endOffset, 0), y2 = py + rd(p, OF_endOffset, 1);
    // All four coordinates are tested before the first write, so a line that fails keeps its old
    // points and bounds.
    bool ok = LAY_InRange(x1) && LAY_InRange(y1) && LAY_InRange(x2) && LAY_InRange(y2);
    if (ok) {
        wr(p, OF_placePoint, x1, 0);
        wr(p, OF_placePoint, y1, 1);
        wr(p, OF_endPoint, x2, 0);
        wr(p, OF_endPoint, y2, 1);
        // The end may lie left of or above the start, so the bounds are sorted: x1 = 300 and x2 =
        // 120 give left 120 and right 300.
        wr(p, OF_bounds, x1 < x2 ? x1 : x2, 0);
        wr(p, OF_bounds, y1 < y2 ? y1 : y2, 1);
        wr(p, OF_bounds, x1 < x2 ? x2 : x1, 2);
        wr(p, OF_bounds, y1 < y2 ? y2 : y1, 3);
    }
    return ok;
}

// What the placement of one box reads and computes.
struct Placed {
    long x = 0, y = 0, dx = 0, dy = 0;
    bool attached = false;
    ObjRef branch = 0, stem = 0, first = 0;
    WORD style = 0;
};

// One box: placePoint and bounds from its manager's placePoint, in one
// access. False when out of range.
bool placeBox(ObjRef box, long mx, long my, Placed* out)
{
    BYTE* p = HEAP_Address(box);
    if (!p)
        return false;
    long x = mx + rd(p, OF_relOffset, 0), y = my + rd(p, OF_relOffset, 1);
    // The size comes from the old bounds, so it must be read before they are overwritten; placing
    // moves a box but never resizes it.
    long w = rd(p, OF_bounds, 2) - rd(p, OF_bounds, 0);
    long h = rd(p, OF_bounds, 3) - rd(p, OF_bounds, 1);
    long above = rd(p, OF_textHeightAbove), below = rd(p, OF_textHeightBelow);
    // The shadow and field text must fit as well as the box: x = 32700 with w = 60 fails, since
    // 32700 + 60 + 16 = 32776 is above 32767.
    bool ok = LAY_InRange(x) && LAY_InRange(y) && LAY_InRange(x + w + PLACE_SHADOW) &&
              LAY_InRange(x - PLACE_SHADOW) && LAY_InRange(y - above - PLACE_TEXT_EXTRA) &&
              LAY_InRange(y + h + below + PLACE_TEXT_EXTRA + PLACE_SHADOW);
    if (ok) {
        // The displacement is measured against the old placePoint, so this has to come before the
        // writes below.
        out->dx = x - rd(p, OF_placePoint, 0);
        out->dy = y - rd(p, OF_placePoint, 1);
        out->attached = rd(p, OF_hasAttachments) != 0;
        out->branch = (ObjRef)rd(p, OF_branchLine);
        out->stem = (ObjRef)rd(p, OF_stemLine);
        out->first = (ObjRef)rd(p, OF_firstChild);
        out->style = (WORD)rd(p, OF_styleFlags);
        wr(p, OF_placePoint, x, 0);
        wr(p, OF_placePoint, y, 1);
        wr(p, OF_bounds, x, 0);
        wr(p, OF_bounds, y, 1);
        wr(p, OF_bounds, x + w, 2);
        wr(p, OF_bounds, y + h, 3);
        out->x = x;
        out->y = y;
    }
    return ok;
}

// The next co-worker of a box, null after the last.
ObjRef nextCoWorker(ObjRef b)
{
    const BYTE* p = HEAP_View(b);
    if (!p)
        return NULL_REF;
    // The flag ends the list, not a null link; the last sibling's link is ignored whatever it
    // holds.
    bool last = (rd(p, OF_styleFlags) & SF_LASTSIBLING) != 0;
    ObjRef next = (ObjRef)rd(p, OF_siblingLink);
    return last ? NULL_REF : next;
}

// A box waiting to be placed, with the point its manager has already been given. hasManager tells
// a manager at (0, 0) from no manager at all, which decides where the stem starts.
struct Pending {
    ObjRef box;
    long mx, my;
    bool hasManager;
};

// The branch line and its bar chain from the box at (x, y).
bool placeBranch(ObjRef branch, long x, long y, long bound)
{
    // bound is a copy, so each chain gets the full count, and a chain that loops back on itself
    // still ends.
    for (ObjRef line = branch; line && bound-- > 0; line = OBJ_Ref(line, OF_barLine))
        if (!placeLine(line, x, y))
            return false;
    return true;
}

// A Framed List head's frame stem from the head at (x, y).
bool placeFrameStem(ObjRef doc, ObjRef box, WORD style, long x, long y)
{
    // SF_LISTED is part of the mask, so the arrangement alone does not decide: boxes that differ
    // only in that flag do not both match.
    if ((style & (SF_ARRANGEMENT | SF_LISTED)) == ARR_FRAMEDLIST)
        if (ObjRef frame = LAY_GroupFrameOf(doc, box))
            if (ObjRef stem = OBJ_Ref(frame, OF_stemLine))
                return placeLine(stem, x, y);
    return true;
}

} // namespace

int LAY_AbsolutePositions(ObjRef doc, ObjRef start)
{
    if (!start)
        return 0;
    std::vector<LineFollow> moved;
    std::vector<Pending> stack;
    // The start box's manager is not placed here, so its stored placePoint must already be right.
    // Without a manager the base is (0, 0), and relOffset becomes the absolute position.
    ObjRef m0 = TREE_ManagerOf(start);
    POINT base = m0 ? OBJ_Point(m0, OF_placePoint) : POINT{};
    stack.push_back(Pending{start, base.x, base.y, m0 != NULL_REF});
    // Caps the number of boxes visited, so that a damaged tree with a loop cannot keep the walk
    // running.
    long budget = TREE_WalkBound(doc);
    long lineBound = TREE_WalkBound(doc) + 4;
    while (!stack.empty() && budget-- > 0) {
        Pending it = stack.back();
        stack.pop_back();
        Placed pl;
        if (!placeBox(it.box, it.mx, it.my, &pl))
            return IDS_ERR_CHARTSIZE;
        // Boxes that land where they already were are left out, so placing an unchanged chart
        // again touches no attached line.
        if (pl.attached && (pl.dx || pl.dy))
            moved.push_back(LineFollow{it.box, pl.dx, pl.dy});
        if (!placeBranch(pl.branch, pl.x, pl.y, lineBound))
            return IDS_ERR_CHARTSIZE;
        // Stem offsets count from the manager's point, unlike those of the branch line, which
        // count from the box itself. Only a box without a manager uses its own point here.
        if (pl.stem && !placeLine(pl.stem, it.hasManager ? it.mx : pl.x, it.hasManager ? it.my : pl.y))
            return IDS_ERR_CHARTSIZE;
        if (!placeFrameStem(doc, it.box, pl.style, pl.x, pl.y))
            return IDS_ERR_CHARTSIZE;
        long kids = lineBound;
        for (ObjRef c = pl.first; c && kids-- > 0; c = nextCoWorker(c))
            stack.push_back(Pending{c, pl.x, pl.y, true});
    }
    // Attached lines wait until all boxes are placed, because a line with both ends on moved boxes
    // needs both displacements at once.
    if (!moved.empty())
        return LAY_FollowAttachments(doc, moved);
    return 0;
}

// Reads the boxes' placePoints and leaves them alone, so they must be current. The children's
// stems start from this box's point, their branch lines from their own.
int LAY_PlaceGroupLines(ObjRef doc, ObjRef box)
{
    long bound = TREE_WalkBound(doc) + 4;
    POINT at = OBJ_Point(box, OF_placePoint);
    if (!placeBranch(OBJ_Ref(box, OF_branchLine), at.x, at.y, bound) ||
        !placeFrameStem(doc, box, OBJ_Style(box), at.x, at.y))
        return IDS_ERR_CHARTSIZE;
    long kids = bound;
    for (ObjRef c = OBJ_Ref(box, OF_firstChild); c && kids-- > 0; c = nextCoWorker(c)) {
        POINT p = OBJ_Point(c, OF_placePoint);
        ObjRef stem = OBJ_Ref(c, OF_stemLine);
        if (stem && !placeLine(stem, at.x, at.y))
            return IDS_ERR_CHARTSIZE;
        if (!placeBranch(OBJ_Ref(c, OF_branchLine), p.x, p.y, bound))
            return IDS_ERR_CHARTSIZE;
    }
    return 0;
}

// The bottom grows by the shadow whatever the shadow setting, the sides only for settings 1 and 2.
// A box 100..200 by 50..90 with shadow 2 and 12 units of text below gets right 216 and bottom 90 +
// 16 + 12 + 20 = 138.
RECT LAY_BoxExtendedRect(ObjRef box)
{
    RECT r = OBJ_Bounds(box);
    long shadow = OBJ_Get(box, OF_shadow);
    long above = OBJ_Get(box, OF_textHeightAbove), below = OBJ_Get(box, OF_textHeightBelow);
    r.bottom += PLACE_SHADOW;
    if (shadow == 1)
        r.left -= PLACE_SHADOW;
    else if (shadow == 2)
        r.right += PLACE_SHADOW;
    if (above)
        r.top -= (int)(above + PLACE_TEXT_EXTRA);
    if (below)
        r.bottom += (int)(below + PLACE_TEXT_EXTRA);
    return r;
}

namespace {

// The chart's bounds and, in the same walk over the objects, whether a frame
// holds the box `inFrame` asks about (null: not asked).
bool chartBounds(ObjRef doc, RECT* out, ObjRef inFrameOf, bool* inFrame)
{
    ObjRef top = DOC_Ref(doc, DF_topBox);
    if (!top)
        return false;
    bool any = false;
    RECT u;
    TreeWalk w;
    TREE_WalkBegin(&w, doc, top, WALK_PRE);
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w))
        PAGE_UniteRect(&u, LAY_BoxExtendedRect(b), &any);
    DOC_ForEachObject(doc, [&](ObjRef o) {
        int k = OBJ_Kind(o);
        if (k == KIND_AUXLINE || k == KIND_ATTACHEDLINE) {
            ObjRef a = OBJ_Ref(o, OF_startAttach), e = OBJ_Ref(o, OF_endAttach);
            if ((a && OBJ_Kind(a) == KIND_BOX) || (e && OBJ_Kind(e) == KIND_BOX))
                PAGE_UniteRect(&u, OBJ_Bounds(o), &any);
        } else if (k == KIND_FRAME || k == KIND_GROUPFRAME) {
            // A frame without members adds nothing to the bounds.
            std::vector<ObjRef> members = OBJ_FrameMembers(o);
            if (!members.empty())
                PAGE_UniteRect(&u, OBJ_Bounds(o), &any);
            if (inFrameOf && std::find(members.begin(), members.end(), inFrameOf) != members.end())
                *inFrame = true;
        }
        return true;
    });
    *out = u;
    return any;
}

} // namespace

// The null inFrame is never written through, because that happens only when a box is asked about.
bool LAY_ChartBounds(ObjRef doc, RECT* out) { return chartBounds(doc, out, NULL_REF, nullptr); }

long LAY_PixelNudge(ObjRef doc)
{
    // A view scale of 960 gives 10 units; anything that comes out below 1 is raised to 1.
    long n = PLT_MulDiv(DOC_Get(doc, DF_viewScale, 0), 1, kScreenDpi);
    return n < 1 ? 1 : n;
}

int LAY_PlaceChart(ObjRef doc, int* framesResult)
{
    *framesResult = -1;
    ObjRef top = DOC_Ref(doc, DF_topBox);
    if (!top)
        return 0;
    if (int err = LAY_AbsolutePositions(doc, top))
        return err;
    // Frames count in the chart's bounds: fit them to these positions first.
    *framesResult = LAY_SyncFrames(doc);
    long wp = PAGE_UsableWidth(doc), hp = PAGE_UsableHeight(doc);
    if (wp <= 0 || hp <= 0)
        return IDS_ERR_CHARTSIZE;
    RECT r;
    bool topInFrame = false;
    chartBounds(doc, &r, top, &topInFrame);
    long w = (long)r.right - r.left, h = (long)r.bottom - r.top;
    // With w = 1500 and wp = 700 the chart needs 3 pages, 2100 units. If the grid allows only 2,
    // the product 1400 is less than w and the chart is refused.
    long across = PAGE_PagesFor(w, wp), down = PAGE_PagesFor(h, hp);
    across = std::min(across, PAGE_MaxPagesAcross(doc));
    down = std::min(down, PAGE_MaxPagesDown(doc));
    if (across * wp < w || down * hp < h)
        return IDS_ERR_CHARTSIZE;
    RECT tb = OBJ_Bounds(top);
    long align = DOC_Get(doc, DF_chartAlignment);
    // An alignment outside 0..8 falls back to 1, which is top centre. Otherwise the remainder
    // picks the column and the quotient the row: 5 gives column 2, row 1, so right and middle.
    if (align < 0 || align > 8)
        align = 1;
    long col = align % 3, row = align / 3;
    // The top box is positioned so that the chart's edge lands right. With fromLeft = 300 and 2100
    // units for a chart 1500 wide, centring gives 300 + 300 = 600 and right alignment 600 + 300 =
    // 900.
    long fromLeft = (long)tb.left - r.left;
    long x = col == 0 ? fromLeft + LAY_PixelNudge(doc)
           : col == 1 ? (across * wp - w) / 2 + fromLeft
                      : across * wp - w + fromLeft;
    long above = OBJ_Get(top, OF_textHeightAbove);
    // Room for the field text above the top box: a height of 12 gives 32, no text gives 0.
    long t = above ? above + PLACE_TEXT_EXTRA : 0;
    long y = row == 0 ? t + LAY_PixelNudge(doc)
           : row == 1 ? (down * hp - h) / 2 + t
                      : down * hp - h + t;
    if (topInFrame)
        y += PLACE_FRAME_DROP;
    if (!LAY_InRange(x) || !LAY_InRange(y))
        return IDS_ERR_CHARTSIZE;
    // Only the offset is stored; placePoints and lines keep their old values until
    // LAY_AbsolutePositions runs again.
    OBJ_SetPoint(top, OF_relOffset, POINT{(int)x, (int)y});
    return 0;
}
