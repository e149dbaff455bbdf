#pragma once
// What deleting the selection takes with it, worked out before anything goes,
// so that the undo journal can copy all of it and the deletion only has to
// carry it out.
//
// - Selected boxes, labels, frames, pasted pictures and auxiliary lines go.
//   Connector lines never go on their own (they go with their box), nor do
//   work-group frames (the layout keeps them).
// - The top box goes only when exactly one box is left directly under it
//   afterwards; that box becomes the top box. Otherwise it stays, so that a
//   chart always keeps its top box.
// - A work-group frame of a box that goes, every auxiliary line attached to
//   an object that goes (again for lines attached to such lines), and every
//   frame whose members all go, go too.
// - Frames that keep some members lose the others.
#include <vector>
#include "platform/types.h"
#include "store/objref.h"

struct DEL_Set {
    std::vector<ObjRef> deleted;   // selected ones first, in selection order
    std::vector<ObjRef> changed;   // frames that only lose members
    ObjRef newTop = NULL_REF;      // the box that takes the top box's place, or null
};

// Works out the set for the chart window's selection.
void DEL_Collect(HWND chartWnd, ObjRef doc, DEL_Set* out);
