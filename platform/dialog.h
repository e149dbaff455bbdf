#pragma once
// Dialogs built from templates that the program registers by number, and the
// dialog item calls. Dialog units: x 1/4 and y 1/8 of the dialog base unit
// (GetDialogBaseUnits).
#include <string>
#include <vector>
#include "platform/controls.h"
#include "platform/msgqueue.h"
#include "platform/types.h"
#include "platform/window.h"

enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;

constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr UINT MSGF_DIALOGBOX = 0;
constexpr UINT MSGF_MENU = 2;

// Answers of WM_GETDLGCODE (wParam the virtual key): what a control takes
// from the dialog's keyboard handling. DLGC_WANTMESSAGE also brings the
// control the keys its widget would otherwise keep (arrows, paging).
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTMESSAGE = 0x0004;
constexpr UINT DLGC_WANTCHARS = 0x0080;

struct DLG_ControlTemplate {
    std::string className;   // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR" or a registered class
    int id = 0;
    std::string text;
    DWORD style = 0;         // WS_CHILD | WS_VISIBLE are added
    int x = 0, y = 0, cx = 0, cy = 0;   // dialog units
};

struct DLG_Template {
    int id = 0;
    std::string caption;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    int x = 0, y = 0, cx = 0, cy = 0;   // dialog units; x and y relative to the owner (centred when both 0)
    std::vector<DLG_ControlTemplate> controls;
};

// Registers (or replaces) the template of this number.
BOOL DLG_RegisterTemplate(const DLG_Template& t);
const DLG_Template* DLG_FindTemplate(int id);

using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// Runs a modal dialog; the owner is disabled meanwhile, and messages, paints and
// timers keep flowing. Answers EndDialog's result, -1 when the template is missing.
// `data` is the dialog window's GetCreateParam; initParam reaches WM_INITDIALOG.
int DialogBox(HINSTANCE inst, int templateId, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE inst, int templateId, HWND owner, DLGPROC proc, LPARAM initParam,
                   void* data = nullptr);
// Called around every modal dialog with its template number (help context
// and status bar line).
void DLG_SetRunHooks(void (*opening)(HWND owner, int templateId), void (*closed)(HWND owner, int templateId));
// A modeless dialog: shown at once, messages reach it through IsDialogMessage.
HWND CreateDialog(HINSTANCE inst, int templateId, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE inst, int templateId, HWND owner, DLGPROC proc, LPARAM initParam,
                       void* data = nullptr);
// Ends a modal dialog (its loop returns `result`); destroys a modeless one.
BOOL EndDialog(HWND dlg, int result);
// The dialog's template number, 0 when w is no dialog.
int DLG_TemplateOf(HWND dlg);
// Keyboard handling of a dialog for messages meant for it or its controls: Tab and
// Shift+Tab move the focus (unless the focus control wants Tab: WM_GETDLGCODE), Enter chooses the default button, Esc cancels, Alt+letter
// and arrow keys in radio groups. TRUE when the message was for the dialog.
BOOL IsDialogMessage(HWND dlg, MSG* msg);

BOOL SetDlgItemText(HWND dlg, int id, const std::string& text);
std::string GetDlgItemText(HWND dlg, int id);
BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned);
// *ok FALSE when the text is no whole number in range (answer 0).
UINT GetDlgItemInt(HWND dlg, int id, BOOL* ok, BOOL isSigned);
BOOL CheckDlgButton(HWND dlg, int id, UINT check);
UINT IsDlgButtonChecked(HWND dlg, int id);
BOOL CheckRadioButton(HWND dlg, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendDlgItemMessageText(HWND dlg, int id, UINT msg, WPARAM wParam, const std::string& text);
std::string SendDlgItemMessageGetText(HWND dlg, int id, UINT msg, WPARAM wParam, LRESULT* result = nullptr);
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous);
HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous);
// Dialog units to pixels.
void MapDialogRect(HWND dlg, RECT* r);
LONG GetDialogBaseUnits();
