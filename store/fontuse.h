#pragma once
// Use counts of the chart's font table, kept by the font table (render/).
#include "store/objref.h"

// One more object uses font `number` of the document's chart.
void FONT_AddUse(ObjRef doc, int number);
// One use of font `number` ends; unused fonts are freed by the collection before a save.
void FONT_ReleaseUse(ObjRef doc, int number);
