// View settings: read, applied, toggled and written.
#include "shell/viewsettings.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/statusbar.h"
#include "platform/menu.h"
#include "platform/metrics.h"
#include "platform/paint.h"
#include "platform/profile.h"
#include "platform/resource.h"
#include "resources/ids.h"

namespace {

// The check mark set here is the setting's stored state: APP_ViewSettingOn reads it back for
// toggling and for writing the settings file.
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
    // The state goes along with the size, so that a maximized window is not told it was restored.
    WPARAM state = IsZoomed(w) ? SIZE_MAXIMIZED : IsIconic(w) ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendMessage(w, WM_SIZE, state, MAKELONG((WORD)rc.right, (WORD)rc.bottom));
}

bool readOn(int key)
{
    return GetProfileInt(RES_String(IDS_APPNAME), RES_String(key), 1) == 1;
}

PROF_Entry onOff(int key, bool on) { return PROF_Entry{RES_String(key), on ? "1" : "0"}; }

// "left top width height" of a rectangle.
std::string placementText(const RECT& r)
{
    // Width and height are stored instead of right and bottom: {10, 20, 650, 500} becomes "10 20
    // 640 480", which APP_ParsePlacement turns back into the same rectangle.
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
           std::to_string(r.bottom - r.top);
}

}  // namespace

bool APP_ViewSettingOn(HWND mainWnd, int command)
{
    HMENU menu = GetMenu(mainWnd);
    // GetMenuState answers (UINT)-1 for a missing item. That value has the MF_CHECKED bit set, so
    // it must be ruled out before the bit is tested.
    UINT state = menu ? GetMenuState(menu, (UINT)command, MF_BYCOMMAND) : (UINT)-1;
    return state != (UINT)-1 && (state & MF_CHECKED);
}

void APP_ApplyStatusBar(HWND mainWnd, bool on)
{
    check(mainWnd, IDM_STATUSBAR, on);
    if (HWND bar = STAT_Window())
        ShowWindow(bar, on ? SW_SHOW : SW_HIDE);
    // Showing or hiding the bar does not resize the main window, so the new layout has to be asked
    // for.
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
    // Set before the test for a chart window, so that the setting also takes hold while no chart
    // is open, as when startup reads it.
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
    std::vector<PROF_Entry> entries = {
        onOff(IDS_KEY_RULERS, APP_ViewSettingOn(mainWnd, IDM_RULERS)),
        onOff(IDS_KEY_GRID, APP_ViewSettingOn(mainWnd, IDM_GRID)),
        onOff(IDS_KEY_STATUSBAR, APP_ViewSettingOn(mainWnd, IDM_STATUSBAR)),
        onOff(IDS_KEY_MAXIMIZED, IsZoomed(mainWnd) != 0),
    };
    WINDOWPLACEMENT wp;
    if (GetWindowPlacement(mainWnd, &wp))
        entries.push_back(PROF_Entry{RES_String(IDS_KEY_WINDOW), placementText(wp.rcNormalPosition)});
    // One write of the settings file for all of them.
    PROF_WriteEntries(RES_String(IDS_APPNAME), entries);
}

// Needs four whole numbers within the signed 16-bit range, which also keeps the sums for right and
// bottom from overflowing. The output is written only on success.
bool APP_ParsePlacement(const std::string& text, RECT* out)
{
    int v[4];
    const char* p = text.c_str();
    for (int& n : v) {
        char* end = nullptr;
        long x = std::strtol(p, &end, 10);
        // When end has not moved, no number was found; this also refuses an empty text.
        if (end == p || x < -32768 || x > 32767)
            return false;
        n = (int)x;
        p = end;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    // Blanks may follow the fourth number, but "10 20 640 480x" is refused.
    if (*p || v[2] <= 0 || v[3] <= 0)
        return false;
    *out = RECT{v[0], v[1], v[0] + v[2], v[1] + v[3]};
    return true;
}

RECT APP_FitOnScreen(const RECT& r, int screenWidth, int screenHeight)
{
    // The size is cut first, then the place is moved. On a 1024 by 768 screen {900, -50, 1540,
    // 430} keeps its 640 by 480; left becomes 384 and top 0, giving {384, 0, 1024, 480}.
    int width = std::min(r.right - r.left, screenWidth), height = std::min(r.bottom - r.top, screenHeight);
    int left = std::clamp(r.left, 0, std::max(0, screenWidth - width));
    int top = std::clamp(r.top, 0, std::max(0, screenHeight - height));
    return RECT{left, top, left + width, top + height};
}

bool APP_ReadWindowPlacement(RECT* out)
{
    std::string text;
    GetProfileString(RES_String(IDS_APPNAME), RES_String(IDS_KEY_WINDOW), "", &text);
    RECT saved;
    // A missing key gives an empty text, which fails here and leaves the caller's rectangle
    // untouched.
    if (!APP_ParsePlacement(text, &saved))
        return false;
    *out = APP_FitOnScreen(saved, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return true;
}

bool APP_ToggleViewSetting(HWND mainWnd, int command)
{
    bool on = !APP_ViewSettingOn(mainWnd, command);
    switch (command) {
    case IDM_RULERS: APP_ApplyRulers(mainWnd, on); return true;
    case IDM_STATUSBAR: APP_ApplyStatusBar(mainWnd, on); return true;
    case IDM_GRID:
        APP_ApplyGrid(mainWnd, on);
        // APP_ApplyGrid does not repaint, unlike APP_ApplyRulers, so the chart is invalidated
        // here.
        if (HWND chart = CHART_ChartWindow())
            InvalidateRect(chart, nullptr, TRUE);
        return true;
    default: return false;
    }
}
