#pragma once
// What the small option dialogs share: running a template registered the
// first time it is needed, and ending on OK or Cancel.
#include <vector>
#include "platform/dialog.h"

// Runs template `id`, registered by `registerTemplate` when it is missing,
// with `data` as the dialog's create parameter; the dialog's result.
int EDIT_RunDialog(HWND owner, int id, void (*registerTemplate)(), DLGPROC proc, void* data);
// Ends the dialog with the result; TRUE (the message was handled).
BOOL EDIT_EndDialog(HWND dlg, int result);
// A dialog template with a caption, of that size in dialog units.
DLG_Template EDIT_DialogTemplate(int id, const char* caption, int cx, int cy,
                                 std::vector<DLG_ControlTemplate> controls);
