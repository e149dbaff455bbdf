#pragma once
// The font table's part of a chart file image.
#include "files/chartimage.h"
#include "store/objref.h"

// Collects unused fonts, then copies the header and every used slot, highest
// first. 0 or 3021 (the chart has no font table).
int CHF_FontsToImage(ObjRef doc, ChartImage* img);
// Builds a new table from the image, each font's use count taken from the
// field lines of the boxes, the labels and the box and label prototypes the
// image holds. 0, 3021 or 3044. *table receives it.
int CHF_FontsFromImage(const ChartImage& img, HGLOBAL* table);
