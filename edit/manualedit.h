#pragma once
// How the manual changes of the drawing tools and the box moves end: the
// undo entry, the update pass (its failure shows "Unable to complete
// operation. Resulting chart would exceed maximum chart size." and undoes
// the change at once), the change level.
#include <vector>
#include "layout/updatepass.h"
#include "platform/types.h"
#include "store/objref.h"

// Update pass steps a manual change skips: nothing is re-arranged or sized,
// and the chart keeps its place, so what was moved by hand stays.
constexpr int EDIT_MANUAL_PASS = PASS_SKIP_PROPAGATE | PASS_SKIP_SIZING | PASS_SKIP_PLACEMENT | PASS_SKIP_COMPACTION;

// Records the entry (kind, text) and lays the chart out; on success the
// change level becomes at least `level`. Answers the pass's result (0, or
// 3041 after the message and the undo).
int EDIT_RecordAndLayOut(HWND chartWnd, int kind, int textId, int level, int skip = 0);
// The update pass of a change recorded before it was made, with the same
// failure handling; the change level on success.
int EDIT_LayOutManual(HWND chartWnd, int level, int skip);
// The chart must still fit into the chart extent (a chart past the top or
// left edge is shifted back); false after the message when it does not.
bool EDIT_ExtentFits(HWND chartWnd);
// A new record (not yet in the ring) takes the chart's next object id and
// goes into the ring as its newest object.
void EDIT_LinkNew(ObjRef doc, ObjRef obj);
// Records an entry that saves a copy of the selection with `extras` (objects
// that the change moves along) counted in; the selection is as it was after.
int EDIT_RecordWith(HWND chartWnd, int kind, int textId, const std::vector<ObjRef>& extras);
