/*
 * Deletes boxes, lines, labels and frames from a chart and keeps what stays consistent. One entry
 * point takes a list of boxes, the other what DEL_Collect makes of the selection. Both clear the
 * selection before anything is freed and look up the surviving managers while the tree is still
 * whole; then they shorten or free the frames, take the boxes out, and last set the levels,
 * recount the managers' children and lay them out. The order matters, because managers and frame
 * heads are found through objects that are about to go.
 */
#include "edit/deletesel.h"

#include <unordered_set>

#include "layout/arrange.h"
#include "layout/frames.h"
#include "store/deletion.h"
#include "store/objects.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {

using RefSet = std::unordered_set<ObjRef>;

// The reference is a copy, so the field that named the line keeps its old value; callers clear it
// themselves when its owner stays in use. Null is accepted.
void freeLine(ObjRef doc, ObjRef line)
{
    if (!line)
        return;
    OBJ_Unlink(doc, line);
    OBJ_Free(doc, &line);
}

// A box's stem, branch and bar lines, which belong to it alone.
void freeBoxLines(ObjRef doc, ObjRef box)
{
    ObjRef branch = OBJ_Ref(box, OF_branchLine);
    // The object count caps the walk, so a damaged chain cannot keep it running.
    long bound = DOC_Get(doc, DF_objectCount) + 1;
    ObjRef bar = branch ? OBJ_Ref(branch, OF_barLine) : NULL_REF;
    for (long i = 0; bar && i < bound; ++i) {
        // Read first, because the link lies in the bar that is freed next.
        ObjRef next = OBJ_Ref(bar, OF_barLine);
        freeLine(doc, bar);
        bar = next;
    }
    freeLine(doc, branch);
    freeLine(doc, OBJ_Ref(box, OF_stemLine));
    OBJ_Set(box, OF_branchLine, 0);
    OBJ_Set(box, OF_stemLine, 0);
}

void freeBox(ObjRef doc, ObjRef box)
{
    // The lines go first, as they can be found only through the box.
    freeBoxLines(doc, box);
    OBJ_Free(doc, &box);
}

// The first manager above the box that stays.
ObjRef survivor(ObjRef box, const RefSet& going, long bound)
{
    // With A over B over C, deleting B and C gives A for both. Null when no manager is left.
    ObjRef m = TREE_ManagerOf(box);
    for (long i = 0; m && going.count(m) && i < bound; ++i)
        m = TREE_ManagerOf(m);
    return m;
}

// The one box left under the top box takes its place.
void replaceTop(ObjRef doc, ObjRef top, ObjRef newTop)
{
    // As the top box it has no siblings, cannot be an assistant, and takes its placePoint as its
    // relOffset.
    OBJ_Set(newTop, OF_siblingLink, 0);
    OBJ_SetStyleBits(newTop, SF_LASTSIBLING, true);
    OBJ_SetStyleBits(newTop, SF_ISASSISTANT, false);
    OBJ_SetPoint(newTop, OF_relOffset, OBJ_Point(newTop, OF_placePoint));
    // The old top lets go of its child, and the document names the new top, before the old one is
    // freed.
    OBJ_Set(top, OF_firstChild, 0);
    DOC_SetRef(doc, DF_topBox, newTop);
    OBJ_Unlink(doc, top);
    freeBox(doc, top);
}

// A work-group frame with its stem line; the layout forgets a head's frame.
void freeGroupFrame(ObjRef doc, ObjRef frame)
{
    // The head is the manager of the first member. The layout's own routine is used only when it
    // knows this very frame as the head's; otherwise the frame and its stem line are freed here.
    std::vector<ObjRef> members = OBJ_FrameMembers(frame);
    ObjRef head = members.empty() ? NULL_REF : TREE_ManagerOf(members[0]);
    if (head && LAY_GroupFrameOf(doc, head) == frame) {
        LAY_DeleteGroupFrame(doc, head);
        return;
    }
    freeLine(doc, OBJ_Ref(frame, OF_stemLine));
    OBJ_Set(frame, OF_stemLine, 0);
    OBJ_Unlink(doc, frame);
    OBJ_Free(doc, &frame);
}

// hasAttachments again for the objects that lost attached lines.
void recountAttachments(ObjRef doc, const RefSet& touched)
{
    // Collects what the remaining attached lines still end at, so it must run after the deleted
    // lines are freed.
    RefSet attached;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_ATTACHEDLINE)
            for (ObjField f : {OF_startAttach, OF_endAttach})
                if (ObjRef t = OBJ_Ref(o, f))
                    attached.insert(t);
        return true;
    });
    for (ObjRef o : touched)
        OBJ_Set(o, OF_hasAttachments, attached.count(o) ? 1 : 0);
}

} // namespace

