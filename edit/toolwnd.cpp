// Tools palette window: creation; its buttons come with the drawing tools.
#include "edit/toolwnd.h"

#include "edit/help.h"
#include "platform/metrics.h"

namespace {

HWND palette = 0;

}  // namespace

LRESULT TOOL_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT taken = 0;
    if (HELP_Filter(w, msg, wParam, lParam, &taken, HELPAREA_TOOLS))
        return taken;
    if (msg == WM_DESTROY && w == palette)
        palette = 0;
    return DefWindowProc(w, msg, wParam, lParam);
}

HWND TOOL_Create(HWND mainWnd)
{
    int caption = GetSystemMetrics(SM_CYCAPTION);
    palette = CreateWindow("ToolClass", "Tools", WS_POPUP | WS_CAPTION | WS_SYSMENU, 400,
                           caption + GetSystemMetrics(SM_CYMENU) - 1, 97, caption + 20, mainWnd, 0);
    return palette;
}

HWND TOOL_Window() { return palette; }
