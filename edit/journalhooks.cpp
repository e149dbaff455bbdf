/*
 * Plugs the editing side into the undo journal. EDIT_ConnectJournal reads the journal's present
 * hook table, replaces the entries that belong to the editor and writes the table back. Most
 * entries point straight at functions of other modules; four local adapters reorder arguments,
 * turn a bool into a flag, or bring in the chart window and the shared editing state.
 */
#include "edit/journalhooks.h"

#include "doc/document.h"
#include "edit/boxmove.h"
#include "edit/deletesel.h"
#include "edit/icons.h"
#include "edit/interaction.h"
#include "files/clipstream.h"
#include "layout/arrange.h"
#include "layout/connectors.h"
#include "layout/updatepass.h"
#include "platform/msgbox.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "store/undo.h"

namespace {

// The journal passes the result pointer last and the deletion choice as a bool; the stream wants
// the pointer second and a flag word.
int serialize(HWND chart, int mode, bool withDeletion, HGLOBAL* out)
{
    return CLIP_SerializeSelection(chart, out, mode, withDeletion ? CLIP_WITH_DELETION : 0);
}

int restore(HWND chart, HGLOBAL copy, int mode) { return CLIP_RestoreStream(chart, copy, mode); }

// After an undo: the objects the editing state named may be gone.
void repaint(HWND chart)
{
    InteractionState& s = EDIT_State();
    ICON_Forget();
    s.hitObject = s.hoverBox = s.iconBox = NULL_REF;
    if (chart && IsWindow(chart))
        InvalidateRect(chart, nullptr, TRUE);
}

void showMessage(int id, bool beep)
{
    HWND chart = CHART_ChartWindow();
    MSG_Box(chart ? GetParent(chart) : 0, id, nullptr, MSG_SORRY | (beep ? MSG_BEEP : 0u));
}

} // namespace

void EDIT_ConnectJournal()
{
    // Starting from the current table keeps the hooks that are not set below.
    UNDO_Hooks h = UNDO_GetHooks();
    h.chartWindow = CHART_ChartWindow;
    h.serialize = serialize;
    h.restore = restore;
    h.copyIds = CLIP_StreamIds;
    h.deleteSelection = EDIT_DeleteSelection;
    h.restoreMovedBoxes = BOXMOVE_RestoreMoved;
    h.updatePass = CHART_UpdatePass;
    h.relayoutAll = LAY_RelayoutAll;
    h.relayoutUpward = LAY_RelayoutUpward;
    h.rebuildConnectors = LAY_RebuildConnectors;
    h.repaint = repaint;
    h.showMessage = showMessage;
    UNDO_SetHooks(h);
}
