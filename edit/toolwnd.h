#pragma once
// The Tools palette (class "ToolClass").
#include "platform/window.h"

LRESULT TOOL_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
// Creates the palette, hidden, owned by the main window; 0 on failure.
HWND TOOL_Create(HWND mainWnd);
HWND TOOL_Window();
