#pragma once
// Points and life of line records (connector and auxiliary lines): creation
// into the chart, offsets, hiding, deletion, and the full point list.
#include <vector>
#include "platform/types.h"
#include "store/objref.h"

// Creates a line of `kind` styled from `styleFrom` (its prototype's style when
// null), gives it the next objectId and links it into the ring; 0 or 3021.
int LINE_Create(ObjRef doc, int kind, ObjRef styleFrom, ObjRef* out);
// Takes a line out of the ring and frees it; *line becomes null.
void LINE_Delete(ObjRef doc, ObjRef* line);
// Connector geometry relative to the positioning box: first and last point.
void LINE_SetOffsets(ObjRef line, long x1, long y1, long x2, long y2);
// A hidden connector: the last point on the first.
void LINE_Hide(ObjRef line);
bool LINE_IsHidden(ObjRef line);

// Every point of a line, first to last.
std::vector<POINT> LINE_Points(ObjRef line);
// Replaces the points (2 to 65); the point block is reallocated when the count
// changes; bounds are recomputed. 0 or 3021 (the line keeps its old points).
int LINE_SetPoints(ObjRef line, const std::vector<POINT>& pts);
// Moves every point and the bounds by (dx, dy); 0 or 3041 when a point would
// leave the coordinate range (the line is then unchanged).
int LINE_Move(ObjRef line, long dx, long dy);
// bounds from all the points.
void LINE_RecomputeBounds(ObjRef line);
