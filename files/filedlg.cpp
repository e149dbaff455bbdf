/*
 * Runs four file dialogs through one dialog procedure, with a table entry per kind supplying
 * title, formats and starting pattern. FDLG_Run puts the kind and the caller's data in `state`,
 * and initDialog picks the folder and fills the controls. The command handlers then change
 * `folder`, `state.pattern` and the name box until onOk meets a text that is neither folder nor
 * pattern and writes the result. relist fills the lists from `folder` and `state.pattern`, so it
 * has to follow a change of either.
 */
#include "files/filedlg.h"

#include <algorithm>
#include <strings.h>
#include <vector>

#include "doc/document.h"
#include "files/dirlist.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resource.h"
#include "platform/msgqueue.h"
#include "files/fileread.h"
#include "resources/ids.h"

// The extern declarations in the header give these constants external linkage, which const objects
// at namespace scope lack on their own.
const char* const FDLG_ROOT_ENTRY = "[-/-]";
const char* const FDLG_HOME_ENTRY = "[-~-]";

namespace {

constexpr int NAME_LIMIT = 128;

// One entry of a dialog's format combo: its name, its format code and the
// file pattern ("*.EXT") whose extension it adds.
struct FormatEntry {
    int name;
    int code;
    // A string resource number like `name`. extensionOfPattern cuts off just the first character,
    // so the text must have its dot in second place.
    int pattern;
};

// The formats stand in the order initDialog adds them to the combo, so a combo index is also an
// index into `formats`.
struct KindInfo {
    FileDlgKind kind;
    int title;                          // caption string; 0: the template's own
    std::vector<FormatEntry> formats;
    int noChoiceCode;                   // the code when nothing is chosen
    // Kept apart from the code because the two can differ: Open with nothing chosen reports code
    // 0, yet adds the extension of entry 0, whose code is 2.
    size_t noChoiceEntry;               // whose extension is added then
    int startPattern;
};

const FormatEntry NORMAL{4818, 2, 4508};
const FormatEntry OUTLINE{4819, 1, 4509};
const FormatEntry DELIMITED_TEXT{IDS_FORMAT_DELIMITEDTEXT, 3, IDS_FILTER_CSV};

const KindInfo& infoOf(FileDlgKind kind)
{
    static const KindInfo kinds[] = {
        {FDLG_OPEN, 0, {NORMAL, OUTLINE, DELIMITED_TEXT}, 0, 0, 4508},
        {FDLG_SAVEAS, 0, {NORMAL, OUTLINE}, 2, 0, 4508},
        {FDLG_LOADPICTURE, 4826, {{4828, 0, 4507}}, 0, 0, 4507},
        {FDLG_COPYTO, 4827, {{4812, 0, 4509}, {4813, 1, 4509}, {4814, 2, 4509}, {4820, 3, 4510}}, 0, 0, 4509},
    };
    for (const KindInfo& k : kinds)
        if (k.kind == kind)
            return k;
    // A kind that is not in the table is treated as Open.
    return kinds[0];
}

// These two kinds use the layout with a separate file list; the other two show files in the folder
// list.
bool opens(FileDlgKind kind) { return kind == FDLG_OPEN || kind == FDLG_LOADPICTURE; }

// Outlives the dialogs, even a cancelled one, so the next run starts where the last ended unless
// initDialog finds a better place. Empty means not chosen yet, and the working folder is then
// used.
std::string folder;

struct DialogState {
    FileDlgKind kind = FDLG_OPEN;
    // Belongs to the caller of FDLG_Run. Only onOk writes to it, so a cancelled dialog leaves it
    // unchanged.
    FileDlgData* data = nullptr;
    std::string pattern;
};
DialogState state;

// ".EXT" of a pattern string "*.EXT".
std::string extensionOfPattern(int pattern) { return RES_String(pattern).substr(1); }

// The chosen combo entry, or -1.
int chosenEntry(HWND dlg)
{
    LRESULT i = SendDlgItemMessage(dlg, FDLG_ID_FORMAT, CB_GETCURSEL, 0, 0);
    // The message gives a negative number when nothing is chosen; the upper bound keeps the result
    // a valid index into `formats`.
    return i >= 0 && (size_t)i < infoOf(state.kind).formats.size() ? (int)i : -1;
}

int chosenFormat(HWND dlg)
{
    int i = chosenEntry(dlg);
    const KindInfo& k = infoOf(state.kind);
    return i < 0 ? k.noChoiceCode : k.formats[(size_t)i].code;
}

std::string chosenExtension(HWND dlg)
{
    int i = chosenEntry(dlg);
    const KindInfo& k = infoOf(state.kind);
    return extensionOfPattern(k.formats[i < 0 ? k.noChoiceEntry : (size_t)i].pattern);
}

// The format a name saves as: the chosen one, unless the name's extension is
// another offered format's (a typed "team.txt" with "Normal" chosen is an outline).
int formatOfName(HWND dlg, const std::string& path)
{
    std::string ext = DIR_Extension(path);
    // The chosen format goes first because formats can share an extension. Copy To has pattern
    // 4509 three times, and the loop below would answer code 0 for a name meant as code 1 or 2.
    if (opens(state.kind) || ext.empty() || strcasecmp(ext.c_str(), chosenExtension(dlg).c_str()) == 0)
        return chosenFormat(dlg);
    for (const FormatEntry& f : infoOf(state.kind).formats)
        if (strcasecmp(ext.c_str(), extensionOfPattern(f.pattern).c_str()) == 0)
            return f.code;
    return chosenFormat(dlg);
}

std::string bracketed(const std::string& name) { return "[" + name + "]"; }

// Hidden files and folders (names beginning with ".") are not offered; ".." is the way up.
void dropHidden(std::vector<std::string>* names)
{
    names->erase(std::remove_if(names->begin(), names->end(),
                                [](const std::string& n) { return n[0] == '.' && n != ".."; }),
                 names->end());
}

// Fills the lists for the current folder and pattern; false when the folder cannot be listed.
bool relist(HWND dlg)
{
    std::vector<std::string> files, folders;
    // Read before any control is touched, so on failure the dialog still shows what it showed
    // before.
    if (!DIR_List(folder, state.pattern, &files, &folders))
        return false;
    dropHidden(&files);
    dropHidden(&folders);
    SetDlgItemText(dlg, FDLG_ID_CURRENT, folder);
    SendDlgItemMessage(dlg, FDLG_ID_FOLDERS, LB_RESETCONTENT, 0, 0);
    if (opens(state.kind)) {
        SendDlgItemMessage(dlg, FDLG_ID_FILES, LB_RESETCONTENT, 0, 0);
        for (const std::string& f : files)
            SendDlgItemMessageText(dlg, FDLG_ID_FILES, LB_ADDSTRING, 0, f);
    } else {
        // The Save As layout has no file list. Files go in without brackets, which is how
        // folderOfEntry tells them from folders.
        for (const std::string& f : files)
            SendDlgItemMessageText(dlg, FDLG_ID_FOLDERS, LB_ADDSTRING, 0, f);
    }
    for (const std::string& d : folders)
        SendDlgItemMessageText(dlg, FDLG_ID_FOLDERS, LB_ADDSTRING, 0, bracketed(d));
    SendDlgItemMessageText(dlg, FDLG_ID_FOLDERS, LB_ADDSTRING, 0, FDLG_ROOT_ENTRY);
    SendDlgItemMessageText(dlg, FDLG_ID_FOLDERS, LB_ADDSTRING, 0, FDLG_HOME_ENTRY);
    return true;
}

// The folder an entry of the folder list names, empty for a file entry.
std::string folderOfEntry(const std::string& entry)
{
    // The two fixed entries are bracketed as well, so they come before the general rule, which
    // would take "[-~-]" for a sub-folder named "-~-".
    if (entry == FDLG_ROOT_ENTRY)
        return "/";
    if (entry == FDLG_HOME_ENTRY)
        return DIR_Home();
    if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']')
        return DIR_Normalize(DIR_Join(folder, entry.substr(1, entry.size() - 2)));
    return "";
}

