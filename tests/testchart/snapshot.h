#pragma once
// A chart as text, to compare two charts or one chart before and after.
#include <string>
#include "store/objref.h"

// The document, fonts, prototypes, every object in ring order with its id,
// references as ids, blocks and points, and the notes.
std::string TC_Snapshot(ObjRef doc);
