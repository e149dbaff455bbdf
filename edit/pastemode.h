#pragma once
// PasteMode: a Paste of boxes waits for its place. The user picks a box
// (its add-box icons show as usual) and clicks one of its icons; the
// clipboard's boxes go there. Escape, a menu command, a press on neither a
// box nor an icon, or a release outside the icons' zone end the mode.
#include "platform/types.h"

// The Paste command's box placement (the clipboard commands' hook): the mode
// begins when the Tools window is hidden.
void PASTE_EnterMode(HWND mainWnd);
// The mode ends: the tool cursor, the standard status bar, the icons laid out
// for no paste. Nothing when it is off.
void PASTE_LeaveMode(HWND chartWnd);
// Objects in the clipboard's block when the mode began.
int PASTE_ObjectCount();
// A click released on icon k of CurrentBox: the clipboard's boxes pasted there.
void PASTE_AtIcon(HWND chartWnd, int icon);
// The main window was activated: the mode ends when the clipboard holds no
// boxes any more.
void PASTE_MainActivated(HWND chartWnd);
