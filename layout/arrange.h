#pragma once
// Work-group arrangement: the horizontal and vertical steps that place a
// manager's assistants and subordinates relative to its top-left corner and
// recompute its branch extents. All arithmetic in 32 bits.
#include <unordered_set>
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

// Recomputes every box's arrangement and listed flag from its own choice and
// the lists above it (pre-order), creates or deletes the work-group frames of
// Framed List heads, and re-arranges the changed boxes; 0 or 3021.
int LAY_PropagateArrangements(ObjRef doc);
// Arranges every box of the set and, while extents change, its managers,
// deepest first (the effect of a relayout upward from each box). Empties the set.
void LAY_RelayoutSet(ObjRef doc, std::unordered_set<ObjRef>& boxes);
// Arranges every box of the chart bottom-up and rebuilds its connectors.
void LAY_RelayoutAll(ObjRef doc);
