#pragma once
// The 32 fill-pattern bitmaps "pat0" to "pat31" (16 x 16, four copies of an 8 x 8 tile).
#include <cstddef>
#include "platform/resource.h"

constexpr int RES_PATTERN_COUNT = 32;
extern const RES_BitmapEntry RES_PatternBitmaps[RES_PATTERN_COUNT];
