/*
 * Holds one undo entry and plays it back to reverse a change to the chart. UNDO_Record builds the
 * entry: a header block with object ids or tree links, a serialized copy for some kinds, and a
 * snapshot of box positions. Until it is used, UNDO_NoteDeletedBar adds the bar lines that get
 * deleted. UNDO_Undo moves the entry out, lets the handler for its kind delete or restore objects,
 * puts positions back, and on request has the opposite change recorded for redo. Objects are named
 * by objectId, because records may be deleted and created anew in between.
 */
#include "store/undo.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/memory.h"
#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {


constexpr int kHeaderSize = 20;
constexpr int kIdEntry = 4;
constexpr int kLinkEntry = 12;
// An id of 4 bytes and nine 2-byte values: four bounds, two offsets and three branch extents, 4 +
// 18 = 22.
constexpr int kSnapshotEntry = 22;

// Header offsets.
enum : int { H_CHART = 0, H_KIND = 4, H_COUNTER = 8, H_COUNT = 12, H_CHANGELEVEL = 16, H_FILEFORMAT = 18 };

// Skip flags of the update pass the journal runs.
constexpr int kSkipAllButLists = 0xF7;
constexpr int kSkipViewSteps = 0x10 | 0x20;
constexpr int kSkipArrangeSteps = 0x01 | 0x02 | 0x04;
constexpr int kSkipForPositions = 0x01 | 0x02 | 0x04 | 0x20;

// Four bytes of line color, then one byte each for pen, start arrow and end arrow.
constexpr int kShortStyle = 7;

// A bar line the layout deleted: its id, its owner box and its style.
struct BarNote {
    // Ids and not refs: the line is gone by the time the note is used, and its owner may have been
    // created anew.
    DWORD id = 0;
    DWORD owner = 0;
    std::array<BYTE, kShortStyle> style{};
};

// Owns its three blocks as bare handles without a destructor. Moving an Entry copies the handles
// and leaves them in the source, so the source must then be emptied or left unfreed.
struct Entry {
    HGLOBAL header = 0;
    HGLOBAL copy = 0;
    HGLOBAL snapshot = 0;
    int menuText = IDS_UNDO_NOTHING;
    std::vector<BarNote> bars;
};

// Hooks may be unset; the code tests a hook before calling it.
UNDO_Hooks g_hooks;
Entry g_entry;
// Blocks a nested undo and sends deleted bars to g_undoBars.
bool g_undoing = false;
// Kept apart from g_entry because UNDO_Record replaces that entry, bars included, partway through
// an undo.
std::vector<BarNote> g_undoBars;   // bars deleted while an undo runs

// Read byte by byte, lowest first, so p needs no alignment; the 22-byte snapshot entries do not
// keep to 4-byte boundaries.
DWORD getDword(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24); }
void putDword(BYTE* p, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (BYTE)(v >> (8 * i));
}
// The cast through int16_t restores the sign: bytes FF FF give 65535 as a WORD and -1 as the
// result.
int getShort(const BYTE* p) { return (int16_t)(WORD)(p[0] | (p[1] << 8)); }
// Stores the low 16 bits, so a value must lie in -32768 to 32767 to come back unchanged through
// getShort.
void putShort(BYTE* p, int v)
{
    p[0] = (BYTE)v;
    p[1] = (BYTE)((unsigned)v >> 8);
}

// Clears the handle after freeing, so a second call on the same handle does nothing.
void freeBlock(HGLOBAL* h)
{
    if (*h)
        GlobalFree(*h);
    *h = 0;
}

void freeEntry(Entry* e)
{
    freeBlock(&e->header);
    freeBlock(&e->copy);
    freeBlock(&e->snapshot);
    e->bars.clear();
    e->menuText = IDS_UNDO_NOTHING;
}

// Reads as 0 when the header is absent or shorter than 20 bytes, so an empty entry looks like kind
// 0 to the callers. The offset and width must lie within the header; they are not checked.
DWORD headerField(const Entry& e, int offset, int width)
{
    if (!e.header || GlobalSize(e.header) < (DWORD)kHeaderSize)
        return 0;
    const BYTE* p = MEM_Address(e.header);
    if (!p)
        return 0;
    if (width == 1)
        return p[offset];
    if (width == 2)
        return (DWORD)(p[offset] | (p[offset + 1] << 8));
    return getDword(p + offset);
}

