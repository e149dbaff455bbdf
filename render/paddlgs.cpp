// The Arrange Work Group and Chart Alignment dialogs: a pad, OK and Cancel.
#include "platform/dialog.h"
#include "render/pad.h"
#include "render/styledlgs.h"
#include "render/styletemplate.h"
#include "store/records.h"

namespace {

// The focus starts on the pad; OK and Cancel end the dialog.
BOOL padDialog(HWND dlg, UINT msg, WPARAM wParam, int padId, void (*onOk)(HWND dlg, int cell))
{
    switch (msg) {
    case WM_INITDIALOG:
        SetFocus(GetDlgItem(dlg, padId));
        return FALSE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            if (onOk)
                onOk(dlg, PAD_Current(padId));
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

void storeArrangement(HWND dlg, int cell)
{
    auto* t = static_cast<StyleTemplate*>(GetCreateParam(dlg));
    if (!t || !t->record || cell < 0)
        return;
    WORD flags = (WORD)OBJ_Get(t->record, OF_styleFlags);
    OBJ_Set(t->record, OF_styleFlags, (long)((flags & ~SF_OWNARRANGEMENT) | ((cell & 0x0F) << 4)));
}

}  // namespace

BOOL DLG_BRANCHSTYLES(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    return padDialog(dlg, msg, wParam, PAD_ID_ARRANGE, storeArrangement);
}

BOOL DLG_CHARTPLACEMENT(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    return padDialog(dlg, msg, wParam, PAD_ID_ALIGNMENT, nullptr);
}