void EDIT_DeleteBoxes(HWND chartWnd, const std::vector<ObjRef>& boxes)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return;
    SEL_Clear(chartWnd, true);
    RefSet going(boxes.begin(), boxes.end());
    ObjRef top = DOC_Ref(doc, DF_topBox);
    long bound = TREE_WalkBound(doc);
    std::unordered_set<ObjRef> managers;
    // The top box is left out, as it has no manager and is not removed here.
    for (ObjRef b : boxes)
        if (b != top)
            if (ObjRef m = survivor(b, going, bound))
                managers.insert(m);
    // Work-group frames: a head's own goes, a listed box leaves its list's.
    for (ObjRef b : boxes)
        if (LAY_GroupFrameOf(doc, b))
            LAY_DeleteGroupFrame(doc, b);
    // Listed first and changed afterwards, so no frame is freed while the document's objects are
    // being walked.
    std::vector<ObjRef> groupFrames;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_GROUPFRAME)
            groupFrames.push_back(o);
        return true;
    });
    for (ObjRef f : groupFrames) {
        std::vector<ObjRef> kept;
        for (ObjRef m : OBJ_FrameMembers(f))
            if (!going.count(m))
                kept.push_back(m);
        // A frame whose last member goes is freed; otherwise it keeps the boxes that stay.
        if (kept.empty())
            freeGroupFrame(doc, f);
        else
            FRAME_SetMembers(f, kept);
    }
    // A box is freed only if TREE_Remove has taken it out of the tree; the top box stays even when
    // it is listed.
    for (ObjRef b : boxes)
        if (b != top && TREE_Remove(doc, b))
            freeBox(doc, b);
    TREE_SetLevels(doc, DOC_Ref(doc, DF_topBox));
    for (ObjRef m : managers)
        TREE_Recount(m);
    LAY_RelayoutSet(doc, managers);
}

void EDIT_DeleteSelection(HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return;
    DEL_Set set;
    // DEL_Collect reads the selection, so it comes before SEL_Clear.
    DEL_Collect(chartWnd, doc, &set);
    SEL_Clear(chartWnd, true);
    RefSet going(set.deleted.begin(), set.deleted.end());
    ObjRef top = DOC_Ref(doc, DF_topBox);
    long bound = TREE_WalkBound(doc);

    // What stays and is touched: managers that lose children, objects that
    // lose attached lines.
    std::unordered_set<ObjRef> managers;
    RefSet touched;
    for (ObjRef o : set.deleted) {
        int kind = OBJ_Kind(o);
        if (kind == KIND_BOX && o != top)
            if (ObjRef m = survivor(o, going, bound))
                managers.insert(m);
        if (kind == KIND_ATTACHEDLINE)
            for (ObjField f : {OF_startAttach, OF_endAttach})
                if (ObjRef t = OBJ_Ref(o, f); t && !going.count(t))
                    touched.insert(t);
    }
    // Its manager is the old top, which goes, so the loop above does not add it for this box.
    if (set.newTop)
        managers.insert(set.newTop);

    // Frames that stay lose the boxes that go (a shorter list needs no memory).
    for (ObjRef f : set.changed) {
        std::vector<ObjRef> kept;
        for (ObjRef b : OBJ_FrameMembers(f))
            if (!going.count(b))
                kept.push_back(b);
        FRAME_SetMembers(f, kept);
    }
    // The kinds are noted now, because the loops below pass over the whole list again after some
    // of its objects have been freed.
    std::vector<int> kinds;
    for (ObjRef o : set.deleted)
        kinds.push_back(OBJ_Kind(o));
    // Work-group frames first, while their heads still name their lists.
    for (size_t i = 0; i < set.deleted.size(); ++i)
        if (kinds[i] == KIND_GROUPFRAME)
            freeGroupFrame(doc, set.deleted[i]);
    for (size_t i = 0; i < set.deleted.size(); ++i)
        if (kinds[i] == KIND_BOX && set.deleted[i] != top && TREE_Remove(doc, set.deleted[i]))
            freeBox(doc, set.deleted[i]);
    // Runs after the other boxes have left the tree, when the new top is the one still under the
    // old.
    if (set.newTop && going.count(top))
        replaceTop(doc, top, set.newTop);
    for (size_t i = 0; i < set.deleted.size(); ++i) {
        // Boxes and work-group frames were dealt with above; reading their kinds from the list
        // avoids touching freed objects.
        if (kinds[i] == KIND_BOX || kinds[i] == KIND_GROUPFRAME)
            continue;
        ObjRef o = set.deleted[i];
        OBJ_Unlink(doc, o);
        OBJ_Free(doc, &o);
    }
    recountAttachments(doc, touched);
    // The levels are set from the top box, which may have changed just above.
    TREE_SetLevels(doc, DOC_Ref(doc, DF_topBox));
    for (ObjRef m : managers)
        TREE_Recount(m);
    LAY_RelayoutSet(doc, managers);
}
