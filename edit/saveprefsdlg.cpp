/*
 * Shows a word of save options as check boxes and, on OK, writes a word rebuilt from them through
 * the caller's pointer. EDIT_RunSavePrefs hands that pointer over as the dialog's creation data,
 * and DLG_SAVEPREFS fetches it again at each message, so the check marks are the only state in
 * between. The kBoxes table ties controls to bits and drives the filling, toggling and rebuilding
 * alike. Cancel leaves the caller's word as it was.
 */
#include "edit/saveprefsdlg.h"

#include "edit/smalldlg.h"
#include "resources/ids.h"

namespace {

struct Box {
    int id;
    WORD bits;
    // The bit that disables this box, or 0 for a box that is never disabled.
    WORD disabledBy;
};

constexpr Box kBoxes[] = {
    {PREFS_ID_PAGELAYOUT, PREF_PAGELAYOUT, 0}, {PREFS_ID_ALIGNMENT, PREF_ALIGNMENT, 0},
    {PREFS_ID_BOXSIZING, PREF_BOXSIZING, 0},   {PREFS_ID_FIELDS, PREF_FIELDS, 0},
    {PREFS_ID_FRAME, PREF_FRAME, PREF_NOFRAME}, {PREFS_ID_AUXLINE, PREF_AUXLINE, PREF_NOAUXLINE},
    {PREFS_ID_LABEL, PREF_LABEL, PREF_NOLABEL},
};

}  // namespace

BOOL DLG_SAVEPREFS(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    auto* options = static_cast<WORD*>(GetCreateParam(dlg));
    WORD word = options ? *options : 0;
    switch (msg) {
    case WM_INITDIALOG:
        for (const Box& b : kBoxes) {
            // A disabled box still shows the state of its bits; only OK leaves them out.
            CheckDlgButton(dlg, b.id, (word & b.bits) ? 1 : 0);
            if (b.disabledBy && (word & b.disabledBy))
                EnableWindow(GetDlgItem(dlg, b.id), FALSE);
        }
        return TRUE;
    case WM_COMMAND: {
        int id = (int)LOWORD(wParam);
        for (const Box& b : kBoxes)
            if (id == b.id) {
                // BS_CHECKBOX buttons do not change their own mark when clicked, so it is flipped
                // here.
                CheckDlgButton(dlg, id, IsDlgButtonChecked(dlg, id) ? 0 : 1);
                return TRUE;
            }
        if (id == IDOK) {
            // Starts from the disable bits alone, so bits that belong to no box are dropped. For
            // 0x0061 (page layout, frame, frame disabled) it starts at 0x0040, the page layout box
            // adds 0x0001, the disabled frame box is passed over, and 0x0041 results.
            WORD rebuilt = (WORD)(word & PREF_DISABLED);
            for (const Box& b : kBoxes)
                if (IsDlgButtonChecked(dlg, b.id) && !(b.disabledBy && (word & b.disabledBy)))
                    rebuilt |= b.bits;
            if (options)
                *options = rebuilt;
            return EDIT_EndDialog(dlg, IDOK);
        }
        return id == IDCANCEL ? EDIT_EndDialog(dlg, IDCANCEL) : FALSE;
    }
    default:
        return FALSE;
    }
}

void EDIT_RegisterSavePrefsTemplate()
{
    // WS_GROUP on the first check box and on OK splits the controls into two groups, so the arrow
    // keys do not run from the check boxes into the push buttons.
    const DWORD tab = WS_TABSTOP;
    DLG_RegisterTemplate(EDIT_DialogTemplate(
        IDD_SAVEPREFS, "Save Preferences", 196, 104,
        {
            {"BUTTON", -1, "Chart", BS_GROUPBOX, 6, 4, 88, 72},
            {"BUTTON", PREFS_ID_PAGELAYOUT, "&Page Layout", BS_CHECKBOX | WS_GROUP | tab, 12, 16, 78, 10},
            {"BUTTON", PREFS_ID_ALIGNMENT, "Chart &Alignment", BS_CHECKBOX | tab, 12, 30, 78, 10},
            {"BUTTON", PREFS_ID_BOXSIZING, "Automatic &Box Sizing", BS_CHECKBOX | tab, 12, 44, 78, 10},
            {"BUTTON", PREFS_ID_FIELDS, "Fields/&Top Box ", BS_CHECKBOX | tab, 12, 58, 78, 10},
            {"BUTTON", -1, "Selected Object", BS_GROUPBOX, 100, 4, 90, 72},
            {"BUTTON", PREFS_ID_FRAME, "&Frame", BS_CHECKBOX | tab, 106, 16, 80, 10},
            {"BUTTON", PREFS_ID_AUXLINE, "Auxiliary &Line", BS_CHECKBOX | tab, 106, 30, 80, 10},
            {"BUTTON", PREFS_ID_LABEL, "La&bel", BS_CHECKBOX | tab, 106, 44, 80, 10},
            {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_GROUP | tab, 44, 84, 50, 14},
            {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | tab, 102, 84, 50, 14},
        }));
}

bool EDIT_RunSavePrefs(HWND owner, WORD* options)
{
    return EDIT_RunDialog(owner, IDD_SAVEPREFS, EDIT_RegisterSavePrefsTemplate, DLG_SAVEPREFS, options) == IDOK;
}
