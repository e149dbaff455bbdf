#pragma once
// The six add-box icons around the current box: their bitmaps, layout in
// pixels of the chart window, drawing, pressing, erasing and hiding.
#include "platform/gdi.h"
#include "store/objref.h"

// Bitmaps in the order the program loads them: manager up, down, peer up,
// down, assistant up, down, and the greyed manager, peer and assistant.
constexpr int ICON_BITMAP_COUNT = 9;
// The program's loaded bitmaps (kept by the caller); null: none.
void ICON_UseBitmaps(const HBITMAP* bitmaps);

// Computes the six rectangles (and with withZone the IconZone) for the box;
// sets icons-shown and icons-active.
void ICON_Layout(HWND chartWnd, ObjRef box, bool withZone);
// Lays the icons out and draws each offered one released (greyed on a
// protected chart).
void ICON_Draw(HWND chartWnd, ObjRef box, bool withZone);
// The same on the paint pass's context (chart mapping, clipped).
void ICON_DrawOn(HWND chartWnd, HDC paintDC, ObjRef box);
// Repaints the six rectangles at once without the icons.
void ICON_Erase(HWND chartWnd);
// When icons are shown: erases them, clears icons-shown, icons-active and CurrentBox.
void ICON_Hide(HWND chartWnd);
// The same without drawing: no icons shown or active, no CurrentBox, no
// rectangles, no zone.
void ICON_Forget();
// The icon whose rectangle holds the pixel (index order), ICON_NONE on a
// protected chart or outside every icon.
int ICON_AtPoint(HWND chartWnd, POINT px);
// Whether icons are active and the icon's rectangle is not empty.
bool ICON_Offered(int icon);
// Draws the pressed or released picture; ICON_NONE does nothing.
void ICON_Press(HWND chartWnd, int icon);
void ICON_Release(HWND chartWnd, int icon);
// Whether the pixel lies inside the IconZone.
bool ICON_InZone(POINT px);
// Whether the last layout made an IconZone.
bool ICON_HasZone();
