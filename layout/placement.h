#pragma once
// Chart placement: absolute positions of every box and its connector lines,
// the chart's bounds, and the placement of the chart on its page grid by the
// Chart Alignment.
#include "platform/types.h"
#include "store/objref.h"

constexpr long PLACE_SHADOW = 16;
constexpr long PLACE_TEXT_EXTRA = 20;
constexpr long PLACE_FRAME_DROP = 40;

// placePoint and bounds of every box from `start` down (the start box from its
// manager's placePoint, or its relOffset without a manager), and the points
// of their connector lines; attached lines follow moved boxes. 0 or 3041
// when a coordinate leaves -32767..32767 (the chart is then partly placed).
int LAY_AbsolutePositions(ObjRef doc, ObjRef start);
// Places again, from the boxes' placePoints, the lines a connector rebuild of
// the box changes: its branch line and bars, its frame's stem, and its
// children's stem and branch lines. 0 or 3041.
int LAY_PlaceGroupLines(ObjRef doc, ObjRef box);
// A box's rectangle with its shadow and field text.
RECT LAY_BoxExtendedRect(ObjRef box);
// Union of the boxes of the tree (extended), the auxiliary lines attached to
// them and the frames holding them; false when there is no top box.
bool LAY_ChartBounds(ObjRef doc, RECT* out);
// Sets the top box's position by the Chart Alignment; 0 or 3041 when the
// chart needs more pages than the grid allows. *framesResult receives the
// result of the frame sync it runs first (0 or 3021), -1 when it ran none.
int LAY_PlaceChart(ObjRef doc, int* framesResult);
// The one-device-pixel nudge of the left and top alignments, in chart units.
long LAY_PixelNudge(ObjRef doc);
