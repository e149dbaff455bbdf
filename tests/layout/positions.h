#pragma once
// Where the layout put things, read back in the layout tests.
#include "store/objects.h"
#include "store/records.h"

inline POINT FX_Rel(ObjRef box) { return OBJ_Point(box, OF_relOffset); }
inline POINT FX_Abs(ObjRef box) { return OBJ_Point(box, OF_placePoint); }
// branchLeft, 0, branchRight, branchBottom
inline RECT FX_Ext(ObjRef box)
{
    return RECT{(int)OBJ_Get(box, OF_branchLeft), 0, (int)OBJ_Get(box, OF_branchRight),
                (int)OBJ_Get(box, OF_branchBottom)};
}
// First and last point of a line.
inline RECT FX_Line(ObjRef line)
{
    POINT a = OBJ_Point(line, OF_placePoint), b = OBJ_Point(line, OF_endPoint);
    return RECT{a.x, a.y, b.x, b.y};
}
// Relative points (relOffset, endOffset) of a connector line.
inline RECT FX_LineRel(ObjRef line)
{
    POINT a = OBJ_Point(line, OF_relOffset), b = OBJ_Point(line, OF_endOffset);
    return RECT{a.x, a.y, b.x, b.y};
}
