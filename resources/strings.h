#pragma once
// The editor's string table.
#include <cstddef>
#include "platform/resource.h"

extern const RES_StringEntry RES_EditorStrings[];
extern const size_t RES_EditorStringCount;
