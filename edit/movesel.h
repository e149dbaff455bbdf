#pragma once
// The Pointer's move of the selection: a press on a shaped object or an
// attached line waits (timer 2, 300 ms, or a move of 3 units across or more
// than 2 down) before the outline of the selection follows the mouse; the
// release moves the selection by the outline's travel. Moved boxes keep
// their new offsets from their managers (the chart's manual-change flag is
// set), frames take their members along, attached lines follow.
#include <vector>
#include "platform/types.h"
#include "store/objref.h"

// The press that may become a move (the selection step has run).
void MOVESEL_StartPending(HWND chartWnd, WPARAM keys, POINT pt);
// Timer 2: the pending move becomes a drag.
void MOVESEL_Timer(HWND chartWnd);
// Moves and the release of DragMode MoveSelection.
void MOVESEL_Drag(HWND chartWnd, UINT msg, WPARAM keys, POINT pt);
// The outline drawn once more (twice erases it).
void MOVESEL_DrawOutline(HWND chartWnd);

// The rectangle of the selected shaped objects (boxes with their field text
// above and below) and lines; with branches also the whole branch of each
// selected box that has no selected manager above it; with attachedOnly the
// only lines counted are attached auxiliary lines.
RECT MOVESEL_SelectionRect(HWND chartWnd, bool withBranches, bool attachedOnly);
// Moves the selection by (dx, dy) as a finished drag does: recorded as
// "&Undo Move", laid out, checked against the chart extent (undone when it
// no longer fits). 0, or the message number shown.
int MOVESEL_Apply(HWND chartWnd, long dx, long dy);
