// PasteMode and the paste onto an icon.
#include "edit/pastemode.h"

#include "doc/document.h"
#include "edit/clipcmds.h"
#include "edit/icons.h"
#include "edit/interaction.h"
#include "edit/pasteengine.h"
#include "edit/toolstate.h"
#include "files/clipstream.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "store/selection.h"

namespace {

// Written only by PASTE_EnterMode and kept after the mode ends, so the count is that of the last
// successful entry.
int g_objects = 0;

// The icons of the current box again: NewManager and MiddleManager depend
// on the mode.
void relayIcons(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    if (!chartWnd || !s.iconsShown || !EDIT_IsBox(s.currentBox))
        return;
    // Taken before the erase, so the redraw gets the zone state the old icons had.
    bool zone = ICON_HasZone();
    ICON_Erase(chartWnd);
    ICON_Draw(chartWnd, s.currentBox, zone);
}

}  // namespace

void PASTE_EnterMode(HWND mainWnd)
{
    InteractionState& s = EDIT_State();
    HWND chart = CHART_ChartWindow();
    if (!chart || s.currentTool != TOOL_NONE)
        return;
    CLIP_Stream block;
    if (CLIPCMD_ReadClipboardObjects(mainWnd, &block))
        return;
    // The count and the mode are set before the cursor, status and icon calls, so anything those
    // read already shows the new mode.
    g_objects = (int)block.entries.size();
    s.pasteMode = true;
    EDIT_SetToolCursor();
    CHART_RefreshStatus(mainWnd);
    relayIcons(chart);
}

void PASTE_LeaveMode(HWND chartWnd)
{
    InteractionState& s = EDIT_State();
    if (!s.pasteMode)
        return;
    s.pasteMode = false;
    EDIT_SetToolCursor();
    CHART_RefreshStatus(EDIT_MainWindow(chartWnd));
    relayIcons(chartWnd);
}

int PASTE_ObjectCount() { return g_objects; }

void PASTE_AtIcon(HWND chartWnd, int icon)
{
    InteractionState& s = EDIT_State();
    HWND main = EDIT_MainWindow(chartWnd);
    // Copied before EDIT_ReleaseForModal, so the target stays in hand whatever that call does to
    // the shared state.
    ObjRef x = s.currentBox;
    // The flag is cleared directly rather than through PASTE_LeaveMode, which would also draw the
    // icons again; each exit below refreshes the status bar itself.
    s.pasteMode = false;
    EDIT_ReleaseForModal();
    if (!EDIT_IsBox(x) || !CHART_ConfirmManualChanges(main, chartWnd)) {
        CHART_RefreshStatus(main);
        return;
    }
    // The clipboard is read anew, so what it holds at the click is pasted, not what was counted on
    // entry.
    CLIP_Stream block;
    int err = CLIPCMD_ReadClipboardObjects(main, &block);
    PASTE_Result r;
    if (!err)
        err = PASTE_Build(chartWnd, block, x, icon, false, &r);
    if (err) {
        CHART_ShowSorry(main, err);
        CHART_RefreshStatus(main);
        return;
    }
    PASTE_Finish(chartWnd, r, false);
    CHART_RefreshStatus(main);
}

void PASTE_MainActivated(HWND chartWnd)
{
    if (!EDIT_State().pasteMode)
        return;
    if (!(CLIPCMD_ClipboardFlags() & CF_BOX))
        PASTE_LeaveMode(chartWnd);
}
