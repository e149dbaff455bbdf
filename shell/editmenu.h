#pragma once
// The Edit menu's items that follow the undo journal, the selection, the
// clipboard and the chart's protection.
#include "platform/types.h"

// The Undo item (2013): the text of string `textId`, grayed unless enabled
// (the journal's hook).
void APP_SetUndoItem(int textId, bool enabled);
// Cut, Copy, Clear and Copy Format from the selection; Undo, Cut and Clear
// grayed on a protected chart; with withClipboard also Paste and Paste
// Format from what the clipboard holds (read only when the menu opens or an
// accelerator is about to be tried, since reading it may mean asking another
// program). Everything grayed without a chart.
void APP_UpdateEditMenu(HWND mainWnd, bool withClipboard);
