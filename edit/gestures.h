#pragma once
// The gestures of the manual drawing tools, the box moves, the paste onto a
// box and the Tools palette plugged into the editing routes.
#include "platform/types.h"

// Sets their entries of MOUSE_Routes (startup).
void EDIT_ConnectGestures();
// The running gesture's feedback (band, label square, move or resize
// outline, rubber lines) drawn once on the capture context: before a scroll
// it erases it, after the scroll it draws it at its new place.
void EDIT_DrawGestureOutline(HWND chartWnd);
