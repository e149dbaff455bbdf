#pragma once
// Accelerator tables, matched in the message loop.
#include <string>
#include "platform/msgqueue.h"
#include "platform/types.h"

// The table by resource name (RES_FindAccel); 0 when missing.
HACCEL LoadAccelerators(HINSTANCE inst, const char* name);
// A key press matching the table sends WM_COMMAND (wParam the command,
// HIWORD(lParam) 1) to w, after WM_INITMENU; when the command's item in w's menu
// is grayed or disabled, nothing is sent. TRUE when the key matched.
int TranslateAccelerator(HWND w, HACCEL table, MSG* msg);

// The keys of a table as menus show them: w's menus show, after the text of
// each item that names no key itself (no tab), the key of the table's first
// entry for its command ("&New" is shown as "&New\tCtrl+N"). 0 shows none.
void PLT_ShowAccelerators(HWND w, HACCEL table);
// The key shown for the command on w's menus ("Ctrl+N", "Shift+Del", "F3");
// empty when there is none.
std::string PLT_AcceleratorText(HWND w, UINT cmd);
