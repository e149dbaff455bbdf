#pragma once
// Menus: the layer's own model of menu bars and pop-ups, shown on screen by a
// menu bar of the window. Items are named by command id (MF_BYCOMMAND, also
// inside pop-ups) or by position (MF_BYPOSITION).
#include <string>
#include "platform/resource.h"
#include "platform/types.h"

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_UNHILITE = 0x0000;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_MOUSESELECT = 0x8000;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its pop-ups.
BOOL DestroyMenu(HMENU m);
BOOL IsMenu(HMENU m);
// The menu resource by name (RES_FindMenu); 0 when missing or damaged.
HMENU LoadMenu(HINSTANCE inst, const char* name);
BOOL SetMenu(HWND w, HMENU m);
HMENU GetMenu(HWND w);
void DrawMenuBar(HWND w);

int GetMenuItemCount(HMENU m);
// The command id at a position; (UINT)-1 for a pop-up or a bad position.
UINT GetMenuItemID(HMENU m, int pos);
HMENU GetSubMenu(HMENU m, int pos);
// MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR ... of an item;
// (UINT)-1 when there is no such item. For a pop-up the high byte holds its item count.
UINT GetMenuState(HMENU m, UINT item, UINT flags);
// The item's text; the length, 0 when there is no such item.
int GetMenuString(HMENU m, UINT item, std::string* out, UINT flags);
// Answer the previous state (MF_GRAYED/MF_DISABLED or MF_CHECKED bits), (UINT)-1 when missing.
UINT EnableMenuItem(HMENU m, UINT item, UINT enable);
UINT CheckMenuItem(HMENU m, UINT item, UINT check);
// flags: MF_BYCOMMAND/MF_BYPOSITION plus the new item's flags; newId is its command
// id, or the pop-up's handle with MF_POPUP. text nullptr: a separator when MF_SEPARATOR.
BOOL ModifyMenu(HMENU m, UINT item, UINT flags, UINT newId, const char* text);
// pos (UINT)-1 appends.
BOOL InsertMenu(HMENU m, UINT pos, UINT flags, UINT newId, const char* text);
BOOL AppendMenu(HMENU m, UINT flags, UINT newId, const char* text);
// DeleteMenu destroys a pop-up it removes, RemoveMenu does not.
BOOL DeleteMenu(HMENU m, UINT item, UINT flags);
BOOL RemoveMenu(HMENU m, UINT item, UINT flags);

// The pop-up of m holding command `id` (m itself when it is directly there),
// and its position there; 0 when none.
HMENU PLT_MenuOwningCommand(HMENU m, UINT id, int* pos);
// The window whose menu bar shows m (directly or as a pop-up of it); 0 when none.
HWND PLT_MenuWindow(HMENU m);
// The user chooses command `id` from w's menu bar: WM_INITMENU, WM_INITMENUPOPUP
// for its pop-up, WM_MENUSELECT, then WM_COMMAND posted when the item can be chosen.
// FALSE when the item is missing, grayed or disabled.
BOOL PLT_ChooseMenuCommand(HWND w, UINT id);