int kindOf(const Entry& e) { return (int)(headerField(e, H_KIND, 4) & 0xFF); }
HWND chartOf(const Entry& e) { return (HWND)headerField(e, H_CHART, 2); }

// Entries that follow the header, as far as the block holds them.
DWORD entryCount(const Entry& e, int entrySize)
{
    // The stored count is cut to what the block holds: a 44-byte header with 12-byte entries has
    // room for (44 - 20) / 12 = 2, so a count of 5 becomes 2. For a block shorter than the header,
    // the count already reads as 0.
    DWORD n = headerField(e, H_COUNT, 4);
    DWORD room = e.header ? (GlobalSize(e.header) - kHeaderSize) / entrySize : 0;
    return n < room ? n : room;
}

ObjRef docOf(HWND chart) { return DOC_OfChart(chart); }

// These kinds carry both a serialized copy and the link entries of the boxes; buildEntries and
// buildEntry rely on the same test.
bool keepsCopy(int kind)
{
    return kind == UNDO_CUT || kind == UNDO_CLEAR || kind == UNDO_CHANGE || kind == UNDO_BOXMOVE || kind == UNDO_FORMAT;
}
// A range test, so it depends on the listed kinds being numbered without a gap from UNDO_FRAMEDRAW
// to UNDO_PASTE.
bool listsIds(int kind) { return kind >= UNDO_FRAMEDRAW && kind <= UNDO_PASTE; }
// Must agree with the mode the undo handlers pass to restoreCopy for the same kind.
int copyModeFor(int kind) { return kind == UNDO_CHANGE || kind == UNDO_BOXMOVE ? UNDO_COPY_PLAIN : UNDO_COPY_STYLES; }

// Every box of the ring, in ring order.
std::vector<ObjRef> ringBoxes(ObjRef doc)
{
    std::vector<ObjRef> boxes;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_BOX)
            boxes.push_back(o);
        return true;
    });
    return boxes;
}

// 0 stands for no object, which lets a link entry record an empty link.
DWORD idOf(ObjRef r) { return r ? (DWORD)OBJ_Get(r, OF_objectId) : 0; }

HGLOBAL makeHeader(HWND chart, ObjRef doc, int kind, int textId, const std::vector<BYTE>& entries, DWORD count)
{
    // GHND zero-fills the block, so header bytes not written below, such as 2 and 3, read as 0.
    HGLOBAL h = GlobalAlloc(GHND, (DWORD)(kHeaderSize + entries.size()));
    BYTE* p = h ? GlobalLock(h) : nullptr;
    if (!p)
        return h;
    p[H_CHART] = (BYTE)chart;
    p[H_CHART + 1] = (BYTE)(chart >> 8);
    putDword(p + H_KIND, (DWORD)kind);
    // The text of the opposite action is stored now; UNDO_Undo takes it from here as the text of
    // the redo entry.
    putDword(p + H_COUNTER, (DWORD)UNDO_CounterText(textId));
    putDword(p + H_COUNT, count);
    p[H_CHANGELEVEL] = doc ? (BYTE)DOC_Get(doc, DF_changeLevel) : 0;
    p[H_FILEFORMAT] = doc ? (BYTE)DOC_Get(doc, DF_fileFormat) : 0;
    if (!entries.empty())
        std::memcpy(p + kHeaderSize, entries.data(), entries.size());
    GlobalUnlock(h);
    return h;
}

