#pragma once
// Adding boxes at the add-box icons: one box with Enter Information, counted
// boxes with Shift, the tree places, work-group frame membership and the
// roll-back when the chart would grow too large.
#include <string>
#include "platform/types.h"
#include "store/objref.h"

// Links a new box (made by CHART_CreateBox, not yet in the tree) at an icon's
// place against box x, enters it into a work-group frame when due, sets the
// levels and lays out the changed work groups. 0, or 3021 (a frame could not
// be made; the box is linked all the same) or -1 (x offers no such place).
int ADD_LinkAt(ObjRef doc, ObjRef newBox, ObjRef x, int icon);

// A single click (or Alt+key) on icon k of box x.
void ADD_OneBox(HWND chartWnd, ObjRef x, int icon);
// Shift held when a click or Alt+key on icon k is released.
void ADD_CountOne(HWND chartWnd, int icon);
// Shift released while counting (or a click released without Shift).
void ADD_CountedBoxes(HWND chartWnd, ObjRef x);
// A running count ends as Cancelled (another icon, a key of no icon, the
// main window deactivated), with "Adding multiple boxes: cancelled".
void ADD_CancelCount(HWND chartWnd);
// The Shift key came up.
void ADD_ShiftReleased(HWND chartWnd);

// "Adding multiple boxes: " and the count with " box" or " boxes".
std::string ADD_CountText(int count);
