#pragma once
// The About dialog (template 7021), also the startup splash window.
#include "platform/dialog.h"

BOOL DLG_ABOUT(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// Registers the About template.
void APP_RegisterAboutTemplate();
