#pragma once
// Small helpers of the printing dialogs' fields.
#include <string>
#include "platform/types.h"

// The text without the blanks and tabs around it.
std::string PRNT_Trim(const std::string& s);
// Moves the focus into a field and selects its text (after a refusal).
void PRNT_FocusField(HWND dlg, int control);
