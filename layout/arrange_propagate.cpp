/*
 * Keeps the arrangement of the whole chart consistent after style or size changes. Propagation
 * walks from the top box down, settles each box's effective style from its own choice and its
 * manager's, and collects the boxes that changed. LAY_RelayoutSet then works the other way, from
 * the deepest boxes upward, and goes on to a manager only when a child's extents or height
 * changed. LAY_RelayoutAll skips that test and visits every box in post-order, children before
 * managers.
 */
#include "layout/arrange.h"

#include <queue>
#include <utility>

#include "layout/connectors.h"
#include "layout/frames.h"
#include "store/records.h"
#include "store/tree.h"

namespace {

bool isList(int a) { return a == ARR_LIST || a == ARR_FRAMEDLIST; }
bool heads(WORD style) { return (style & SF_ARRANGEMENT) == ARR_FRAMEDLIST && !(style & SF_LISTED); }

} // namespace

int LAY_PropagateArrangements(ObjRef doc)
{
    ObjRef top = DOC_Ref(doc, DF_topBox);
    if (!top)
        return 0;
    std::unordered_set<ObjRef> changed;
    int result = 0;
    TreeWalk w;
    TREE_WalkBegin(&w, doc, top, WALK_PRE);
    ObjRef m;
    for (ObjRef b = TREE_WalkNext(&w, &m); b; b = TREE_WalkNext(&w, &m)) {
        WORD style = OBJ_Style(b);
        // The box's own choice is stored four bits above the effective arrangement; shifting lines
        // the two up for comparison.
        int target = (style & SF_OWNARRANGEMENT) >> 4;
        bool listed = false;
        if (m) {
            // Pre-order guarantees that the manager's flags are already final here, so a list
            // passes down through any number of levels.
            WORD ms = OBJ_Style(m);
            int marr = ms & SF_ARRANGEMENT;
            // An assistant of an unlisted list manager keeps its own choice, but everything below
            // a listed manager is listed, assistants included.
            if ((isList(marr) && !(style & SF_ISASSISTANT)) || (ms & SF_LISTED)) {
                target = marr;
                listed = true;
            }
        }
        if (((style & SF_LISTED) != 0) == listed && (style & SF_ARRANGEMENT) == target)
            continue;
        bool wasHead = heads(style);
        WORD next = (WORD)((style & ~(SF_ARRANGEMENT | SF_LISTED)) | target | (listed ? SF_LISTED : 0));
        // The frame goes while the box is still marked as a head, and a new one is made only after
        // the new flags are stored.
        if (wasHead && !heads(next))
            LAY_DeleteGroupFrame(doc, b);
        OBJ_Set(b, OF_styleFlags, next);
        // A failure does not stop the walk; the last error is returned.
        if (!wasHead && heads(next))
            if (int err = LAY_EnsureGroupFrame(doc, b))
                result = err;
        changed.insert(b);
    }
    LAY_RelayoutSet(doc, changed);
    return result;
}

void LAY_RelayoutSet(ObjRef doc, std::unordered_set<ObjRef>& boxes)
{
    // Deepest boxes first, so that a manager is arranged after its changed
    // children; a manager whose extents changed below joins the queue.
    std::priority_queue<std::pair<long, ObjRef>> queue;
    for (ObjRef b : boxes)
        queue.push({OBJ_Get(b, OF_level), b});
    TREE_ManagerIndex managers;
    // Caps the number of arrangements, so the loop ends even if extents keep changing.
    long bound = 4 * TREE_WalkBound(doc) + (long)boxes.size();
    while (!queue.empty() && bound-- > 0) {
        ObjRef b = queue.top().second;
        queue.pop();
        // The box leaves the set before it is arranged, so a later change below can queue it
        // again.
        if (!boxes.erase(b))
            continue;
        ArrangeResult r = LAY_ArrangeBox(doc, b);
        LAY_RebuildConnectors(doc, b);
        if (r.extentsChanged || r.heightChanged)
            if (ObjRef m = TREE_IndexedManagerOf(&managers, b))
                if (boxes.insert(m).second)
                    queue.push({OBJ_Get(m, OF_level), m});
    }
    boxes.clear();
}

void LAY_RelayoutAll(ObjRef doc)
{
    ObjRef top = DOC_Ref(doc, DF_topBox);
    TreeWalk w;
    TREE_WalkBegin(&w, doc, top, WALK_POST);
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w)) {
        LAY_ArrangeBox(doc, b);
        LAY_RebuildConnectors(doc, b);
    }
}
