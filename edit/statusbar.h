#pragma once
// The status bar along the bottom of the main window (class "StatusBarClass").
#include <string>
#include "platform/window.h"

LRESULT STAT_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
// Creates the bar ("StatusBar"), a hidden child of the main window; 0 on failure.
HWND STAT_Create(HWND mainWnd);
// The bar, 0 before it is created.
HWND STAT_Window();
// The bar's fixed height in pixels.
int STAT_Height();
// The one way texts reach the bar: shows a text (a message, a help line, a
// multiple add's count) until the standard display returns.
void STAT_ShowText(const std::string& text);
// Back to the standard display.
void STAT_ShowStandard();
// What the bar shows now (empty in the standard display).
const std::string& STAT_Text();
