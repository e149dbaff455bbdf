#pragma once
// Window scroll bars (SB_HORZ, SB_VERT) and scroll bar controls (SB_CTL).
// Moving one sends WM_HSCROLL / WM_VSCROLL with the SB_* code in wParam and
// the position (for SB_THUMBTRACK and SB_THUMBPOSITION) in the low word of lParam,
// the control's handle in the high word (0 for window scroll bars).
#include "platform/types.h"

int SetScrollPos(HWND w, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND w, int bar);
void SetScrollRange(HWND w, int bar, int min, int max, BOOL redraw);
void GetScrollRange(HWND w, int bar, int* min, int* max);
void ShowScrollBar(HWND w, int bar, BOOL show);
// Tests and the input layer: the user moves a window scroll bar.
void PLT_ScrollBarAction(HWND w, int bar, UINT code, int pos);
