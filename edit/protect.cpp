/*
 * Switches a chart between protected and unprotected, asking for a password where one is needed.
 * The command reads the document's flag and stored password, then either lifts the protection
 * directly or runs the dialog with a ProtectBlock. That block carries the stored password in and
 * the typed text out. The dialog procedure does the comparison itself, so when unprotecting, IDOK
 * already means the password matched and the command does not test it again.
 */
#include "edit/protect.h"

#include "doc/document.h"
#include "edit/feedback.h"
#include "edit/icons.h"
#include "edit/interaction.h"
#include "edit/smalldlg.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

// Flag and password change as a pair; unprotecting passes an empty PW_Stored, so no old password
// stays with an open chart.
void setProtection(ObjRef doc, bool on, const PW_Stored& stored)
{
    DOC_Set(doc, DF_protectedFlag, on ? 1 : 0);
    PW_SetDocument(doc, stored);
}

// The add-box icons shown again, greyed on a protected chart.
void redrawIcons(HWND chart)
{
    const InteractionState& s = EDIT_State();
    if (s.iconsShown && EDIT_IsBox(s.currentBox))
        ICON_Draw(chart, s.currentBox, ICON_HasZone());
}

// True when the dialog was confirmed.
bool askPassword(HWND mainWnd, ProtectBlock* block)
{
    return EDIT_RunDialog(mainWnd, IDD_PROTECTCHART, EDIT_RegisterProtectTemplate, DLG_PROTECTDOC, block) == IDOK;
}

}  // namespace

void EDIT_CmdProtect(HWND mainWnd)
{
    HWND chart = CHART_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    if (!doc)
        return;
    EDIT_ReleaseForModal();
    // The flag as it stands decides the direction: the command sets the opposite.
    bool locked = DOC_Get(doc, DF_protectedFlag) != 0;
    PW_Stored stored = PW_OfDocument(doc);
    if (locked && PW_IsEmpty(stored)) {
        setProtection(doc, false, PW_Stored{});
    } else {
        ProtectBlock block;
        block.unprotecting = locked;
        if (locked)
            block.stored = stored;
        if (askPassword(mainWnd, &block))
            setProtection(doc, !locked, locked ? PW_Stored{} : PW_Make(block.typed));
    }
    // The hook is optional, hence the test before the call.
    if (CHART_GetHooks().resetUndo)
        CHART_GetHooks().resetUndo();
    CHART_RaiseChangeLevel(doc, 2);
    CHART_RefreshMenus(mainWnd);
    redrawIcons(chart);
}

BOOL DLG_PROTECTDOC(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    auto* block = static_cast<ProtectBlock*>(GetCreateParam(dlg));
    switch (msg) {
    case WM_INITDIALOG: {
        bool un = block && block->unprotecting;
        SendDlgItemMessage(dlg, PROTECT_ID_PASSWORD, EM_LIMITTEXT, PW_MAX_CHARS, 0);
        SetWindowText(dlg, RES_String(un ? IDS_UNPROTECT_CAPTION : IDS_PROTECT_CAPTION));
        SetDlgItemText(dlg, PROTECT_ID_PROMPT, RES_String(un ? IDS_UNPROTECT_PROMPT : IDS_PROTECT_PROMPT));
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == IDOK) {
            std::string typed = GetDlgItemText(dlg, PROTECT_ID_PASSWORD);
            // Cut before both the comparison and the hand-over, so protecting and unprotecting
            // work on text limited to the same length.
            if (typed.size() > (size_t)PW_MAX_CHARS)
                typed.resize((size_t)PW_MAX_CHARS);
            // On a mismatch the dialog stays open and block->typed is left alone.
            if (block && block->unprotecting && !PW_Matches(block->stored, typed)) {
                MSG_Box(dlg, IDS_ERR_PASSWORD, nullptr, MSG_SORRY);
                HWND edit = GetDlgItem(dlg, PROTECT_ID_PASSWORD);
                SetFocus(edit);
                // Selects from 0 to the end, so the next typing replaces the rejected password.
                SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
                return TRUE;
            }
            if (block)
                block->typed = typed;
            return EDIT_EndDialog(dlg, IDOK);
        }
        return wParam == IDCANCEL ? EDIT_EndDialog(dlg, IDCANCEL) : FALSE;
    default:
        return FALSE;
    }
}

void EDIT_RegisterProtectTemplate()
{
    const DWORD tab = WS_TABSTOP;
    // The prompt is blank and the caption provisional, as WM_INITDIALOG sets both for the
    // direction in hand.
    DLG_RegisterTemplate(EDIT_DialogTemplate(
        IDD_PROTECTCHART, "Protect Chart", 170, 58,
        {
            {"STATIC", PROTECT_ID_PROMPT, "", 0, 8, 8, 154, 10},
            {"EDIT", PROTECT_ID_PASSWORD, "", WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL | tab, 8, 20, 90, 12},
            {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | tab, 30, 38, 50, 14},
            {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | tab, 90, 38, 50, 14},
        }));
}
