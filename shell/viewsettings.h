#pragma once
// The view settings "Status Bar", "Grid" and "Rulers": held as the check marks
// of the View items 2039, 2038 and 2037, read from the settings file at
// startup and written back (with "Maximized") when the main window goes.
#include <string>
#include "platform/types.h"
#include "platform/window.h"

// Whether the View item of a setting (IDM_RULERS, IDM_GRID, IDM_STATUSBAR) is checked.
bool APP_ViewSettingOn(HWND mainWnd, int command);
// Applies one setting: checks or unchecks its item and shows or hides what it names.
void APP_ApplyStatusBar(HWND mainWnd, bool on);
void APP_ApplyGrid(HWND mainWnd, bool on);
void APP_ApplyRulers(HWND mainWnd, bool on);
// Reads "Status Bar", "Grid" and "Rulers" (in that order, default 1) and
// applies each: 1 is on, anything else off.
void APP_ReadViewSettings(HWND mainWnd);
// Writes the three settings from the check marks, "Maximized", and "Window"
// (the main window's place and size when it is neither maximized nor
// minimized: "left top width height"), with one write of the settings file.
void APP_WriteViewSettings(HWND mainWnd);
// The main window's rectangle kept in "Window", moved and cut to fit on the
// screen; false when there is none or it cannot be read.
bool APP_ReadWindowPlacement(RECT* out);
// "left top width height" read strictly (positive sizes); false otherwise.
bool APP_ParsePlacement(const std::string& text, RECT* out);
// The rectangle moved (and cut when larger) to lie on a screen of that size.
RECT APP_FitOnScreen(const RECT& r, int screenWidth, int screenHeight);
// Commands 2037, 2038, 2039: applies the opposite of the setting (the grid
// also repaints the chart). False for another command.
bool APP_ToggleViewSetting(HWND mainWnd, int command);
