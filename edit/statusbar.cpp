// Status bar window: creation and default painting until its display is built.
#include "edit/statusbar.h"

#include "platform/metrics.h"

namespace {

HWND bar = 0;

// Height of the system font (16 pixels) · 13 / 10.
constexpr int BarHeight = 16 * 13 / 10;

}  // namespace

LRESULT STAT_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DESTROY && w == bar)
        bar = 0;
    return DefWindowProc(w, msg, wParam, lParam);
}

HWND STAT_Create(HWND mainWnd)
{
    RECT rc;
    GetClientRect(mainWnd, &rc);
    bar = CreateWindow("StatusBarClass", "StatusBar", WS_CHILD, 0, rc.bottom - BarHeight, rc.right, BarHeight,
                       mainWnd, 0);
    return bar;
}

HWND STAT_Window() { return bar; }
int STAT_Height() { return BarHeight; }
