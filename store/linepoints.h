#pragma once
// The points of a line record: the first point (placePoint), the points
// between in the point block (morePoints, 5 bytes each: x, y, a spare byte)
// and the last point (endPoint).
#include <vector>
#include "platform/types.h"
#include "store/objref.h"

constexpr int OBJ_MAX_LINE_POINTS = 65;

// Every point of a line, first to last.
std::vector<POINT> OBJ_LinePoints(ObjRef line);
// Replaces the points (2 to 65); the point block is reallocated when the count
// changes; bounds are recomputed. 0, 3041 for a count outside 2..65, or 3021
// (the line keeps its old points).
int OBJ_SetLinePoints(ObjRef line, const std::vector<POINT>& pts);
// bounds from all the points.
void OBJ_RecomputeLineBounds(ObjRef line);
