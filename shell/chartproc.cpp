// Chart window procedure: default behaviour until the chart window's paint
// pass and mouse handling are built.
#include "shell/chartproc.h"

LRESULT CHRT_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(w, msg, wParam, lParam);
}
