#pragma once
// Finding the object under the mouse: shaped objects by their rectangles
// (frames only on their free area, the later of nested frames), lines pixel
// by pixel within the handle size; and the handles of the selection.
#include "platform/types.h"
#include "store/objref.h"

struct HIT_Found {
    ObjRef obj = NULL_REF;
    int segment = 0;   // 1-based for a line, 0 otherwise
    POINT linePoint{};  // a line: the pixel of it found near the point, in chart units
};
// The object at a chart point; with preferSelected the selected shaped
// objects (no frames) are tried first. Sets HitObject and HitSegment.
bool HIT_Test(HWND chartWnd, POINT pt, bool preferSelected, HIT_Found* out = nullptr);
// The selection's handle at a chart point: n (1..8) for handle n of a shaped
// object, -n for vertex n of a line, 0 for none. Sets HitObject.
int HIT_Handle(HWND chartWnd, POINT pt);
// Whether a segment (chart units) passes within the line hit tolerance of a
// point; *at (when given) gets the segment's pixel found, in chart units.
bool HIT_NearSegment(HWND chartWnd, POINT a, POINT b, POINT pt, POINT* at);
// Whether a rectangle holds a point: left <= x < right, top <= y < bottom.
bool HIT_RectHolds(const RECT& r, POINT p);

// LineDDA's callback of the line test (data: the search record).
void LINE_FINDPT(int x, int y, void* data);
