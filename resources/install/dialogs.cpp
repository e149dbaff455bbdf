/*
 * Builds the installer's five dialog templates and registers them with the dialog runner. Small
 * helpers turn identifiers and positions into control records, fetching captions through
 * RES_String as they go. The string table must therefore be set before INST_RegisterDialogs runs,
 * and the texts are fixed at that moment.
 */
#include "resources/install/dialogs.h"

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resource.h"
#include "resources/install/installids.h"

namespace {

constexpr DWORD kBox = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
// Used for the two notices, which have an empty caption and so need no title bar.
constexpr DWORD kFloating = WS_POPUP | WS_BORDER;

// A textId of 0 skips the lookup and gives an empty control, as for the disk label and file name.
// An id of 0 marks fixed labels.
DLG_ControlTemplate Text(int id, int textId, int x, int y, int cx, int cy, DWORD style = SS_LEFT)
{
    return {"STATIC", id, textId ? RES_String(textId) : std::string(), style, x, y, cx, cy};
}

// ES_AUTOHSCROLL lets a path longer than the visible field be typed.
DLG_ControlTemplate Edit(int id, int x, int y, int cx)
{
    return {"EDIT", id, std::string(), ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, x, y, cx, 12};
}

// BS_AUTOCHECKBOX makes the control toggle its own mark when clicked.
DLG_ControlTemplate Check(int id, int textId, int x, int y)
{
    return {"BUTTON", id, RES_String(textId), BS_AUTOCHECKBOX | WS_TABSTOP, x, y, 150, 12};
}

// isDefault picks the button that Enter activates; the dialogs below give it to IDOK.
DLG_ControlTemplate Button(int id, int textId, int x, int y, bool isDefault)
{
    return {"BUTTON", id, RES_String(textId), (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP,
            x, y, 50, 14};
}

}  // namespace

void INST_RegisterDialogs()
{
    const std::string& caption = RES_String(IDS_CAPTION);

    // The trailing braces leave the control list empty until the next statement fills it.
    DLG_Template disk{IDD_DISK, caption, kBox, 0, 0, 220, 70, {}};
    // The 50-wide buttons span 50 to 100 and 120 to 170, leaving equal margins of 50 in a width of
    // 220.
    disk.controls = {
        Text(IDC_DISKLABEL, 0, 10, 8, 200, 10),
        Edit(IDC_DISKPATH, 10, 22, 200),
        Button(IDOK, IDS_CONTINUE, 50, 46, true),
        Button(IDCANCEL, IDS_EXIT, 120, 46, false),
    };
    DLG_RegisterTemplate(disk);

    DLG_Template paths{IDD_PATHS, caption, kBox, 0, 0, 240, 140, {}};
    // Check boxes are 12 high at a pitch of 14, which leaves a gap of 2 between rows.
    paths.controls = {
        Text(0, IDS_INSTALL_FROM, 10, 8, 220, 10),
        Edit(IDC_SOURCE, 10, 20, 220),
        Text(0, IDS_INSTALL_TO, 10, 38, 220, 10),
        Edit(IDC_DEST, 10, 50, 220),
        Check(IDC_CHK_PROGMAN, IDS_ADD_TO_MENU, 10, 68),
        Check(IDC_CHK_README, IDS_VIEW_README, 10, 82),
        Check(IDC_CHK_INI, IDS_MODIFY_SETTINGS, 10, 96),
        Button(IDOK, IDS_CONTINUE, 60, 118, true),
        Button(IDCANCEL, IDS_EXIT, 130, 118, false),
    };
    DLG_RegisterTemplate(paths);

    DLG_Template copying{IDD_COPYING, caption, kBox, 0, 0, 220, 84, {}};
    // The progress bar is written out in full because the helpers make other control classes. The
    // remaining time starts with a placeholder text, while the file name starts empty.
    copying.controls = {
        Text(0, IDS_COPYING_FILE, 10, 8, 60, 10),
        Text(IDC_FILENAME, 0, 72, 8, 138, 10),
        Text(0, IDS_INSTALLING, 10, 24, 200, 10),
        {"progress", IDC_PROGRESS, std::string(), 0, 10, 36, 200, 16},
        Text(0, IDS_TIME_LEFT, 10, 62, 60, 10),
        Text(IDC_TIMELEFT, IDS_COMPUTING, 72, 62, 138, 10),
    };
    DLG_RegisterTemplate(copying);

    // This notice has no buttons, so it offers the user no control for closing it.
    DLG_Template adding{IDD_ADDING, std::string(), kFloating, 0, 0, 200, 30, {}};
    adding.controls = {Text(0, IDS_ADDING_ICONS, 10, 10, 180, 10, SS_CENTER)};
    DLG_RegisterTemplate(adding);

    DLG_Template loading{IDD_LOADING, std::string(), kFloating, 0, 0, 200, 30, {}};
    loading.controls = {Text(0, IDS_LOADING_NOTES, 10, 10, 180, 10, SS_CENTER)};
    DLG_RegisterTemplate(loading);
}
