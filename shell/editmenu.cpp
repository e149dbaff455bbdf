/*
 * Enables or grays the Edit menu's items from the selection's class flags, the chart's protection,
 * the undo kind and, on request, the clipboard. One pass gathers these facts first and then sets
 * each item either way, so the menu's earlier state does not matter. The Undo item's text comes
 * separately, through the journal's hook, which also sets that item's state until the next pass.
 */
#include "shell/editmenu.h"

#include "doc/document.h"
#include "edit/clipcmds.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "resources/ids.h"
#include "shell/startup.h"
#include "store/objects.h"
#include "store/selection.h"
#include "store/undo.h"

namespace {

void enable(HMENU menu, int id, bool on)
{
    EnableMenuItem(menu, (UINT)id, MF_BYCOMMAND | (on ? (UINT)MF_ENABLED : (UINT)MF_GRAYED));
}

// Only the top box, only connector lines, or only work-group frames: the
// selection cannot be cut or cleared.
bool cannotDelete(HWND chart, ObjRef doc, WORD s)
{
    // CF_AUXLINE is compared as a whole mask, so a selection with only part of its bits still
    // counts as connectors alone.
    if ((s & CF_CONNECTOR) && !(s & CF_SHAPED) && (s & CF_AUXLINE) != CF_AUXLINE)
        return true;
    if ((s & CF_GROUPFRAME) && !(s & (CF_BOX | CF_LABEL | CF_LINE)))
        return true;
    return SEL_Count(chart) == 1 && SEL_Item(chart, 0) == DOC_Ref(doc, DF_topBox);
}

} // namespace

void APP_SetUndoItem(int textId, bool enabled)
{
    HMENU menu = GetMenu(APP_MainWindow());
    if (!menu || GetMenuState(menu, IDM_UNDO, MF_BYCOMMAND) == (UINT)-1)
        return;
    ModifyMenu(menu, IDM_UNDO, MF_BYCOMMAND | (enabled ? (UINT)MF_ENABLED : (UINT)MF_GRAYED), IDM_UNDO,
               RES_String(textId).c_str());
}

void APP_UpdateEditMenu(HWND mainWnd, bool withClipboard)
{
    HMENU menu = GetMenu(mainWnd);
    if (!menu)
        return;
    HWND chart = DOC_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    // Without a document s is 0, so `any` is false and cannotDelete is not run with a null doc.
    WORD s = doc ? SEL_ClassFlags(chart) : 0;
    bool any = (s & (CF_SHAPED | CF_LINE)) != 0;
    bool locked = doc && DOC_Get(doc, DF_protectedFlag) != 0;
    bool deletable = any && !locked && !cannotDelete(chart, doc, s);
    enable(menu, IDM_UNDO, doc && !locked && UNDO_Kind() != UNDO_NOTHING);
    enable(menu, IDM_CUT, deletable);
    enable(menu, IDM_CLEAR, deletable);
    enable(menu, IDM_COPY, any);
    enable(menu, IDM_COPYFORMAT, doc && SEL_CountByKind(chart, KIND_BOX) == 1);
    if (!withClipboard)
        return;
    // Without a chart, or on a protected one, the flags are 0: both paste items go gray and the
    // clipboard is not read.
    WORD k = doc && !locked ? EDIT_ClipboardFlags() : 0;
    bool frames = (k & (CF_FRAME | CF_GROUPFRAME)) != 0;
    bool paste = !(k & EDIT_CLIP_BOXFORMAT) && (k & (CF_SHAPED | CF_LINE)) &&
                 ((k & (CF_BOX | CF_LINE | CF_LABEL)) || !frames);
    enable(menu, IDM_PASTE, paste);
    enable(menu, IDM_PASTEFORMAT, (k & EDIT_CLIP_BOXFORMAT) && (s & CF_BOX));
}
