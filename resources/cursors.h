#pragma once
// The editor's cursors 9001 to 9013, 32 x 32.
#include <cstddef>
#include "platform/resource.h"
#include "resources/ids.h"


constexpr int RES_CURSOR_COUNT = 13;
constexpr int RES_CURSOR_SIZE = 32;
extern const RES_CursorEntry RES_EditorCursors[RES_CURSOR_COUNT];
