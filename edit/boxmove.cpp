// Moving boxes onto another box's icons.
#include "edit/boxmove.h"

#include <unordered_map>
#include <vector>

#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/chartdc.h"
#include "edit/deletesel.h"
#include "edit/feedback.h"
#include "edit/hittest.h"
#include "edit/icons.h"
#include "edit/interaction.h"
#include "edit/manualedit.h"
#include "edit/pasteengine.h"
#include "edit/toolstate.h"
#include "files/clipstream.h"
#include "layout/frames.h"
#include "platform/cursor.h"
#include "platform/memory.h"
#include "platform/msgqueue.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"

namespace {

constexpr HINSTANCE kProgram = 1;

// Keeps the order of the selection and drops lines, frames and other kinds.
std::vector<ObjRef> selectedBoxes(HWND chartWnd)
{
    std::vector<ObjRef> boxes;
    int n = SEL_Count(chartWnd);
    for (int i = 0; i < n; ++i)
        if (ObjRef o = SEL_Item(chartWnd, i); OBJ_Kind(o) == KIND_BOX)
            boxes.push_back(o);
    return boxes;
}

// The capture keeps mouse messages coming to the chart window while the boxes are dragged. Paste
// mode is switched off so that the two modes are never on together.
void enterMode(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    s.moveBoxesMode = true;
    SetCapture(chartWnd);
    s.captured = true;
    s.pasteMode = false;
    SetCursor(LoadCursor(kProgram, IDC_MOVEBOXES));
    CHART_RefreshStatus(EDIT_MainWindow(chartWnd));
}

// What names the moved boxes and stays: line ends and frame members, by id.
struct Referrers {
    std::vector<std::pair<ObjRef, ObjField>> ends;   // with the moved box's id below
    std::vector<DWORD> endIds;
    std::vector<std::pair<ObjRef, std::vector<DWORD>>> frames;   // member ids, 0 for a box that stays
    std::vector<std::vector<ObjRef>> kept;                       // the staying members in place
};

// Must run before the boxes are deleted: it reads their ids and clears the line ends and frame
// places that name them, so that nothing refers to a deleted box.
Referrers takeReferrers(ObjRef doc, const std::vector<ObjRef>& boxes)
{
    std::unordered_map<ObjRef, DWORD> ids;
    for (ObjRef b : boxes)
        ids[b] = (DWORD)OBJ_Get(b, OF_objectId);
    Referrers r;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        int k = OBJ_Kind(o);
        if (k == KIND_AUXLINE || k == KIND_ATTACHEDLINE) {
            for (ObjField f : {OF_startAttach, OF_endAttach}) {
                auto it = ids.find(OBJ_Ref(o, f));
                if (it == ids.end())
                    continue;
                r.ends.push_back({o, f});
                r.endIds.push_back(it->second);
                OBJ_Set(o, f, 0);
            }
        } else if (k == KIND_FRAME) {
            std::vector<ObjRef> members = OBJ_FrameMembers(o);
            std::vector<DWORD> named;
            std::vector<ObjRef> staying;
            bool any = false;
            for (ObjRef m : members) {
                auto it = ids.find(m);
                // An id of 0 marks a member that stays. For members A (id 5), B and C (id 7) with
                // A and C moving, named is {5, 0, 7}, kept is {A, B, C} and the frame holds only B
                // meanwhile.
                named.push_back(it == ids.end() ? 0 : it->second);
                any = any || it != ids.end();
                if (it == ids.end())
                    staying.push_back(m);
            }
            if (any) {
                r.frames.push_back({o, named});
                r.kept.push_back(members);
                FRAME_SetMembers(o, staying);
            }
        }
        return true;
    });
    return r;
}

// The moved boxes named again by the boxes that took their ids.
void giveBack(ObjRef doc, const Referrers& r)
{
    // The index is built after the remake, because only then do the ids lead to the new boxes.
    DOC_IdIndex by = DOC_IndexById(doc);
    for (size_t i = 0; i < r.ends.size(); ++i) {
        ObjRef box = DOC_Indexed(by, r.endIds[i]);
        // An id that did not come back leaves the line end cleared.
        if (!box || OBJ_Kind(box) != KIND_BOX)
            continue;
        OBJ_SetRef(r.ends[i].first, r.ends[i].second, box);
        // The new box has to be marked again, since the mark on the deleted one is gone.
        OBJ_Set(box, OF_hasAttachments, 1);
    }
    for (size_t i = 0; i < r.frames.size(); ++i) {
        std::vector<ObjRef> members;
        const std::vector<DWORD>& named = r.frames[i].second;
        for (size_t j = 0; j < named.size(); ++j) {
            // Walking named in order puts each new box at its predecessor's place: {5, 0, 7} gives
            // the new A, then B from kept, then the new C. The kept entries of moved boxes are
            // stale by now and are not read.
            ObjRef m = named[j] ? DOC_Indexed(by, named[j]) : r.kept[i][j];
            if (m && OBJ_Kind(m) == KIND_BOX)
                members.push_back(m);
        }
        FRAME_SetMembers(r.frames[i].first, members);
    }
}

