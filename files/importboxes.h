#pragma once
// Boxes made from the lines or rows of an imported file (outlines and
// delimited text): the file's columns mapped to the chart's fields, and new
// boxes styled like a neighbour.
#include <string>
#include <vector>
#include "store/objref.h"

// Field number whose name equals `name` exactly; 0 when none.
int IMP_FindField(ObjRef doc, const std::string& name);
// Maps every column name to a chart field, adding the fields the chart lacks
// (a name taken up to a NUL byte, as the chart keeps it; each added once).
// 0, 3038 when the fields would be more than a chart can have, or the message
// of a failed addition.
int IMP_MapColumns(ObjRef doc, const std::vector<std::string>& names, std::vector<int>* map);
// Stores one value per mapped column. 0 or a message number.
int IMP_StoreValues(ObjRef box, const std::vector<int>& map, const std::vector<std::string>& values);
// A new box in the ring, with its stem and branch lines, styled like `model`
// and with empty values; not yet in the tree. 0 or a message number.
int IMP_CreateBoxLike(ObjRef doc, ObjRef model, ObjRef* out);
// Takes back a box IMP_CreateBoxLike made (not in the tree) with its lines.
void IMP_DiscardBox(ObjRef doc, ObjRef box);
