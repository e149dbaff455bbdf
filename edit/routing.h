#pragma once
// The routing of the chart window's messages: which gesture receives each
// mouse, activation and timer message (the add-box icons first where they
// are active, then the dispatcher), the ignored activating click, cursors.
#include "platform/gdi.h"
#include "store/objref.h"

// The chart window's hook: true when the message was taken (*result set).
bool MOUSE_Route(HWND chartWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
// The paint pass's selection marks (the chart window's other hook).
void MOUSE_PaintMarks(HWND chartWnd, HDC dc);
// The current box, for the update pass's scroll into view.
ObjRef MOUSE_CurrentBox(ObjRef doc);
// A new chart was shown: a selected top box becomes the current box.
void MOUSE_ChartShown(HWND chartWnd);
