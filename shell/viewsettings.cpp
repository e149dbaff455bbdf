// View settings: read, applied, toggled and written.
#include "shell/viewsettings.h"

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/statusbar.h"
#include "platform/menu.h"
#include "platform/paint.h"
#include "platform/profile.h"
#include "platform/resource.h"
#include "resources/ids.h"

namespace {

void check(HWND mainWnd, int command, bool on)
{
    if (HMENU menu = GetMenu(mainWnd))
        CheckMenuItem(menu, (UINT)command, MF_BYCOMMAND | (on ? (UINT)MF_CHECKED : (UINT)MF_UNCHECKED));
}

// The window lays itself out again as after a size change of its own.
void relayOut(HWND w)
{
    RECT rc;
    GetClientRect(w, &rc);
    WPARAM state = IsZoomed(w) ? SIZE_MAXIMIZED : IsIconic(w) ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendMessage(w, WM_SIZE, state, MAKELONG((WORD)rc.right, (WORD)rc.bottom));
}

bool readOn(int key)
{
    return GetProfileInt(RES_String(IDS_APPNAME), RES_String(key), 1) == 1;
}

void writeOn(int key, bool on)
{
    WriteProfileString(RES_String(IDS_APPNAME), RES_String(key), on ? "1" : "0");
}

}  // namespace

bool APP_ViewSettingOn(HWND mainWnd, int command)
{
    HMENU menu = GetMenu(mainWnd);
    UINT state = menu ? GetMenuState(menu, (UINT)command, MF_BYCOMMAND) : (UINT)-1;
    return state != (UINT)-1 && (state & MF_CHECKED);
}

void APP_ApplyStatusBar(HWND mainWnd, bool on)
{
    check(mainWnd, IDM_STATUSBAR, on);
    if (HWND bar = STAT_Window())
        ShowWindow(bar, on ? SW_SHOW : SW_HIDE);
    relayOut(mainWnd);
}

void APP_ApplyGrid(HWND mainWnd, bool on)
{
    check(mainWnd, IDM_GRID, on);
    CHRT_SetGridShown(on);
}

void APP_ApplyRulers(HWND mainWnd, bool on)
{
    check(mainWnd, IDM_RULERS, on);
    MAP_SetRulersShown(on);
    HWND chart = CHART_ChartWindow();
    if (!chart)
        return;
    for (int id : {CHART_ID_HRULER, CHART_ID_VRULER})
        if (HWND ruler = GetDlgItem(chart, id))
            ShowWindow(ruler, on ? SW_SHOW : SW_HIDE);
    relayOut(chart);
    InvalidateRect(chart, nullptr, TRUE);
}

void APP_ReadViewSettings(HWND mainWnd)
{
    APP_ApplyStatusBar(mainWnd, readOn(IDS_KEY_STATUSBAR));
    APP_ApplyGrid(mainWnd, readOn(IDS_KEY_GRID));
    APP_ApplyRulers(mainWnd, readOn(IDS_KEY_RULERS));
}

void APP_WriteViewSettings(HWND mainWnd)
{
    writeOn(IDS_KEY_RULERS, APP_ViewSettingOn(mainWnd, IDM_RULERS));
    writeOn(IDS_KEY_GRID, APP_ViewSettingOn(mainWnd, IDM_GRID));
    writeOn(IDS_KEY_STATUSBAR, APP_ViewSettingOn(mainWnd, IDM_STATUSBAR));
    writeOn(IDS_KEY_MAXIMIZED, IsZoomed(mainWnd) != 0);
}

bool APP_ToggleViewSetting(HWND mainWnd, int command)
{
    bool on = !APP_ViewSettingOn(mainWnd, command);
    switch (command) {
    case IDM_RULERS: APP_ApplyRulers(mainWnd, on); return true;
    case IDM_STATUSBAR: APP_ApplyStatusBar(mainWnd, on); return true;
    case IDM_GRID:
        APP_ApplyGrid(mainWnd, on);
        if (HWND chart = CHART_ChartWindow())
            InvalidateRect(chart, nullptr, TRUE);
        return true;
    default: return false;
    }
}
