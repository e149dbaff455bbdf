#pragma once
// The menu model as the on-screen menu bar reads it (internal to platform/).
#include <string>
#include <vector>
#include "platform/types.h"

struct PLT_MenuItemView {
    UINT flags;
    UINT id;
    std::string text;
    HMENU popup;
};

std::vector<PLT_MenuItemView> PLT_MenuItems(HMENU m);
HMENU PLT_MenuParent(HMENU m);

// The on-screen bar (qtmenu.cpp): made or dropped with the window's menu, and
// brought up to date after a change of menu m.
void PLT_QtMenuAttach(HWND w);
void PLT_QtMenuDetach(HWND w);
void PLT_QtMenuChanged(HMENU m);
