#pragma once
// Resizing shaped objects by one of the eight handles of a selected one: the
// outline grows and shrinks about its centre, never below the minimum size;
// with Shift every selected shaped object and attached line is scaled with
// the group's outline. Frames show handles but are not resized.
#include "platform/types.h"
#include "store/objref.h"

// A press on handle n (1..8) of the selected shaped object HitObject.
void RESIZE_Start(HWND chartWnd, int handle, WPARAM keys, POINT pt);
// Moves and the release of DragMode Resize.
void RESIZE_Drag(HWND chartWnd, UINT msg, WPARAM keys, POINT pt);
void RESIZE_DrawOutline(HWND chartWnd);

// The cursor of a handle: 9004 for 1 and 8, 9003 for 2 and 7, 9005 for 3
// and 6, 9002 for 4 and 5.
int RESIZE_CursorOf(int handle);
// The outline after the pointer moved by (dx, dy) on handle n: the dragged
// edges move by the pointer's movement, the opposite ones the other way; a
// width or height below the minimum is not taken.
RECT RESIZE_Track(const RECT& outline, int handle, long dx, long dy, SIZE minimum);
// The group's minimum size: its rectangle shrunk about its centre until its
// narrowest member reaches that member's minimum (members of no extent on an
// axis do not count on it).
SIZE RESIZE_GroupMinimum(HWND chartWnd, const RECT& group);
// Maps the marked (single) or selected (group) objects from one rectangle to
// another, as the release does: recorded as "&Undo Resize", laid out. 0, or
// the message number shown.
int RESIZE_Apply(HWND chartWnd, const RECT& from, const RECT& to, bool single);
