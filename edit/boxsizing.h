#pragma once
// Automatic Box Sizing (2051) and its dialog 7011 (DLG_SHAPESIZING) on the
// chart's sizingRules word: low byte the width rule, high byte the height
// rule, each rule in its low 7 bits (0 Equal Throughout Chart, 1 Equal Within
// Levels, 2 Equal Among Co-Workers, 3 Fit To Text) and bit 7 "Increase
// Manager Widths" / "Increase Manager Heights".
#include "platform/dialog.h"

// The dialog, then (after the manual-changes question) the new rules and the
// layout; a layout that would exceed the maximum chart size shows 3041 and
// the old rules come back. The journal is reset: the sizes it would restore
// were made under other rules.
void EDIT_CmdAutoBoxSizing(HWND mainWnd);

// Radio buttons 299 + width rule and 303 + height rule, check boxes 307 and
// 308; OK writes the word back into the WORD given as the dialog's data.
BOOL DLG_SHAPESIZING(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
void EDIT_RegisterBoxSizingTemplate();

enum : int {
    SIZING_ID_WIDTH = 299,       // 299..302
    SIZING_ID_HEIGHT = 303,      // 303..306
    SIZING_ID_MANAGERWIDTH = 307,
    SIZING_ID_MANAGERHEIGHT = 308,
};
