#pragma once
// Building a chart in the heap from a checked file image.
#include "files/chartimage.h"
#include "store/objref.h"

// Checks the image, makes every object, prototype, list, font table and note,
// and only then replaces what the document held. Chart files are then laid
// out as their stored offsets say. 0, 3021 or 3044; on failure the document
// is as it was, except when the laid-out chart would overflow the chart
// extent (3044 with the chart in place, for the caller to discard).
int CHF_LoadImage(ObjRef doc, ChartImage* img, bool preferences);
