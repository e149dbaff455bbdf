#pragma once
// The text form of a chart that "qlntool dump" prints.
#include <string>
#include "store/objref.h"

// First the chart line, then one line per object in ring order.
std::string QLT_DumpChart(ObjRef doc);
// A value in double quotes, an inner '"' written as \".
std::string QLT_Quote(const std::string& value);