// The objectIds of the selection, or the link entries of every box.
DWORD buildEntries(HWND chart, ObjRef doc, int kind, std::vector<BYTE>* out)
{
    // The ids come from the selection, so the added objects must be selected when the entry is
    // recorded; undoing deletes exactly the listed objects that still exist.
    if (listsIds(kind)) {
        int n = SEL_Count(chart);
        out->resize((size_t)n * kIdEntry);
        for (int i = 0; i < n; ++i)
            putDword(out->data() + (size_t)i * kIdEntry, idOf(SEL_Item(chart, i)));
        return (DWORD)n;
    }
    if (!keepsCopy(kind))
        return 0;
    // Links are saved for the whole ring, not just the selection, because removing a box also
    // changes the links of its neighbours.
    std::vector<ObjRef> boxes = ringBoxes(doc);
    out->resize(boxes.size() * kLinkEntry);
    BYTE* p = out->data();
    // Example: top box 5 with children 8 and 9 gives (5, 0, 8), (8, 9, 0) and (9, 5, 0), if 8 and
    // 9 have no children. The last child's siblingLink names its manager, so 9 points back to 5.
    for (ObjRef b : boxes) {
        putDword(p, idOf(b));
        putDword(p + 4, idOf(OBJ_Ref(b, OF_siblingLink)));
        putDword(p + 8, idOf(OBJ_Ref(b, OF_firstChild)));
        p += kLinkEntry;
    }
    return (DWORD)boxes.size();
}

HGLOBAL takeSnapshot(ObjRef doc)
{
    std::vector<ObjRef> boxes = ringBoxes(doc);
    // A 4-byte count comes first, then the entries: three boxes take 4 + 3 * 22 = 70 bytes.
    HGLOBAL h = GlobalAlloc(GHND, (DWORD)(4 + boxes.size() * kSnapshotEntry));
    BYTE* p = h ? GlobalLock(h) : nullptr;
    if (!p)
        return h;
    putDword(p, (DWORD)boxes.size());
    BYTE* e = p + 4;
    for (ObjRef b : boxes) {
        putDword(e, idOf(b));
        RECT r = OBJ_Bounds(b);
        POINT rel = OBJ_Point(b, OF_relOffset);
        putShort(e + 4, r.left);
        putShort(e + 6, r.top);
        putShort(e + 8, r.right);
        putShort(e + 10, r.bottom);
        putShort(e + 12, rel.x);
        putShort(e + 14, rel.y);
        putShort(e + 16, (int)OBJ_Get(b, OF_branchLeft));
        putShort(e + 18, (int)OBJ_Get(b, OF_branchRight));
        putShort(e + 20, (int)OBJ_Get(b, OF_branchBottom));
        e += kSnapshotEntry;
    }
    GlobalUnlock(h);
    return h;
}

void showMessage(int id, bool beep)
{
    if (g_hooks.showMessage) {
        g_hooks.showMessage(id, beep);
        return;
    }
    if (beep)
        MessageBeep(0);
    MSG_Box(0, id, nullptr, MSG_SORRY);
}

void setMenu(int textId, bool enabled)
{
    if (g_hooks.setMenuText)
        g_hooks.setMenuText(textId, enabled);
}

// Builds the whole entry; false when a block could not be had.
bool buildEntry(Entry* e, int kind, int textId, HWND chart, ObjRef doc)
{
    // Blocks go into e as they are made, so after a false return it may be partly filled and the
    // caller has to free it.
    std::vector<BYTE> entries;
    DWORD count = kind == UNDO_NOTHING ? 0 : buildEntries(chart, doc, kind, &entries);
    e->header = makeHeader(chart, doc, kind, textId, entries, count);
    if (!e->header)
        return false;
    if (keepsCopy(kind)) {
        // Such a kind cannot be undone without its copy, so an unset hook, a nonzero result or a
        // null handle fails the whole entry.
        if (!g_hooks.serialize ||
            g_hooks.serialize(chart, copyModeFor(kind), kind == UNDO_CUT || kind == UNDO_CLEAR, &e->copy) || !e->copy)
            return false;
    }
    if (kind != UNDO_NOTHING) {
        e->snapshot = takeSnapshot(doc);
        if (!e->snapshot)
            return false;
    }
    return true;
}

// Takes over the handles in e, which the caller must not free afterwards. The old blocks are freed
// first because assignment would just overwrite their handles.
void installEntry(Entry&& e)
{
    freeEntry(&g_entry);
    g_entry = std::move(e);
}

// ---- undoing ----

struct Undoing {
    Entry old;
    HWND chart = 0;
    ObjRef doc = NULL_REF;
    bool redo = false;
    // Menu text for the redo entry; 0 means no redo can be recorded.
    int counter = 0;
};

