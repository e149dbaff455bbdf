#pragma once
// The chart window's joystick scroller (class "ChartJoystickClass").
#include "platform/window.h"

LRESULT SCRL_JOYSTICKWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
