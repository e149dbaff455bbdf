#pragma once
// Where Enter Information opens: beside the box being filled in, never over it when there is room,
// and always on the screen.
#include "platform/types.h"
#include "store/objref.h"

// The top left corner for a window of the given outer size beside the box (both in screen pixels):
// to its right, else its left, else below, else above; with room on no side, the side with most.
POINT INFO_PlaceBeside(const RECT& box, SIZE size, const RECT& screen);
// The box's rectangle on the screen, as the chart window shows it now.
RECT INFO_BoxOnScreen(HWND chartWnd, ObjRef box);
