#pragma once
// Save Preferences (2053): chart defaults from the open chart written to the
// preferences file, which every new chart starts from.
#include "platform/types.h"

// The option word the dialog opens on: a selected frame, auxiliary line
// (kind 0x05) or label (exactly one of its kind) offers its style, the
// others are disabled; with none of them the four chart options start checked.
WORD APP_PreferenceOptions(HWND chartWnd);
// The command: the dialog, "Saving preferences..." in the status bar, then
// the preferences written; a failure is shown ("Sorry! ").
void APP_CmdSavePreferences(HWND mainWnd);
// Builds the preferences document free-standing (from the preferences file
// or the built-in defaults), copies into it what the options name (the
// prototypes of the open chart take the chosen styles too) and writes it
// through the safe writer. The open chart keeps its window. 0 or a message number.
int APP_SavePreferences(HWND chartWnd, WORD options);
