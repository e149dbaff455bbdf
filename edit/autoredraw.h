#pragma once
// Automatic Redraw (2055): every box measured and sized again, every work
// group arranged again and the whole chart laid out, removing manual changes.
#include "platform/types.h"

void EDIT_CmdAutoRedraw(HWND mainWnd);
