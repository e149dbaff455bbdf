#pragma once
// Walking the chart with the keyboard: Up to the manager, Down to the first
// child, Right and Tab to the next box of the level (from the last box of a
// level on to the first of the next, from the last of the deepest level to
// the top box), Left and Shift+Tab back the same way; Home to the top box,
// End to the last box of the deepest level. Shift with an arrow key extends
// the selection.
#include "platform/types.h"
#include "store/objref.h"

enum : int { NAV_UP, NAV_DOWN, NAV_NEXT, NAV_PREVIOUS, NAV_FIRST, NAV_LAST };

// The box a move leads to from `current` (for every move but Home and End
// only when it is a box); null for none, which selecting takes as the top
// box. Every search ends within twice the chart's box count of steps.
ObjRef KEYNAV_Target(ObjRef doc, ObjRef current, int move);
// The move of a key (VK_UP ... VK_TAB, VK_HOME, VK_END), -1 for other keys.
int KEYNAV_MoveOfKey(UINT vk, bool shift);
// A key of the main window: the target (the top box for none) selected,
// added to the selection with Shift (not with Tab), made CurrentBox and
// brought into view. False when the key is no navigation key or nothing
// can be selected.
bool KEYNAV_Key(HWND chartWnd, UINT vk, bool shift);
