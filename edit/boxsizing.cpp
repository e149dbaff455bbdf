/*
 * Lets the user change a chart's sizing rules in a modal dialog and lays the chart out again under
 * the result. The command lends the dialog a local copy of the rules word; the dialog procedure
 * decodes it into buttons and overwrites it only on OK, so the document is untouched until the
 * dialog has closed and the manual-changes question is answered. The new word is stored before the
 * layout pass, and a failing pass brings the previous word back.
 */
#include "edit/boxsizing.h"

#include <algorithm>

#include "doc/document.h"
#include "edit/interaction.h"
#include "edit/smalldlg.h"
#include "layout/updatepass.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

constexpr int kRules = 4;
constexpr WORD kRuleMask = 0x7F;
// Bit 7 of the low byte, for the width; the height's flag is the same bit shifted by 8, 0x8000.
constexpr WORD kIncrease = 0x80;

// The cap keeps a stored number beyond the last radio button from checking a control outside its
// group: 0x0285 gives 5, capped to 3, for shift 0, and 2 for shift 8.
int ruleOf(WORD rules, int shift) { return std::min((rules >> shift) & kRuleMask, kRules - 1); }

int layOut(HWND chart) { return CHART_UpdatePass(chart, PASS_SKIP_PROPAGATE); }

}  // namespace

void EDIT_CmdAutoBoxSizing(HWND mainWnd)
{
    HWND chart = CHART_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    if (!doc)
        return;
    EDIT_ReleaseForModal();
    WORD old = (WORD)DOC_Get(doc, DF_sizingRules);
    WORD rules = old;
    if (EDIT_RunDialog(mainWnd, IDD_AUTOBOXSIZING, EDIT_RegisterBoxSizingTemplate, DLG_SHAPESIZING, &rules) != IDOK)
        return;
    if (!CHART_ConfirmManualChanges(mainWnd, chart))
        return;
    // The layout is handed only the chart window, so the rules have to be in the document before
    // it runs.
    DOC_Set(doc, DF_sizingRules, rules);
    if (int err = layOut(chart)) {
        CHART_ShowSorry(mainWnd, err);
        DOC_Set(doc, DF_sizingRules, old);
        layOut(chart);
    }
    if (CHART_GetHooks().resetUndo)
        CHART_GetHooks().resetUndo();
    CHART_RaiseChangeLevel(doc, 2);
    CHART_RefreshMenus(mainWnd);
}

