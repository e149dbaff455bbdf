#pragma once
// Fit to the chart extent: a chart too large for the page grid is narrowed
// from the leaves upward. The work groups whose members have no subordinates
// become lists; then, level by level above them, every manager of that level
// takes one vertical or column style, until the chart fits or no level is
// left. The few most compact choices so far are carried up from level to
// level, since the style that narrows the chart most may leave it too high
// for the levels above. Only the chosen
// arrangements of managers change: every box stays, under the same manager.
#include "store/objref.h"

struct LAY_FitResult {
    bool fits = false;        // the chart fits the extent now (the full update pass ran)
    long listGroups = 0;      // work groups of leaves made lists
    long columnGroups = 0;    // work groups above them given a vertical or column style
    int levels = 0;           // levels above the leaves that were changed
};

// Fits the chart of a document whose update pass failed with 3041 (its boxes
// measured and arranged). 0 when it fits (the full pass ran), 3041 when it
// does not even after every level, 3021.
int LAY_FitToExtent(ObjRef doc, LAY_FitResult* result);

// How far the arranged chart fills the extent, from the top box's branch
// extents: its width over the extent's width and its height over the
// extent's height (above 1: too large).
void LAY_ExtentSize(ObjRef doc, double* width, double* height);
