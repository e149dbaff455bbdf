#pragma once
// Dialog tests: the queue fed through a dialog as its own loop feeds it, and a message box
// procedure that notes the button pressed.
#include "platform/dialog.h"
#include "platform/dialogrun.h"
#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "platform/window.h"

// Every queued message offered to the dialog first (its keys), the others dispatched.
inline void TEST_FeedDialog(HWND dlg)
{
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(dlg, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
}

// The button the last box run by TEST_NotingBoxProc was answered with.
inline int& TEST_BoxPressed()
{
    static int pressed = 0;
    return pressed;
}

// The message box's own procedure, noting the button pressed.
inline BOOL TEST_NotingBoxProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND)
        TEST_BoxPressed() = (int)wp;
    return PLT_MessageBoxProc(dlg, msg, wp, lp);
}

// A "Save changes?" Yes/No/Cancel box opened as a shown modeless dialog under the template
// number given (one of the test's own), run by TEST_NotingBoxProc; 0 when it could not open.
inline HWND TEST_OpenSaveChangesBox(int templateId, HWND owner)
{
    DLG_Template box = PLT_MessageBoxTemplate("Save changes?", "Sample", MB_YESNOCANCEL);
    box.id = templateId;
    if (!DLG_RegisterTemplate(box))
        return 0;
    TEST_BoxPressed() = 0;
    HWND dlg = CreateDialog(1, templateId, owner, TEST_NotingBoxProc);
    if (dlg)
        ShowWindow(dlg, SW_SHOW);   // as a running box is
    return dlg;
}
