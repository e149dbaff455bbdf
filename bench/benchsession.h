#pragma once
// The editor's side of a benchmark program: editor resources and window
// classes, the file readers, and a main window owning the object heap.
#include "files/opensave.h"
#include "platform/window.h"
#include "resources/editor.h"
#include "shell/classes.h"
#include "store/heap.h"

inline LRESULT BENCH_PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

// The main window, or 0 when it or its heap cannot be made.
inline HWND BENCH_StartEditor()
{
    RES_UseEditorResources();
    APP_RegisterClasses(1);
    WNDCLASS wc;
    wc.lpfnWndProc = BENCH_PlainProc;
    wc.cbWndExtra = 8;
    wc.lpszClassName = "BenchMainClass";
    RegisterClass(wc);
    HWND main = CreateWindow("BenchMainClass", "bench", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, 0, 0);
    if (!main || !HEAP_Create(main))
        return 0;
    FILE_InstallReaders();
    return main;
}