// The buttons are not the automatic kind, so their checks change only where this procedure sets
// them. Between WM_INITDIALOG and OK they are the only place the user's choice is kept.
BOOL DLG_SHAPESIZING(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    auto* rules = static_cast<WORD*>(GetCreateParam(dlg));
    switch (msg) {
    case WM_INITDIALOG: {
        WORD r = rules ? *rules : 0;
        CheckRadioButton(dlg, SIZING_ID_WIDTH, SIZING_ID_WIDTH + kRules - 1, SIZING_ID_WIDTH + ruleOf(r, 0));
        CheckRadioButton(dlg, SIZING_ID_HEIGHT, SIZING_ID_HEIGHT + kRules - 1, SIZING_ID_HEIGHT + ruleOf(r, 8));
        CheckDlgButton(dlg, SIZING_ID_MANAGERWIDTH, (r & kIncrease) ? 1 : 0);
        CheckDlgButton(dlg, SIZING_ID_MANAGERHEIGHT, (r & (kIncrease << 8)) ? 1 : 0);
        return TRUE;
    }
    case WM_COMMAND: {
        int id = (int)LOWORD(wParam);
        if (id >= SIZING_ID_WIDTH && id < SIZING_ID_WIDTH + kRules) {
            CheckRadioButton(dlg, SIZING_ID_WIDTH, SIZING_ID_WIDTH + kRules - 1, id);
            return TRUE;
        }
        if (id >= SIZING_ID_HEIGHT && id < SIZING_ID_HEIGHT + kRules) {
            CheckRadioButton(dlg, SIZING_ID_HEIGHT, SIZING_ID_HEIGHT + kRules - 1, id);
            return TRUE;
        }
        if (id == SIZING_ID_MANAGERWIDTH || id == SIZING_ID_MANAGERHEIGHT) {
            // A plain BS_CHECKBOX does not toggle itself when clicked.
            CheckDlgButton(dlg, id, IsDlgButtonChecked(dlg, id) ? 0 : 1);
            return TRUE;
        }
        if (id == IDOK) {
            // 0, the first rule, stands for a group in which no button is checked.
            int width = 0, height = 0;
            for (int i = 0; i < kRules; ++i) {
                if (IsDlgButtonChecked(dlg, SIZING_ID_WIDTH + i))
                    width = i;
                if (IsDlgButtonChecked(dlg, SIZING_ID_HEIGHT + i))
                    height = i;
            }
            // Width rule 2 and height rule 3 make 0x0302; with both check boxes set the word
            // becomes 0x8382.
            WORD r = (WORD)(width | height << 8);
            if (IsDlgButtonChecked(dlg, SIZING_ID_MANAGERWIDTH))
                r |= kIncrease;
            if (IsDlgButtonChecked(dlg, SIZING_ID_MANAGERHEIGHT))
                r |= kIncrease << 8;
            if (rules)
                *rules = r;
            return EDIT_EndDialog(dlg, IDOK);
        }
        return id == IDCANCEL ? EDIT_EndDialog(dlg, IDCANCEL) : FALSE;
    }
    default:
        return FALSE;
    }
}

void EDIT_RegisterBoxSizingTemplate()
{
    DLG_Template t = EDIT_DialogTemplate(IDD_AUTOBOXSIZING, "Automatic Box Sizing", 232, 104, {});
    const DWORD tab = WS_TABSTOP;
    // A button's id is its group's first id plus the index here, and that index is stored as the
    // rule, so the order of the names must not change.
    const char* names[kRules] = {"Equal &Throughout Chart", "Equal Within &Levels", "Equal Among &Co-Workers",
                                 "&Fit To Text"};
    const char* heightNames[kRules] = {"Equal T&hroughout Chart", "Equal Within L&evels", "Equal Among C&o-Workers",
                                       "F&it To Text"};
    t.controls.push_back({"BUTTON", -1, "Width", BS_GROUPBOX, 6, 4, 106, 76});
    t.controls.push_back({"BUTTON", -1, "Height", BS_GROUPBOX, 118, 4, 106, 76});
    // WS_GROUP on the first button alone lets the arrow keys move within the four; the WS_GROUP of
    // the check box that follows ends the group.
    for (int i = 0; i < kRules; ++i)
        t.controls.push_back({"BUTTON", SIZING_ID_WIDTH + i, names[i],
                              (DWORD)BS_RADIOBUTTON | (i == 0 ? WS_GROUP | tab : 0u), 12, 16 + 12 * i, 96, 10});
    t.controls.push_back({"BUTTON", SIZING_ID_MANAGERWIDTH, "Increase &Manager Widths", BS_CHECKBOX | WS_GROUP | tab,
                          12, 66, 96, 10});
    for (int i = 0; i < kRules; ++i)
        t.controls.push_back({"BUTTON", SIZING_ID_HEIGHT + i, heightNames[i],
                              (DWORD)BS_RADIOBUTTON | (i == 0 ? WS_GROUP | tab : 0u), 124, 16 + 12 * i, 96, 10});
    t.controls.push_back({"BUTTON", SIZING_ID_MANAGERHEIGHT, "Increase Mana&ger Heights",
                          BS_CHECKBOX | WS_GROUP | tab, 124, 66, 96, 10});
    t.controls.push_back({"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_GROUP | tab, 60, 86, 50, 14});
    t.controls.push_back({"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | tab, 122, 86, 50, 14});
    DLG_RegisterTemplate(t);
}
