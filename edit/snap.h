#pragma once
// Snapping points to the grid of the chart (320 units per inch): 1/8 inch,
// or 1/16 with fine snap; 0.25 cm, or 0.125 cm with fine snap on metric charts.
#include "platform/types.h"
#include "store/objref.h"

// A value snapped as the chart's metric and fine-snap flags say.
int SNAP_Value(int v, bool metric, bool fine);
// The point snapped (whether or not the chart's snap flag is set).
POINT SNAP_Point(ObjRef doc, POINT p);
// The rectangle moved by the change of its top-left corner.
RECT SNAP_Rect(ObjRef doc, const RECT& r);
// Whether the chart snaps mouse points.
bool SNAP_On(ObjRef doc);
