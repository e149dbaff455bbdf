#pragma once
// The installer's string table.
#include <cstddef>

#include "platform/resource.h"

extern const RES_StringEntry INST_Strings[];
extern const size_t INST_StringCount;
