#pragma once
// MoveBoxesMode: with the Tools window hidden, a box dragged out of its
// icons' zone takes the selected boxes along; resting on another box (100 ms,
// timer 3) shows that box's icons, and releasing over one of them moves the
// selected boxes to that place in the tree (recorded as "&Undo Box Move").
// The boxes travel through a private object block, deleted and pasted back
// with their ids; frames and lines that named them name them again.
#include "platform/types.h"


// The drag left the icon zone (every move outside it; once is enough).
void BOXMOVE_Start(HWND chartWnd);
// Timer 3 (fromTimer) or a captured move: the box under the pointer offers
// its icons as drop targets.
void BOXMOVE_Hover(HWND chartWnd, bool fromTimer);
// The drop on icon k of CurrentBox.
void BOXMOVE_MoveTo(HWND chartWnd, int icon);
// Undoing a move: the selected boxes (the moved ones, by the ids of the
// undo copy) go and are made again from the copy with their ids; the lines
// and frames that named them name them again. 0 or 3021.
int BOXMOVE_RestoreMoved(HWND chartWnd, HGLOBAL copy);
// Whether the selection may be moved: boxes only count, and the top box
// never moves.
bool BOXMOVE_SelectionMovable(HWND chartWnd);
