// The main window procedure.
#include "shell/mainwnd.h"

#include <strings.h>

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/viewmode.h"
#include "edit/iconhandler.h"
#include "edit/statusbar.h"
#include "files/opensave.h"
#include "platform/menu.h"
#include "platform/msgqueue.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "print/refcontext.h"
#include "render/fonttable.h"
#include "resources/ids.h"
#include "shell/editmenu.h"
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
    DOC_DestroyChart();
    APP_WriteViewSettings(w);
    UNDO_Record(UNDO_FREE, IDS_UNDO_NOTHING);
    PRNT_RefContext(REF_DELETE);
    // The recent-file list and the help engine are released by their own
    // parts; the clipboard carries its items whole, so nothing of them dies
    // with the program.
    HEAP_Destroy(w);
    CHRT_FreeDrawingObjects();
    APP_ReleaseStartupResources();
    PostQuitMessage(0);
}

void onFontChange(HWND w)
{
    if (GetActiveWindow() != w) {
        fontChangeOwed = true;
        return;
    }
    fontChangeOwed = false;
    HWND chart = DOC_ChartWindow();
    if (!chart)
        return;
    // The chart's fonts are rebuilt by the font table's rematch.
    DOC_CheckPrinterFonts(w, chart);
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
    if (HWND chart = DOC_ChartWindow())
        FONT_RematchAll(chart);
    onFontChange(w);
}

void onKeyDown(HWND, UINT key)
{
    HWND chart = DOC_ChartWindow();
    bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (chart && control && (key == VK_HOME || key == VK_END))
        VIEW_ScrollToCorner(chart, key == VK_END);
    // Tab, Esc, paging and the arrow keys come with keyboard navigation,
    // the drawing tools, paste and scrolling.
}

}  // namespace

void MDI_LayoutChildren(HWND w)
{
    if (IsIconic(w))
        return;
    RECT rc;
    GetClientRect(w, &rc);
    HWND chart = DOC_ChartWindow();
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
    // Every message is first offered to context help once it is built.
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
        if (LOWORD(wParam) == 0)
            ICON_MainDeactivated(DOC_ChartWindow());
        // The status bar refresh and a waiting paste come with their parts.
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
        APP_UpdateEditMenu(w, true);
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
        if (ICON_KeyMessage(DOC_ChartWindow(), msg, (UINT)wParam) && msg != WM_KEYUP)
            return 0;
        break;
    default:
        // Keys (next/previous object, paging, arrows, add-box keys), the F1
        // timer, menu help and pop-up states are handled by their parts.
        break;
    }
    return DefWindowProc(w, msg, wParam, lParam);
}
