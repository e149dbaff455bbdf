// The hooks through which lower layers reach higher ones, wired at startup.
#include "shell/connect.h"

#include "doc/document.h"
#include "doc/viewmode.h"
#include "files/chartfile.h"
#include "files/notering.h"
#include "files/opensave.h"
#include "platform/menu.h"
#include "platform/paint.h"
#include "render/fonttable.h"
#include "resources/ids.h"
#include "shell/startup.h"
#include "shell/tools.h"
#include "store/hooks.h"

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

void repaintRulers(HWND chartWnd)
{
    for (int id : {CHART_ID_HRULER, CHART_ID_VRULER})
        if (HWND ruler = GetDlgItem(chartWnd, id))
            InvalidateRect(ruler, nullptr, TRUE);
}

}  // namespace

void APP_ConnectLayers()
{
    STORE_Hooks store;
    store.addFontUse = FONT_AddUse;
    store.releaseFontUse = FONT_ReleaseUse;
    store.freeNote = NRING_FreeForBox;
    STORE_SetHooks(store);
    DOC_FileHooks files;
    files.readPreferences = CHF_ReadPreferences;
    files.freeNotes = NRING_FreeAll;
    DOC_SetFileHooks(files);
}

void APP_ConnectParts()
{
    APP_ConnectLayers();
    FILE_InstallReaders();
    DOC_Hooks hooks = DOC_GetHooks();
    hooks.querySave = querySave;
    hooks.toolsShown = APP_ToolsShown;
    hooks.hideTools = hideTools;
    DOC_SetHooks(hooks);
    VIEW_Hooks view;
    view.checkViewMenu = checkViewMenu;
    view.repaintRulers = repaintRulers;
    VIEW_SetHooks(view);
}
