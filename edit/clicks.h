#pragma once
// Selecting by click and Shift+click, with connector groups: a stem line
// alone; a branch or bar line as its box's branch line and the bar lines
// hung from it.
#include "platform/types.h"
#include "store/objref.h"

// The lines selected together with a line (itself for every line but a
// branch or bar line).
int CLICK_GroupOf(ObjRef line, ObjRef* out, int cap);
// Adds an object to the selection (a connector line: its group) and shows
// the added feedback when the feedback is shown. segment: 1-based line
// segment to mark, 0 for every segment (lines) or none. false when the list
// could not grow.
bool CLICK_Add(HWND chartWnd, ObjRef obj, int segment);
// Takes an object (a connector line: its group; a line segment: that
// segment) out of the selection, hiding its feedback.
void CLICK_Remove(HWND chartWnd, ObjRef obj, int segment);
// A press on HitObject: with Shift it toggles the object; without, an
// unselected object becomes the only selected one (JustSelected).
void CLICK_ObjectPress(HWND chartWnd, bool shift);
