// The paste engine of box placement.
#include "edit/pasteengine.h"

#include <unordered_set>
#include <vector>

#include "doc/document.h"
#include "doc/viewmode.h"
#include "edit/addbox.h"
#include "edit/feedback.h"
#include "edit/icons.h"
#include "edit/interaction.h"
#include "layout/arrange.h"
#include "layout/sizing.h"
#include "layout/updatepass.h"
#include "platform/paint.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"
#include "store/undo.h"

namespace {

// The boxes of the block no other box of it names as a child or as its
// following co-worker, in block order.
std::vector<ObjRef> topBoxes(const CLIP_RefMap& made)
{
    std::unordered_set<ObjRef> named;
    for (const CLIP_RefPair& p : made) {
        if (ObjRef c = OBJ_Ref(p.obj, OF_firstChild))
            named.insert(c);
        if (!TREE_IsLastSibling(p.obj))
            if (ObjRef next = OBJ_Ref(p.obj, OF_siblingLink))
                named.insert(next);
    }
    std::vector<ObjRef> tops;
    for (const CLIP_RefPair& p : made)
        if (!named.count(p.obj))
            tops.push_back(p.obj);
    return tops;
}

// Whether the boxes' links among themselves make a forest: every child list
// ends on its manager, no box is in two lists, every box is reached from a
// top box once. A block from outside may say anything.
bool isForest(const CLIP_RefMap& made, const std::vector<ObjRef>& tops)
{
    std::unordered_set<ObjRef> boxes;
    for (const CLIP_RefPair& p : made)
        boxes.insert(p.obj);
    std::unordered_set<ObjRef> reached;
    std::vector<ObjRef> stack(tops.begin(), tops.end());
    size_t bound = made.size() + 1;
    while (!stack.empty()) {
        ObjRef b = stack.back();
        stack.pop_back();
        if (!reached.insert(b).second)
            return false;
        ObjRef c = OBJ_Ref(b, OF_firstChild);
        for (size_t i = 0; c; ++i) {
            if (i > bound || !boxes.count(c))
                return false;
            stack.push_back(c);
            ObjRef next = OBJ_Ref(c, OF_siblingLink);
            if (TREE_IsLastSibling(c)) {
                if (next != b)
                    return false;
                break;
            }
            c = next;
        }
    }
    return reached.size() == boxes.size();
}

// Links one top box at icon k of the target.
void linkTop(ObjRef doc, ObjRef box, ObjRef target, int icon, bool fromMove)
{
    OBJ_SetStyleBits(box, SF_ISASSISTANT, false);
    // A place the target does not offer takes the box as its subordinate.
    if (fromMove) {
        if (ADD_LinkAt(doc, box, target, icon) < 0)
            ADD_LinkAt(doc, box, target, ICON_SUBORDINATE);
        return;
    }
    if (TREE_Insert(box, target, icon) || TREE_Insert(box, target, ICON_SUBORDINATE))
        TREE_SetLevels(doc, box);
}

}  // namespace

int PASTE_Build(HWND chartWnd, const CLIP_Stream& block, ObjRef x, int icon, bool fromMove, PASTE_Result* out)
{
    *out = PASTE_Result{};
    ObjRef doc = EDIT_Doc(chartWnd);
    if (!doc || !EDIT_IsBox(x) || icon < 0 || icon >= ICON_COUNT)
        return IDS_ERR_MEMORY;
    ICON_Hide(chartWnd);
    FEED_Hide(chartWnd);
    SEL_Clear(chartWnd, true);
    if (int err = CLIP_RestoreBoxes(chartWnd, block, fromMove, &out->made))
        return err;
    if (out->made.empty())
        return IDS_ERR_CLIPBOARDEMPTY;
    out->fieldsDiffer = block.fieldList != FLD_ListForm(doc);
    std::vector<ObjRef> tops = topBoxes(out->made);
    if (!isForest(out->made, tops)) {
        for (CLIP_RefPair& p : out->made)
            CHART_DeleteNewBox(doc, &p.obj);
        out->made.clear();
        return IDS_ERR_CLIPBOARDEMPTY;
    }
    ObjRef previous = NULL_REF;
    for (ObjRef t : tops) {
        // Further boxes at a one-box place, and every one after the first to
        // the right, go right of the box placed before them.
        bool after = previous && (icon == ICON_RIGHTPEER || icon == ICON_NEWMANAGER || icon == ICON_MIDDLEMANAGER);
        linkTop(doc, t, after ? previous : x, after ? ICON_RIGHTPEER : icon, fromMove);
        previous = t;
    }
    std::unordered_set<ObjRef> group;
    for (const CLIP_RefPair& p : out->made) {
        SIZE_MeasureBox(doc, p.obj);
        group.insert(p.obj);
    }
    LAY_RelayoutSet(doc, group);
    for (const CLIP_RefPair& p : out->made)
        SEL_Add(chartWnd, p.obj, SEL_ADD);
    return 0;
}

int PASTE_Finish(HWND chartWnd, const PASTE_Result& r, bool fromMove)
{
    InteractionState& s = EDIT_State();
    HWND main = EDIT_MainWindow(chartWnd);
    ObjRef doc = EDIT_Doc(chartWnd);
    if (!fromMove)
        CHART_RecordUndo(UNDO_PASTE, IDS_UNDO_PASTE);
    ObjRef first = r.made.empty() ? NULL_REF : r.made.front().obj;
    s.currentBox = s.hitObject = first;
    EDIT_ReleaseForModal();
    int err = CHART_LayOutOrUndo(main, chartWnd);
    if (err) {
        s.currentBox = s.hitObject = NULL_REF;
        return err;
    }
    if (first)
        VIEW_ScrollToObject(chartWnd, first);
    InvalidateRect(chartWnd, nullptr, TRUE);
    CHART_RaiseChangeLevel(doc, r.fieldsDiffer ? 2 : 1);
    FEED_Show(chartWnd);
    CHART_RefreshMenus(main);
    return 0;
}
