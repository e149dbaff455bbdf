/*
 * Puts the questions and progress of the install steps on screen as modal boxes and as modeless
 * dialogs owned by the main window. A modal dialog gets a small struct through its creation
 * parameter, fills its controls from it and writes the answers back through its pointers on OK
 * only. Progress calls act on the copying dialog while it is open and do nothing otherwise. Pump
 * runs the waiting messages between steps; a quit message found there sets the abort flag, and
 * with that flag set the paths and disk prompts answer false.
 */
#include "install/winui.h"

#include "install/abort.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "resources/install/installids.h"

namespace {

// Points at the arguments of AskPaths, so DLG_PATHS edits the caller's InstallPaths directly; both
// must outlive the modal call, which they do because it blocks.
struct PathsData {
    InstallPaths* paths;
    const ScriptOffers* offers;
};

// The label is a copy, but folder is the caller's string: it supplies the initial text and
// receives the edited one.
struct DiskData {
    std::string label;
    std::string* folder;
};

// A choice the script does not offer is hidden and also unchecked, so when OK reads the boxes back
// its flag becomes false, whatever it was before.
void ShowCheck(HWND dlg, int id, bool offered, bool checked)
{
    ShowWindow(GetDlgItem(dlg, id), offered ? SW_SHOW : SW_HIDE);
    CheckDlgButton(dlg, id, offered && checked ? BST_CHECKED : BST_UNCHECKED);
}

// OK and Cancel end the dialog with their own id; other commands are not handled.
BOOL EndOnButton(HWND dlg, WPARAM id)
{
    if (id != IDOK && id != IDCANCEL)
        return FALSE;
    EndDialog(dlg, (int)id);
    return TRUE;
}

BOOL DLG_PATHS(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    PathsData* d = static_cast<PathsData*>(GetCreateParam(dlg));
    switch (msg) {
    case WM_INITDIALOG:
        SetDlgItemText(dlg, IDC_SOURCE, d->paths->source);
        SetDlgItemText(dlg, IDC_DEST, d->paths->dest);
        ShowCheck(dlg, IDC_CHK_PROGMAN, d->offers->menu, d->paths->addToMenu);
        ShowCheck(dlg, IDC_CHK_README, d->offers->readMe, d->paths->showReadMe);
        ShowCheck(dlg, IDC_CHK_INI, d->offers->settings, d->paths->writeSettings);
        return TRUE;
    case WM_COMMAND:
        // The controls are read before EndOnButton ends the dialog. Cancel skips this block and
        // leaves the caller's paths and flags as they were.
        if (wParam == IDOK) {
            d->paths->source = GetDlgItemText(dlg, IDC_SOURCE);
            d->paths->dest = GetDlgItemText(dlg, IDC_DEST);
            d->paths->addToMenu = IsDlgButtonChecked(dlg, IDC_CHK_PROGMAN) == BST_CHECKED;
            d->paths->showReadMe = IsDlgButtonChecked(dlg, IDC_CHK_README) == BST_CHECKED;
            d->paths->writeSettings = IsDlgButtonChecked(dlg, IDC_CHK_INI) == BST_CHECKED;
        }
        return EndOnButton(dlg, wParam);
    default:
        return FALSE;
    }
}

BOOL DLG_DISK(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DiskData* d = static_cast<DiskData*>(GetCreateParam(dlg));
    switch (msg) {
    case WM_INITDIALOG: {
        SetDlgItemText(dlg, IDC_DISKLABEL, RES_String(IDS_INSERT) + d->label + RES_String(IDS_IN));
        SetDlgItemText(dlg, IDC_DISKPATH, *d->folder);
        // At one eighth of the owner's width and half its height.
        HWND owner = GetOwner(dlg);
        RECT o, r;
        if (owner && GetWindowRect(owner, &o) && GetWindowRect(dlg, &r))
            MoveWindow(dlg, o.left + (o.right - o.left) / 8, o.top + (o.bottom - o.top) / 2, r.right - r.left,
                       r.bottom - r.top, FALSE);
        return TRUE;
    }
    case WM_COMMAND:
        // As in the paths dialog, only OK changes the caller's string, so a cancelled prompt keeps
        // the old folder.
        if (wParam == IDOK)
            *d->folder = GetDlgItemText(dlg, IDC_DISKPATH);
        return EndOnButton(dlg, wParam);
    default:
        return FALSE;
    }
}

BOOL DLG_MODELESS(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Nothing but initialisation is handled here; the WindowUi methods fill the controls from
    // outside and destroy the window themselves.
    return msg == WM_INITDIALOG;
}

// Creates a modeless dialog and shows it at once (its template is not visible).
HWND OpenModeless(int dialogId, HWND owner)
{
    HWND dlg = CreateDialog(0, dialogId, owner, DLG_MODELESS);
    if (dlg) {
        ShowWindow(dlg, SW_SHOW);
        UpdateWindow(dlg);
    }
    return dlg;
}

}  // namespace

