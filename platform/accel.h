#pragma once
// Accelerator tables, matched in the message loop.
#include "platform/msgqueue.h"
#include "platform/types.h"

// The table by resource name (RES_FindAccel); 0 when missing.
HACCEL LoadAccelerators(HINSTANCE inst, const char* name);
// A key press matching the table sends WM_COMMAND (wParam the command,
// HIWORD(lParam) 1) to w, after WM_INITMENU; when the command's item in w's menu
// is grayed or disabled, nothing is sent. TRUE when the key matched.
int TranslateAccelerator(HWND w, HACCEL table, MSG* msg);