// The boxes go and come back made anew by `remake`; the lines and frames
// that named them name the new boxes of the same ids.
template <typename Remake>
int remakeBoxes(HWND chartWnd, ObjRef doc, const std::vector<ObjRef>& boxes, Remake remake)
{
    // The order is fixed: collect the references, delete, remake, reconnect. The references are
    // given back even when remake fails, so that whatever did return is connected again; the
    // caller still gets the error.
    Referrers refs = takeReferrers(doc, boxes);
    EDIT_DeleteBoxes(chartWnd, boxes);
    int err = remake();
    giveBack(doc, refs);
    return err;
}

// The work-group frames of moved heads: the undo copy keeps them, so that
// they come back with their ids.
std::vector<ObjRef> groupFramesOf(ObjRef doc, const std::vector<ObjRef>& boxes)
{
    std::vector<ObjRef> frames;
    for (ObjRef b : boxes)
        if (ObjRef f = LAY_GroupFrameOf(doc, b))
            frames.push_back(f);
    return frames;
}

// Ends only the mode and restores the cursor; the capture taken by enterMode is left for the
// caller to release.
void leaveMode(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    s.moveBoxesMode = false;
    EDIT_SetToolCursor();
    CHART_RefreshStatus(EDIT_MainWindow(chartWnd));
}

}  // namespace

bool BOXMOVE_SelectionMovable(HWND chartWnd)
{
    ObjRef doc = EDIT_Doc(chartWnd);
    std::vector<ObjRef> boxes = selectedBoxes(chartWnd);
    if (boxes.empty())
        return false;
    ObjRef top = DOC_Ref(doc, DF_topBox);
    for (ObjRef b : boxes)
        if (b == top)
            return false;
    return true;
}

void BOXMOVE_Start(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    if (s.moveBoxesMode)
        return;
    // The icons go, though they still take the mouse; the pressed box
    // (selected) is no drop target.
    ICON_Hide(chartWnd);
    // Set after ICON_Hide, so that hiding cannot undo it.
    s.iconsActive = true;
    bool prot = EDIT_Protected(chartWnd);
    if (prot || !BOXMOVE_SelectionMovable(chartWnd)) {
        // A protected chart keeps its boxes, and the top box stays where it
        // is: the drag ends here.
        if (!prot)
            MessageBeep(0);
        s.iconsActive = false;
        if (GetCapture() == chartWnd)
            ReleaseCapture();
        s.captured = false;
        return;
    }
    // No target yet; BOXMOVE_Hover sets one when the pointer reaches an unselected box.
    s.hoverBox = NULL_REF;
    enterMode(chartWnd);
}

// Passes the icons to the box under the pointer, which becomes the drop target. The mode itself
// begins here in two cases: when icons are shown and several objects are selected, or when the
// timer calls and finds an unselected box.
void BOXMOVE_Hover(HWND chartWnd, bool fromTimer)
{
    InteractionState& s = EDIT_State();
    POINT px = s.lastPixel;
    if (s.iconsShown && EDIT_IsBox(s.currentBox)) {
        RECT box = MAP_ChartToPixels(chartWnd, OBJ_Bounds(s.currentBox));
        // While the pointer is on the current box or one of its icons, the target stays, even if
        // another box lies beneath the icon.
        if (ICON_AtPoint(chartWnd, px) != ICON_NONE || HIT_RectHolds(box, px))
            return;
    }
    HIT_Found f;
    if (!HIT_Test(chartWnd, MOUSE_PixelToChart(chartWnd, px), true, &f))
        return;
    if (s.iconsShown && f.obj == s.currentBox)
        return;
    if (EDIT_Protected(chartWnd) || !BOXMOVE_SelectionMovable(chartWnd))
        return;
    if (s.iconsShown && SEL_Count(chartWnd) > 1 && !s.moveBoxesMode)
        enterMode(chartWnd);
    if (!EDIT_IsBox(f.obj) || SEL_IsSelected(f.obj))
        return;
    // The icons shown belong to the old current box, so they go before that field is replaced.
    if (s.iconsShown)
        ICON_Erase(chartWnd);
    if (fromTimer && !s.moveBoxesMode)
        enterMode(chartWnd);
    // BOXMOVE_MoveTo takes its target from currentBox, so the box showing the icons is also the
    // one that receives the drop.
    s.hoverBox = s.hitObject = s.currentBox = f.obj;
    ICON_Draw(chartWnd, f.obj, true);
}

