#pragma once
// The Edit menu's Copy To command: the Copy To dialog, the name checked, the
// question before replacing a file, and the writer of the chosen format for
// the selection, heading and manager column on.
#include "platform/types.h"

// 0, or the message number that was shown in a "Sorry! " box.
int FILE_CmdCopyTo(HWND mainWnd);
