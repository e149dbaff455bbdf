#pragma once
// The editor's other pictures: the program icon "QUIL", the About box's logo
// "qllogo" and figure (5042, 5043), the shadow swatches "shad0" and "shad1",
// the spacing pictures "spacea" to "spacee", the arrangement pictures 5000 to
// 5008, the alignment page 5009 and the greeking pattern 9000.
#include <cstddef>
#include "platform/resource.h"

constexpr int RES_PICTURE_BITMAP_COUNT = 22;
extern const RES_BitmapEntry RES_PictureBitmaps[RES_PICTURE_BITMAP_COUNT];

constexpr int RES_ICON_COUNT = 1;
extern const RES_IconEntry RES_EditorIcons[RES_ICON_COUNT];
