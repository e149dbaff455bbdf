// The Printer Setup dialog and command.
#include "print/printersetup.h"

#include <vector>

#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "print/printers.h"
#include "print/templates.h"
#include "resources/ids.h"

namespace {

// List rows and printers share their index: fill adds the lines in vector order, and a row number
// read back picks the printer. chosen stays -1 until OK.
struct SetupData {
    std::vector<PrinterName> printers;
    int chosen = -1;
};
// Points at the SetupData local to the running command, which owns it; the dialog procedure and
// its helpers reach the printers through it.
SetupData* data = nullptr;

void enableButtons(HWND dlg)
{
    // LB_GETCURSEL is negative when no line is selected.
    bool any = SendDlgItemMessage(dlg, PSU_LIST, LB_GETCURSEL, 0, 0) >= 0;
    EnableWindow(GetDlgItem(dlg, PSU_SETUP), any);
    EnableWindow(GetDlgItem(dlg, IDOK), any);
}

// The driver shows its own setup dialog for the chosen line.
void driverSetup(HWND dlg)
{
    int row = (int)SendDlgItemMessage(dlg, PSU_LIST, LB_GETCURSEL, 0, 0);
    if (row < 0 || row >= (int)data->printers.size())
        return;
    const PrinterName& p = data->printers[(size_t)row];
    HINSTANCE module = LoadLibrary((p.driver + ".DRV").c_str());
    if (module < 32)
        return;
    if (LPFNDEVMODE setup = PLT_DeviceModeEntry(module))
        setup(dlg, module, p.device.c_str(), p.port.c_str());
    FreeLibrary(module);
}

void fill(HWND dlg)
{
    PrinterName def;
    bool haveDefault = PRNT_DefaultPrinter(&def);
    // Stays -1 when the default printer is not in the list, which clears the selection and leaves
    // both buttons disabled.
    int selected = -1;
    for (size_t i = 0; i < data->printers.size(); i++) {
        const PrinterName& p = data->printers[i];
        SendDlgItemMessageText(dlg, PSU_LIST, LB_ADDSTRING, 0, PRNT_DeviceOnPort(p));
        if (haveDefault && selected < 0 && p.device == def.device && p.port == def.port)
            selected = (int)i;
    }
    SendDlgItemMessage(dlg, PSU_LIST, LB_SETCURSEL, (WPARAM)selected, 0);
    // Setting the selection by message sends no LBN_SELCHANGE, so the buttons are brought up to
    // date here.
    enableButtons(dlg);
}

}  // namespace

BOOL DLG_PRINTERSETUP(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        data = (SetupData*)GetCreateParam(dlg);
        if (!data) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        fill(dlg);
        return TRUE;
    }
    if (msg != WM_COMMAND || !data)
        return FALSE;
    switch (wParam) {
    case IDOK:
        data->chosen = (int)SendDlgItemMessage(dlg, PSU_LIST, LB_GETCURSEL, 0, 0);
        // Without a selection OK leaves the dialog open.
        if (data->chosen >= 0)
            EndDialog(dlg, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(dlg, IDCANCEL);
        return TRUE;
    case PSU_SETUP:
        driverSetup(dlg);
        return TRUE;
    case PSU_LIST:
        // The notification code is the high word of lParam; wParam is the bare control id.
        if (HIWORD((DWORD)lParam) == LBN_DBLCLK)
            driverSetup(dlg);
        else if (HIWORD((DWORD)lParam) == LBN_SELCHANGE)
            enableButtons(dlg);
        return TRUE;
    default:
        return FALSE;
    }
}

void PRNT_CmdPrinterSetup(HWND mainWnd)
{
    PRNT_RegisterTemplates();
    SetupData d;
    d.printers = PRNT_InstalledPrinters();
    SetupData* saved = data;
    data = &d;
    int r = DialogBoxParam(0, IDD_PRINTERSETUP, mainWnd, DLG_PRINTERSETUP, 0, &d);
    // d ends with this call, so the shared pointer goes back to what it was before the dialog and
    // does not dangle.
    data = saved;
    if (r != IDOK || d.chosen < 0 || d.chosen >= (int)d.printers.size())
        return;
    if (int err = PRNT_SetDefaultPrinter(d.printers[(size_t)d.chosen]))
        MSG_Box(mainWnd, err, nullptr, MSG_SORRY);
}
