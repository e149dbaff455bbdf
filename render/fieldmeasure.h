#pragma once
// Measuring a box's field lines in their fonts on the reference context.
#include "platform/types.h"
#include "store/fields.h"
#include "store/objref.h"

// Width and height in chart units of the field line at (position, line);
// with a sample text, an empty uncompressed line is measured as the sample.
// FLD_ERR_ARGUMENT (and 0 by 0) when no field stands there.
int TEXT_MeasureLine(ObjRef doc, ObjRef box, int position, int line, const char* sample, SIZE* out);
// The four text measurements of a box (sample "abcdefghijkl" for the width
// when every line is empty), without storing them.
FLD_TextMetrics TEXT_BoxMetrics(ObjRef doc, ObjRef box);
