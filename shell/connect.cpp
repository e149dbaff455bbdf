// The hooks through which lower layers reach higher ones, wired at startup.
#include "shell/connect.h"

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/viewmode.h"
#include "edit/clipcmds.h"
#include "edit/gestures.h"
#include "edit/help.h"
#include "edit/icons.h"
#include "edit/journalhooks.h"
#include "edit/noteinfo.h"
#include "edit/routes.h"
#include "edit/routing.h"
#include "edit/rulers.h"
#include "edit/scrolling.h"
#include "edit/statusbar.h"
#include "fields/infodlg.h"
#include "files/boxpicture.h"
#include "files/chartfile.h"
#include "files/metafile.h"
#include "files/notering.h"
#include "files/opensave.h"
#include "files/vectorexport.h"
#include "layout/updatepass.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/paint.h"
#include "print/printinfo.h"
#include "render/fonttable.h"
#include "resources/ids.h"
#include "shell/menustate.h"
#include "shell/msgloop.h"
#include "shell/recentfiles.h"
#include "shell/startup.h"
#include "shell/tools.h"
#include "store/hooks.h"
#include "store/objects.h"
#include "store/selection.h"
#include "store/undo.h"

namespace {

bool querySave(HWND mainWnd) { return FILE_QuerySave(mainWnd) != 0; }

void hideTools() { APP_ShowTools(APP_MainWindow(), false); }

// The View menu checks the item of the chart's view mode.
void checkViewMenu(HWND, int mode)
{
    HMENU menu = GetMenu(APP_MainWindow());
    // Visits every item of the group, so the old check goes as the new one is set: mode 1 checks
    // the second item and clears the others. A mode outside the group clears them all.
    for (int item = IDM_ACTUALSIZE; item <= IDM_USEDPAGES; ++item)
        CheckMenuItem(menu, (UINT)item, MF_BYCOMMAND | (item - IDM_ACTUALSIZE == mode ? (UINT)MF_CHECKED : (UINT)MF_UNCHECKED));
}

ObjRef currentObject(HWND chartWnd) { return MOUSE_CurrentBox(DOC_OfChart(chartWnd)); }

void statusText(const std::string& text) { STAT_ShowText(text); }
void statusProgress(const std::string& prefix, long done, long total) { STAT_Progress(prefix, done, total); }
void standardStatus(HWND) { STAT_ShowStandard(); }

// Translates between the flags of the two layers. Only ENTER_NEW_BOX is carried over; any other
// bit in flags is dropped here.
int enterInformation(HWND mainWnd, HWND chartWnd, ObjRef box, int flags)
{
    return INFO_EnterInformation(mainWnd, chartWnd, box, (flags & ENTER_NEW_BOX) ? INFO_NEW_BOX : 0);
}

// Enter Information's note window is the notes' own.
bool infoNoteWindow(HWND dlg, ObjRef box, int action, RECT* rect)
{
    // Each action is mapped by name, so the two sets of constants need not share their values. A
    // new action needs a case here, or it returns false with rect untouched.
    switch (action) {
    case INFO_NOTE_OPEN: return NOTE_InfoWindow(dlg, box, NOTEINFO_OPEN, rect);
    case INFO_NOTE_SHOW: return NOTE_InfoWindow(dlg, box, NOTEINFO_SHOW, rect);
    case INFO_NOTE_HIDE: return NOTE_InfoWindow(dlg, box, NOTEINFO_HIDE, rect);
    case INFO_NOTE_KEEP: return NOTE_InfoWindow(dlg, box, NOTEINFO_KEEP, rect);
    case INFO_NOTE_DROP: return NOTE_InfoWindow(dlg, box, NOTEINFO_DROP, rect);
    default: return false;
    }
}

// The chart window's messages: context help first, the scroll bars' requests
// (in context-help mode a click on them asks for their topic), then the
// mouse editing.
bool chartMessage(HWND chartWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // When help takes the message, the result is the one it stored. Otherwise the result starts at
    // 0, which is also the answer for the scroll messages below.
    if (HELP_Filter(chartWnd, msg, wParam, lParam, result))
        return true;
    *result = 0;
    switch (msg) {
    case WM_NCMOUSEMOVE:
        // The pointer left the chart: no mouse position, no marks.
        SetWindowLong(chartWnd, CHART_LONG_MOUSE, MAKELONG((WORD)CHART_NO_MOUSE, (WORD)CHART_NO_MOUSE));
        RULE_Track(chartWnd, POINT{CHART_NO_MOUSE, CHART_NO_MOUSE});
        // The move still goes on to the mouse routing, which decides whether it counts as handled.
        return MOUSE_Route(chartWnd, msg, wParam, lParam, result);
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The cast to short keeps the sign of the low word: 0xFFFF becomes -1, not 65535. The
        // message counts as handled whether it scrolled or showed a topic.
        if (!HELP_For(HELPAREA_SCROLLBAR))
            SCRL_Request(chartWnd, msg == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam, (short)LOWORD((DWORD)lParam));
        return true;
    default:
        return MOUSE_Route(chartWnd, msg, wParam, lParam, result);
    }
}

// Drops the result of HELP_For to fit the hook's signature.
void showHelp(int topic) { HELP_For(topic); }

// The chart window's mouse, scroll and paint hooks go to the editing layer.
void connectEditing()
{
    // Reads the current hooks, changes some and writes the set back, so that the hooks not named
    // here keep their values. The selection hooks and the mouse routes below are handled the same
    // way.
    CHRT_Hooks chart = CHRT_GetHooks();
    chart.drawSelectionMarks = MOUSE_PaintMarks;
    chart.routeMessage = chartMessage;
    chart.scrollTo = SCRL_ScrollTo;
    CHRT_SetHooks(chart);
    INFO_SetNoteHook(infoNoteWindow);
    MSG_SetBoxHooks(HELP_BoxOpening, HELP_BoxClosed);
    DLG_SetRunHooks(HELP_DialogOpening, HELP_DialogClosed);
    APP_SetKeyFilter(HELP_KeyFilter);
    SEL_Hooks sel = SEL_GetHooks();
    sel.removeIndicators = ICON_Hide;
    SEL_SetHooks(sel);
    MOUSE_Routes routes = MOUSE_GetRoutes();
    routes.enterInformation = enterInformation;
    routes.autoscrollStep = SCRL_AutoscrollStep;
    routes.trackRulers = RULE_Track;
    routes.contextHelpMode = HELP_ModeOn;
    routes.showHelp = showHelp;
    MOUSE_SetRoutes(routes);
    EDIT_ConnectGestures();
}

// Falls back to the main window when the caller has none to give. Both functions pass false to
// APP_UpdateMenus, where the command dispatch passes true.
void refreshMenus(HWND mainWnd) { APP_UpdateMenus(mainWnd ? mainWnd : APP_MainWindow(), false); }
void otherMenus(HWND) { APP_UpdateMenus(APP_MainWindow(), false); }

// Only marks the bar for repainting; the new text is drawn when its paint message arrives. Without
// a status bar nothing happens.
void statusChanged(HWND)
{
    if (HWND bar = STAT_Window())
        InvalidateRect(bar, nullptr, TRUE);
}

// Supplies the fixed second argument, so that the hook needs only the window.
void undoWithoutRedo(HWND mainWnd) { UNDO_Undo(mainWnd, false); }

void repaintRulers(HWND chartWnd)
{
    // A chart may lack either ruler; a missing one is skipped.
    for (int id : {CHART_ID_HRULER, CHART_ID_VRULER})
        if (HWND ruler = GetDlgItem(chartWnd, id))
            InvalidateRect(ruler, nullptr, TRUE);
}

}  // namespace

