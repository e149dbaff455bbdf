// The hooks between the chart document and the file handling.
#include "shell/connect.h"

#include "doc/document.h"
#include "doc/viewmode.h"
#include "files/opensave.h"
#include "platform/menu.h"
#include "resources/ids.h"
#include "shell/startup.h"

namespace {

bool querySave(HWND mainWnd) { return FILE_QuerySave(mainWnd) != 0; }

// The View menu checks the item of the chart's view mode.
void checkViewMenu(HWND, int mode)
{
    HMENU menu = GetMenu(APP_MainWindow());
    for (int item = IDM_ACTUALSIZE; item <= IDM_USEDPAGES; ++item)
        CheckMenuItem(menu, (UINT)item, MF_BYCOMMAND | (item - IDM_ACTUALSIZE == mode ? (UINT)MF_CHECKED : (UINT)MF_UNCHECKED));
}

}  // namespace

void APP_ConnectParts()
{
    FILE_InstallReaders();
    DOC_Hooks hooks = DOC_GetHooks();
    hooks.querySave = querySave;
    DOC_SetHooks(hooks);
    VIEW_Hooks view;
    view.checkViewMenu = checkViewMenu;
    VIEW_SetHooks(view);
}
