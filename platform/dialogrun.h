#pragma once
// Running a dialog from a template record (internal to platform/).
#include <functional>
#include "platform/dialog.h"

// Modal: the owner disabled, the dialog's own loop (script nullptr) or the
// scripted answer; answers the dialog's result.
int PLT_RunDialog(const DLG_Template& t, HWND owner, DLGPROC proc, LPARAM initParam, void* data,
                  const std::function<int(HWND)>* script);
// Whether a dialog was ended (or is gone), and its result.
int PLT_DialogEnded(HWND dlg, bool* ended);
