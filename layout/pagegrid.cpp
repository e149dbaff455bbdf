/*
 * Measures the chart against the page grid and shifts it back inside. The extent is the largest
 * whole number of usable pages that stays within PAGE_GRID_LIMIT in each direction.
 * PAGE_KeepInsideExtent unites the bounds of the ring's objects, compares them with the extent and
 * hands one common shift to PAGE_MoveObject, so the objects moved keep their relative positions.
 */
#include "layout/pagegrid.h"

#include <utility>
#include "layout/limits.h"
#include "layout/lines.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/tree.h"

long PAGE_UsableWidth(ObjRef doc)
{
    return DOC_Get(doc, DF_pageWidth) - DOC_Get(doc, DF_marginLeft) - DOC_Get(doc, DF_marginRight);
}

long PAGE_UsableHeight(ObjRef doc)
{
    return DOC_Get(doc, DF_pageHeight) - DOC_Get(doc, DF_marginTop) - DOC_Get(doc, DF_marginBottom);
}

bool PAGE_IsUsable(ObjRef doc) { return PAGE_UsableWidth(doc) > 0 && PAGE_UsableHeight(doc) > 0; }

namespace {
// Margins that use up the page give 0 pages, and so an extent of 0, instead of a division by zero.
long maxPages(long usable) { return usable > 0 ? PAGE_GRID_LIMIT / usable : 0; }
} // namespace

long PAGE_MaxPagesAcross(ObjRef doc) { return maxPages(PAGE_UsableWidth(doc)); }
long PAGE_MaxPagesDown(ObjRef doc) { return maxPages(PAGE_UsableHeight(doc)); }
long PAGE_ExtentWidth(ObjRef doc) { return PAGE_MaxPagesAcross(doc) * PAGE_UsableWidth(doc); }
long PAGE_ExtentHeight(ObjRef doc) { return PAGE_MaxPagesDown(doc) * PAGE_UsableHeight(doc); }

long PAGE_PagesFor(long length, long usable)
{
    if (usable <= 0)
        return 1;
    if (length <= 0)
        return 1;
    // Rounds up: with 1000 usable, a length of 2000 takes 2 pages and 2001 takes 3.
    return (length + usable - 1) / usable;
}

void PAGE_UniteRect(RECT* u, const RECT& r, bool* any)
{
    if (!*any) {
        *u = r;
        *any = true;
        return;
    }
    u->left = r.left < u->left ? r.left : u->left;
    u->top = r.top < u->top ? r.top : u->top;
    u->right = r.right > u->right ? r.right : u->right;
    u->bottom = r.bottom > u->bottom ? r.bottom : u->bottom;
}

bool PAGE_AllObjectsBounds(ObjRef doc, RECT* out)
{
    bool any = false;
    RECT u;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        RECT r = OBJ_Bounds(o);
        // A reversed rectangle is turned round first, or uniting it would miss part of its area.
        if (r.left > r.right)
            std::swap(r.left, r.right);
        if (r.top > r.bottom)
            std::swap(r.top, r.bottom);
        PAGE_UniteRect(&u, r, &any);
        return true;
    });
    if (any)
        *out = u;
    return any;
}

int PAGE_MoveObject(ObjRef obj, long dx, long dy)
{
    int kind = OBJ_Kind(obj);
    if (KIND_IsLine(kind))
        return LINE_Move(obj, dx, dy);
    RECT r = OBJ_Bounds(obj);
    long l = r.left + dx, t = r.top + dy, rr = r.right + dx, b = r.bottom + dy;
    if (!LAY_InRange(l) || !LAY_InRange(t) || !LAY_InRange(rr) || !LAY_InRange(b))
        return IDS_ERR_CHARTSIZE;
    OBJ_SetBounds(obj, RECT{(int)l, (int)t, (int)rr, (int)b});
    POINT pp = OBJ_Point(obj, OF_placePoint);
    OBJ_SetPoint(obj, OF_placePoint, POINT{(int)LAY_Fit16(pp.x + dx), (int)LAY_Fit16(pp.y + dy)});
    // A box without a manager has its offset moved too; other boxes keep theirs, which is relative
    // to a manager.
    if (kind == KIND_BOX && !TREE_ManagerOf(obj)) {
        POINT p = OBJ_Point(obj, OF_relOffset);
        OBJ_SetPoint(obj, OF_relOffset, POINT{(int)LAY_Fit16(p.x + dx), (int)LAY_Fit16(p.y + dy)});
    }
    return 0;
}

int PAGE_KeepInsideExtent(ObjRef doc)
{
    RECT r;
    if (!PAGE_AllObjectsBounds(doc, &r))
        return 0;
    long ew = PAGE_ExtentWidth(doc), eh = PAGE_ExtentHeight(doc);
    long w = (long)r.right - r.left, h = (long)r.bottom - r.top;
    // Size is tested before position: once the chart is known to fit, a shift that mends one edge
    // cannot push the opposite one out. With an extent of 3000, edges at -50 and 2900 become 0 and
    // 2950.
    if (w > ew || h > eh)
        return IDS_ERR_CHARTSIZE;
    long dx = 0, dy = 0;
    if (r.left < 0)
        dx = -r.left;
    else if (r.right > ew)
        dx = ew - r.right;
    if (r.top < 0)
        dy = -r.top;
    else if (r.bottom > eh)
        dy = eh - r.bottom;
    if (!dx && !dy)
        return 0;
    int err = 0;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) != KIND_ATTACHEDLINE && !err)
            err = PAGE_MoveObject(o, dx, dy);
        return err == 0;
    });
    return err;
}
