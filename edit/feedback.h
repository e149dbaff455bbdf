#pragma once
// Selection feedback drawn on the chart window with inverting raster
// operations (a second drawing removes it; the chart is never repainted for
// it), the handle squares and their size, and the captured outline gestures'
// context.
#include "platform/gdi.h"
#include "store/objref.h"

// HandleHalfSize: 10 chart units in pixels at the Actual Size mapping,
// measured the first time it is needed (again only while both are 0).
SIZE FEED_HandleHalfSize(HWND chartWnd);
// The half size handles are drawn and hit with: the full one at Actual Size,
// half of it otherwise.
SIZE FEED_DisplayHalfSize(HWND chartWnd, bool actualSize);

// Shows the feedback of every selected object (then the add-box icons when
// CurrentTool is None and CurrentBox is a box), or hides it; each only when
// it is not already so.
void FEED_Show(HWND chartWnd);
void FEED_Hide(HWND chartWnd);
// Draws one object's feedback once (on when it was off, off when it was on).
void FEED_Toggle(HWND chartWnd, ObjRef obj);
// The paint pass's selection marks on its (mapped, clipped) context.
void FEED_PaintMarks(HWND chartWnd, HDC dc);

// Handle n (1..8) of a rectangle in chart units: 1 top-left, 2 top-centre,
// 3 top-right, 4 middle-left, 5 middle-right, 6 bottom-left, 7 bottom-centre,
// 8 bottom-right; centres rounded towards the left and top.
POINT FEED_HandlePoint(const RECT& r, int n);

// Captured outline gestures: take the capture, the CaptureDC (chart mapping,
// hollow brush, R2_NOT, transparent, dotted window-text pen) and the
// Captured flag; and give them back.
void FEED_BeginOutline(HWND chartWnd);
void FEED_EndOutline(HWND chartWnd);
// Draws the tracking rectangle on the CaptureDC (twice removes it).
void FEED_DrawTrackRect();
// The CaptureDC's mapping again (after the view scrolled).
void FEED_RemapOutline(HWND chartWnd);
