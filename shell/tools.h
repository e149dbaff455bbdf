#pragma once
// Showing and hiding the Tools palette (Manual Drawing Tools, 2054).
#include "platform/window.h"

bool APP_ToolsShown();
// Shows the palette without activating it, or hides it; the menu item is
// checked while it is shown.
void APP_ShowTools(HWND mainWnd, bool show);
