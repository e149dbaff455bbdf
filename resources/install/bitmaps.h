#pragma once
// The installer's bitmaps: the door Cancel button (up and pressed) and the
// product and maker logos, drawn white and grey on black.
#include <cstddef>

#include "platform/resource.h"

enum : int {
    IDB_DOORUP = 100,
    IDB_DOORDOWN = 101,
    IDB_PRODUCTLOGO = 102,
    IDB_MAKERLOGO = 103,
};
constexpr int INST_DOOR_WIDTH = 46;
constexpr int INST_DOOR_HEIGHT = 38;

// The table (built on first use; lives for the whole run).
const RES_BitmapEntry* INST_Bitmaps(size_t* count);