std::string INST_MessageText(int stringId, const std::string& extra)
{
    std::string text = RES_String(stringId);
    if (!extra.empty())
        text += extra + ".";
    return text;
}

void WindowUi::Warn(int stringId, const std::string& extra)
{
    MessageBeep(MB_ICONEXCLAMATION);
    std::string text = INST_MessageText(stringId, extra);
    for (char& c : text)
        if (c == '\r')
            c = '\n';   // the box breaks lines at line feeds
    MessageBox(main_, text, RES_String(IDS_CAPTION), MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
}

void WindowUi::Inform(int stringId)
{
    MessageBox(main_, RES_String(stringId), RES_String(IDS_CAPTION), MB_OK | MB_ICONINFORMATION);
}

bool WindowUi::AskPaths(InstallPaths* paths, const ScriptOffers& offers)
{
    if (INST_Aborted())
        return false;
    // d lives on this stack frame, which is sufficient because DialogBoxParam returns only after
    // the dialog has ended.
    PathsData d{paths, &offers};
    // The flag is tested again because the abort can be set while the dialog is open; an OK does
    // not count then.
    return DialogBoxParam(0, IDD_PATHS, main_, DLG_PATHS, 0, &d) == IDOK && !INST_Aborted();
}

bool WindowUi::AskForDisk(const std::string& diskLabel, std::string* sourceFolder)
{
    if (INST_Aborted())
        return false;
    DiskData d{diskLabel, sourceFolder};
    return DialogBoxParam(0, IDD_DISK, main_, DLG_DISK, 0, &d) == IDOK && !INST_Aborted();
}

void WindowUi::BeginCopying()
{
    // A second call while the dialog is open keeps the existing one, so its handle is not lost.
    if (!copying_)
        copying_ = OpenModeless(IDD_COPYING, main_);
}

void WindowUi::ShowFileName(const std::string& name)
{
    if (copying_)
        SetDlgItemText(copying_, IDC_FILENAME, name);
}

void WindowUi::SetPercent(int percent)
{
    if (copying_)
        SendDlgItemMessage(copying_, IDC_PROGRESS, INST_WM_SETPERCENT, (WPARAM)percent, 0);
}

void WindowUi::SetTimeLeft(const std::string& text)
{
    if (copying_)
        SetDlgItemText(copying_, IDC_TIMELEFT, text);
}

void WindowUi::EndCopying()
{
    if (copying_)
        DestroyWindow(copying_);
    // The handle must be cleared: Pump and the progress methods take a nonzero value to mean an
    // open dialog, and BeginCopying would not create a new one.
    copying_ = 0;
}

void WindowUi::ShowFloating(int dialogId)
{
    // At most one floating dialog exists at a time; a new one replaces the old.
    HideFloating();
    floating_ = OpenModeless(dialogId, main_);
    // Gives the new dialog a chance to handle its messages before the caller goes on with work
    // that may not pump.
    Pump();
}

void WindowUi::HideFloating()
{
    if (floating_)
        DestroyWindow(floating_);
    floating_ = 0;
}

void WindowUi::HideMain() { ShowWindow(main_, SW_HIDE); }

void WindowUi::Pump()
{
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PeekMessage has removed the quit message, so it is posted again for the outer
            // message loop. Returning at once matters too: another turn of this loop would fetch
            // the same message again, without end.
            PostQuitMessage((int)msg.wParam);
            INST_SetAbort(true);
            return;
        }
        // Only one dialog gets keyboard handling, and the copying dialog goes before a floating
        // one.
        HWND dlg = copying_ ? copying_ : floating_;
        // IsDialogMessage has already processed a message it accepts, so dispatching it as well
        // would handle it twice.
        if (dlg && IsDialogMessage(dlg, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
