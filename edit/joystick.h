#pragma once
// The chart window's joystick scroller (class "ChartJoystickClass") in the
// corner between the scroll bars: a 3 by 3 grid; holding the left button on
// an outer cell scrolls that way every 25 ms.
#include "platform/window.h"

LRESULT SCRL_JOYSTICKWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
// The scroll direction of a cell (column and row 0 to 2); the centre has none.
int JOY_Direction(int col, int row);
// The cell (row * 3 + column) under a point of the joystick, -1 outside it.
int JOY_CellAt(HWND w, POINT p);
