// The About dialog.
#include "shell/about.h"

#include "resources/ids.h"

BOOL DLG_ABOUT(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(dlg, (int)wParam);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void APP_RegisterAboutTemplate()
{
    DLG_Template t;
    t.id = IDD_ABOUT;
    t.caption = "About Quillon";
    t.cx = 180;
    t.cy = 86;
    t.controls = {
        {"STATIC", -1, "Quillon", SS_CENTER, 10, 8, 160, 10},
        {"STATIC", -1, "Version 1.0", SS_CENTER, 10, 22, 160, 10},
        {"STATIC", -1, "Organization charts, drawn and laid out for you.", SS_CENTER, 10, 38, 160, 18},
        {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 70, 64, 40, 14},
    };
    DLG_RegisterTemplate(t);
}
