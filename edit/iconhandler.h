#pragma once
// The add-box icons' handling of the mouse (press, tracking, release) and of
// the keyboard (Alt with an arrow key, Insert or Page Down; Shift released).
#include "platform/types.h"

// A mouse message for the icons; px in client pixels.
void ICON_Handler(HWND chartWnd, UINT msg, WPARAM keys, POINT px);
// Timer 3: the hover of a drag.
void ICON_HoverTimer(HWND chartWnd);
// The icon an Alt+key stands for: Left LeftPeer, Right RightPeer, Up
// NewManager, Down MiddleManager, Insert Subordinate, Page Down Assistant;
// ICON_NONE for other keys, on a protected chart or when it is not offered.
int ICON_ForKey(HWND chartWnd, UINT vk);
// The main window's key messages (WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYUP);
// true when the icons took the key.
bool ICON_KeyMessage(HWND chartWnd, UINT msg, UINT vk);
// The main window was deactivated: a running count is cancelled.
void ICON_MainDeactivated(HWND chartWnd);
