#pragma once
// Tools palette buttons, 25 x 21: "vtool" + tool letter (m Pointer, b Frame,
// l Line, t Label) + state (u released, d pressed, s selected); the "etool" set
// is for displays of 72 dots per inch or less.
#include <cstddef>
#include "platform/resource.h"

constexpr int RES_TOOLBUTTON_COUNT = 24;
constexpr int RES_TOOLBUTTON_WIDTH = 25;
constexpr int RES_TOOLBUTTON_HEIGHT = 21;
extern const RES_BitmapEntry RES_ToolButtonBitmaps[RES_TOOLBUTTON_COUNT];
