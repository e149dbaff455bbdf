#pragma once
// Deleting the selection: the work of Clear, also done by Cut and by undo.
// What goes is worked out first (store/deletion.h); then frames that stay
// lose the members that go, boxes leave the tree (their children take their
// places) with their connector lines, the other objects leave the ring, and
// the managers left behind are laid out again upward. The selection is empty
// afterwards. No undo entry is recorded; the chart update pass is the caller's.
#include <vector>
#include "platform/types.h"
#include "store/objref.h"

void EDIT_DeleteSelection(HWND chartWnd);
// Takes boxes (never the top box) out of the tree and the chart with their
// own connector lines and work-group frames, the way the selection's boxes
// go; their children take their places. Frames, labels and lines that name
// them are left as they are: the caller points them elsewhere. The selection
// is empty afterwards.
void EDIT_DeleteBoxes(HWND chartWnd, const std::vector<ObjRef>& boxes);
