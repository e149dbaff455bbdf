#pragma once
// Points and life of line records (connector and auxiliary lines): creation
// into the chart, offsets, hiding, deletion and moving (the point list is
// store/linepoints).
#include <vector>
#include "platform/types.h"
#include "store/linepoints.h"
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

// Moves every point and the bounds by (dx, dy); 0 or 3041 when a point would
// leave the coordinate range (the line is then unchanged).
int LINE_Move(ObjRef line, long dx, long dy);
