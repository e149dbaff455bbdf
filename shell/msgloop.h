#pragma once
// The program's message loop.
#include "platform/msgqueue.h"

// A key filter offered every message after the accelerators (context help);
// TRUE when it took the message.
using APP_KeyFilter = BOOL (*)(MSG* msg);
void APP_SetKeyFilter(APP_KeyFilter filter);
// The modeless dialog that sees messages first (the field-position dialog); 0 for none.
void APP_SetModelessDialog(HWND dlg);
HWND APP_ModelessDialog();
// One message through the loop's order: the modeless dialog, the accelerator
// table "Acceltable" on the main window, the key filter, then translate and dispatch.
void APP_HandleMessage(HWND mainWnd, MSG* msg);
// Runs until WM_QUIT; answers its exit code.
int APP_MessageLoop(HWND mainWnd);
