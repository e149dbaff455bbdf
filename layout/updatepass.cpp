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

#include <vector>

namespace {

LAY_CurrentBoxSource g_currentBox = nullptr;

bool runs(int skip, int flag) { return (skip & flag) == 0; }

// A childless box without a branch line has no connectors to rebuild.
bool hasConnectors(ObjRef box)
{
    return OBJ_Ref(box, OF_firstChild) || OBJ_Ref(box, OF_branchLine);
}

// Step 6: frames refitted, list groups reconnected, and the lines of those
// groups placed again (box positions do not change here). When placement
// synced the frames without fault (synced 0), they only need refitting, and
// that only if the boxes moved since. *placeErr is 3041 when a line left the
// coordinate range.
int framesAndLists(ObjRef doc, ObjRef top, int synced, bool moved, int* placeErr)
{
    int result = 0;
    if (synced != 0)
        result = LAY_SyncFrames(doc);
    else if (moved)
        FRAME_RefitAll(doc);
    std::vector<ObjRef> rebuilt;
    TreeWalk w;
    TREE_WalkBegin(&w, doc, top, WALK_PRE);
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w)) {
        int a = OBJ_Style(b) & SF_ARRANGEMENT;
        if ((a == ARR_LIST || a == ARR_FRAMEDLIST) && hasConnectors(b)) {
            if (int err = LAY_RebuildConnectors(doc, b))
                result = err;
            rebuilt.push_back(b);
        }
    }
    *placeErr = 0;
    for (ObjRef b : rebuilt)
        if (int err = LAY_PlaceGroupLines(doc, b)) {
            *placeErr = err;
            break;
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

void refreshWindow(ObjRef doc, HWND wnd, int skip)
{
    if (!wnd)
        return;
    if (runs(skip, PASS_SKIP_SCROLL))
        bringIntoView(doc, wnd);
    if (DOC_Get(doc, DF_viewMode) == VIEW_USEDPAGES)
        VIEW_ReapplyViewMode(wnd);
    if (runs(skip, PASS_SKIP_INVALIDATE))
        InvalidateRect(wnd, nullptr, TRUE);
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
        // Placement positions the chart before it moves the top box; when the
        // top box stays, those positions stand.
        bool positionsStand = false;
        int synced = -1;
        if (runs(skip, PASS_SKIP_PLACEMENT)) {
            POINT before = OBJ_Point(top, OF_relOffset);
            if (int err = LAY_PlaceChart(doc, &synced))
                return err;
            POINT after = OBJ_Point(top, OF_relOffset);
            positionsStand = before.x == after.x && before.y == after.y;
        }
        if (!positionsStand)
            if (int err = LAY_AbsolutePositions(doc, top))
                return err;
        if (!runs(skip, PASS_SKIP_PLACEMENT) && skip != PASS_POSITIONS_ONLY && !fitsExtent(doc))
            return LAY_ERR_TOO_BIG;
        if (runs(skip, PASS_SKIP_FRAMES_LISTS)) {
            int placeErr = 0;
            if (int err = framesAndLists(doc, top, synced, !positionsStand, &placeErr))
                result = err;
            if (LAY_TakeOverflow())
                return LAY_ERR_TOO_BIG;
            if (placeErr)
                return placeErr;
            refreshWindow(doc, wnd, PASS_POSITIONS_ONLY);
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
    refreshWindow(doc, wnd, skip);
    return result;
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
