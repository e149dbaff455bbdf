// The Tools palette's show and hide; its tool state comes with the drawing tools.
#include "shell/tools.h"

#include "doc/document.h"
#include "edit/toolstate.h"
#include "edit/toolwnd.h"
#include "platform/menu.h"
#include "resources/ids.h"

bool APP_ToolsShown()
{
    HWND palette = TOOL_Window();
    return palette && IsWindowVisible(palette);
}

void APP_ShowTools(HWND mainWnd, bool show)
{
    if (HMENU menu = GetMenu(mainWnd))
        CheckMenuItem(menu, IDM_MANUALTOOLS, MF_BYCOMMAND | (show ? (UINT)MF_CHECKED : (UINT)MF_UNCHECKED));
    if (HWND palette = TOOL_Window())
        ShowWindow(palette, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    EDIT_ToolsShown(CHART_ChartWindow(), show);
}
