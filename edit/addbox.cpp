// Adding boxes at the add-box icons.
#include "edit/addbox.h"

#include <algorithm>
#include <vector>

#include "doc/document.h"
#include "edit/feedback.h"
#include "edit/icons.h"
#include "edit/interaction.h"
#include "edit/routes.h"
#include "layout/frames.h"
#include "layout/updatepass.h"
#include "platform/cursor.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "render/fieldmeasure.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {

constexpr int kUndoKindAdd = 4;

// Shows the wait cursor for as long as the object lives; the destructor restores the old one
// however the scope is left.
struct WaitCursor {
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    ~WaitCursor() { SetCursor(old); }
};

// The work-group frame that lists the box.
ObjRef groupFrameHolding(ObjRef doc, ObjRef box)
{
    ObjRef found = NULL_REF;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_GROUPFRAME && TREE_FrameEncloses(o, box))
            found = o;
        return !found;
    });
    return found;
}

// A box below a Framed List box, or beside a listed one, joins the list's frame.
int enterGroupFrame(ObjRef doc, ObjRef n, ObjRef x, int icon)
{
    bool listed = OBJ_HasStyle(x, SF_LISTED);
    bool below = icon == ICON_SUBORDINATE || icon == ICON_MIDDLEMANAGER;
    if ((OBJ_Style(x) & SF_ARRANGEMENT) != ARR_FRAMEDLIST || !(below || listed))
        return 0;
    // A listed box is looked up in the frame that encloses it, whereas a Framed List box has a
    // frame of its own.
    ObjRef frame = listed ? groupFrameHolding(doc, x) : LAY_GroupFrameOf(doc, x);
    int err = 0;
    // A missing frame is created just for a box added below; beside a listed box without a frame,
    // the new box gets the listed style and nothing more.
    if (!frame && !listed) {
        err = LAY_EnsureGroupFrame(doc, x);
        frame = LAY_GroupFrameOf(doc, x);
    }
    OBJ_SetStyleBits(n, SF_LISTED, true);
    if (!frame)
        return err;
    std::vector<ObjRef> members = OBJ_FrameMembers(frame);
    // The membership test keeps the box from being listed twice.
    if (std::find(members.begin(), members.end(), n) == members.end()) {
        members.push_back(n);
        err = FRAME_SetMembers(frame, members);
    }
    return err;
}

// Callers that still need the icon or the count must copy them first.
void resetCount()
{
    InteractionState& s = EDIT_State();
    s.multiAddState = MULTI_OFF;
    s.multiCount = 0;
    s.countedIcon = ICON_NONE;
}

// The laid-out chart after an add; on 3041 the add is undone at once.
void finishAdd(HWND chartWnd, int undoText, int level = 1)
{
    HWND main = EDIT_MainWindow(chartWnd);
    ObjRef doc = EDIT_Doc(chartWnd);
    // The undo record has to exist before the layout, because a layout that fails is taken back
    // through it. The change level rises only if the add stands.
    CHART_RecordUndo(kUndoKindAdd, undoText);
    EDIT_ReleaseForModal();
    if (!CHART_LayOutOrUndo(main, chartWnd))
        CHART_RaiseChangeLevel(doc, level);
}

// A new box in x's style with its text measured; null after "Not enough memory.".
ObjRef makeBox(HWND chartWnd, ObjRef x)
{
    ObjRef doc = EDIT_Doc(chartWnd);
    ObjRef n = NULL_REF;
    // A nonzero result means failure. A box that is created is not yet in the tree: the caller
    // links it with ADD_LinkAt or deletes it.
    if (CHART_CreateBox(doc, x, &n)) {
        EDIT_ReleaseForModal();
        CHART_ShowSorry(EDIT_MainWindow(chartWnd), IDS_ERR_MEMORY);
        return NULL_REF;
    }
    FLD_StoreTextMetrics(n, TEXT_BoxMetrics(doc, n));
    return n;
}

}  // namespace

std::string ADD_CountText(int count)
{
    return RES_String(IDS_MULTIADD) + std::to_string(count) + RES_String(count == 1 ? IDS_BOX : IDS_BOXES);
}

// Inserts the box, sets its levels, lets it join a group frame and then lays out upward from it.
// Returns -1 when the tree refuses the insertion, in which case none of the later steps run.
int ADD_LinkAt(ObjRef doc, ObjRef n, ObjRef x, int icon)
{
    if (!TREE_Insert(n, x, icon))
        return -1;
    TREE_SetLevels(doc, n);
    int err = enterGroupFrame(doc, n, x, icon);
    // The layout runs even after a frame error, and the frame's error takes precedence in the
    // result.
    if (int overflow = LAY_RelayoutUpward(doc, n))
        err = err ? err : overflow;
    return err;
}

