#pragma once
// The notes' part of a chart file image.
#include "files/chartimage.h"
#include "store/objref.h"

// Every note of the ring in ring order; an open note takes its window's text.
int CHF_NotesToImage(ObjRef doc, ChartImage* img);
// Makes note records from the image (already checked) as a ring of their own,
// not yet the chart's. 0 or 3021; on failure nothing is left behind.
int CHF_NotesFromImage(const ChartImage& img, ObjRef* ring);
// Frees a ring made above.
void CHF_FreeNoteRing(ObjRef ring);
// Frees the chart's notes and makes the given ring the chart's.
void CHF_InstallNoteRing(ObjRef ring);