// Fills new hook sets instead of reading the current ones, so each call replaces both sets whole.
// Hooks added to them elsewhere have to be set after this call.
void APP_ConnectLayers()
{
    STORE_Hooks store;
    store.addFontUse = FONT_AddUse;
    store.releaseFontUse = FONT_ReleaseUse;
    store.freeNote = NRING_FreeForBox;
    STORE_SetHooks(store);
    CHART_FileHooks files;
    files.readPreferences = CHF_ReadPreferences;
    files.freeNotes = NRING_FreeAll;
    files.detachNotes = NRING_Detach;
    files.attachNotes = NRING_Attach;
    CHART_SetFileHooks(files);
}

namespace {

// A box without a note gives an empty string. The first argument is not used, since the note is
// found from the box alone.
std::string printedNote(ObjRef, ObjRef box)
{
    ObjRef note = NOTE_OfBox(box);
    return note ? NRING_CurrentText(note) : std::string();
}

}  // namespace

void APP_ConnectPrinting()
{
    PRNT_InfoSources printed;
    printed.noteText = printedNote;
    printed.picture = PIC_PrintPicture;
    PRNT_SetInfoSources(printed);
}

// Wires the whole program in one pass, lower layers first. Several hook sets are filled in more
// than one place, so each later step reads the set again before adding to it; writing a fresh set
// there would undo the earlier step.
void APP_ConnectParts()
{
    APP_ConnectLayers();
    FILE_InstallReaders();
    CHART_Hooks hooks = CHART_GetHooks();
    hooks.querySave = querySave;
    hooks.toolsShown = APP_ToolsShown;
    hooks.hideTools = hideTools;
    hooks.statusText = statusText;
    hooks.refreshStatus = standardStatus;
    hooks.statusProgress = statusProgress;
    hooks.subclassScrollBars = SCRL_SubclassScrollBars;
    hooks.chartShown = MOUSE_ChartShown;
    hooks.resetUndo = UNDO_Reset;
    hooks.recordUndo = UNDO_Record;
    hooks.undo = undoWithoutRedo;
    hooks.refreshMenus = refreshMenus;
    hooks.addRecentFile = APP_AddRecentFile;
    CHART_SetHooks(hooks);
    connectEditing();
    EDIT_ConnectJournal();
    // Read after EDIT_ConnectJournal, so that whatever it installed in this set is kept.
    UNDO_Hooks journal = UNDO_GetHooks();
    journal.setMenuText = APP_SetUndoItem;
    journal.refreshMenus = otherMenus;
    UNDO_SetHooks(journal);
    // connectEditing has already put ICON_Hide into this set. Reading it again keeps that hook
    // while the two notifications are added.
    SEL_Hooks selection = SEL_GetHooks();
    selection.statusChanged = statusChanged;
    selection.menusChanged = otherMenus;
    SEL_SetHooks(selection);
    APP_ConnectPrinting();
    CLIPCMD_Hooks clip = CLIPCMD_GetHooks();
    clip.metafilePicture = WMF_ClipboardPicture;
    clip.vectorPicture = VEX_ClipboardSvg;
    CLIPCMD_SetHooks(clip);
    // This set starts out new, so the three hooks here are the only ones this function gives it.
    VIEW_Hooks view;
    view.currentObject = currentObject;
    view.checkViewMenu = checkViewMenu;
    view.repaintRulers = repaintRulers;
    VIEW_SetHooks(view);
}
