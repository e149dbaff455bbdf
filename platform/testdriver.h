#pragma once
// Driving the program in-process and headless (tests): input as the screen
// would give it, pumping the loop until idle, reading what the user would see.
#include <string>
#include "platform/msgqueue.h"
#include "platform/types.h"

// Fresh state for one test: virtual clock, fixed metrics, empty queue, script and
// journal cleared. TD_End destroys the top-level windows made since TD_Begin.
void TD_Begin();
void TD_End();

enum : UINT { TD_SHIFT = 0x01, TD_CONTROL = 0x02, TD_ALT = 0x04 };
// A key pressed and released on the focus window (or w when given), with
// modifier keys around it as a keyboard sends them.
void TD_Key(UINT vk, UINT mods = 0, HWND w = 0);
// One half of a key stroke (for keys held down).
void TD_KeyDown(UINT vk, UINT mods = 0, HWND w = 0);
void TD_KeyUp(UINT vk, UINT mods = 0, HWND w = 0);
// Mouse input in w's client coordinates (keys: MK_* bits).
void TD_Mouse(HWND w, UINT message, int x, int y, WPARAM keys = 0);
void TD_Click(HWND w, int x, int y, WPARAM keys = 0);
// The user chooses a menu command (see PLT_ChooseMenuCommand); FALSE when it cannot be chosen.
BOOL TD_Command(HWND w, UINT id);
// The on-screen menu: opens the pop-up of w's menu bar that holds command id
// with that item highlighted (FALSE when it cannot be shown); a key (VK_F1,
// VK_RETURN, VK_ESCAPE, VK_UP, VK_DOWN) pressed into the open menu; whether a
// menu is open; every open menu closed.
BOOL TD_OpenMenu(HWND w, UINT id);
BOOL TD_MenuKey(UINT vk);
BOOL TD_MenuOpen();
void TD_CloseMenus();
// Runs the queue until idle; answers the number of messages dispatched.
int TD_Pump();
// Moves the virtual clock and pumps.
void TD_Wait(DWORD ms);

// The first top-level window of a class (in creation order), 0 when none.
HWND TD_FindWindow(const std::string& className);
UINT TD_MenuState(HWND w, UINT id);
// A pixel of w's surface as RGB(), 0xFFFFFFFF outside.
COLORREF TD_Pixel(HWND w, int x, int y);
// A control as its widget shows it: the colour at x, y of the rendered
// widget (0xFFFFFFFF outside, or without a widget).
COLORREF TD_ControlPixel(HWND control, int x, int y);
// A row of a combo box's dropped list as its list paints it (highlighted
// or not), in a row width x height: the colour at x, y.
COLORREF TD_ComboRowPixel(HWND combo, int row, bool highlighted, int width, int height, int x, int y);
// Presses a dialog's button from a scripted dialog callback and pumps; TRUE when
// the dialog ended.
BOOL TD_PressButton(HWND dlg, int id);
