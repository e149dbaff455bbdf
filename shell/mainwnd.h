#pragma once
// The main window's procedure and command dispatch.
#include "platform/window.h"

LRESULT MDI_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
// Carries out a menu command or accelerator (2001 to 2063); other numbers are ignored.
void MDI_Command(HWND mainWnd, int command);
// Lays the chart window and the status bar out in the main window's client area.
void MDI_LayoutChildren(HWND mainWnd);
