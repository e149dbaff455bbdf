/*
 * Works out the main menu's item states by enabling everything and then graying what the
 * selection, the active tool, protection and the clipboard rule out. The rules mostly just gray,
 * so a full refresh must run enableAll before them. The clipboard's flags are kept between calls:
 * the full refresh reads them on request, and the Edit pop-up's refresh always does when a chart
 * is open. The protection items are renumbered and retitled before the rules, so that the rules
 * meet the numbers now in the menu.
 */
#include "shell/menustate.h"

#include <string>

#include "doc/document.h"
#include "edit/clipcmds.h"
#include "edit/interaction.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "resources/ids.h"
#include "shell/startup.h"
#include "store/objects.h"
#include "store/selection.h"

namespace {

// Grayed while the chart is protected.
constexpr int kProtectionLock[] = {
    IDM_UNDO,    IDM_CUT,        IDM_CLEAR,      IDM_ARRANGEWORKGROUP, IDM_DEFINEFIELDS, IDM_ARRANGEFIELDS,
    IDM_SPACING, IDM_SIZE,       IDM_SHADOWFILLBORDER, IDM_LINEARROW,  IDM_TEXT,         IDM_PAGELAYOUT,
    IDM_CHARTALIGNMENT, IDM_AUTOBOXSIZING, IDM_SAVEPREFS, IDM_MANUALTOOLS, IDM_AUTOREDRAW,
};
// Grayed while a drawing tool is active.
constexpr int kToolLock[] = {IDM_ARRANGEWORKGROUP, IDM_DEFINEFIELDS, IDM_PROTECTCHART};

// The clipboard's classes as last read.
WORD g_clipboardFlags = 0;

// Changes the item only when its state differs, so that an unchanged menu
// is not built again on screen.
void setEnabled(HMENU menu, UINT item, UINT by, bool on)
{
    // A missing item gives -1 and is skipped, so callers may gray a number that is not in the menu
    // now, such as IDM_PROTECTCHART on a protected chart. Nested pop-ups are left as they are.
    UINT state = GetMenuState(menu, item, by);
    if (state == (UINT)-1 || (state & MF_POPUP))
        return;
    bool grayed = (state & (MF_GRAYED | MF_DISABLED)) != 0;
    // Equal means nothing to do: an item already gray (true) asked to be off (!on is true) returns
    // here.
    if (grayed == !on)
        return;
    EnableMenuItem(menu, item, by | (on ? (UINT)MF_ENABLED : (UINT)MF_GRAYED));
}

void gray(HMENU menu, int id) { setEnabled(menu, (UINT)id, MF_BYCOMMAND, false); }

void enableAll(HMENU bar)
{
    // Goes one level down, by position, so that items are reached whatever their numbers; a bar
    // entry without a pop-up is passed over.
    for (int p = 0; p < GetMenuItemCount(bar); ++p) {
        HMENU popup = GetSubMenu(bar, p);
        for (int i = 0; popup && i < GetMenuItemCount(popup); ++i)
            setEnabled(popup, (UINT)i, MF_BYPOSITION, true);
    }
}

bool isProtected(ObjRef doc) { return doc && DOC_Get(doc, DF_protectedFlag) != 0; }
bool toolActive() { return EDIT_State().currentTool != TOOL_NONE; }

// Exactly one label is selected and no other shaped object.
bool onlyOneLabel(HWND chart)
{
    return SEL_CountByKind(chart, KIND_LABEL) == 1 && SEL_CountByKind(chart, CLASS_SHAPED) == 1;
}

void selectionRules(HMENU menu, HWND chart, ObjRef doc)
{
    WORD s = SEL_ClassFlags(chart);
    if (!(s & CF_BOX))
        for (int id : {IDM_ARRANGEWORKGROUP, IDM_ARRANGEFIELDS, IDM_SPACING, IDM_SIZE, IDM_SELECTBRANCH,
                       IDM_SELECTWORKGROUP, IDM_SELECTCOWORKERS, IDM_SELECTMANAGER})
            gray(menu, id);
    if (!(s & (CF_BOX | CF_LABEL)))
        gray(menu, IDM_TEXT);
    if (!(s & CF_SHAPED))
        gray(menu, IDM_SHADOWFILLBORDER);
    if (!(s & CF_LINE))
        gray(menu, IDM_LINEARROW);
    // Copy and Copy To depend on this first test alone. The later tests widen the same flag, but
    // by then it grays only Cut and Clear.
    bool cannotDelete = !(s & (CF_SHAPED | CF_LINE));
    if (cannotDelete)
        for (int id : {IDM_CUT, IDM_COPY, IDM_COPYTO, IDM_CLEAR})
            gray(menu, id);
    // Connector lines alone, work-group frames alone, or the top box alone
    // are never cut or cleared.
    cannotDelete = cannotDelete || ((s & CF_CONNECTOR) && (s & CF_AUXLINE) != CF_AUXLINE && !(s & CF_SHAPED));
    cannotDelete = cannotDelete || ((s & CF_GROUPFRAME) && !(s & (CF_BOX | CF_LABEL | CF_LINE)));
    int boxes = SEL_CountByKind(chart, KIND_BOX);
    // Applies only when the top box is the whole selection; with a second object selected
    // SEL_Count is 2 and this rule no longer holds.
    cannotDelete = cannotDelete || (boxes == 1 && SEL_Count(chart) == 1 && SEL_Item(chart, 0) == DOC_Ref(doc, DF_topBox));
    if (cannotDelete) {
        gray(menu, IDM_CUT);
        gray(menu, IDM_CLEAR);
    }
    if (boxes != 1)
        gray(menu, IDM_COPYFORMAT);
    // Enter Information works on a lone label, or on the current box while no drawing tool is
    // active.
    bool info = onlyOneLabel(chart) || (!toolActive() && EDIT_IsBox(EDIT_State().currentBox));
    if (!info)
        gray(menu, IDM_ENTERINFO);
}

void editRules(HMENU menu, HWND chart, ObjRef doc)
{
    // These are the flags as last read, which may be older than the clipboard when the refresh did
    // not ask for a new read.
    WORD k = g_clipboardFlags;
    bool locked = isProtected(doc);
    bool frames = (k & (CF_FRAME | CF_GROUPFRAME)) != 0;
    // Frames need company: CF_GROUPFRAME alone is refused, while CF_GROUPFRAME with CF_LINE passes
    // if the chart is unprotected and the box format flag is clear.
    bool paste = !locked && !(k & CLIPCMD_BOXFORMAT) && (k & (CF_SHAPED | CF_LINE)) &&
                 ((k & (CF_BOX | CF_LINE | CF_LABEL)) || !frames);
    // With a drawing tool active, boxes alone cannot be pasted.
    if (toolActive() && !(k & (CF_LINE | CF_LABEL)) && !frames && (k & CF_BOX))
        paste = false;
    setEnabled(menu, IDM_PASTE, MF_BYCOMMAND, paste);
    bool format = !locked && (k & CLIPCMD_BOXFORMAT) && (SEL_ClassFlags(chart) & CF_BOX);
    setEnabled(menu, IDM_PASTEFORMAT, MF_BYCOMMAND, format);
}

void readClipboard()
{
    g_clipboardFlags = CHART_Current() ? CLIPCMD_ClipboardFlags() : 0;
}

// The item takes this number and text unless it already has them.
void setItem(HMENU menu, int from, int to, int textId)
{
    const std::string& text = RES_String(textId);
    std::string now;
    if (from == to && GetMenuString(menu, (UINT)from, &now, MF_BYCOMMAND) && now == text)
        return;
    // When the numbers differ, a missing `from` means the item was switched earlier, and there is
    // nothing left to change.
    UINT state = GetMenuState(menu, (UINT)from, MF_BYCOMMAND);
    if (state == (UINT)-1)
        return;
    // The gray bits are carried over because ModifyMenu replaces the state along with the text.
    ModifyMenu(menu, (UINT)from, MF_BYCOMMAND | MF_STRING | (state & (MF_GRAYED | MF_DISABLED)), (UINT)to,
               text.c_str());
}

} // namespace

