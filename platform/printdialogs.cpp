// The printer drivers' own dialogs: a driver's setup (paper, orientation,
// resolution) and the output file of a "FILE:" port.
#include "platform/printdialogs.h"

#include <algorithm>
#include <filesystem>

#include "platform/dialog.h"
#include "platform/msgbox.h"

namespace {

// ID_PAPER and ID_FILE may share 101 because they belong to different dialogs.
enum : int { ID_PAPER = 101, ID_PORTRAIT = 102, ID_LANDSCAPE = 103, ID_RESOLUTION = 104, ID_FILE = 101 };
// The message in take spells these limits out as text, so both have to change together.
constexpr int MIN_DPI = 72, MAX_DPI = 1200;

void registerTemplates()
{
    // Both templates are registered in the same call, so finding the first one means the second is
    // there too.
    if (DLG_FindTemplate(PLT_IDD_PRINTERDRIVER))
        return;
    DLG_Template setup;
    setup.id = PLT_IDD_PRINTERDRIVER;
    setup.caption = "Printer Settings";
    setup.cx = 190;
    setup.cy = 92;
    // WS_GROUP on Portrait opens the radio group and its absence on Landscape keeps the two
    // together, so choosing one clears the other.
    setup.controls = {
        {"STATIC", -1, "&Paper:", 0, 6, 8, 40, 10},
        {"COMBOBOX", ID_PAPER, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 48, 6, 92, 80},
        {"BUTTON", -1, "Orientation", BS_GROUPBOX, 6, 24, 134, 36},
        {"BUTTON", ID_PORTRAIT, "P&ortrait", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 14, 36, 56, 12},
        {"BUTTON", ID_LANDSCAPE, "&Landscape", BS_AUTORADIOBUTTON, 76, 36, 60, 12},
        {"STATIC", -1, "&Resolution (dots per inch):", 0, 6, 68, 96, 10},
        {"EDIT", ID_RESOLUTION, "", WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 104, 66, 36, 12},
        {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 146, 6, 38, 14},
        {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 146, 24, 38, 14},
    };
    DLG_RegisterTemplate(setup);
    DLG_Template file;
    file.id = PLT_IDD_PRINTTOFILE;
    file.caption = "Print To File";
    file.cx = 200;
    file.cy = 44;
    file.controls = {
        {"STATIC", -1, "Output File &Name:", 0, 6, 8, 140, 10},
        {"EDIT", ID_FILE, "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 6, 20, 140, 12},
        {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 154, 6, 40, 14},
        {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 154, 24, 40, 14},
    };
    DLG_RegisterTemplate(file);
}

// What the setup dialog works on. The papers and the mode are borrowed from PRN_RunSetupDialog and
// last only as long as its call.
struct SetupState {
    std::string device;
    const std::vector<PRN_PaperChoice>* papers = nullptr;
    bool anyPaper = false;
    DEVMODE* mode = nullptr;
};
// The state of the dialog now open; the dialog procedure reaches it here, and without it handles
// no message.
SetupState* setupState = nullptr;

int currentPaperRow(const SetupState& s)
{
    const DEVMODE& m = *s.mode;
    // The extra first row wins over any paper size still held in the mode.
    if (s.anyPaper && (m.dmFields & DM_ANYPAPER))
        return 0;
    int offset = s.anyPaper ? 1 : 0;
    for (size_t i = 0; i < s.papers->size(); i++) {
        const PRN_PaperChoice& p = (*s.papers)[i];
        // DMPAPER_USER stands for any custom size, so equal codes prove nothing there and the
        // measurements decide.
        bool sameCode = (m.dmFields & DM_PAPERSIZE) && p.code == m.dmPaperSize && p.code != DMPAPER_USER;
        // Allows 0.2 mm for rounding: a width of 2098 matches 2100, but 2097 does not.
        bool sameSize = std::abs(p.tenths.cx - m.dmPaperWidth) <= 2 && std::abs(p.tenths.cy - m.dmPaperLength) <= 2;
        if (sameCode || sameSize)
            return (int)i + offset;
    }
    // No row is selected then, and take leaves the paper fields as they were.
    return -1;
}

void fill(HWND dlg, SetupState& s)
{
    SetWindowText(dlg, s.device + " Settings");
    // This optional row comes first and shifts the papers by one; currentPaperRow and take count
    // on the same order.
    if (s.anyPaper)
        SendDlgItemMessageText(dlg, ID_PAPER, CB_ADDSTRING, 0, "As the document asks");
    for (const PRN_PaperChoice& p : *s.papers)
        SendDlgItemMessageText(dlg, ID_PAPER, CB_ADDSTRING, 0, p.name);
    SendDlgItemMessage(dlg, ID_PAPER, CB_SETCURSEL, (WPARAM)currentPaperRow(s), 0);
    bool landscape = (s.mode->dmFields & DM_ORIENTATION) && s.mode->dmOrientation == DMORIENT_LANDSCAPE;
    CheckRadioButton(dlg, ID_PORTRAIT, ID_LANDSCAPE, landscape ? ID_LANDSCAPE : ID_PORTRAIT);
    // Win32 uses negative print qualities for named levels rather than dots per inch, so these
    // show as 300, like a mode that sets none.
    int dpi = (s.mode->dmFields & DM_PRINTQUALITY) && s.mode->dmPrintQuality > 0 ? s.mode->dmPrintQuality : 300;
    SetDlgItemInt(dlg, ID_RESOLUTION, (UINT)dpi, FALSE);
    SendDlgItemMessage(dlg, ID_RESOLUTION, EM_LIMITTEXT, 4, 0);
}

// Takes the controls into the mode; false (with a message) for a bad resolution.
bool take(HWND dlg, SetupState& s)
{
    BOOL ok = FALSE;
    UINT dpi = GetDlgItemInt(dlg, ID_RESOLUTION, &ok, FALSE);
    // Checked before anything is written, so a refused value leaves the mode unchanged. The flag
    // ok catches a field that holds no number.
    if (!ok || dpi < MIN_DPI || dpi > MAX_DPI) {
        MessageBox(dlg, "The resolution must be between 72 and 1200 dots per inch.", "Printer Settings",
                   MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dlg, ID_RESOLUTION));
        // The whole entry is selected so that typing replaces it.
        SendDlgItemMessage(dlg, ID_RESOLUTION, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        return false;
    }
    DEVMODE& m = *s.mode;
    m.dmPrintQuality = (short)dpi;
    m.dmFields |= DM_PRINTQUALITY | DM_ORIENTATION;
    m.dmOrientation = IsDlgButtonChecked(dlg, ID_LANDSCAPE) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    int row = (int)SendDlgItemMessage(dlg, ID_PAPER, CB_GETCURSEL, 0, 0);
    if (s.anyPaper && row == 0) {
        m.dmFields |= DM_ANYPAPER;
        // A mode names either a paper or any paper: each branch sets its own flags and clears the
        // other's.
        m.dmFields &= ~(DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH);
    } else if (row >= 0) {
        // With the extra row shown, row 3 is papers[2]; without it, papers[3].
        const PRN_PaperChoice& p = (*s.papers)[(size_t)(row - (s.anyPaper ? 1 : 0))];
        m.dmFields &= ~DM_ANYPAPER;
        m.dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
        m.dmPaperSize = p.code;
        m.dmPaperWidth = (short)p.tenths.cx;
        m.dmPaperLength = (short)p.tenths.cy;
    }
    return true;
}

// OK ends the dialog when `accept` takes what the controls hold; Cancel ends it.
BOOL okOrCancel(HWND dlg, WPARAM id, bool (*accept)(HWND))
{
    if (id == IDOK) {
        // When accept refuses, the dialog stays open, yet the command still counts as handled.
        if (accept(dlg))
            EndDialog(dlg, IDOK);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

BOOL setupProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    if (!setupState)
        return FALSE;
    if (msg == WM_INITDIALOG) {
        fill(dlg, *setupState);
        return TRUE;
    }
    // The lambda captures nothing, as it has to turn into a plain function pointer; it finds its
    // data through setupState.
    return msg == WM_COMMAND && okOrCancel(dlg, wParam, [](HWND d) { return take(d, *setupState); });
}

// Carries the proposed name into the file dialog and the accepted name out of it.
std::string* fileAnswer = nullptr;

// A name that is not blank; false (the focus back in the field) for a blank one.
bool takeFileName(HWND dlg)
{
    std::string name = GetDlgItemText(dlg, ID_FILE);
    size_t a = name.find_first_not_of(" \t"), b = name.find_last_not_of(" \t");
    // Blanks at both ends go: two spaces, a.pdf and one space give a = 2 and b = 6, so five
    // characters from position 2.
    name = a == std::string::npos ? "" : name.substr(a, b - a + 1);
    if (name.empty()) {
        SetFocus(GetDlgItem(dlg, ID_FILE));
        return false;
    }
    if (fileAnswer)
        *fileAnswer = name;
    return true;
}

BOOL fileProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        SendDlgItemMessage(dlg, ID_FILE, EM_LIMITTEXT, 1023, 0);
        if (fileAnswer)
            SetDlgItemText(dlg, ID_FILE, *fileAnswer);
        SetFocus(GetDlgItem(dlg, ID_FILE));
        SendDlgItemMessage(dlg, ID_FILE, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        // FALSE tells the dialog manager to keep the focus set here; TRUE would let it choose the
        // control itself.
        return FALSE;
    case WM_COMMAND:
        return okOrCancel(dlg, wParam, takeFileName);
    }
    return FALSE;
}

}  // namespace

bool PRN_RunSetupDialog(HWND owner, const std::string& device, const std::vector<PRN_PaperChoice>& papers,
                        bool anyPaper, DEVMODE* mode)
{
    registerTemplates();
    // The dialog changes a copy, so Cancel leaves the caller's mode as it was.
    DEVMODE work = *mode;
    SetupState s{device, &papers, anyPaper, &work};
    // Put back afterwards, so that a dialog opened while another one runs does not take away the
    // outer one's state.
    SetupState* saved = setupState;
    setupState = &s;
    int r = DialogBox(0, PLT_IDD_PRINTERDRIVER, owner, setupProc);
    setupState = saved;
    if (r != IDOK)
        return false;
    *mode = work;
    return true;
}

namespace {
// Stays in force for each later question until it is set again.
std::string suggestion;
}

void PLT_SetPrintFileSuggestion(const std::string& path) { suggestion = path; }
const std::string& PLT_PrintFileSuggestion() { return suggestion; }

bool PRN_AskOutputFile(HWND owner, std::string* path)
{
    registerTemplates();
    std::error_code ec;
    std::string answer = suggestion;
    if (answer.empty())
        answer = (std::filesystem::current_path(ec) / "output.pdf").string();
    // When the current directory cannot be read, the bare name is proposed; a suggestion that was
    // set never gets here with an error.
    if (ec)
        answer = "output.pdf";
    std::string* saved = fileAnswer;
    fileAnswer = &answer;
    int r = DialogBox(0, PLT_IDD_PRINTTOFILE, owner, fileProc);
    fileAnswer = saved;
    // The caller's path is written only after OK, so it keeps its value on Cancel.
    if (r != IDOK || answer.empty())
        return false;
    *path = answer;
    return true;
}
