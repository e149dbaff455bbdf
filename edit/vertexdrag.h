#pragma once
// Dragging the vertices of a selected attached line with the Pointer: an
// inner vertex (rubber lines to both neighbours), a free end (one rubber
// segment), or an attached end, which slides along the outline of the
// object it is attached to.
#include "platform/types.h"

// A press on vertex n (1-based) of the selected line HitObject.
void VERTEX_Start(HWND chartWnd, int vertex, WPARAM keys, POINT pt);
// Moves and the release of DragMode VertexDrag, FreeEndDrag and AttachedEndDrag.
void VERTEX_Drag(HWND chartWnd, UINT msg, WPARAM keys, POINT pt);
void VERTEX_DrawRubber(HWND chartWnd);