// Carries the boxes over as a serialized block: copy, delete, then paste at the icon of x.
// Everything that can be refused or can fail early comes before the undo entry, so those exits
// leave the chart's boxes as they were.
void BOXMOVE_MoveTo(HWND chartWnd, int icon)
{
    InteractionState& s = EDIT_State();
    HWND main = EDIT_MainWindow(chartWnd);
    ObjRef doc = EDIT_Doc(chartWnd);
    // Held locally, so that the target stays the same for PASTE_Build whatever the calls in
    // between do to currentBox.
    ObjRef x = s.currentBox;
    leaveMode(chartWnd);
    EDIT_ReleaseForModal();
    // Checked again at the drop. A selected target would be deleted along with the moved boxes,
    // and the paste would have nothing to attach to.
    if (!doc || !EDIT_IsBox(x) || SEL_IsSelected(x) || !BOXMOVE_SelectionMovable(chartWnd)) {
        MessageBeep(0);
        return;
    }
    if (!CHART_ConfirmManualChanges(main, chartWnd))
        return;
    std::vector<ObjRef> boxes = selectedBoxes(chartWnd);
    HGLOBAL item = 0;
    if (CLIP_SerializeObjects(chartWnd, boxes, CLIP_MODE_CLIPBOARD, &item)) {
        CHART_ShowSorry(main, IDS_ERR_MEMORY);
        return;
    }
    CLIP_Stream block;
    int err = CLIP_ParseBlock(item, &block);
    // Freed before the error check, so the memory is released on both paths; from here on only the
    // parsed block is used.
    GlobalFree(item);
    if (err) {
        CHART_ShowSorry(main, IDS_ERR_MEMORY);
        return;
    }
    FEED_Hide(chartWnd);
    ICON_Hide(chartWnd);
    // Only the boxes move, and the entry copies only them.
    SEL_Clear(chartWnd, true);
    for (ObjRef b : boxes)
        SEL_Add(chartWnd, b, SEL_ADD);
    // Recorded once the selection holds just the boxes and before the first of them is deleted, so
    // that CHART_UndoNow below can bring back the old state.
    EDIT_RecordWith(chartWnd, UNDO_BOXMOVE, IDS_UNDO_BOXMOVE, groupFramesOf(doc, boxes));
    PASTE_Result r;
    err = remakeBoxes(chartWnd, doc, boxes, [&] { return PASTE_Build(chartWnd, block, x, icon, true, &r); });
    if (err) {
        CHART_ShowSorry(main, err);
        CHART_UndoNow(main);
        return;
    }
    if (!PASTE_Finish(chartWnd, r, true))
        CHART_RaiseChangeLevel(doc, 1);
    CHART_RefreshStatus(main);
    CHART_RefreshMenus(main);
}

// Undo's counterpart of the move: the selection must hold the moved boxes, and copy their earlier
// state. They are deleted, restored from the copy and matched by object id.
int BOXMOVE_RestoreMoved(HWND chartWnd, HGLOBAL copy)
{
    ObjRef doc = EDIT_Doc(chartWnd);
    if (!doc)
        return IDS_ERR_MEMORY;
    std::vector<ObjRef> boxes = selectedBoxes(chartWnd);
    // The boxes come back where they stand now, so that the layout moves them
    // to their old places and the lines on them follow.
    std::vector<std::pair<DWORD, RECT>> places;
    // The rectangles are saved by id before the delete, since the old references are useless
    // afterwards.
    for (ObjRef b : boxes)
        places.push_back({(DWORD)OBJ_Get(b, OF_objectId), OBJ_Bounds(b)});
    int err = remakeBoxes(chartWnd, doc, boxes,
                          [&] { return CLIP_RestoreStream(chartWnd, copy, CLIP_MODE_UNDO) ? IDS_ERR_MEMORY : 0; });
    DOC_IdIndex by = DOC_IndexById(doc);
    for (const auto& [id, r] : places)
        if (ObjRef b = DOC_Indexed(by, id); b && OBJ_Kind(b) == KIND_BOX) {
            // Bounds and place point are set together so that they agree: a box that stood at left
            // 300, top 120 gets (300, 120) as its place point.
            OBJ_SetBounds(b, r);
            OBJ_SetPoint(b, OF_placePoint, POINT{r.left, r.top});
        }
    return err;
}
