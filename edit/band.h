#pragma once
// The rubber band of the pointer (and of no tool): an outline dragged from a
// press on empty chart space; on release every object wholly inside it joins
// the selection.
#include "platform/types.h"
#include "store/objref.h"

// Button down, mouse move and button up of the band (chart units).
void BAND_Message(HWND chartWnd, UINT msg, POINT pt);
// The outline of the band and of the Frame tool: a press starts it (captured,
// DragMode Band), moves drag its corner inside the drawing area, the release
// erases it and ends the capture. True on that release, with the rectangle
// normalised in the state's trackRect.
bool BAND_Track(HWND chartWnd, UINT msg, POINT pt);
// Adds every object lying wholly inside the rectangle to the selection
// (hidden connector lines skipped; lines with every segment marked; a
// connector line with its group); refreshes the menus.
void BAND_SelectInside(HWND chartWnd, const RECT& band);
// The rectangle an object counts with: its bounds, inflated by 1 when empty.
RECT BAND_ObjectRect(ObjRef obj);