// Puts every box's siblingLink and firstChild back as the link entries name
// them; a named object that no longer exists leaves that link as it is. The
// box whose entry names no sibling becomes the top box again.
void relinkFromEntries(const Undoing& u)
{
    // Indexed here, after the copy is restored, so that ids of objects just created are found.
    DOC_IdIndex m = DOC_IndexById(u.doc);
    DWORD n = entryCount(u.old, kLinkEntry);
    const BYTE* p = MEM_Address(u.old.header);
    if (!p)
        return;
    ObjRef top = NULL_REF;
    for (DWORD i = 0; i < n; ++i) {
        const BYTE* e = p + kHeaderSize + (size_t)i * kLinkEntry;
        ObjRef box = DOC_Indexed(m, getDword(e));
        if (!box || OBJ_Kind(box) != KIND_BOX)
            continue;
        DWORD sib = getDword(e + 4), first = getDword(e + 8);
        ObjRef sibRef = DOC_Indexed(m, sib), firstRef = DOC_Indexed(m, first);
        if (!sib || sibRef)
            OBJ_SetRef(box, OF_siblingLink, sibRef);
        if (!first || firstRef)
            OBJ_SetRef(box, OF_firstChild, firstRef);
        if (!sib)
            top = box;
    }
    if (top)
        DOC_SetRef(u.doc, DF_topBox, top);
}

// lastSibling flags, child counts and levels from the links.
void repairTree(ObjRef doc)
{
    TREE_RepairLastSibling(doc);
    for (ObjRef b : ringBoxes(doc))
        TREE_Recount(b);
    // Starts from DF_topBox, so relinkFromEntries has to set the top box first.
    TREE_SetLevels(doc, DOC_Ref(doc, DF_topBox));
}

// The bar lines deleted while the entry stood, back at the ends of their
// owners' chains with their ids and styles.
int restoreBars(const Undoing& u)
{
    if (u.old.bars.empty())
        return 0;
    DOC_IdIndex m = DOC_IndexById(u.doc);
    // Limits the walk along a bar chain to the object count plus one, so a chain that loops still
    // ends.
    long bound = DOC_Get(u.doc, DF_objectCount) + 1;
    for (const BarNote& note : u.old.bars) {
        ObjRef owner = DOC_Indexed(m, note.owner);
        ObjRef branch = owner && OBJ_Kind(owner) == KIND_BOX ? OBJ_Ref(owner, OF_branchLine) : NULL_REF;
        // Skips a note whose owner has no branch line to hang the bar on, or whose id is in use,
        // which means the bar already exists.
        if (!branch || DOC_Indexed(m, note.id))
            continue;
        ObjRef last = branch;
        for (long i = 0; i < bound; ++i) {
            ObjRef next = OBJ_Ref(last, OF_barLine);
            if (!next)
                break;
            last = next;
        }
        ObjRef bar = NULL_REF;
        if (OBJ_Create(u.doc, KIND_BARLINE, &bar))
            return IDS_ERR_MEMORY;
        // The former id goes back on the new record, so that entries naming the bar still find it.
        OBJ_Set(bar, OF_objectId, (long)note.id);
        OBJ_Set(bar, OF_lineColor, (long)getDword(note.style.data()));
        OBJ_Set(bar, OF_linePen, note.style[4]);
        OBJ_Set(bar, OF_startArrow, note.style[5]);
        OBJ_Set(bar, OF_endArrow, note.style[6]);
        OBJ_SetRef(bar, OF_startAttach, owner);
        OBJ_RelinkOrdered(u.doc, bar);
        OBJ_SetRef(last, OF_barLine, bar);
        // Indexing the new bar makes a second note with the same id fall to the test above instead
        // of creating a duplicate.
        m.emplace(note.id, bar);
    }
    return 0;
}

int updatePass(HWND chart, int skip) { return g_hooks.updatePass ? g_hooks.updatePass(chart, skip) : 0; }
void refreshMenus(HWND chart)
{
    if (g_hooks.refreshMenus)
        g_hooks.refreshMenus(chart);
}

