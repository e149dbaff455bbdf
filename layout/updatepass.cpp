#include "layout/updatepass.h"

#include "doc/viewmode.h"
#include "layout/arrange.h"
#include "layout/compaction.h"
#include "layout/connectors.h"
#include "layout/frames.h"
#include "layout/limits.h"
#include "layout/pagegrid.h"
#include "layout/placement.h"
#include "layout/routing.h"
#include "layout/sizing.h"
#include "platform/paint.h"
#include "store/objects.h"
#include "store/tree.h"

namespace {

LAY_CurrentBoxSource g_currentBox = nullptr;

bool runs(int skip, int flag) { return (skip & flag) == 0; }

// Step 6: frames refitted, list groups reconnected, positions again.
int framesAndLists(ObjRef doc, ObjRef top)
{
    int result = LAY_SyncFrames(doc);
    TreeWalk w;
    TREE_WalkBegin(&w, doc, top, WALK_PRE);
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w)) {
        int a = OBJ_Style(b) & SF_ARRANGEMENT;
        if (a == ARR_LIST || a == ARR_FRAMEDLIST)
            if (int err = LAY_RebuildConnectors(doc, b))
                result = err;
    }
    return result;
}

// Without placement the chart must still be no larger than the extent.
bool fitsExtent(ObjRef doc)
{
    RECT r;
    if (!LAY_ChartBounds(doc, &r))
        return true;
    return (long)r.right - r.left <= PAGE_ExtentWidth(doc) &&
           (long)r.bottom - r.top <= PAGE_ExtentHeight(doc);
}

void bringIntoView(ObjRef doc, HWND wnd)
{
    ObjRef box = g_currentBox ? g_currentBox(doc) : NULL_REF;
    if (!box)
        box = DOC_Ref(doc, DF_topBox);
    if (box)
        VIEW_ScrollToObject(wnd, box);
}

} // namespace

void LAY_SetCurrentBoxSource(LAY_CurrentBoxSource source) { g_currentBox = source; }

int LAY_UpdatePass(ObjRef doc, int skip)
{
    if (!doc)
        return 0;
    ObjRef top = DOC_Ref(doc, DF_topBox);
    HWND wnd = (HWND)DOC_Get(doc, DF_chartWindow);
    int result = 0;
    if (top) {
        if (runs(skip, PASS_SKIP_PROPAGATE))
            result = LAY_PropagateArrangements(doc);
        if (runs(skip, PASS_SKIP_SIZING))
            if (int err = SIZE_RunSizing(doc, 0))
                return err;
        if (runs(skip, PASS_SKIP_COMPACTION))
            LAY_CompactBranches(doc);
        if (LAY_TakeOverflow())
            return LAY_ERR_TOO_BIG;
        if (runs(skip, PASS_SKIP_PLACEMENT))
            if (int err = LAY_PlaceChart(doc))
                return err;
        if (int err = LAY_AbsolutePositions(doc, top))
            return err;
        if (!runs(skip, PASS_SKIP_PLACEMENT) && skip != PASS_POSITIONS_ONLY && !fitsExtent(doc))
            return LAY_ERR_TOO_BIG;
        if (runs(skip, PASS_SKIP_FRAMES_LISTS)) {
            if (int err = framesAndLists(doc, top))
                result = err;
            // The pass once more for positions only; it recomputes them.
            if (int err = LAY_UpdatePass(doc, PASS_POSITIONS_ONLY))
                return err;
        }
        if (runs(skip, PASS_SKIP_REROUTE)) {
            int routed = 0;
            if (int err = LAY_RerouteLines(doc, &routed))
                result = err;
            if (routed)
                if (int err = LAY_AbsolutePositions(doc, top))
                    return err;
        }
        if (LAY_TakeOverflow())
            return LAY_ERR_TOO_BIG;
    }
    if (wnd) {
        if (runs(skip, PASS_SKIP_SCROLL))
            bringIntoView(doc, wnd);
        if (DOC_Get(doc, DF_viewMode) == VIEW_USEDPAGES)
            VIEW_ReapplyViewMode(wnd);
        if (runs(skip, PASS_SKIP_INVALIDATE))
            InvalidateRect(wnd, nullptr, TRUE);
    }
    return result;
}

int LAY_RelayoutUpward(ObjRef doc, ObjRef box)
{
    TREE_RelayoutUpward(doc, box);
    return LAY_OverflowNoted() ? LAY_ERR_TOO_BIG : 0;
}

int LAY_AutomaticRedraw(ObjRef doc)
{
    if (!doc)
        return 0;
    LAY_TakeOverflow();
    SIZE_MeasureAll(doc);
    LAY_RelayoutAll(doc);
    return LAY_UpdatePass(doc, 0);
}

int LAY_AfterLoad(ObjRef doc)
{
    if (!doc)
        return 0;
    LAY_TakeOverflow();
    SIZE_MeasureAll(doc);
    ObjRef top = DOC_Ref(doc, DF_topBox);
    TreeWalk w;
    TREE_WalkBegin(&w, doc, top, WALK_POST);
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w))
        LAY_RebuildConnectors(doc, b);
    return LAY_UpdatePass(doc, PASS_SKIP_PROPAGATE | PASS_SKIP_SIZING | PASS_SKIP_COMPACTION |
                                   PASS_SKIP_PLACEMENT);
}
