#pragma once
// The undo journal: one level of undo, and redo of what was undone.
//
// One entry at a time, in movable memory blocks:
// - header (20 bytes): u16 chart window, u16 0, u32 kind, u32 counter text
//   (the menu text the entry offers once undone), u32 count, u8 saved
//   changeLevel, u8 0, u8 saved fileFormat, u8 0; then `count` entries: for
//   kinds 1 to 5 the objectId of each object then selected (4 bytes), for
//   kinds 6, 7, 8, 11 and 12 one link entry per box of the ring (objectId,
//   objectId of its siblingLink, of its firstChild; 12 bytes);
// - the saved copy (kinds 6, 7, 8, 11, 12): the selection in the object
//   stream's form, made and restored by the stream through the hooks below;
// - the position snapshot (every kind but 0 and 9): u32 box count, then per
//   box of the ring its objectId, bounds (4 x i16), relOffset (2 x i16) and
//   branch extents (branchLeft, branchRight, branchBottom), so that a box
//   moved by hand comes back with its managers' extents as they were;
// - the bar lines the layout deleted while the entry stood, to be put back
//   before the connectors are rebuilt, so that undo gives them their old ids.
//
// The higher layers (stream, deleting, layout, menus) are reached through
// UNDO_Hooks, wired at startup. Results: 1 for success, 0 for failure.
#include <vector>
#include "platform/types.h"
#include "resources/ids.h"
#include "store/objref.h"

// Journal kinds.
enum : int {
    UNDO_NOTHING = 0,     // New, Open, failures: nothing to undo
    UNDO_FRAMEDRAW = 1,   // undo deletes the listed objects
    UNDO_LINEDRAW = 2,
    UNDO_LABELADD = 3,
    UNDO_BOXADD = 4,
    UNDO_PASTE = 5,
    UNDO_CUT = 6,         // undo pastes the saved copy back
    UNDO_CLEAR = 7,
    UNDO_CHANGE = 8,      // undo replaces the objects by the saved copy
    UNDO_FREE = 9,        // the main window goes: free everything
    UNDO_TEXTONLY = 10,   // nothing saved but the positions
    UNDO_BOXMOVE = 11,    // undo deletes the moved boxes, pastes the copy back
    UNDO_FORMAT = 12,     // as 8, with the styles' fonts
};

// Menu texts of the Undo item are the strings IDS_UNDO_NOTHING (4600) to
// IDS_UNDO_FORMATPASTE (4621) of resources/ids.h; the redo text of undo
// text n is n + 50.
constexpr int UNDO_REDO_OFFSET = 50;

// Copy modes of the object stream the journal asks for.
enum : int {
    UNDO_COPY_PLAIN = 1,    // kinds 8 and 11: font numbers kept as they are
    UNDO_COPY_STYLES = 3,   // kinds 6, 7 and 12: with the fonts the objects use
};

struct UNDO_Hooks {
    // The chart window an entry is recorded for (the open chart); 0 when none.
    HWND (*chartWindow)() = nullptr;
    // A new memory block holding the chart window's selection in the object
    // stream's form (mode 1 or 3); withDeletion adds what deleting the
    // selection takes along. 0, or 3021 with *out 0.
    int (*serialize)(HWND chartWnd, int mode, bool withDeletion, HGLOBAL* out) = nullptr;
    // Puts a saved copy back with its former ids: objects that exist are
    // replaced, the others made again; the restored objects become the
    // selection. 0 or 3021 (the chart then holds what was restored).
    int (*restore)(HWND chartWnd, HGLOBAL copy, int mode) = nullptr;
    // The object ids a saved copy holds, in stream order; 0 or 3021.
    int (*copyIds)(HGLOBAL copy, std::vector<DWORD>* ids) = nullptr;
    // Deletes the selected objects (the Clear command's work without an entry).
    void (*deleteSelection)(HWND chartWnd) = nullptr;
    // Kind 11: the moved boxes (selected) leave their places and are made
    // again from the copy with their ids; lines and frames that named them
    // name them again. Without it they are deleted as the selection is and
    // the copy restored. 0 or 3021.
    int (*restoreMovedBoxes)(HWND chartWnd, HGLOBAL copy) = nullptr;
    // The chart update pass with skip flags; 0, 3041 or 3021.
    int (*updatePass)(HWND chartWnd, int skipFlags) = nullptr;
    // Every box's work group arranged again, bottom up, with its connectors.
    void (*relayoutAll)(ObjRef doc) = nullptr;
    // Relayout upward from one box (its work group, then its managers).
    int (*relayoutUpward)(ObjRef doc, ObjRef box) = nullptr;
    // The connector lines of one manager rebuilt.
    int (*rebuildConnectors)(ObjRef doc, ObjRef manager) = nullptr;
    // The Undo item of the Edit menu: its text (a string number) and state.
    void (*setMenuText)(int textId, bool enabled) = nullptr;
    // Menus brought up to date, and the chart repainted.
    void (*refreshMenus)(HWND chartWnd) = nullptr;
    void (*repaint)(HWND chartWnd) = nullptr;
    // Shows a message ("Sorry! "), with a beep when asked.
    void (*showMessage)(int stringId, bool beep) = nullptr;
};
// Each part sets its own members: take UNDO_GetHooks(), change, set.
void UNDO_SetHooks(const UNDO_Hooks& hooks);
const UNDO_Hooks& UNDO_GetHooks();

// The other text of a pair: n + 50 for 4601..4621, n - 50 for 4651..4671,
// 0 for any other number.
int UNDO_CounterText(int textId);

// Records an entry of `kind` shown as `textId`, before the action changes the
// chart; it replaces the entry there was. Kind 0 resets (the Undo item reads
// "Nothing to &Undo" and is grayed), 9 frees the journal. When the copy or
// another block cannot be had: a beep, "Not enough memory to complete
// operation.  Select fewer objects and try again." (IDS_ERR_MEMORYOPERATION) and the journal is
// reset; 0 then, else 1. The action goes ahead either way.
int UNDO_Record(int kind, int textId);
// Back to kind 0 ("Nothing to &Undo", grayed).
inline void UNDO_Reset() { UNDO_Record(UNDO_NOTHING, IDS_UNDO_NOTHING); }

// Undoes the entry on its chart. With redo the entry becomes the one that
// redoes it (its menu text the counter text), otherwise the journal is reset.
// The whole entry stays alive until its positions are restored. 1, or 0 after
// "Not enough memory." (IDS_ERR_MEMORY): the undo stopped, the chart keeps what was
// restored and the journal is reset.
int UNDO_Undo(HWND mainWnd, bool redo);

// The layout is deleting a bar line (kind 0x43): kept with the entry, so
// that undoing puts it back in its owner's chain with its id and style.
void UNDO_NoteDeletedBar(ObjRef doc, ObjRef line);

// The entry as it stands (tests, menus).
int UNDO_Kind();
int UNDO_MenuText();        // text the Undo item shows
int UNDO_HeaderCounter();   // the header's counter text
int UNDO_EntryCount();      // ids or link entries after the header
HWND UNDO_ChartWindow();
bool UNDO_HasCopy();
bool UNDO_HasSnapshot();