// Selects the existing objects among the ids; false when the list could not grow.
bool selectIds(HWND chart, ObjRef doc, const std::vector<DWORD>& ids)
{
    // Ids without a living object are passed over; only a failed SEL_Add gives false.
    SEL_Clear(chart, true);
    DOC_IdIndex m = DOC_IndexById(doc);
    for (DWORD id : ids)
        if (ObjRef o = DOC_Indexed(m, id))
            if (!SEL_Add(chart, o, SEL_ADD))
                return false;
    return true;
}

std::vector<DWORD> listedIds(const Entry& e)
{
    std::vector<DWORD> ids;
    DWORD n = entryCount(e, kIdEntry);
    const BYTE* p = MEM_Address(e.header);
    for (DWORD i = 0; p && i < n; ++i)
        ids.push_back(getDword(p + kHeaderSize + (size_t)i * kIdEntry));
    return ids;
}

// Ids of the objects in the serialized copy. Without the hook the list is empty and no error is
// reported.
std::vector<DWORD> copyIds(const Entry& e, int* err)
{
    std::vector<DWORD> ids;
    *err = g_hooks.copyIds ? g_hooks.copyIds(e.copy, &ids) : 0;
    return ids;
}

// Kinds 1 to 5: the listed objects are deleted.
int undoAddition(Undoing& u)
{
    if (!selectIds(u.chart, u.doc, listedIds(u.old)))
        return IDS_ERR_MEMORY;
    refreshMenus(u.chart);
    updatePass(u.chart, kSkipAllButLists);
    // Redoing an addition means bringing the objects back, so it is recorded as a clear, with a
    // copy. This has to happen while they still exist and are selected, before the deletion below.
    if (u.redo)
        UNDO_Record(UNDO_CLEAR, u.counter);
    if (g_hooks.deleteSelection)
        g_hooks.deleteSelection(u.chart);
    SEL_Clear(u.chart, true);
    return restoreBars(u);
}

// The steps after a saved copy was pasted back: links, flags, bars, layout.
int relinkAndLayOut(Undoing& u)
{
    // The order matters: counts, flags and levels are derived from the links, and the layout comes
    // after both the tree and the bars are complete.
    relinkFromEntries(u);
    repairTree(u.doc);
    if (int err = restoreBars(u))
        return err;
    if (g_hooks.relayoutAll)
        g_hooks.relayoutAll(u.doc);
    TREE_SetLevels(u.doc, DOC_Ref(u.doc, DF_topBox));
    refreshMenus(u.chart);
    updatePass(u.chart, kSkipViewSteps);
    return 0;
}

// Turns a nonzero result of the hook into the memory error; a missing hook or copy counts as
// success.
int restoreCopy(Undoing& u, int mode)
{
    if (!g_hooks.restore || !u.old.copy)
        return 0;
    return g_hooks.restore(u.chart, u.old.copy, mode) ? IDS_ERR_MEMORY : 0;
}

// Kinds 6 and 7: the saved copy goes back with its former ids.
int undoDeletion(Undoing& u)
{
    if (int err = restoreCopy(u, UNDO_COPY_STYLES))
        return err;
    if (int err = relinkAndLayOut(u))
        return err;
    // A paste entry lists the selected ids, so the restored objects must be selected by now for
    // redo to delete them again.
    if (u.redo)
        UNDO_Record(UNDO_PASTE, u.counter);
    return 0;
}

// Matches the work-group text in both its undo and its redo form, since an entry recorded for redo
// carries the shifted id.
bool isWorkGroupText(int textId)
{
    return textId == IDS_UNDO_WORKGROUP || textId == IDS_UNDO_WORKGROUP + UNDO_REDO_OFFSET;
}

