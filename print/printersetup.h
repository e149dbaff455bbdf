#pragma once
// Printer Setup (command 2007, dialog 7016, DLG_PRINTERSETUP): chooses the
// default printer among the installed ones and opens a driver's own setup.
// Only our settings file changes, never the system's printers.
#include "platform/types.h"

enum : int { PSU_LIST = 101, PSU_SETUP = 156 };

BOOL DLG_PRINTERSETUP(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// On OK the chosen line becomes the "device" entry and every window hears of
// the change (WM_WININICHANGE "windows").
void PRNT_CmdPrinterSetup(HWND mainWnd);