std::string listText(HWND dlg, int id)
{
    LRESULT i = SendDlgItemMessage(dlg, id, LB_GETCURSEL, 0, 0);
    if (i < 0)
        return "";
    return SendDlgItemMessageGetText(dlg, id, LB_GETTEXT, (WPARAM)i);
}

// Each handler that calls setName calls this afterwards, so the button follows text set by the
// program whether or not that raises EN_CHANGE.
void enableOk(HWND dlg) { EnableWindow(GetDlgItem(dlg, IDOK), !GetDlgItemText(dlg, FDLG_ID_NAME).empty()); }

// The name box gets its text selected, so what the user types replaces it.
void setName(HWND dlg, const std::string& text)
{
    SetDlgItemText(dlg, FDLG_ID_NAME, text);
    SendDlgItemMessage(dlg, FDLG_ID_NAME, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
}

bool changeFolder(HWND dlg, const std::string& to)
{
    // relist reads `folder`, so the new one must be in place before the call; the copy puts the
    // old one back when it cannot be listed.
    std::string old = folder;
    folder = DIR_Normalize(to);
    if (relist(dlg))
        return true;
    folder = old;
    relist(dlg);
    return false;
}

// Tries the text as a folder, or as a folder and pattern; true when the
// dialog changed folder and stays open.
bool tryFolder(HWND dlg, const std::string& text)
{
    std::string path = DIR_Normalize(DIR_Join(folder, text));
    if (!DIR_HasWildcard(text)) {
        std::vector<std::string> f, d;
        // Listing serves as the test for a folder: it fails on a plain file or a missing name, and
        // onOk then takes the text as a file name.
        if (!DIR_List(path, state.pattern, &f, &d))
            return false;
        changeFolder(dlg, path);
        return true;
    }
    std::string name = DIR_NameOf(text);
    std::string where = text.find('/') == std::string::npos ? folder : DIR_Normalize(DIR_Join(folder, DIR_FolderOf(text)));
    if (DIR_HasWildcard(DIR_FolderOf(text)) && text.find('/') != std::string::npos)
        return false;
    std::vector<std::string> f, d;
    if (!DIR_List(where, name, &f, &d))
        return false;
    // Set only after the folder proved readable, but before changeFolder, whose relist uses it.
    state.pattern = name;
    changeFolder(dlg, where);
    return true;
}

void onOk(HWND dlg)
{
    std::string text = GetDlgItemText(dlg, FDLG_ID_NAME);
    if (text.empty())
        return;
    // Folders come first, so typing the name of one opens it instead of returning it as the chosen
    // file.
    if (tryFolder(dlg, text)) {
        setName(dlg, opens(state.kind) ? state.pattern : "");
        enableOk(dlg);
        return;
    }
    // A text with wildcards gets here only when tryFolder refused it, and it is not accepted as a
    // file name.
    if (DIR_HasWildcard(text)) {
        MessageBeep(0);
        return;
    }
    std::string path = DIR_Normalize(DIR_Join(folder, text));
    // A name without extension gets the format's, unless Open finds the file as it is.
    bool existsAsIs = opens(state.kind) && FILE_Exists(DIR_DiskCase(path));
    if (DIR_Extension(path).empty() && !existsAsIs)
        path += chosenExtension(dlg);
    // This holds for saving too: "team.txt" typed where only "Team.TXT" exists gives back
    // "Team.TXT", and no second file differing in case arises.
    state.data->name = DIR_DiskCase(path);
    // Takes the path before the case change, which makes no difference because extensions are
    // compared without regard to case.
    state.data->format = formatOfName(dlg, path);
    state.data->readOnly = state.kind == FDLG_OPEN && IsDlgButtonChecked(dlg, FDLG_ID_READONLY) == BST_CHECKED;
    EndDialog(dlg, IDOK);
}

void initDialog(HWND dlg)
{
    const KindInfo& k = infoOf(state.kind);
    if (k.title)
        SetWindowText(dlg, RES_String(k.title));
    for (const FormatEntry& f : k.formats)
        SendDlgItemMessageText(dlg, FDLG_ID_FORMAT, CB_ADDSTRING, 0, RES_String(f.name));
    SendDlgItemMessage(dlg, FDLG_ID_NAME, EM_LIMITTEXT, NAME_LIMIT, 0);
    // Charts and copies of them are looked for beside the chart first.
    const std::string& chart = CHART_FileName();
    // The chart's name may be relative, so it is resolved against the working folder; an absolute
    // one passes through DIR_Join unchanged.
    std::string chartFolder = chart.empty() ? std::string() : DIR_Normalize(DIR_Join(DIR_Current(), DIR_FolderOf(chart)));
    // With both lists null, DIR_List only tells whether the folder can be read.
    if (state.kind != FDLG_LOADPICTURE && !chartFolder.empty() && DIR_List(chartFolder, "*", nullptr, nullptr))
        folder = chartFolder;
    if (folder.empty())
        folder = DIR_Current();
    state.pattern = RES_String(k.startPattern);
    if (opens(state.kind)) {
        // An index of -1 clears the combo, so Open reports code 0 unless the user picks a format.
        SendDlgItemMessage(dlg, FDLG_ID_FORMAT, CB_SETCURSEL, (WPARAM)-1, 0);
        setName(dlg, state.pattern);
        if (state.kind == FDLG_LOADPICTURE)
            ShowWindow(GetDlgItem(dlg, FDLG_ID_READONLY), SW_HIDE);
    } else {
        // The first format stays chosen when the caller's code matches none.
        size_t entry = 0;
        for (size_t i = 0; i < k.formats.size(); i++)
            if (k.formats[i].code == state.data->format)
                entry = i;
        SendDlgItemMessage(dlg, FDLG_ID_FORMAT, CB_SETCURSEL, (WPARAM)entry, 0);
        std::string name = state.data->name;
        if (!name.empty()) {
            std::string where = DIR_FolderOf(name);
            // A folder in the offered name overrules the chart's folder. A bare name says nothing
            // about a folder, since DIR_FolderOf would only give ".".
            if (name.find('/') != std::string::npos && DIR_List(where, state.pattern, nullptr, nullptr))
                folder = DIR_Normalize(where);
            name = DIR_NameOf(name);
        }
        setName(dlg, name);
    }
    // Comes after folder and pattern are settled, as relist uses both. A folder that has since
    // vanished is replaced by the home folder.
    if (!relist(dlg)) {
        folder = DIR_Home();
        relist(dlg);
    }
    enableOk(dlg);
}

void onFormatChange(HWND dlg)
{
    if (chosenEntry(dlg) < 0)
        return;
    std::string ext = chosenExtension(dlg);
    std::string text = GetDlgItemText(dlg, FDLG_ID_NAME);
    // Works on patterns as well as names: with ".CSV" chosen, "*.TXT" becomes "*.CSV" and
    // "plan.txt" becomes "plan.csv".
    setName(dlg, text.empty() ? "*" + ext : DIR_ReplaceExtension(text, ext));
    state.pattern = "*" + ext;
    relist(dlg);
    enableOk(dlg);
}

void onFolderList(HWND dlg, UINT code)
{
    std::string entry = listText(dlg, FDLG_ID_FOLDERS);
    if (entry.empty())
        return;
    std::string to = folderOfEntry(entry);
    if (to.empty()) {
        // A file shown in the Save As list.
        if (code == LBN_SELCHANGE)
            setName(dlg, entry);
        else if (code == LBN_DBLCLK)
            onOk(dlg);
        enableOk(dlg);
        return;
    }
    if (code == LBN_DBLCLK) {
        changeFolder(dlg, to);
        // Open shows the pattern again after a change of folder. The saving kinds leave the name
        // box alone, so a name already typed can be saved in the new folder.
        if (opens(state.kind))
            setName(dlg, state.pattern);
    } else if (code == LBN_SELCHANGE && opens(state.kind)) {
        // A single click on "[sub]" puts "sub/" and the pattern in the name box. OK then goes
        // through tryFolder, which splits it again and changes folder; "~/" is resolved by
        // DIR_Join.
        std::string shown = entry == FDLG_ROOT_ENTRY ? "/" : entry == FDLG_HOME_ENTRY ? "~/" : entry.substr(1, entry.size() - 2) + "/";
        setName(dlg, shown + state.pattern);
    }
    enableOk(dlg);
}

BOOL fileDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        initDialog(dlg);
        return TRUE;
    case WM_COMMAND: {
        // Messages use the 16-bit Windows layout: the control id is all of `wp` and the
        // notification code is the high word of `lp`.
        UINT code = HIWORD((DWORD)lp);
        switch (wp) {
        case IDOK:
            onOk(dlg);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        case FDLG_ID_NAME:
            if (code == EN_CHANGE)
                enableOk(dlg);
            return TRUE;
        case FDLG_ID_FORMAT:
            if (code == CBN_SELCHANGE)
                onFormatChange(dlg);
            return TRUE;
        case FDLG_ID_FOLDERS:
            onFolderList(dlg, code);
            return TRUE;
        case FDLG_ID_FILES:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
                std::string f = listText(dlg, FDLG_ID_FILES);
                // Done for a double click too, because onOk reads the name box and not the list.
                if (!f.empty())
                    setName(dlg, f);
                enableOk(dlg);
                if (code == LBN_DBLCLK)
                    onOk(dlg);
            }
            return TRUE;
        case FDLG_ID_READONLY:
            // A BS_CHECKBOX button does not change its own mark when clicked, so it is flipped
            // here.
            if (code == BN_CLICKED)
                CheckDlgButton(dlg, FDLG_ID_READONLY,
                               IsDlgButtonChecked(dlg, FDLG_ID_READONLY) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

DLG_ControlTemplate control(const char* cls, int id, const std::string& text, DWORD style, int x, int y, int cx, int cy)
{
    DLG_ControlTemplate c;
    c.className = cls;
    c.id = id;
    c.text = text;
    c.style = style;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    return c;
}

} // namespace

// The handlers find controls by id, so the ids here must match theirs. Labels share -1, as nothing
// looks them up.
void FDLG_RegisterTemplates()
{
    DLG_Template open;
    open.id = FDLG_OPEN;
    open.caption = "File Open";
    open.cx = 220;
    open.cy = 140;
    open.controls = {
        control("STATIC", -1, "File&name:", 0, 6, 6, 40, 10),
        control("EDIT", FDLG_ID_NAME, "", (DWORD)WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 48, 4, 120, 12),
        control("STATIC", -1, "Directory:", 0, 6, 20, 40, 10),
        control("STATIC", FDLG_ID_CURRENT, "", 0, 48, 20, 166, 10),
        control("STATIC", -1, "&Files:", 0, 6, 32, 60, 10),
        control("LISTBOX", FDLG_ID_FILES, "", (DWORD)WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 6, 42, 76, 70),
        control("STATIC", -1, "&Directories:", 0, 88, 32, 60, 10),
        control("LISTBOX", FDLG_ID_FOLDERS, "", (DWORD)WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 88, 42, 76, 70),
        control("STATIC", -1, "File For&mat:", 0, 6, 118, 50, 10),
        control("COMBOBOX", FDLG_ID_FORMAT, "", (DWORD)CBS_DROPDOWNLIST | WS_TABSTOP, 58, 116, 80, 40),
        control("BUTTON", FDLG_ID_READONLY, "&Read Only", BS_CHECKBOX | WS_TABSTOP, 144, 118, 60, 12),
        control("BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 172, 4, 42, 14),
        control("BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 172, 22, 42, 14),
    };
    DLG_RegisterTemplate(open);

    DLG_Template save;
    save.id = FDLG_SAVEAS;
    save.caption = "File Save As";
    save.cx = 200;
    save.cy = 130;
    save.controls = {
        control("STATIC", -1, "File&name:", 0, 6, 6, 40, 10),
        control("EDIT", FDLG_ID_NAME, "", (DWORD)WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 48, 4, 100, 12),
        control("STATIC", -1, "Directory:", 0, 6, 20, 40, 10),
        control("STATIC", FDLG_ID_CURRENT, "", 0, 48, 20, 146, 10),
        control("STATIC", -1, "&Directories:", 0, 6, 32, 60, 10),
        control("LISTBOX", FDLG_ID_FOLDERS, "", (DWORD)WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 6, 42, 100, 66),
        control("STATIC", -1, "File For&mat:", 0, 6, 112, 50, 10),
        control("COMBOBOX", FDLG_ID_FORMAT, "", (DWORD)CBS_DROPDOWNLIST | WS_TABSTOP, 58, 110, 80, 40),
        control("BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 152, 4, 42, 14),
        control("BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 152, 22, 42, 14),
    };
    DLG_RegisterTemplate(save);

    // The two aliases: the same dialogs under their own numbers.
    open.id = FDLG_LOADPICTURE;
    DLG_RegisterTemplate(open);
    save.id = FDLG_COPYTO;
    DLG_RegisterTemplate(save);
}

int FDLG_Run(FileDlgKind kind, HWND owner, FileDlgData* data)
{
    // One call registers all four templates, so a missing one means none has been registered by
    // this code yet.
    if (!DLG_FindTemplate(kind))
        FDLG_RegisterTemplates();
    // Saving the state lets a dialog run while another is open: the outer one gets its kind, data
    // and pattern back. `folder` is left out on purpose of being shared by all runs.
    DialogState saved = state;
    state = DialogState{};
    state.kind = kind;
    state.data = data;
    int r = DialogBox(0, kind, owner, fileDlgProc);
    state = saved;
    // Any result other than IDOK counts as cancelled, so callers have two cases to handle.
    return r == IDOK ? IDOK : IDCANCEL;
}

// The reference is to the variable itself, so later folder changes show through it; copy the
// string to keep a value.
const std::string& FDLG_Folder()
{
    if (folder.empty())
        folder = DIR_Current();
    return folder;
}

// Whether the folder can be read is not tested here; initDialog turns to the home folder if
// listing it fails.
void FDLG_SetFolder(const std::string& f) { folder = DIR_Normalize(f); }
