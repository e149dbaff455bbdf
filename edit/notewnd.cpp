// Note window: default behaviour until notes are built.
#include "edit/notewnd.h"

LRESULT NOTE_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(w, msg, wParam, lParam);
}
