#pragma once
// The status bar along the bottom of the main window (class "StatusBarClass"):
// a message (menu help, progress, counting, help lines) or the standard
// display (page of the current box, counts, current folder, CAPS and NUM),
// which an active mode's instruction replaces.
#include <string>
#include "platform/window.h"

LRESULT STAT_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
// Creates the bar ("StatusBar"), a hidden child of the main window, with its
// font, height and field positions; 0 when the bar or its font cannot be made.
HWND STAT_Create(HWND mainWnd);
// The bar, 0 before it is created.
HWND STAT_Window();
// The bar's height in pixels, fixed at creation.
int STAT_Height();

// Message mode with a text (a message, a help line, a multiple add's count),
// repainted at once; the standard display again.
void STAT_ShowText(const std::string& text);
void STAT_ShowMessage(int stringId);
void STAT_ShowStandard();
// Whether a message is shown, and its text (empty in the standard display).
bool STAT_MessageMode();
const std::string& STAT_Text();

// Menu help: the command's help line (the string of its number; 0 shows an
// empty message), and a pop-up's by its place on the menu bar (-1: the
// system menu).
void STAT_MenuHelp(int commandId);
void STAT_PopupHelp(int popupIndex);
// The help string of a pop-up by its place on the menu bar; 0 for none.
int STAT_PopupHelpId(int popupIndex);

// Repaints the text area (key 0), or only the CAPS field (VK_CAPITAL) or the
// NUM field (VK_NUMLOCK): at once in message mode, with the next paint in
// the standard display.
void STAT_Refresh(int key);
// Progress of a long operation: prefix, percentage and "% complete", when due.
void STAT_Progress(const std::string& prefix, long done, long total);

// Field positions in pixels from the left of the text area, measured with
// the bar's font.
struct STAT_Layout {
    int countsStart = 0;
    int countsWidth = 0;
    int folderStart = 0;
};
const STAT_Layout& STAT_FieldLayout();
// What the text area shows now, as the paint draws it: the message, the
// instruction, or the panes joined by " | " (tests).
std::string STAT_ShownText();
