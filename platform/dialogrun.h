#pragma once
// Running a dialog from a template record (internal to platform/).
#include <functional>
#include <string>
#include "platform/dialog.h"

// Modal: the owner disabled, the dialog's own loop (script nullptr) or the
// scripted answer; answers the dialog's result.
int PLT_RunDialog(const DLG_Template& t, HWND owner, DLGPROC proc, LPARAM initParam, void* data,
                  const std::function<int(HWND)>* script);
// Whether a dialog was ended (or is gone), and its result.
int PLT_DialogEnded(HWND dlg, bool* ended);
// The dialog a message box is shown as: the desktop's icon for the style, the
// text wrapped to fit ("\r" breaks a line), and the style's buttons.
DLG_Template PLT_MessageBoxTemplate(const std::string& text, const std::string& caption, UINT type);
// The dialog procedure of a message box: the default button takes the focus, a button ends
// the box with its id, Esc ends a box with OK (and no No) as OK.
BOOL PLT_MessageBoxProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
