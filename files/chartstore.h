#pragma once
// Building the file image of a chart from the heap: record copies with their
// references turned into object IDs and the fields the file clears cleared.
#include "files/chartimage.h"
#include "store/objref.h"

// 0, 3021 (a working copy could not be had) or 3046 (a box or work-group frame
// without its line). Unused fonts are collected first.
int CHF_BuildImage(ObjRef doc, bool preferences, ChartImage* img);

// Object ID of the record a reference names; 0 for null.
DWORD CHF_IdOf(ObjRef ref);
