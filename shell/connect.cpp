// The hooks between the chart document, the view and the shell.
#include "shell/connect.h"

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/viewmode.h"
#include "edit/icons.h"
#include "edit/journalhooks.h"
#include "edit/routes.h"
#include "edit/routing.h"
#include "edit/statusbar.h"
#include "fields/infodlg.h"
#include "layout/updatepass.h"
#include "files/opensave.h"
#include "platform/menu.h"
#include "platform/paint.h"
#include "resources/ids.h"
#include "shell/editmenu.h"
#include "shell/startup.h"
#include "shell/tools.h"
#include "store/selection.h"
#include "store/undo.h"

namespace {

bool querySave(HWND mainWnd) { return FILE_QuerySave(mainWnd) != 0; }

void hideTools() { APP_ShowTools(APP_MainWindow(), false); }

// The View menu checks the item of the chart's view mode.
void checkViewMenu(HWND, int mode)
{
    HMENU menu = GetMenu(APP_MainWindow());
    for (int item = IDM_ACTUALSIZE; item <= IDM_USEDPAGES; ++item)
        CheckMenuItem(menu, (UINT)item, MF_BYCOMMAND | (item - IDM_ACTUALSIZE == mode ? (UINT)MF_CHECKED : (UINT)MF_UNCHECKED));
}

ObjRef currentObject(HWND chartWnd) { return MOUSE_CurrentBox(DOC_OfWindow(chartWnd)); }

void statusText(const std::string& text) { STAT_ShowText(text); }
void standardStatus(HWND) { STAT_ShowStandard(); }

int enterInformation(HWND mainWnd, HWND chartWnd, ObjRef box, int flags)
{
    return INFO_EnterInformation(mainWnd, chartWnd, box, (flags & ENTER_NEW_BOX) ? INFO_NEW_BOX : 0);
}

// The chart window's mouse and paint hooks go to the editing layer.
void connectEditing()
{
    CHRT_Hooks chart = CHRT_GetHooks();
    chart.drawSelectionMarks = MOUSE_PaintMarks;
    chart.routeMessage = MOUSE_Route;
    CHRT_SetHooks(chart);
    SEL_Hooks sel = SEL_GetHooks();
    sel.removeIndicators = ICON_Hide;
    SEL_SetHooks(sel);
    LAY_SetCurrentBoxSource(MOUSE_CurrentBox);
    MOUSE_Routes routes = MOUSE_GetRoutes();
    routes.enterInformation = enterInformation;
    MOUSE_SetRoutes(routes);
}

void refreshMenus(HWND mainWnd) { APP_UpdateEditMenu(mainWnd ? mainWnd : APP_MainWindow(), false); }
void selectionMenus(HWND) { APP_UpdateEditMenu(APP_MainWindow(), false); }
void journalMenus(HWND) { APP_UpdateEditMenu(APP_MainWindow(), false); }

void statusChanged(HWND)
{
    if (HWND bar = STAT_Window())
        InvalidateRect(bar, nullptr, TRUE);
}

void undoWithoutRedo(HWND mainWnd) { UNDO_Undo(mainWnd, false); }

void repaintRulers(HWND chartWnd)
{
    for (int id : {CHART_ID_HRULER, CHART_ID_VRULER})
        if (HWND ruler = GetDlgItem(chartWnd, id))
            InvalidateRect(ruler, nullptr, TRUE);
}

}  // namespace

void APP_ConnectParts()
{
    FILE_InstallReaders();
    DOC_Hooks hooks = DOC_GetHooks();
    hooks.querySave = querySave;
    hooks.toolsShown = APP_ToolsShown;
    hooks.hideTools = hideTools;
    hooks.statusText = statusText;
    hooks.refreshStatus = standardStatus;
    hooks.chartShown = MOUSE_ChartShown;
    hooks.resetUndo = UNDO_Reset;
    hooks.recordUndo = UNDO_Record;
    hooks.undo = undoWithoutRedo;
    hooks.refreshMenus = refreshMenus;
    DOC_SetHooks(hooks);
    connectEditing();
    EDIT_ConnectJournal();
    UNDO_Hooks journal = UNDO_GetHooks();
    journal.setMenuText = APP_SetUndoItem;
    journal.refreshMenus = journalMenus;
    UNDO_SetHooks(journal);
    SEL_Hooks selection = SEL_GetHooks();
    selection.statusChanged = statusChanged;
    selection.menusChanged = selectionMenus;
    SEL_SetHooks(selection);
    VIEW_Hooks view;
    view.currentObject = currentObject;
    view.checkViewMenu = checkViewMenu;
    view.repaintRulers = repaintRulers;
    VIEW_SetHooks(view);
}