void APP_UpdateProtectionItems(HWND mainWnd)
{
    HMENU menu = GetMenu(mainWnd);
    ObjRef doc = CHART_Current();
    if (!menu || !doc)
        return;
    bool locked = isProtected(doc);
    if (locked)
        setItem(menu, IDM_PROTECTCHART, IDM_UNPROTECTCHART, IDS_UNPROTECT_ITEM);
    else
        setItem(menu, IDM_UNPROTECTCHART, IDM_PROTECTCHART, IDS_PROTECT_ITEM);
    setItem(menu, IDM_ENTERINFO, IDM_ENTERINFO, locked ? IDS_VIEWINFO_ITEM : IDS_ENTERINFO_ITEM);
}

void APP_UpdateMenus(HWND mainWnd, bool withClipboard)
{
    HMENU menu = GetMenu(mainWnd);
    if (!menu)
        return;
    if (withClipboard)
        readClipboard();
    APP_UpdateProtectionItems(mainWnd);
    enableAll(menu);
    HWND chart = CHART_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    if (doc) {
        selectionRules(menu, chart, doc);
        // Both locks only gray, so their order is free and an item named in both is simply found
        // gray the second time.
        if (toolActive())
            for (int id : kToolLock)
                gray(menu, id);
        if (isProtected(doc))
            for (int id : kProtectionLock)
                gray(menu, id);
        editRules(menu, chart, doc);
    }
    // enableAll has also enabled Undo, so an empty journal is recognised here by the item's text,
    // which APP_SetUndoItem put there.
    std::string undo;
    GetMenuString(menu, IDM_UNDO, &undo, MF_BYCOMMAND);
    if (undo == RES_String(IDS_UNDO_NOTHING))
        gray(menu, IDM_UNDO);
}

void APP_UpdateEditMenu(HWND mainWnd)
{
    HMENU menu = GetMenu(mainWnd);
    HWND chart = CHART_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    if (!menu || !doc)
        return;
    readClipboard();
    editRules(menu, chart, doc);
}

void APP_SetUndoItem(int textId, bool enabled)
{
    HMENU menu = GetMenu(APP_MainWindow());
    if (!menu || GetMenuState(menu, IDM_UNDO, MF_BYCOMMAND) == (UINT)-1)
        return;
    // Protection is checked here too, since the journal can change between two full refreshes.
    bool locked = isProtected(CHART_Current());
    UINT state = (enabled && !locked) ? (UINT)MF_ENABLED : (UINT)MF_GRAYED;
    ModifyMenu(menu, IDM_UNDO, MF_BYCOMMAND | state, IDM_UNDO, RES_String(textId).c_str());
}
