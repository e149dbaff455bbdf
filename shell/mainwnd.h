#pragma once
// The main window's procedure and command dispatch.
#include "platform/window.h"

LRESULT MDI_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
// Carries out a menu command or accelerator (2001 to 2063); other numbers, and
// the commands whose parts are not built yet, are ignored.
void MDI_Command(HWND mainWnd, int command);
// What the program does with a command number.
enum : int { CMD_UNKNOWN, CMD_NOT_BUILT, CMD_BUILT };
int MDI_CommandState(int command);
// Lays the chart window and the status bar out in the main window's client area.
void MDI_LayoutChildren(HWND mainWnd);
