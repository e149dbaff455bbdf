// Click and Shift+click selection.
#include "edit/clicks.h"

#include "edit/feedback.h"
#include "edit/icons.h"
#include "edit/interaction.h"
#include "store/records.h"
#include "store/selection.h"

namespace {

// Size of the arrays given to CLICK_GroupOf, the branch line included.
constexpr int kMaxGroup = 64;

bool isAuxLine(int kind) { return kind == KIND_AUXLINE || kind == KIND_ATTACHEDLINE; }

// Segment n is flagged at index n + 1, so segment 1 sets flag 2.
void markSegment(ObjRef line, int segment)
{
    if (segment > 0)
        SEL_SetPointFlag(line, segment + 1, true);
    else
        SEL_SetAllPointFlags(line, true);
}

}  // namespace

// Returns how many entries of out are filled. cap must be at least 1, because the first entry is
// written without a check.
int CLICK_GroupOf(ObjRef line, ObjRef* out, int cap)
{
    int kind = OBJ_Kind(line);
    int n = 0;
    if (kind != KIND_BRANCHLINE && kind != KIND_BARLINE) {
        out[n++] = line;
        return n;
    }
    // Starting from the box gives the same group whichever of its lines was clicked.
    ObjRef box = OBJ_Ref(line, OF_startAttach);
    ObjRef branch = EDIT_IsBox(box) ? OBJ_Ref(box, OF_branchLine) : NULL_REF;
    if (!branch) {
        out[n++] = line;
        return n;
    }
    out[n++] = branch;
    // The scan for a bar already listed ends the walk when the chain leads back into itself.
    for (ObjRef bar = OBJ_Ref(branch, OF_barLine); bar && n < cap; bar = OBJ_Ref(bar, OF_barLine)) {
        bool seen = false;
        for (int i = 0; i < n; ++i)
            seen = seen || out[i] == bar;
        if (seen)
            break;
        out[n++] = bar;
    }
    return n;
}

bool CLICK_Add(HWND chartWnd, ObjRef obj, int segment)
{
    ObjRef group[kMaxGroup];
    int n = 1;
    group[0] = obj;
    if (KIND_IsConnector(OBJ_Kind(obj)))
        n = CLICK_GroupOf(obj, group, kMaxGroup);
    bool shown = EDIT_State().feedbackShown;
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        ObjRef o = group[i];
        if (SEL_IsSelected(o))
            continue;
        // The points are marked before SEL_Add and cleared again if it fails. The segment applies
        // to the clicked line only; the others of its group are marked whole.
        if (KIND_IsLine(OBJ_Kind(o)))
            markSegment(o, o == obj ? segment : 0);
        if (!SEL_Add(chartWnd, o, SEL_ADD)) {
            ok = false;
            SEL_SetAllPointFlags(o, false);
            continue;
        }
        if (shown)
            FEED_Toggle(chartWnd, o);
    }
    return ok;
}

void CLICK_Remove(HWND chartWnd, ObjRef obj, int segment)
{
    InteractionState& s = EDIT_State();
    int kind = OBJ_Kind(obj);
    if ((KIND_IsShaped(kind) || isAuxLine(kind)) && obj == s.currentBox)
        ICON_Hide(chartWnd);
    ObjRef group[kMaxGroup];
    int n = 1;
    group[0] = obj;
    if (KIND_IsConnector(kind))
        n = CLICK_GroupOf(obj, group, kMaxGroup);
    for (int i = 0; i < n; ++i) {
        ObjRef o = group[i];
        if (!SEL_IsSelected(o))
            continue;
        // Toggled off before the selection changes, and on again below when a line stays selected
        // after losing one segment.
        if (s.feedbackShown)
            FEED_Toggle(chartWnd, o);
        // 0 takes the whole object out; segment 2 of an auxiliary line is passed as 3, the same
        // shift as in markSegment.
        bool oneSegment = o == obj && segment > 0 && isAuxLine(kind);
        SEL_Remove(chartWnd, o, oneSegment ? segment + 1 : 0);
        if (SEL_IsSelected(o) && s.feedbackShown)
            FEED_Toggle(chartWnd, o);
    }
}

void CLICK_ObjectPress(HWND chartWnd, bool shift)
{
    InteractionState& s = EDIT_State();
    ObjRef hit = s.hitObject;
    if (shift) {
        if (SEL_IsSelected(hit))
            CLICK_Remove(chartWnd, hit, s.hitSegment);
        else
            CLICK_Add(chartWnd, hit, s.hitSegment);
        return;
    }
    // Pressing one of several selected objects therefore keeps them all selected.
    if (SEL_IsSelected(hit))
        return;
    // The feedback is hidden while the selection is replaced and shown again for the new one.
    FEED_Hide(chartWnd);
    SEL_Clear(chartWnd, true);
    CLICK_Add(chartWnd, hit, s.hitSegment);
    FEED_Show(chartWnd);
    s.justSelected = true;
}
