#pragma once
// The main menu's states: every item enabled or grayed from the open chart
// (the selection's classes, the current tool and box, protection, the undo
// journal) and from what the clipboard holds; the protect item's number and
// text and the Enter Information text follow the chart's protection.
#include "platform/types.h"

// The full refresh. withClipboard reads the clipboard's classes afresh (the
// menu bar opening, an accelerator or a command about to run: reading it may
// mean asking another program); otherwise the classes last read are used.
void APP_UpdateMenus(HWND mainWnd, bool withClipboard);
// The Edit pop-up opening: Paste and Paste Format from the clipboard as it is now.
void APP_UpdateEditMenu(HWND mainWnd);
// Item 2052 "&Protect chart..." becomes 2063 "Un&protect chart..." on a
// protected chart and back, and 2041 reads "&View Information...\tEnter" or
// "&Enter Information...\tEnter". Part of every full refresh.
void APP_UpdateProtectionItems(HWND mainWnd);
// The Undo item (2013): the text of string `textId`, grayed unless enabled
// (the journal's hook).
void APP_SetUndoItem(int textId, bool enabled);