// The box is created and offered for text entry before it is linked, so backing out just means
// deleting an object the tree does not know yet. The final status refresh and the release of the
// captured flag happen on every path.
void ADD_OneBox(HWND chartWnd, ObjRef x, int icon)
{
    InteractionState& s = EDIT_State();
    HWND main = EDIT_MainWindow(chartWnd);
    ObjRef doc = EDIT_Doc(chartWnd);
    if (doc && EDIT_IsBox(x) && icon != ICON_NONE) {
        EDIT_ReleaseForModal();
        if (CHART_ConfirmManualChanges(main, chartWnd)) {
            ICON_Release(chartWnd, icon);
            WaitCursor wait;
            if (ObjRef n = makeBox(chartWnd, x)) {
                const auto enter = MOUSE_GetRoutes().enterInformation;
                // Without an entry hook the box is accepted as it is, with change level 1.
                int level = enter ? enter(main, chartWnd, n, ENTER_NEW_BOX) : 1;
                // Level 0 means the entry was abandoned: the unlinked box is deleted and the icons
                // are laid out again at the original box.
                if (!level) {
                    CHART_DeleteNewBox(doc, &n);
                    InvalidateRect(chartWnd, nullptr, TRUE);
                    ICON_Layout(chartWnd, x, true);
                } else {
                    ADD_LinkAt(doc, n, x, icon);
                    // Drops pending painting of the chart window before the selection and layout
                    // change.
                    ValidateRect(chartWnd, nullptr);
                    ICON_Hide(chartWnd);
                    FEED_Hide(chartWnd);
                    SEL_Add(chartWnd, n, SEL_ONLY);
                    s.currentBox = s.hitObject = n;
                    finishAdd(chartWnd, IDS_UNDO_BOXADD, level);
                    FEED_Show(chartWnd);
                }
            }
        }
    }
    CHART_RefreshStatus(main);
    s.captured = false;
}

// Does nothing unless a count is running. The cancelled state remains until the shift key is
// released or a new count starts, so that ADD_ShiftReleased knows to restore the status line.
void ADD_CancelCount(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    if (s.multiAddState != MULTI_COUNTING)
        return;
    CHART_StatusText(RES_String(IDS_MULTIADD) + RES_String(IDS_MULTIADD_CANCELLED));
    s.multiCount = 0;
    s.countedIcon = ICON_NONE;
    s.multiAddState = MULTI_CANCELLED;
}

void ADD_CountOne(HWND chartWnd, int icon)
{
    InteractionState& s = EDIT_State();
    ICON_Release(chartWnd, icon);
    // A count of zero means this click starts a new count and fixes its icon, also after a
    // cancelled one.
    if (s.multiCount == 0 && icon != ICON_NONE) {
        s.countedIcon = icon;
        s.multiAddState = MULTI_COUNTING;
    }
    // A count belongs to one icon. Three clicks on one icon and then one on another drop the whole
    // count; the fourth click does not begin a new one.
    if (s.multiAddState == MULTI_COUNTING && icon != s.countedIcon) {
        ADD_CancelCount(chartWnd);
        return;
    }
    if (s.multiAddState != MULTI_COUNTING)
        return;
    s.multiCount++;
    CHART_StatusText(ADD_CountText(s.multiCount));
    s.captured = false;
}

// Creates the counted boxes in one go, all linked to x by the same icon, with a single undo record
// and one final layout for the batch.
void ADD_CountedBoxes(HWND chartWnd, ObjRef x)
{
    InteractionState& s = EDIT_State();
    HWND main = EDIT_MainWindow(chartWnd);
    ObjRef doc = EDIT_Doc(chartWnd);
    // Copied out first because resetCount clears both. Resetting at once also ends the count when
    // the add is then refused.
    int icon = s.countedIcon, count = s.multiCount;
    resetCount();
    if (doc && EDIT_IsBox(x) && icon != ICON_NONE) {
        EDIT_ReleaseForModal();
        if (CHART_ConfirmManualChanges(main, chartWnd)) {
            WaitCursor wait;
            FEED_Hide(chartWnd);
            SEL_Clear(chartWnd, true);
            ICON_Hide(chartWnd);
            std::vector<ObjRef> made;
            for (int i = 0; i < count; ++i) {
                ObjRef n = makeBox(chartWnd, x);
                // Running out of memory ends the loop, but the boxes already made stay and are
                // finished below.
                if (!n)
                    break;
                ADD_LinkAt(doc, n, x, icon);
                SEL_Add(chartWnd, n, SEL_ADD);
                made.push_back(n);
            }
            if (!made.empty()) {
                s.currentBox = s.hitObject = made.back();
                // The undo text follows the number of boxes really made, not the number counted.
                finishAdd(chartWnd, made.size() > 1 ? IDS_UNDO_MULTIBOXADD : IDS_UNDO_BOXADD);
            }
            CHART_RefreshStatus(main);
            FEED_Show(chartWnd);
        }
    }
    s.captured = false;
    CHART_RefreshMenus(main);
}

void ADD_ShiftReleased(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    // The boxes are added to the box that is current at the moment of release.
    if (s.multiAddState == MULTI_COUNTING && s.currentBox) {
        ADD_CountedBoxes(chartWnd, s.currentBox);
        // Capture is given up only when this window holds it, so another window's capture is not
        // disturbed.
        if (GetCapture() == chartWnd)
            ReleaseCapture();
    } else if (s.multiAddState == MULTI_CANCELLED) {
        CHART_RefreshStatus(EDIT_MainWindow(chartWnd));
        s.multiAddState = MULTI_OFF;
    }
}
