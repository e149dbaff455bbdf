#pragma once
// The Save Preferences dialog (7053, DLG_SAVEPREFS) on its option word.
#include "platform/dialog.h"

// Option word bits.
enum : WORD {
    PREF_PAGELAYOUT = 0x0001,
    PREF_ALIGNMENT = 0x0002,
    PREF_SIZING = 0x0004,
    PREF_BOXSIZING = 0x0006,      // the "Automatic Box Sizing" box: both bits
    PREF_FIELDS = 0x0008,         // the field list and the top box's style
    PREF_FRAME = 0x0020,
    PREF_NOFRAME = 0x0040,        // the Frame box is disabled
    PREF_AUXLINE = 0x0080,
    PREF_NOAUXLINE = 0x0100,
    PREF_LABEL = 0x0200,
    PREF_NOLABEL = 0x0400,
    PREF_CHART_OPTIONS = 0x000F,
    PREF_DISABLED = PREF_NOFRAME | PREF_NOAUXLINE | PREF_NOLABEL,
};

// Check boxes of dialog 7053.
enum : int {
    PREFS_ID_PAGELAYOUT = 319,
    PREFS_ID_ALIGNMENT = 320,
    PREFS_ID_BOXSIZING = 134,
    PREFS_ID_FIELDS = 323,
    PREFS_ID_FRAME = 324,
    PREFS_ID_AUXLINE = 325,
    PREFS_ID_LABEL = 326,
};

// Shows the word in the check boxes (Automatic Box Sizing checked when
// either of its bits is set, a box disabled by its disable bit); OK rebuilds
// the word given as the dialog's data from them, the disable bits unchanged.
BOOL DLG_SAVEPREFS(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
void EDIT_RegisterSavePrefsTemplate();
// Runs the dialog on the word; true for OK.
bool EDIT_RunSavePrefs(HWND owner, WORD* options);
