#pragma once
// The Open (template 7000) and Save As (template 7004) dialogs: a name box,
// the current folder, a file list (Open), a folder list that also offers the
// filesystem root and the home folder, and the format combo. Load Picture
// (7047) is the Open dialog for bitmaps, Copy To (7054) the Save As dialog
// for the Copy To formats.
#include <string>
#include "platform/types.h"
#include "resources/ids.h"

enum FileDlgKind : int { FDLG_OPEN = IDD_FILEOPEN, FDLG_SAVEAS = IDD_FILESAVEAS, FDLG_LOADPICTURE = IDD_LOADPICTURE, FDLG_COPYTO = IDD_COPYTO };

// Control ids.
enum : int {
    FDLG_ID_NAME = 100,
    FDLG_ID_FOLDERS = 101,
    FDLG_ID_CURRENT = 102,
    FDLG_ID_FILES = 148,
    FDLG_ID_READONLY = 233,
    FDLG_ID_FORMAT = 5037,
};

// What the dialog is given and gives back: the full path (in the case it has
// on disk), the format code (Open: 0 recognise, 1 ASCII Outline, 2 Normal,
// 3 delimited text;
// Copy To: 0 ASCII Delimited, 1 ASCII Fixed Length, 2 ASCII Tab Delimited,
// 3 Windows Metafile) and the read-only choice. Save As and Copy To give
// the format whose extension the name was typed with, else the chosen one.
struct FileDlgData {
    std::string name;
    int format = 0;
    bool readOnly = false;
};

// Registers the four templates (done by FDLG_Run when needed).
void FDLG_RegisterTemplates();
// Runs a dialog; IDOK with `data` filled, or IDCANCEL.
int FDLG_Run(FileDlgKind kind, HWND owner, FileDlgData* data);
// The folder the dialogs list (kept between runs; the working folder at first).
// Open, Save As and Copy To start in the current chart's folder when it has a file.
const std::string& FDLG_Folder();
void FDLG_SetFolder(const std::string& folder);

// Entries of the folder list for the root and the home folder.
extern const char* const FDLG_ROOT_ENTRY;
extern const char* const FDLG_HOME_ENTRY;
