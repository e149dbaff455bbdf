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

// An open pop-up menu: the window whose menu it is (0 when no menu is open);
// choosing its highlighted item as Enter does (FALSE when no item is
// highlighted); opening the pop-up holding command id on w's bar with that
// item highlighted (FALSE when it cannot be shown); a key pressed in the open
// menu as the screen would send it; closing every open menu.
HWND PLT_QtOpenMenuWindow();
BOOL PLT_QtChooseHighlighted();
BOOL PLT_QtOpenMenuAt(HWND w, UINT id);
BOOL PLT_QtKeyToOpenMenu(int qtKey);
void PLT_QtCloseMenus();
