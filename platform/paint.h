#pragma once
// Invalid areas and paint messages.
#include "platform/types.h"

// r nullptr: the whole client area.
BOOL InvalidateRect(HWND w, const RECT* r, BOOL erase);
BOOL ValidateRect(HWND w, const RECT* r);
// The pending invalid rectangle (not cleared); FALSE when none.
BOOL GetUpdateRect(HWND w, RECT* r, BOOL erase);
// Sends WM_PAINT at once when the window has an invalid area.
void UpdateWindow(HWND w);
// Puts what the window's surface holds on the screen before returning (a
// status line during a long operation, when no message is taken).
void PLT_RepaintNow(HWND w);
// Moves the pixels of the client area inside `scroll` (the whole client area
// when nullptr) by (dx, dy), within `clip` when given; what is uncovered
// becomes invalid, and a pending invalid area there moves along. Child
// windows stay where they are.
BOOL ScrollWindow(HWND w, int dx, int dy, const RECT* scroll, const RECT* clip);

// Rectangle helpers.
BOOL IsRectEmpty(const RECT* r);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
void SetRect(RECT* r, int left, int top, int right, int bottom);
void SetRectEmpty(RECT* r);
BOOL PtInRect(const RECT* r, POINT p);
void OffsetRect(RECT* r, int dx, int dy);
void InflateRect(RECT* r, int dx, int dy);
BOOL EqualRect(const RECT* a, const RECT* b);
