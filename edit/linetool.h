#pragma once
// The Line tool: a polyline clicked point by point, followed by a rubber
// segment between the clicks (DragMode LineDraw lasts from the first click
// to the last). A click on a box, label or attached line ends it there: one
// click from one box or label onto another makes a routed line (kind 0x05),
// more points an attached line (kind 0x06) through them; a double click ends
// it free; Escape cancels it.
#include <vector>
#include "platform/types.h"
#include "store/objref.h"

// Presses and double clicks of the Line tool (chart units).
void LINETOOL_Press(HWND chartWnd, UINT msg, WPARAM keys, POINT pt);
// Moves and button ups while the line is drawn.
void LINETOOL_Drag(HWND chartWnd, UINT msg, WPARAM keys, POINT pt);
// The rubber polyline drawn once more (the autoscroll's erase and redraw).
void LINETOOL_DrawRubber(HWND chartWnd);
// Escape, a command or a tool change while a line is drawn: nothing is
// made. False when no line was being drawn.
bool LINETOOL_Cancel(HWND chartWnd);
bool LINETOOL_Drawing();

// Shift's constraint of a point against the last one: horizontal when
// 2|dy| < |dx|, vertical when 2|dx| < |dy|, else the 45-degree diagonal of
// max(|dx|, |dy|) with the pointer's signs.
POINT LINETOOL_Constrain(POINT last, POINT p);
// Whether a line can start or end on an object of that kind: boxes, labels
// and attached lines (not frames, routed lines, connectors or pictures).
bool LINETOOL_EndKind(int kind);

// An attached line (kind 0x06) through the points, styled from the chart's
// auxiliary-line prototype, attached at its ends to `from` and `to` (null
// for a free end; a segment number for an end on a line), put into the
// chart and made the only selected object. 0, or 3021 (nothing made).
int LINETOOL_CreateAttached(HWND chartWnd, const std::vector<POINT>& points, ObjRef from, int fromSegment,
                            ObjRef to, int toSegment, ObjRef* out);