// Kinds 8 and 12: the saved objects are replaced by their copy.
int undoChange(Undoing& u, int kind)
{
    int err = 0;
    std::vector<DWORD> ids = copyIds(u.old, &err);
    if (err)
        return IDS_ERR_MEMORY;
    // The present state of the same objects is recorded under the same kind before the copy
    // replaces it, so redo runs through this function too.
    if (u.redo) {
        if (!selectIds(u.chart, u.doc, ids))
            return IDS_ERR_MEMORY;
        UNDO_Record(kind, u.counter);
    }
    if ((err = restoreCopy(u, kind == UNDO_FORMAT ? UNDO_COPY_STYLES : UNDO_COPY_PLAIN)))
        return err;
    if (isWorkGroupText(u.old.menuText) && g_hooks.relayoutUpward) {
        // The restored managers are laid out with their children: linked first.
        relinkFromEntries(u);
        repairTree(u.doc);
        DOC_IdIndex m = DOC_IndexById(u.doc);
        for (DWORD id : ids)
            if (ObjRef b = DOC_Indexed(m, id))
                if (OBJ_Kind(b) == KIND_BOX)
                    g_hooks.relayoutUpward(u.doc, b);
    }
    updatePass(u.chart, kSkipArrangeSteps);
    // Done after the update pass, and for work groups a second time, so that the saved links have
    // the last word over the steps above.
    relinkFromEntries(u);
    repairTree(u.doc);
    return restoreBars(u);
}

// Kind 11: the moved boxes go and the saved copy comes back in their place.
int undoBoxMove(Undoing& u)
{
    int err = 0;
    std::vector<DWORD> ids = copyIds(u.old, &err);
    if (err || !selectIds(u.chart, u.doc, ids))
        return IDS_ERR_MEMORY;
    if (u.redo) {
        UNDO_Record(UNDO_BOXMOVE, u.counter);
        // Recording calls hooks that are given the chart, so the selection is built again before
        // the moved boxes are replaced or deleted by it.
        if (!selectIds(u.chart, u.doc, ids))
            return IDS_ERR_MEMORY;
    }
    // With this hook set, it does the whole replacement; otherwise the selected boxes are deleted
    // and the copy is pasted back.
    if (g_hooks.restoreMovedBoxes) {
        if (u.old.copy && g_hooks.restoreMovedBoxes(u.chart, u.old.copy))
            return IDS_ERR_MEMORY;
        return relinkAndLayOut(u);
    }
    if (g_hooks.deleteSelection)
        g_hooks.deleteSelection(u.chart);
    SEL_Clear(u.chart, true);
    if ((err = restoreCopy(u, UNDO_COPY_PLAIN)))
        return err;
    return relinkAndLayOut(u);
}

// Every box back at its saved bounds, offset and extents, its connectors
// redrawn, and the chart placed again from the offsets.
void restorePositions(const Undoing& u)
{
    const BYTE* p = MEM_Address(u.old.snapshot);
    DWORD size = u.old.snapshot ? GlobalSize(u.old.snapshot) : 0;
    if (!p || size < 4)
        return;
    // The count is limited to the entries the block can hold: 70 bytes give (70 - 4) / 22 = 3. The
    // size test above keeps the subtraction from wrapping.
    DWORD n = getDword(p);
    if (n > (size - 4) / kSnapshotEntry)
        n = (size - 4) / kSnapshotEntry;
    DOC_IdIndex m = DOC_IndexById(u.doc);
    for (DWORD i = 0; i < n; ++i) {
        const BYTE* e = p + 4 + (size_t)i * kSnapshotEntry;
        ObjRef box = DOC_Indexed(m, getDword(e));
        if (!box || OBJ_Kind(box) != KIND_BOX)
            continue;
        RECT r{getShort(e + 4), getShort(e + 6), getShort(e + 8), getShort(e + 10)};
        // placePoint stays where the box is now: the pass below puts it at
        // the saved place and moves the lines attached to it along.
        OBJ_SetBounds(box, r);
        OBJ_SetPoint(box, OF_relOffset, POINT{getShort(e + 12), getShort(e + 14)});
        OBJ_Set(box, OF_branchLeft, getShort(e + 16));
        OBJ_Set(box, OF_branchRight, getShort(e + 18));
        OBJ_Set(box, OF_branchBottom, getShort(e + 20));
    }
    // A separate loop, because connectors run between boxes and need the restored bounds at both
    // ends.
    if (g_hooks.rebuildConnectors)
        for (ObjRef b : ringBoxes(u.doc))
            g_hooks.rebuildConnectors(u.doc, b);
    updatePass(u.chart, kSkipForPositions);
}

} // namespace

void UNDO_SetHooks(const UNDO_Hooks& hooks) { g_hooks = hooks; }
const UNDO_Hooks& UNDO_GetHooks() { return g_hooks; }

