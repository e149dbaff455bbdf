// Define Fields and Rename Field.
#include "fields/definefields.h"

#include <algorithm>

#include "doc/document.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

// Runs the two dialogs in which the user edits the chart's field names. DEFF_Run copies the names
// into a DefineState on its own stack, hands that to the dialog as its creation parameter, and
// writes the chart through DEFF_Apply only after OK. In between, the handlers change the working
// list first and the list box second, so that both hold the same names. Each list line carries its
// entry's index as item data, because line numbers shift on deletion while entries keep their
// index. Rename Field only returns a checked name; onRename stores it.
struct DefineState {
    DEFF_Work work;
    HWND chartWnd = 0;
};

struct RenameState {
    const DEFF_Work* work = nullptr;
    std::string name;   // in: the old name; out: the new one
};

DefineState* stateOf(HWND dlg) { return static_cast<DefineState*>(GetCreateParam(dlg)); }

void setDefault(HWND dlg, int id)
{
    int old = LOWORD((DWORD)SendMessage(dlg, DM_GETDEFID, 0, 0));
    // The old default button gets its plain style back first, else two buttons would carry the
    // heavy frame. An id of 0 means the dialog had no default.
    if (old && old != id)
        SendDlgItemMessage(dlg, old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessage(dlg, DM_SETDEFID, (WPARAM)id, 0);
    SendDlgItemMessage(dlg, id, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void offer(HWND dlg, int state)
{
    EnableWindow(GetDlgItem(dlg, DEFF_ID_ADD), state == DEFF_OFFER_ADD);
    // Delete is on for one selected line as well as for several: the rename state turns on both
    // Delete and Rename, the delete state Delete alone.
    EnableWindow(GetDlgItem(dlg, DEFF_ID_DELETE), state == DEFF_OFFER_DELETE || state == DEFF_OFFER_RENAME);
    EnableWindow(GetDlgItem(dlg, DEFF_ID_RENAME), state == DEFF_OFFER_RENAME);
}

LRESULT list(HWND dlg, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendDlgItemMessage(dlg, DEFF_ID_LIST, msg, wp, lp); }

int lineCount(HWND dlg) { return (int)list(dlg, LB_GETCOUNT); }
bool lineSelected(HWND dlg, int line) { return list(dlg, LB_GETSEL, (WPARAM)line) > 0; }
int entryOf(HWND dlg, int line) { return (int)list(dlg, LB_GETITEMDATA, (WPARAM)line); }

// The line numbers come out ascending; onDelete relies on that when it removes from the back and
// takes the front one as the topmost.
std::vector<int> selectedLines(HWND dlg)
{
    std::vector<int> lines;
    for (int i = 0, n = lineCount(dlg); i < n; ++i)
        if (lineSelected(dlg, i))
            lines.push_back(i);
    return lines;
}

void putLine(HWND dlg, const DEFF_Work& w, int line, int entry)
{
    // A line of -1 appends. The index that LB_INSERTSTRING returns is used for the item data,
    // since -1 would not name the new line.
    int at = (int)SendDlgItemMessageText(dlg, DEFF_ID_LIST, LB_INSERTSTRING, (WPARAM)line, DEFF_LineText(w, entry));
    list(dlg, LB_SETITEMDATA, (WPARAM)at, entry);
}

void fillList(HWND dlg, const DEFF_Work& w)
{
    list(dlg, LB_RESETCONTENT);
    for (int i = 0; i < (int)w.entries.size(); ++i)
        if (DEFF_Listed(w, i))
            putLine(dlg, w, -1, i);
}

void clearSelection(HWND dlg) { list(dlg, LB_SETSEL, FALSE, -1); }

// The name box was typed into.
void onNameTyped(HWND dlg, DefineState* st)
{
    std::string text = GetDlgItemText(dlg, DEFF_ID_NAME);
    // Emptying the box leaves the list's selection alone. onSelection needs this: it clears the
    // box for a selection of several lines, and Windows edit controls send EN_CHANGE for text set
    // by the program too.
    if (text.empty()) {
        offer(dlg, DEFF_OFFER_NONE);
        setDefault(dlg, IDOK);
        return;
    }
    std::string name = DEFF_Trim(text);
    if (name.empty())
        return;
    // The lookup ignores case, so typing "total" picks a listed "Total" and offers Rename in place
    // of Add.
    int found = DEFF_FindListed(st->work, name);
    clearSelection(dlg);
    if (found >= 0) {
        for (int i = 0, n = lineCount(dlg); i < n; ++i)
            if (entryOf(dlg, i) == found) {
                list(dlg, LB_SETSEL, TRUE, i);
                list(dlg, LB_SETTOPINDEX, (WPARAM)i);
            }
        offer(dlg, DEFF_OFFER_RENAME);
        return;
    }
    if (DEFF_ListedCount(st->work) >= DEFF_MAX_NAMES) {
        offer(dlg, DEFF_OFFER_NONE);
        setDefault(dlg, IDOK);
        return;
    }
    offer(dlg, DEFF_OFFER_ADD);
    setDefault(dlg, DEFF_ID_ADD);
}

void onSelection(HWND dlg, DefineState* st)
{
    std::vector<int> lines = selectedLines(dlg);
    if (lines.size() == 1) {
        SetDlgItemText(dlg, DEFF_ID_NAME, st->work.entries[(size_t)entryOf(dlg, lines[0])].name);
        offer(dlg, DEFF_OFFER_RENAME);
        return;
    }
    // The buttons are set after the text: the EN_CHANGE from emptying the box runs onNameTyped,
    // which turns all three off, and the later call has to win.
    SetDlgItemText(dlg, DEFF_ID_NAME, "");
    offer(dlg, lines.empty() ? DEFF_OFFER_NONE : DEFF_OFFER_DELETE);
}

void onAdd(HWND dlg, DefineState* st)
{
    int entry = DEFF_Add(&st->work, GetDlgItemText(dlg, DEFF_ID_NAME));
    if (entry < 0) {
        MessageBeep(0);
        SetFocus(GetDlgItem(dlg, DEFF_ID_NAME));
        return;
    }
    putLine(dlg, st->work, -1, entry);
    clearSelection(dlg);
    list(dlg, LB_SETTOPINDEX, (WPARAM)(lineCount(dlg) - 1));
    SetDlgItemText(dlg, DEFF_ID_NAME, "");
    SetFocus(GetDlgItem(dlg, DEFF_ID_NAME));
    setDefault(dlg, IDOK);
    offer(dlg, DEFF_OFFER_NONE);
}

void onDelete(HWND dlg, DefineState* st)
{
    std::vector<int> lines = selectedLines(dlg);
    if (lines.empty())
        return;
    bool withValues = false;
    for (int line : lines)
        withValues = withValues || st->work.entries[(size_t)entryOf(dlg, line)].hasValues;
    if (withValues &&
        MSG_Box(dlg, IDS_ERR_DELETEFIELDS, nullptr, MB_YESNO | MB_ICONQUESTION | MSG_WARNING) != IDYES)
        return;
    // Deleting every line is refused, so at least one name remains and the scroll step below finds
    // a line to show.
    if ((int)lines.size() == lineCount(dlg)) {
        MSG_Box(dlg, IDS_ERR_LASTFIELD, nullptr, MSG_SORRY);
        return;
    }
    for (int line : lines)
        DEFF_Delete(&st->work, entryOf(dlg, line));
    for (size_t i = lines.size(); i-- > 0;)
        list(dlg, LB_DELETESTRING, (WPARAM)lines[i]);
    clearSelection(dlg);
    int near = std::min(lines.front(), lineCount(dlg) - 1);
    if (near >= 0)
        list(dlg, LB_SETTOPINDEX, (WPARAM)near);
    SetDlgItemText(dlg, DEFF_ID_NAME, "");
    offer(dlg, DEFF_OFFER_NONE);
}

void onRename(HWND dlg, DefineState* st)
{
    std::vector<int> lines = selectedLines(dlg);
    if (lines.size() != 1)
        return;
    int line = lines[0], entry = entryOf(dlg, line);
    RenameState rs;
    rs.work = &st->work;
    rs.name = st->work.entries[(size_t)entry].name;
    if (DialogBoxParam(0, IDD_RENAMEFIELD, dlg, FLD_RENAMEFIELD, 0, &rs) != IDOK)
        return;
    if (DEFF_Rename(&st->work, entry, rs.name) != 0)
        return;
    // A list box has no message to change a line's text, so the line is removed and inserted again
    // at its old place with the same entry index, then selected.
    list(dlg, LB_DELETESTRING, (WPARAM)line);
    putLine(dlg, st->work, line, entry);
    list(dlg, LB_SETSEL, TRUE, line);
    SetDlgItemText(dlg, DEFF_ID_NAME, st->work.entries[(size_t)entry].name);
    offer(dlg, DEFF_OFFER_RENAME);
}

void onOk(HWND dlg, DefineState* st)
{
    // Renamed and deleted fields may undo manual changes.
    if (DEFF_RenamesOrDeletes(st->work) && !CHART_ConfirmManualChanges(dlg, st->chartWnd)) {
        // A refusal ends the dialog as Cancel does: the whole working list is dropped, additions
        // too.
        EndDialog(dlg, IDCANCEL);
        return;
    }
    EndDialog(dlg, IDOK);
}


}  // namespace

BOOL FLD_DEFINEFIELDS(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    DefineState* st = stateOf(dlg);
    if (!st)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        SendDlgItemMessage(dlg, DEFF_ID_NAME, EM_LIMITTEXT, DEFF_NAME_LIMIT, 0);
        fillList(dlg, st->work);
        offer(dlg, DEFF_OFFER_NONE);
        setDefault(dlg, IDOK);
        SetFocus(GetDlgItem(dlg, DEFF_ID_NAME));
        // FALSE because the focus was set here; TRUE would let the dialog manager move it to its
        // own choice.
        return FALSE;
    case WM_COMMAND: {
        // The 16-bit message layout: wp is the control id alone, and the notification code is the
        // high word of lp.
        UINT code = HIWORD((DWORD)lp);
        switch (wp) {
        case IDOK: onOk(dlg, st); return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case DEFF_ID_ADD: onAdd(dlg, st); return TRUE;
        case DEFF_ID_DELETE: onDelete(dlg, st); return TRUE;
        case DEFF_ID_RENAME: onRename(dlg, st); return TRUE;
        case DEFF_ID_NAME:
            if (code == EN_CHANGE)
                onNameTyped(dlg, st);
            return TRUE;
        case DEFF_ID_LIST:
            if (code == LBN_SELCHANGE)
                onSelection(dlg, st);
            else if (code == LBN_DBLCLK)
                onRename(dlg, st);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

BOOL FLD_RENAMEFIELD(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    RenameState* rs = static_cast<RenameState*>(GetCreateParam(dlg));
    if (!rs)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        SendDlgItemMessage(dlg, DEFF_ID_NAME, EM_LIMITTEXT, DEFF_NAME_LIMIT, 0);
        SetDlgItemText(dlg, DEFF_ID_NAME, rs->name);
        SendDlgItemMessage(dlg, DEFF_ID_NAME, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        SetFocus(GetDlgItem(dlg, DEFF_ID_NAME));
        return FALSE;
    case WM_COMMAND:
        switch (wp) {
        case DEFF_ID_NAME:
            if (HIWORD((DWORD)lp) == EN_CHANGE)
                EnableWindow(GetDlgItem(dlg, IDOK), !DEFF_Trim(GetDlgItemText(dlg, DEFF_ID_NAME)).empty());
            return TRUE;
        case IDOK: {
            std::string name = DEFF_Trim(GetDlgItemText(dlg, DEFF_ID_NAME));
            if (name.empty())
                return TRUE;
            // The entry being renamed is still listed under its old name, so that name is refused
            // as well, whatever its case. The dialog then stays open with the text selected.
            if (DEFF_FindListed(*rs->work, name) >= 0) {
                MSG_Box(dlg, IDS_ERR_FIELDINUSE, nullptr, MB_OK | MB_ICONEXCLAMATION | MSG_BEEP);
                SetFocus(GetDlgItem(dlg, DEFF_ID_NAME));
                SendDlgItemMessage(dlg, DEFF_ID_NAME, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
                return TRUE;
            }
            rs->name = name;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

void DEFF_RegisterTemplates()
{
    DLG_Template define;
    define.id = IDD_DEFINEFIELDS;
    define.caption = "Define Fields";
    define.cx = 180;
    define.cy = 132;
    // The label stands before the edit box because its mnemonic passes the focus to the next
    // control. LBS_NOTIFY makes the list send the selection and double-click codes;
    // LBS_EXTENDEDSEL allows the several selected lines that LB_SETSEL and LB_GETSEL work on.
    // Without LBS_SORT the lines keep the entries' order.
    define.controls = {
        {"STATIC", -1, "Field &Name:", 0, 6, 6, 120, 10},
        {"EDIT", DEFF_ID_NAME, "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 6, 16, 120, 12},
        {"LISTBOX", DEFF_ID_LIST, "",
         WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_EXTENDEDSEL, 6, 32, 120, 94},
        {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 132, 6, 42, 14},
        {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 132, 24, 42, 14},
        {"BUTTON", DEFF_ID_ADD, "&Add", BS_PUSHBUTTON | WS_TABSTOP, 132, 50, 42, 14},
        {"BUTTON", DEFF_ID_DELETE, "&Delete", BS_PUSHBUTTON | WS_TABSTOP, 132, 68, 42, 14},
        {"BUTTON", DEFF_ID_RENAME, "&Rename...", BS_PUSHBUTTON | WS_TABSTOP, 132, 86, 42, 14},
    };
    DLG_RegisterTemplate(define);

    DLG_Template rename;
    rename.id = IDD_RENAMEFIELD;
    rename.caption = "Rename Field";
    rename.cx = 180;
    rename.cy = 44;
    rename.controls = {
        {"STATIC", -1, "New Field Name:", 0, 6, 6, 120, 10},
        {"EDIT", DEFF_ID_NAME, "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 6, 18, 120, 12},
        {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 132, 6, 42, 14},
        {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 132, 24, 42, 14},
    };
    DLG_RegisterTemplate(rename);
}

int DEFF_Run(HWND owner, HWND chartWnd, const DEFF_Observer* observer)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return 0;
    if (!DLG_FindTemplate(IDD_DEFINEFIELDS) || !DLG_FindTemplate(IDD_RENAMEFIELD))
        DEFF_RegisterTemplates();
    DefineState st;
    st.chartWnd = chartWnd;
    DEFF_Begin(&st.work, doc);
    if (DialogBoxParam(0, IDD_DEFINEFIELDS, owner, FLD_DEFINEFIELDS, 0, &st) != IDOK)
        return 0;
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    int err = DEFF_Apply(&st.work, chartWnd, observer);
    SetCursor(old);
    // Redrawn on an error too, as the steps before the failing one stay applied. The result is 1
    // even then.
    InvalidateRect(chartWnd, nullptr, TRUE);
    if (err)
        MSG_Box(owner, err, nullptr, MSG_SORRY);
    return 1;
}

int DEFF_Command(HWND mainWnd)
{
    HWND chart = CHART_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    if (!doc || DOC_Get(doc, DF_protectedFlag))
        return 0;
    int ok = DEFF_Run(mainWnd, chart, nullptr);
    if (ok && CHART_GetHooks().refreshMenus)
        CHART_GetHooks().refreshMenus(mainWnd);
    return ok;
}
