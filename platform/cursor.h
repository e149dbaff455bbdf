#pragma once
// Mouse cursors.
#include "platform/types.h"

// Predefined cursors (LoadCursor with instance 0).
enum : int {
    IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515, IDC_UPARROW = 32516,
    IDC_SIZE = 32640, IDC_ICON = 32641,
};

// inst 0: a predefined cursor; otherwise the program's cursor resource of that number
// (RES_FindCursor). 0 when there is none.
HCURSOR LoadCursor(HINSTANCE inst, int id);
// Answers the previous cursor.
HCURSOR SetCursor(HCURSOR c);
HCURSOR GetCursor();
int ShowCursor(BOOL show);
BOOL GetCursorPos(POINT* p);
BOOL SetCursorPos(int x, int y);
// The cursor's resource or predefined number (tests).
int PLT_CursorId(HCURSOR c);