// Undo and redo texts lie UNDO_REDO_OFFSET apart, so this maps either one to its counterpart.
// Other ids give 0, which makes UNDO_Undo skip redo.
int UNDO_CounterText(int textId)
{
    if (textId >= IDS_UNDO_FRAMEDRAW && textId <= IDS_UNDO_FORMATPASTE)
        return textId + UNDO_REDO_OFFSET;
    if (textId >= IDS_UNDO_FRAMEDRAW + UNDO_REDO_OFFSET && textId <= IDS_UNDO_FORMATPASTE + UNDO_REDO_OFFSET)
        return textId - UNDO_REDO_OFFSET;
    return 0;
}

int UNDO_Record(int kind, int textId)
{
    // Drops the entry without putting a kind-0 header in its place and leaves the menu text alone.
    if (kind == UNDO_FREE) {
        freeEntry(&g_entry);
        g_undoBars.clear();
        return 1;
    }
    HWND chart = g_hooks.chartWindow ? g_hooks.chartWindow() : 0;
    ObjRef doc = docOf(chart);
    // An unknown kind, or a real one without a document, is recorded as nothing to undo, which
    // also replaces the previous entry.
    if (kind < UNDO_NOTHING || kind > UNDO_FORMAT || (kind != UNDO_NOTHING && !doc)) {
        kind = UNDO_NOTHING;
        textId = IDS_UNDO_NOTHING;
    }
    Entry e;
    e.menuText = textId;
    // On failure the previous entry goes as well, so a later undo cannot apply a state older than
    // the change that went unrecorded.
    if (!buildEntry(&e, kind, textId, chart, doc)) {
        freeEntry(&e);
        installEntry(Entry{});
        // The kind-0 header alone: when even that cannot be had there is
        // no entry, which reads as kind 0 too.
        g_entry.header = makeHeader(chart, doc, UNDO_NOTHING, IDS_UNDO_NOTHING, {}, 0);
        setMenu(IDS_UNDO_NOTHING, false);
        showMessage(IDS_ERR_MEMORYOPERATION, true);
        return 0;
    }
    installEntry(std::move(e));
    setMenu(textId, kind != UNDO_NOTHING);
    return 1;
}

