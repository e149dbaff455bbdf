/*
 * Works out which objects a deletion takes along and which frames merely shrink, without changing
 * the document. The selection seeds an ordered list and a matching set for quick lookup; the top
 * box, the work-group frames, and then attached lines and emptied frames are added in that order.
 * Each step tests against the set the earlier ones built, so the order matters. The frames that
 * lose members come last, when the set is final.
 */
#include "store/deletion.h"

#include <unordered_set>

#include "platform/memory.h"
#include "store/framemembers.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {

using RefSet = std::unordered_set<ObjRef>;

bool isFrame(int kind) { return kind == KIND_FRAME || kind == KIND_GROUPFRAME; }
bool isAuxLine(int kind) { return kind == KIND_AUXLINE || kind == KIND_ATTACHEDLINE; }

// Objects that go when selected.
bool deletable(int kind)
{
    return kind == KIND_BOX || kind == KIND_LABEL || kind == KIND_FRAME || kind == KIND_PICTURE || isAuxLine(kind);
}

// The first manager above the box that stays.
ObjRef survivingManager(ObjRef box, const RefSet& going, long bound)
{
    // Climbs past managers that go: if B goes and stands between A and the top box, A's answer is
    // the top box. The bound ends the climb should the manager chain run in a circle.
    ObjRef m = TREE_ManagerOf(box);
    for (long i = 0; m && going.count(m) && i < bound; ++i)
        m = TREE_ManagerOf(m);
    return m;
}

// The boxes left directly under the top box once the others have gone.
std::vector<ObjRef> childrenLeftUnderTop(ObjRef doc, ObjRef top, const RefSet& going)
{
    std::vector<ObjRef> left;
    long bound = TREE_WalkBound(doc);
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (o != top && OBJ_Kind(o) == KIND_BOX && !going.count(o) && survivingManager(o, going, bound) == top)
            left.push_back(o);
        // Two boxes are enough to know that there is not exactly one, so the walk can stop.
        return left.size() < 2;
    });
    return left;
}

void add(DEL_Set* out, RefSet* going, ObjRef o)
{
    // The insertion fails for an object already in the set, so nothing is listed twice.
    if (going->insert(o).second)
        out->deleted.push_back(o);
}

} // namespace

void DEL_Collect(HWND chartWnd, ObjRef doc, DEL_Set* out)
{
    *out = DEL_Set{};
    RefSet going;
    ObjRef top = DOC_Ref(doc, DF_topBox);
    bool topSelected = false;
    int n = SEL_Count(chartWnd);
    for (int i = 0; i < n; ++i) {
        ObjRef o = SEL_Item(chartWnd, i);
        if (!o || !deletable(OBJ_Kind(o)))
            continue;
        if (o == top) {
            // Held back until the other selected objects are known, because they decide how many
            // boxes are left under the top box.
            topSelected = true;
            continue;
        }
        add(out, &going, o);
    }
    if (topSelected) {
        std::vector<ObjRef> left = childrenLeftUnderTop(doc, top, going);
        // With A and B under the top box and A selected too, B alone is left and takes over. If B
        // goes as well but its one child C stays, C moves up instead.
        if (left.size() == 1) {
            out->newTop = left[0];
            add(out, &going, top);
        }
    }
    // Frames of the Framed List heads that go.
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_GROUPFRAME) {
            std::vector<ObjRef> m = OBJ_FrameMembers(o);
            // The head is found through the first member's manager; a frame without members has
            // none and is not taken here.
            ObjRef head = m.empty() ? NULL_REF : TREE_ManagerOf(m[0]);
            if (head && going.count(head))
                add(out, &going, o);
        }
        return true;
    });
    // Lines attached to what goes, and frames whose members all go, until
    // nothing more is taken along.
    for (bool grew = true; grew;) {
        size_t before = out->deleted.size();
        DOC_ForEachObject(doc, [&](ObjRef o) {
            if (going.count(o))
                return true;
            int kind = OBJ_Kind(o);
            if (isAuxLine(kind)) {
                ObjRef a = OBJ_Ref(o, OF_startAttach), b = OBJ_Ref(o, OF_endAttach);
                if ((a && going.count(a)) || (b && going.count(b)))
                    add(out, &going, o);
            } else if (isFrame(kind)) {
                std::vector<ObjRef> m = OBJ_FrameMembers(o);
                // Without this test a frame with no members would count as one whose members all
                // go.
                bool all = !m.empty();
                for (ObjRef b : m)
                    all = all && going.count(b);
                if (all)
                    add(out, &going, o);
            }
            return true;
        });
        grew = out->deleted.size() != before;
    }
    // Frames that stay but lose members.
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (isFrame(OBJ_Kind(o)) && !going.count(o))
            for (ObjRef b : OBJ_FrameMembers(o))
                if (going.count(b)) {
                    out->changed.push_back(o);
                    // One lost member is enough; going on would list the frame again.
                    break;
                }
        return true;
    });
}
