#pragma once
// The drawing area of the chart window: where dragged points and shapes may
// go (the chart extent, its top raised or lowered by what is selected), and
// keeping points and moved rectangles inside it.
#include "platform/types.h"
#include "store/objref.h"

// What the area is computed for: a moved or resized selection may rise as
// far as its managers allow; otherwise only the considered boxes count.
enum : int { AREA_PLAIN = 0, AREA_MOVING = 1, AREA_RESIZING = 2 };

// Computes and stores the drawing area (chart units).
RECT AREA_Compute(HWND chartWnd, int purpose = AREA_PLAIN);
// The same arithmetic without the window's one-pixel inset (tests).
RECT AREA_ChartRect(HWND chartWnd, int purpose);
// A point outside the area goes to the nearest edge or corner.
POINT AREA_ClampPoint(POINT p);

// Sticky edges of a moved rectangle.
enum : int { AREA_STICKY_LEFT = 1, AREA_STICKY_RIGHT = 2, AREA_STICKY_TOP = 4, AREA_STICKY_BOTTOM = 8 };
// Forgets the sticky edges (at the start of every gesture).
void AREA_ResetSticky();
// Moves *r by the pointer's step from `from` to `to`, keeping its size and
// keeping it inside the area: against an edge it stays there while the
// pointer is beyond, following the pointer only along the edge.
void AREA_MoveRect(RECT* r, POINT from, POINT to);
