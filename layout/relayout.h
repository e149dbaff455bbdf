#pragma once
// Relayout upward: after a box changed, its work group and the groups of its
// managers are arranged again while their extents change; and the branch
// extents of a box moved by hand, carried up its managers.
#include "store/objref.h"

// Re-arranges the box and its managers (at least the box and its manager,
// then upward while extents change), rebuilding connector lines on the way.
// 0, or 3041 when a value did not fit its 16-bit field.
int LAY_RelayoutUpward(ObjRef doc, ObjRef box);

// Branch extents after a box was moved by hand: the box and its managers take
// extents from their children's; assistants moved this way are placed again.
// 0, or 3041 when an extent did not fit its 16-bit field (it is clamped).
int LAY_UpdateBranchExtents(ObjRef doc, ObjRef box);
