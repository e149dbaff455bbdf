#include "layout/updatepass.h"

#include "layout/arrange.h"
#include "layout/compaction.h"
#include "layout/connectors.h"
#include "layout/frames.h"
#include "layout/limits.h"
#include "layout/pagegrid.h"
#include "layout/placement.h"
#include "layout/routing.h"
#include "layout/sizing.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/tree.h"

#include <vector>

namespace {

// The context the phases share.
struct Pass {
    ObjRef doc = NULL_REF;
    ObjRef top = NULL_REF;
    int skip = 0;
    // Placement left the top box where it was: the positions it computed stand.
    bool positionsStand = false;
    // Result of the frame sync placement ran first (-1: placement did not run).
    int framesSynced = -1;
    // The first failure that does not stop the pass (3021), answered at the end.
    int result = 0;
    // The relayout the caller ran before the pass overflowed.
    bool overflowBefore = false;
    LAY_OverflowScope overflow;
    LAY_PassReport report;

    bool overflowed() const { return overflowBefore || overflow.overflowed(); }
};

using PhaseFn = int (*)(Pass& p);

// A childless box without a branch line has no connectors to rebuild.
bool hasConnectors(ObjRef box)
{
    return OBJ_Ref(box, OF_firstChild) || OBJ_Ref(box, OF_branchLine);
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

void keep(Pass& p, int err)
{
    if (err)
        p.result = err;
}

int propagate(Pass& p)
{
    keep(p, LAY_PropagateArrangements(p.doc));
    return 0;
}

int sizing(Pass& p) { return SIZE_RunSizing(p.doc, 0); }

int compaction(Pass& p)
{
    p.report.beeps += LAY_CompactBranches(p.doc);
    return 0;
}

// Placement positions the chart before it moves the top box; when the top box
// stays, those positions stand.
int placement(Pass& p)
{
    POINT before = OBJ_Point(p.top, OF_relOffset);
    if (int err = LAY_PlaceChart(p.doc, &p.framesSynced))
        return err;
    POINT after = OBJ_Point(p.top, OF_relOffset);
    p.positionsStand = before.x == after.x && before.y == after.y;
    return 0;
}

int positions(Pass& p)
{
    if (!p.positionsStand)
        if (int err = LAY_AbsolutePositions(p.doc, p.top))
            return err;
    bool placed = (p.skip & PASS_SKIP_PLACEMENT) == 0;
    if (!placed && p.skip != PASS_POSITIONS_ONLY && !fitsExtent(p.doc))
        return IDS_ERR_CHARTSIZE;
    return 0;
}

// Frames refitted, list groups reconnected, and the lines of those groups
// placed again (box positions do not change here). When placement synced the
// frames without fault, they only need refitting, and that only if the boxes
// moved since.
int framesAndLists(Pass& p)
{
    if (p.framesSynced != 0)
        keep(p, LAY_SyncFrames(p.doc));
    else if (!p.positionsStand)
        FRAME_RefitAll(p.doc);
    std::vector<ObjRef> rebuilt;
    TreeWalk w;
    TREE_WalkBegin(&w, p.doc, p.top, WALK_PRE);
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w)) {
        int a = OBJ_Style(b) & SF_ARRANGEMENT;
        if ((a == ARR_LIST || a == ARR_FRAMEDLIST) && hasConnectors(b)) {
            keep(p, LAY_RebuildConnectors(p.doc, b));
            rebuilt.push_back(b);
        }
    }
    int placeErr = 0;
    for (ObjRef b : rebuilt)
        if ((placeErr = LAY_PlaceGroupLines(p.doc, b)))
            break;
    // An overflow so far (a line out of range among them) is answered first.
    if (p.overflowed())
        return IDS_ERR_CHARTSIZE;
    if (placeErr)
        return placeErr;
    p.report.followPages = true;
    p.report.invalidate = true;
    return 0;
}

int reroute(Pass& p)
{
    int routed = 0;
    keep(p, LAY_RerouteLines(p.doc, &routed));
    if (routed)
        return LAY_AbsolutePositions(p.doc, p.top);
    return 0;
}

