#pragma once
// Deleting the selection: the work of Clear, also done by Cut and by undo.
// What goes is worked out first (store/deletion.h); then frames that stay
// lose the members that go, boxes leave the tree (their children take their
// places) with their connector lines, the other objects leave the ring, and
// the managers left behind are laid out again upward. The selection is empty
// afterwards. No undo entry is recorded; the chart update pass is the caller's.
#include "platform/types.h"

void EDIT_DeleteSelection(HWND chartWnd);
