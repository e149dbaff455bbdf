#pragma once
// Scrolling the chart window: scroll bar requests, paging keys, the
// autoscroll step of a gesture dragged beyond the window, and the scroll
// bars' subclass. Positions count steps of 40 chart units.
#include "platform/types.h"

// Autoscroll directions (the joystick's cells name the same).
enum : int {
    SCROLL_NONE = 0,
    SCROLL_DOWNRIGHT = 1,
    SCROLL_DOWNLEFT = 2,
    SCROLL_UPRIGHT = 3,
    SCROLL_UPLEFT = 4,
    SCROLL_UP = 5,
    SCROLL_DOWN = 6,
    SCROLL_LEFT = 7,
    SCROLL_RIGHT = 8,
};

// The direction of a horizontal and a vertical component (-1, 0 or 1 each).
int SCRL_DirectionOf(int h, int v);
// The line step of a page of that many steps: a fifth, at least 1.
int SCRL_LineStep(int pageSteps);
// The page size in steps along the bar (window long 12).
int SCRL_PageSteps(HWND chartWnd, int bar);

// A scroll bar request (SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN,
// SB_THUMBPOSITION with its thumb position; others are ignored) on the
// horizontal (SB_HORZ) or vertical bar; true when the view moved.
bool SCRL_Request(HWND chartWnd, int bar, int request, int thumb);
// Moves to the scroll positions, clamped to the ranges: the usable client
// area scrolled at Actual Size, the window repainted in the other views,
// the rulers along; true when the view moved.
bool SCRL_ScrollTo(HWND chartWnd, int h, int v);

// Where a point lies against a rectangle: the direction to scroll, a point
// on a corner's boundary counting as the diagonal; SCROLL_NONE inside.
int SCRL_Direction(const RECT& r, POINT p);
// One autoscroll step in a direction: a tenth of a page (at least one step)
// on each axis it names while a gesture owns the mouse, a fifth otherwise.
// True when the view moved.
bool SCRL_Step(HWND chartWnd, int direction, bool gesture);
// Autoscroll's timer tick (the mouse routes' step): the running gesture's
// outline taken away, one step towards the point, the outline put back.
void SCRL_AutoscrollStep(HWND chartWnd, POINT pt);

// Page Up and Page Down: the vertical bar, with Ctrl the horizontal one.
void SCRL_PageKey(HWND chartWnd, UINT key, bool control);

// The scroll bars' subclass: context help first, then the standard procedure.
LRESULT SCRL_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
void SCRL_SubclassScrollBars(HWND chartWnd);