// The window argument is ignored; the chart comes from the entry. With redo set, the opposite
// change is recorded. Returns 1 when there is nothing to undo, and 0 on failure or when an undo is
// already running.
int UNDO_Undo(HWND, bool redo)
{
    if (g_undoing)
        return 0;
    int kind = kindOf(g_entry);
    Undoing u;
    u.chart = chartOf(g_entry);
    u.doc = docOf(u.chart);
    HWND current = g_hooks.chartWindow ? g_hooks.chartWindow() : u.chart;
    if (kind == UNDO_NOTHING)
        return 1;
    // An entry whose document is gone or whose chart is not the current one is dropped, not
    // applied, and this is not treated as an error.
    if (!u.doc || u.chart != current) {
        UNDO_Reset();
        return 1;
    }
    // The old entry stays whole until its positions are restored; the entry
    // recorded for redo meanwhile is the journal's.
    u.old = std::move(g_entry);
    // The move left the block handles in g_entry; without this reset, the next UNDO_Record would
    // free blocks that u.old still uses.
    g_entry = Entry{};
    u.redo = redo;
    u.counter = (int)headerField(u.old, H_COUNTER, 4);
    if (!u.counter)
        u.redo = false;
    g_undoing = true;
    g_undoBars.clear();
    BYTE levelBefore = (BYTE)DOC_Get(u.doc, DF_changeLevel);
    BYTE formatBefore = (BYTE)DOC_Get(u.doc, DF_fileFormat);
    // Set before the handlers run, so a redo entry they record picks up these restored values in
    // its header; that is why the two bytes are overwritten further down.
    DOC_Set(u.doc, DF_changeLevel, (long)headerField(u.old, H_CHANGELEVEL, 1));
    DOC_Set(u.doc, DF_fileFormat, (long)headerField(u.old, H_FILEFORMAT, 1));

    int err = 0;
    switch (kind) {
    case UNDO_FRAMEDRAW:
    case UNDO_LINEDRAW:
    case UNDO_LABELADD:
    case UNDO_BOXADD:
    case UNDO_PASTE:
        err = undoAddition(u);
        break;
    case UNDO_CUT:
    case UNDO_CLEAR:
        err = undoDeletion(u);
        break;
    case UNDO_CHANGE:
    case UNDO_FORMAT:
        err = undoChange(u, kind);
        break;
    // This kind has neither ids nor a copy; the bars and the position snapshot are what is put
    // back.
    case UNDO_TEXTONLY:
        if (u.redo)
            UNDO_Record(UNDO_TEXTONLY, u.counter);
        err = restoreBars(u);
        break;
    case UNDO_BOXMOVE:
        err = undoBoxMove(u);
        break;
    default:
        break;
    }
    // A paste took no boxes' places; the chart is laid out again without it.
    if (!err && kind != UNDO_PASTE)
        restorePositions(u);
    else if (!err)
        updatePass(u.chart, 0);
    g_undoing = false;
    if (kindOf(g_entry) != UNDO_NOTHING) {
        // Bars deleted while undoing belong to the redo entry, which will have to bring them back.
        g_entry.bars.insert(g_entry.bars.end(), g_undoBars.begin(), g_undoBars.end());
        // Redoing returns to the chart as it was before this undo, so it
        // restores that state's change level and format.
        if (BYTE* p = MEM_Address(g_entry.header)) {
            p[H_CHANGELEVEL] = levelBefore;
            p[H_FILEFORMAT] = formatBefore;
        }
    }
    g_undoBars.clear();
    freeEntry(&u.old);
    // The change level ends up at least 1: a former 0 becomes 1, while a former 3 stays 3.
    if (err) {
        // What was restored is not the saved chart.
        DOC_Set(u.doc, DF_changeLevel, std::max<long>(levelBefore, 1));
        DOC_Set(u.doc, DF_fileFormat, formatBefore);
    }
    // After an error, a redo entry recorded along the way does not match the chart, so it is
    // discarded.
    if (err || !u.redo)
        UNDO_Reset();
    refreshMenus(u.chart);
    if (g_hooks.repaint)
        g_hooks.repaint(u.chart);
    if (err) {
        showMessage(IDS_ERR_MEMORY, false);
        return 0;
    }
    return 1;
}

// Call this before the line is deleted, since its fields are read here. Outside an undo, a bar is
// noted just when the standing entry belongs to the same document.
void UNDO_NoteDeletedBar(ObjRef doc, ObjRef line)
{
    if (!line || OBJ_Kind(line) != KIND_BARLINE)
        return;
    std::vector<BarNote>* into = nullptr;
    if (g_undoing)
        into = &g_undoBars;
    else if (kindOf(g_entry) != UNDO_NOTHING && docOf(chartOf(g_entry)) == doc)
        into = &g_entry.bars;
    if (!into)
        return;
    ObjRef owner = OBJ_Ref(line, OF_startAttach);
    BarNote note;
    note.id = idOf(line);
    note.owner = owner && OBJ_Kind(owner) == KIND_BOX ? idOf(owner) : 0;
    putDword(note.style.data(), (DWORD)OBJ_Get(line, OF_lineColor));
    note.style[4] = (BYTE)OBJ_Get(line, OF_linePen);
    note.style[5] = (BYTE)OBJ_Get(line, OF_startArrow);
    note.style[6] = (BYTE)OBJ_Get(line, OF_endArrow);
    // restoreBars looks up both ids, so a note lacking either could not be used.
    if (note.id && note.owner)
        into->push_back(note);
}

int UNDO_Kind() { return kindOf(g_entry); }
int UNDO_MenuText() { return g_entry.header ? g_entry.menuText : IDS_UNDO_NOTHING; }
int UNDO_HeaderCounter() { return (int)headerField(g_entry, H_COUNTER, 4); }
// The count as stored in the header, without the limit to the block size that entryCount applies.
int UNDO_EntryCount() { return (int)headerField(g_entry, H_COUNT, 4); }
HWND UNDO_ChartWindow() { return chartOf(g_entry); }
bool UNDO_HasCopy() { return g_entry.copy != 0; }
bool UNDO_HasSnapshot() { return g_entry.snapshot != 0; }
