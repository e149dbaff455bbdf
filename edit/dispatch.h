#pragma once
// The dispatcher of the chart window's mouse messages: double click, moves,
// button ups passed on by DragMode, the right-button tool toggle and the
// left press (handles, empty chart, no-object press, Shift+click, click,
// current box). The routing in front of it is MOUSE_Route.
#include "platform/types.h"

// msg: a mouse or timer-2 message; keys: its MK_* bits; px: client pixels.
void MOUSE_Dispatch(HWND chartWnd, UINT msg, WPARAM keys, POINT px);
// The tool gesture of DragMode Idle, Band and LabelPlace (step 4).
void MOUSE_ToolGesture(HWND chartWnd, UINT msg, WPARAM keys, POINT pt);
