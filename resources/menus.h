#pragma once
// The editor's menus ("MainMenu", "PictureMenu") and accelerators ("Acceltable").
#include <cstddef>
#include "platform/resource.h"

extern const RES_MenuItem RES_MainMenu[];
extern const size_t RES_MainMenuCount;
extern const RES_MenuItem RES_PictureMenu[];
extern const size_t RES_PictureMenuCount;
extern const RES_AccelEntry RES_AccelTable[];
extern const size_t RES_AccelTableCount;
