#pragma once
// The Select menu (2021 to 2033) on the open chart's selection, and the
// Select Levels dialog (7045, DLG_SELECTLEVELS).
#include "platform/dialog.h"

// Carries out one Select command; other numbers do nothing. Failing to grow
// the selection shows "Not enough memory." after the command.
void EDIT_SelectCommand(HWND mainWnd, int command);

// Levels: the box levels the dialog offers.
struct SelectLevels {
    int from = 0;       // lowest level of the selected boxes (of all boxes when none is selected)
    int through = 0;    // highest level likewise
    int count = 0;      // highest level of the chart
};
// 999 for both ends when the chart has no box.
SelectLevels EDIT_LevelsToOffer(HWND chartWnd);
// Reads a level as the dialog does: its first 5 characters, their leading
// decimal digits; 0 when there are none.
int EDIT_ParseLevel(const std::string& text);
// Edits 309 and 310, the count in 311; OK stores both levels in the
// SelectLevels given as the dialog's data.
BOOL DLG_SELECTLEVELS(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
void EDIT_RegisterSelectLevelsTemplate();

// Control numbers of dialog 7045.
enum : int { LEVELS_ID_FROM = 309, LEVELS_ID_THROUGH = 310, LEVELS_ID_COUNT = 311 };
constexpr int LEVELS_DIGITS = 5;
