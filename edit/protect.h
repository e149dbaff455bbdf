#pragma once
// Protect Chart (2052) and Unprotect Chart (2063), and their dialog 7019
// (DLG_PROTECTDOC). The password is kept in the hashed form of
// store/password.h; charts with the legacy form unprotect as before.
#include <string>
#include "platform/dialog.h"
#include "store/password.h"

// Protects the open chart, or unprotects it (at once when it has no
// password). Also after Cancel: the journal reads "Nothing to &Undo", the
// menus follow and the chart counts as changed (level 2).
void EDIT_CmdProtect(HWND mainWnd);

// The dialog's block: the stored password when unprotecting (the typed text
// must match it), empty when protecting; OK leaves the typed text.
struct ProtectBlock {
    bool unprotecting = false;
    PW_Stored stored{};
    std::string typed;
};
BOOL DLG_PROTECTDOC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
void EDIT_RegisterProtectTemplate();

enum : int { PROTECT_ID_PASSWORD = 100, PROTECT_ID_PROMPT = 103 };
