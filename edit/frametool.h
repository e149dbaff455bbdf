#pragma once
// The Frame tool: an outline dragged around boxes becomes a frame (kind
// 0x83) around those that lie wholly inside it, 40 units larger than their
// union; around no box nothing is made.
#include "platform/types.h"
#include "store/objref.h"

// Press, move and release of the Frame tool (chart units).
void FRAMETOOL_Message(HWND chartWnd, UINT msg, WPARAM keys, POINT pt);

enum : int { FRAME_MADE = 0, FRAME_NOTHING_ENCLOSED = 1, FRAME_TOO_BIG = 2 };
// A frame from the chart's frame prototype around every box of the chart
// that is not listed and lies wholly inside the rectangle; made the only
// selected object and recorded ("&Undo Frame Draw"). FRAME_MADE,
// FRAME_NOTHING_ENCLOSED (nothing made, nothing recorded), FRAME_TOO_BIG
// (the chart would no longer fit: shown, taken out again, the entry reset)
// or 3021.
int FRAMETOOL_CreateFromRect(HWND chartWnd, const RECT& r, ObjRef* out = nullptr);
