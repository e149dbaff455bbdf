#pragma once
// Window classes for test programs.
#include "platform/window.h"

inline LRESULT TEST_PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

// Registers a test window class once per program.
inline void TEST_EnsureClass(const char* name, WNDPROC proc, UINT style = 0, COLORREF background = 0xFFFFFFFF,
                             int extraBytes = 0)
{
    if (GetClassInfo(name, nullptr))
        return;
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extraBytes;
    wc.lpszClassName = name;
    wc.background = background;
    RegisterClass(wc);
}
