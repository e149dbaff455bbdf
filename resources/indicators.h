#pragma once
// Add-box indicator bitmaps, 15 x 15: "indpu", "indpd", "indpugr" (peer and
// subordinate), "indmu", "indmd", "indmugr" (managers), "indsu", "indsd",
// "indsugr" (assistant), and the same names with an "e" in front for displays of
// 72 dots per inch or less.
#include <cstddef>
#include "platform/resource.h"

constexpr int RES_INDICATOR_COUNT = 18;
constexpr int RES_INDICATOR_SIZE = 15;
extern const RES_BitmapEntry RES_IndicatorBitmaps[RES_INDICATOR_COUNT];
