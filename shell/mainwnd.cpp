// The main window procedure.
#include "shell/mainwnd.h"

#include <strings.h>

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/viewmode.h"
#include "edit/help.h"
#include "edit/iconhandler.h"
#include "edit/interaction.h"
#include "edit/keynav.h"
#include "edit/linetool.h"
#include "edit/pastemode.h"
#include "edit/scrolling.h"
#include "edit/statusbar.h"
#include "files/opensave.h"
#include "platform/menu.h"
#include "platform/msgqueue.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "print/refcontext.h"
#include "render/fonttable.h"
#include "resources/ids.h"
#include "shell/menustate.h"
#include "shell/recentfiles.h"
#include "shell/startup.h"
#include "shell/viewsettings.h"
#include "store/heap.h"
#include "store/undo.h"

namespace {

// A font or settings change that arrived while the window was inactive.
bool fontChangeOwed = false;

bool askToSave(HWND w) { return FILE_QuerySave(w) != 0; }

void onDestroy(HWND w)
{
    CHART_DestroyChart();
    APP_WriteViewSettings(w);
    APP_FreeRecentFiles();
    UNDO_Record(UNDO_FREE, IDS_UNDO_NOTHING);
    PRNT_RefContext(REF_DELETE);
    // The recent-file list is freed above; the clipboard carries its items
    // whole, so nothing of them dies with the program.
    HEAP_Destroy(w);
    CHRT_FreeDrawingObjects();
    APP_ReleaseStartupResources();
    HELP_Quit();
    PostQuitMessage(0);
}

void onFontChange(HWND w)
{
    if (GetActiveWindow() != w) {
        fontChangeOwed = true;
        return;
    }
    fontChangeOwed = false;
    HWND chart = CHART_ChartWindow();
    if (!chart)
        return;
    // The chart's fonts are rebuilt by the font table's rematch.
    CHART_CheckPrinterFonts(w, chart);
    PostMessage(chart, WM_LBUTTONUP, 0, 0);
}

// The default printer may have changed: measure with the new one and match
// the chart's fonts to it.
void onSettingsChange(HWND w)
{
    const std::string& section = PLT_SentText();
    if (!section.empty() && strcasecmp(section.c_str(), RES_String(IDS_SECTION_WINDOWS).c_str()) != 0)
        return;
    PRNT_RefContext(REF_REBUILD);
    if (HWND chart = CHART_ChartWindow())
        FONT_RematchAll(chart);
    onFontChange(w);
}

void onKeyDown(HWND, UINT key)
{
    HWND chart = CHART_ChartWindow();
    if (!chart)
        return;
    bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (control && (key == VK_HOME || key == VK_END)) {
        VIEW_ScrollToCorner(chart, key == VK_END);
        return;
    }
    if (key == VK_PRIOR || key == VK_NEXT) {
        SCRL_PageKey(chart, key, control);
        return;
    }
    if (key == VK_ESCAPE) {
        if (!LINETOOL_Cancel(chart))
            PASTE_LeaveMode(chart);
        return;
    }
    // The keyboard walks the chart while no gesture holds the mouse.
    const InteractionState& s = EDIT_State();
    if (!control && !s.captured && s.dragMode == DRAG_IDLE)
        KEYNAV_Key(chart, key, shift);
}

// Menu help: a highlighted item's help line; a closing menu brings the
// standard display back.
void onMenuSelect(WPARAM item, LPARAM lParam)
{
    UINT flags = LOWORD((DWORD)lParam);
    if (flags == 0xFFFF && HIWORD((DWORD)lParam) == 0) {
        STAT_ShowStandard();
        return;
    }
    if (flags & MF_POPUP)
        return;   // a pop-up's help comes when it opens
    STAT_MenuHelp((int)item);
}

// A pop-up of the menu bar (or the system menu) opens: its help line.
void onPopupOpening(HWND w, HMENU popup, LPARAM lParam)
{
    if (HIWORD((DWORD)lParam)) {
        STAT_PopupHelp(-1);
        return;
    }
    int index = LOWORD((DWORD)lParam);
    HMENU bar = GetMenu(w);
    if (!bar || GetSubMenu(bar, index) != popup)
        return;
    STAT_PopupHelp(index);
    // The Edit pop-up, the second of the bar, reads the clipboard as it is now.
    if (index == 1)
        APP_UpdateEditMenu(w);
}

}  // namespace

void MDI_LayoutChildren(HWND w)
{
    if (IsIconic(w))
        return;
    RECT rc;
    GetClientRect(w, &rc);
    HWND chart = CHART_ChartWindow();
    HWND bar = STAT_Window();
    if (APP_ViewSettingOn(w, IDM_STATUSBAR) && bar) {
        int h = STAT_Height();
        if (chart)
            MoveWindow(chart, 0, 0, rc.right, std::max(0, rc.bottom - h), TRUE);
        MoveWindow(bar, 0, rc.bottom - h, rc.right, h, TRUE);
        InvalidateRect(bar, nullptr, TRUE);
    } else if (chart) {
        MoveWindow(chart, 0, 0, rc.right, rc.bottom, TRUE);
    }
}

LRESULT MDI_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT taken = 0;
    if (HELP_Filter(w, msg, wParam, lParam, &taken))
        return taken;
    switch (msg) {
    case WM_DESTROY:
        onDestroy(w);
        break;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) {
            MDI_LayoutChildren(w);
            if (fontChangeOwed) {
                fontChangeOwed = false;
                PostMessage(w, WM_FONTCHANGE, 0, 0);
            }
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == 0) {
            ICON_MainDeactivated(CHART_ChartWindow());
        } else {
            STAT_ShowStandard();
            PASTE_MainActivated(CHART_ChartWindow());
        }
        if (LOWORD(wParam) != 0 && !IsIconic(w) && fontChangeOwed) {
            fontChangeOwed = false;
            PostMessage(w, WM_FONTCHANGE, 0, 0);
        }
        break;
    case WM_CLOSE:
        if (askToSave(w))
            DestroyWindow(w);
        return 0;
    case WM_QUERYENDSESSION:
        return askToSave(w) ? 1 : 0;
    case WM_SYSCOLORCHANGE:
        CHRT_RebuildDrawingObjects();
        break;
    case WM_WININICHANGE:
        onSettingsChange(w);
        break;
    case WM_DEVMODECHANGE:
    case WM_FONTCHANGE:
        onFontChange(w);
        break;
    case WM_INITMENU:
        APP_UpdateMenus(w, true);
        break;
    case WM_INITMENUPOPUP:
        onPopupOpening(w, (HMENU)wParam, lParam);
        break;
    case WM_MENUSELECT:
        onMenuSelect(wParam, lParam);
        break;
    case WM_TIMER:
        if (wParam == HELP_BOX_TIMER) {
            HELP_BoxTimer();
            return 0;
        }
        break;
    case WM_COMMAND:
        MDI_Command(w, (int)wParam);
        return 0;
    case WM_KEYDOWN:
        onKeyDown(w, (UINT)wParam);
        break;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_KEYUP:
        // Alt with an arrow key, Insert or Page Down adds boxes; Shift's release ends a multiple add.
        if (ICON_KeyMessage(CHART_ChartWindow(), msg, (UINT)wParam) && msg != WM_KEYUP)
            return 0;
        if (msg == WM_KEYUP && (wParam == VK_CAPITAL || wParam == VK_NUMLOCK))
            STAT_Refresh((int)wParam);
        break;
    default:
        // Keys (next and previous object, arrows) come with keyboard navigation.
        break;
    }
    return DefWindowProc(w, msg, wParam, lParam);
}
