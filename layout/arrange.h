#pragma once
// Work-group arrangement: the horizontal and vertical steps that place a
// manager's assistants and subordinates relative to its top-left corner and
// recompute its branch extents. All arithmetic in 32 bits.
#include "store/objref.h"

struct ArrangeResult {
    bool extentsChanged = false;   // branchLeft or branchRight changed
    bool heightChanged = false;    // branchBottom changed
};

// Horizontal then vertical step for one box; its children must carry valid extents.
ArrangeResult LAY_ArrangeBox(ObjRef doc, ObjRef box);
// Horizontal step: relOffset x of the children, branchLeft and branchRight.
bool LAY_ArrangeHorizontal(ObjRef doc, ObjRef box);
// Vertical step: relOffset y of the children and branchBottom.
bool LAY_ArrangeVertical(ObjRef doc, ObjRef box);
// Places only the assistants of a manager again (both axes) and widens its extents.
void LAY_PlaceAssistants(ObjRef doc, ObjRef box);
// Stem x of a manager: 40 for left-stem styles, else half its width.
int LAY_StemX(ObjRef box);
