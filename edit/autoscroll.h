#pragma once
// Autoscroll while a captured gesture is dragged beyond the window: timer 1
// (80 ms) runs while the point lies outside the usable client rectangle.
#include "platform/types.h"

// Starts the timer when the chart point lies outside the usable client
// rectangle (client area less scroll bars and shown rulers, its left edge in
// by one unit) and stops it when the point is back inside.
void AUTO_Check(HWND chartWnd, POINT pt);
void AUTO_Stop(HWND chartWnd);
// Timer 1: one scroll step towards the point that matters, with the running
// gesture's outline erased before and drawn again after.
void AUTO_Step(HWND chartWnd);
// The usable client rectangle in chart units.
RECT AUTO_UsableRect(HWND chartWnd);
