#pragma once
// Define Fields (dialog 7036) and Rename Field (7038): the chart's field
// names edited in a working list, applied on OK in one go.
#include "fields/definework.h"
#include "platform/types.h"

// Controls.
enum : int {
    DEFF_ID_NAME = 100,      // "Field &Name:" (7036); "New Field Name:" (7038)
    DEFF_ID_LIST = 101,      // several lines can be selected; item data: the entry
    DEFF_ID_ADD = 253,
    DEFF_ID_DELETE = 254,
    DEFF_ID_RENAME = 255,
};

// Button states: which of Add, Delete and Rename are on.
enum : int { DEFF_OFFER_ADD = 0, DEFF_OFFER_DELETE = 1, DEFF_OFFER_RENAME = 2, DEFF_OFFER_NONE = 3 };

void DEFF_RegisterTemplates();

// Runs Define Fields on the chart of a chart window and applies it on OK;
// errors are shown. 1 when the dialog ended with OK, else 0.
int DEFF_Run(HWND owner, HWND chartWnd, const DEFF_Observer* observer);
// The Box menu's Define Fields command on the open chart.
int DEFF_Command(HWND mainWnd);

// The dialog procedures.
BOOL FLD_DEFINEFIELDS(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL FLD_RENAMEFIELD(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
