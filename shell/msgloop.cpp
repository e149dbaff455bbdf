// The message loop.
#include "shell/msgloop.h"

#include "platform/accel.h"
#include "platform/dialog.h"

namespace {

APP_KeyFilter keyFilter = nullptr;
HWND modeless = 0;

}  // namespace

void APP_SetKeyFilter(APP_KeyFilter filter) { keyFilter = filter; }
void APP_SetModelessDialog(HWND dlg) { modeless = dlg; }
// Checking IsWindow on each call means a dialog destroyed without being unset counts as none.
HWND APP_ModelessDialog() { return IsWindow(modeless) ? modeless : 0; }

void APP_HandleMessage(HWND mainWnd, MSG* msg)
{
    if (HWND dlg = APP_ModelessDialog())
        if (IsDialogMessage(dlg, msg))
            return;
    static HACCEL accel = 0;
    static HWND keysShown = 0;
    // Loaded at the first message that gets this far, and tried again at later ones while loading
    // fails.
    if (!accel)
        accel = LoadAccelerators(1, "Acceltable");
    if (accel && keysShown != mainWnd) {
        PLT_ShowAccelerators(mainWnd, accel);
        keysShown = mainWnd;
    }
    // A message taken as an accelerator ends here; the key filter and the focused window do not
    // see it.
    if (accel && TranslateAccelerator(mainWnd, accel, msg))
        return;
    if (keyFilter && keyFilter(msg))
        return;
    TranslateMessage(msg);
    DispatchMessage(msg);
}

int APP_MessageLoop(HWND mainWnd)
{
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0))
        APP_HandleMessage(mainWnd, &msg);
    // WM_QUIT ends the loop and carries the PostQuitMessage code in wParam.
    return (int)msg.wParam;
}
