#pragma once
// Page grid arithmetic shared by layout and view mapping: the usable page,
// the chart extent and keeping a chart inside it.
#include "platform/types.h"
#include "store/objref.h"

constexpr long PAGE_GRID_LIMIT = 32000;   // chart units on each axis

// Usable page width and height (page less margins); either may be 0 or less
// for a damaged document, which every division here guards against.
long PAGE_UsableWidth(ObjRef doc);
long PAGE_UsableHeight(ObjRef doc);
// Whether the usable page is positive on both axes.
bool PAGE_IsUsable(ObjRef doc);
// Pages the chart may span across (down): floor(32000 / usable), 0 when unusable.
long PAGE_MaxPagesAcross(ObjRef doc);
long PAGE_MaxPagesDown(ObjRef doc);
// Chart extent: width and height of the largest whole number of pages in 32000.
long PAGE_ExtentWidth(ObjRef doc);
long PAGE_ExtentHeight(ObjRef doc);
// Pages needed for a length: ceil(length / usable), 1 when the usable size is 0 or less.
long PAGE_PagesFor(long length, long usable);

// Widens *into by r; the first rectangle (while *any is false) is taken as it is.
void PAGE_UniteRect(RECT* into, const RECT& r, bool* any);
// Bounding rectangle of every object of the ring; false for an empty chart.
bool PAGE_AllObjectsBounds(ObjRef doc, RECT* out);
// Shifts every object so that all lie inside the extent; 0, or 3041 (nothing
// moved) when the chart is wider or higher than the extent.
int PAGE_KeepInsideExtent(ObjRef doc);
// Moves one object by (dx, dy): shaped objects their bounds (a box without a
// manager its relOffset too), lines all their points; 0 or 3041.
int PAGE_MoveObject(ObjRef obj, long dx, long dy);
