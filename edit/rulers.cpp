// Ruler windows: default behaviour until the rulers' drawing is built.
#include "edit/rulers.h"

LRESULT RULE_HORZWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(w, msg, wParam, lParam);
}

LRESULT RULE_VERTWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(w, msg, wParam, lParam);
}
