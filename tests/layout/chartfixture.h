#pragma once
// Charts built straight through the store for layout tests: a heap owner
// window, a document with prototypes and a letter landscape page, and boxes
// with manual sizes.
#include "platform/types.h"
#include "store/objref.h"

struct ChartFixture {
    HWND owner = 0;
    ObjRef doc = NULL_REF;
    void setUp();
    void tearDown();
    // A linked box of the given size with manual width and height.
    ObjRef newBox(int width, int height);
    // The top box of the chart.
    ObjRef makeTop(int width, int height);
    // A new box linked by an insert way against `ref`, with levels set.
    ObjRef add(ObjRef ref, int how, int width, int height);
    ObjRef sub(ObjRef manager, int width = 400, int height = 200);
    ObjRef assistant(ObjRef manager, int width = 400, int height = 200);
    // Chooses a box's own arrangement (the pass propagates it).
    void choose(ObjRef box, int arrangement);
    // Arranges the box's group alone (both steps) after its children.
    void arrangeBranch(ObjRef box);
};

POINT FX_Rel(ObjRef box);
POINT FX_Abs(ObjRef box);
RECT FX_Ext(ObjRef box);   // branchLeft, 0, branchRight, branchBottom
// First and last point of a line.
RECT FX_Line(ObjRef line);
// Relative points (relOffset, endOffset) of a connector line.
RECT FX_LineRel(ObjRef line);
