// Field helpers of the printing dialogs.
#include "print/fieldtext.h"

#include "platform/dialog.h"

// Trims typed text before it is parsed, and puts the user back in a refused field with its
// contents selected for retyping.
std::string PRNT_Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

void PRNT_FocusField(HWND dlg, int control)
{
    SetFocus(GetDlgItem(dlg, control));
    SendDlgItemMessage(dlg, control, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
}