struct Phase {
    int skipBit;   // 0: the phase always runs
    const char* name;
    PhaseFn run;
    // After this phase, run or skipped, an overflow noted so far (in the pass
    // or in the relayout before it) stops the pass. The pass also looks at the
    // end, and frames and lists looks before it answers.
    bool overflowStops;
};

constexpr Phase kPhases[PHASE_COUNT] = {
    {PASS_SKIP_PROPAGATE, "propagate", propagate, false},
    {PASS_SKIP_SIZING, "sizing", sizing, false},
    {PASS_SKIP_COMPACTION, "compaction", compaction, true},
    {PASS_SKIP_PLACEMENT, "placement", placement, false},
    {0, "positions", positions, false},
    {PASS_SKIP_FRAMES_LISTS, "frames and lists", framesAndLists, false},
    {PASS_SKIP_REROUTE, "reroute", reroute, false},
};

int runPass(ObjRef doc, int skip, int lastPhase, bool overflowBefore, LAY_PassReport* report)
{
    if (!doc)
        return 0;
    Pass p;
    p.doc = doc;
    p.top = DOC_Ref(doc, DF_topBox);
    p.skip = skip;
    p.overflowBefore = overflowBefore;
    if (p.top) {
        for (int i = 0; i <= lastPhase && i < PHASE_COUNT; ++i) {
            const Phase& phase = kPhases[i];
            int err = (phase.skipBit & skip) ? 0 : phase.run(p);
            if (!err && phase.overflowStops && p.overflowed())
                err = IDS_ERR_CHARTSIZE;
            if (err) {
                if (report)
                    *report = p.report;
                return err;
            }
        }
        if (p.overflowed()) {
            if (report)
                *report = p.report;
            return IDS_ERR_CHARTSIZE;
        }
    }
    p.report.scrollIntoView = (skip & PASS_SKIP_SCROLL) == 0;
    p.report.followPages = true;
    p.report.invalidate = p.report.invalidate || (skip & PASS_SKIP_INVALIDATE) == 0;
    if (report)
        *report = p.report;
    return p.result;
}

} // namespace

const char* LAY_PhaseName(int phase) { return phase >= 0 && phase < PHASE_COUNT ? kPhases[phase].name : ""; }

int LAY_UpdatePass(ObjRef doc, int skip, LAY_PassReport* report)
{
    return runPass(doc, skip, PHASE_COUNT - 1, false, report);
}

int LAY_UpdatePassAfterRelayout(ObjRef doc, int skip, bool relayoutOverflowed, LAY_PassReport* report)
{
    return runPass(doc, skip, PHASE_COUNT - 1, relayoutOverflowed, report);
}

int LAY_UpdatePassUntil(ObjRef doc, int skip, int lastPhase) { return runPass(doc, skip, lastPhase, false, nullptr); }

int LAY_AutomaticRedraw(ObjRef doc, LAY_PassReport* report)
{
    if (!doc)
        return 0;
    bool overflowed;
    {
        LAY_OverflowScope overflow;
        SIZE_MeasureAll(doc);
        LAY_RelayoutAll(doc);
        overflowed = overflow.overflowed();
    }
    return LAY_UpdatePassAfterRelayout(doc, 0, overflowed, report);
}

int LAY_AfterLoad(ObjRef doc, LAY_PassReport* report)
{
    if (!doc)
        return 0;
    bool overflowed;
    {
        LAY_OverflowScope overflow;
        SIZE_MeasureAll(doc);
        ObjRef top = DOC_Ref(doc, DF_topBox);
        TreeWalk w;
        TREE_WalkBegin(&w, doc, top, WALK_POST);
        for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w))
            LAY_RebuildConnectors(doc, b);
        overflowed = overflow.overflowed();
    }
    return LAY_UpdatePassAfterRelayout(
        doc, PASS_SKIP_PROPAGATE | PASS_SKIP_SIZING | PASS_SKIP_COMPACTION | PASS_SKIP_PLACEMENT, overflowed, report);
}
