// Templates of the printing dialogs.
#include "print/templates.h"

#include "platform/dialog.h"
#include "print/pagelayout.h"
#include "print/printchart.h"
#include "print/printersetup.h"
#include "print/printinfo.h"
#include "print/printjob.h"
#include "resources/ids.h"

namespace {

// Describes the five printing dialogs in code and hands them to the dialog layer by id. Each
// builder fills one DLG_Template with an id, a caption, a size and a list of controls, and
// PRNT_RegisterTemplates builds and registers them all in one go. The order of a control list
// matters: it sets the tab order, ties a label to the field after it, and lets a WS_GROUP control
// open a group that runs to the next one.
constexpr DWORD TAB = WS_TABSTOP;
constexpr DWORD GROUP = WS_GROUP;
// ES_AUTOHSCROLL lets an entry run past the visible width; without it, typing stops at the right
// edge of the field.
constexpr DWORD FIELD = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Checking an automatic radio button clears the others of its group, so the first button of each
// set needs GROUP, and so does the control that follows the set. The tab stop is left out here
// because the first button adds it; arrow keys reach the rest.
constexpr DWORD RADIO = BS_AUTORADIOBUTTON;

DLG_Template printStatus()
{
    DLG_Template t;
    t.id = IDD_PRINTSTATUS;
    t.caption = "Print Chart Status";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;   // no Close: only Cancel ends it
    t.cx = 160;
    t.cy = 74;
    // The three lines start empty and are filled while the job runs. SS_NOPREFIX keeps an
    // ampersand in a document or printer name from turning into an underline.
    t.controls = {
        {"STATIC", PS_NOWPRINTING, "", SS_CENTER | SS_NOPREFIX, 4, 8, 152, 10},
        {"STATIC", PS_DOCUMENT, "", SS_CENTER | SS_NOPREFIX, 4, 20, 152, 10},
        {"STATIC", PS_PRINTER, "", SS_CENTER | SS_NOPREFIX, 4, 32, 152, 10},
        {"BUTTON", IDCANCEL, "Cancel", BS_DEFPUSHBUTTON | TAB | GROUP, 60, 52, 40, 14},
    };
    return t;
}

DLG_Template printerSetup()
{
    DLG_Template t;
    t.id = IDD_PRINTERSETUP;
    t.caption = "Printer Setup";
    t.cx = 200;
    t.cy = 96;
    // LBS_NOTIFY makes the list report selection changes and double-clicks to the dialog
    // procedure.
    t.controls = {
        {"STATIC", -1, "&Printer:", 0, 6, 6, 100, 10},
        {"LISTBOX", PSU_LIST, "", WS_BORDER | WS_VSCROLL | TAB | GROUP | LBS_NOTIFY, 6, 18, 140, 72},
        {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | TAB | GROUP, 154, 18, 40, 14},
        {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | TAB, 154, 36, 40, 14},
        {"BUTTON", PSU_SETUP, "&Setup...", BS_PUSHBUTTON | TAB, 154, 58, 40, 14},
    };
    return t;
}

DLG_Template pageLayout()
{
    DLG_Template t;
    t.id = IDD_PAGELAYOUT;
    t.caption = "Page Layout";
    t.cx = 232;
    t.cy = 150;
    // The combo box height of 100 includes its dropped list. Orientation and Units are separate
    // radio sets because PL_INCHES opens a new group, and the GROUP on OK closes the second set.
    // Each mnemonic letter is used once: Left has the L, so Landscape takes the a.
    t.controls = {
        {"STATIC", -1, "Paper &Size:", 0, 6, 8, 44, 10},
        {"COMBOBOX", PL_PAPER, "", CBS_DROPDOWNLIST | WS_VSCROLL | TAB | GROUP, 52, 6, 128, 100},
        {"BUTTON", -1, "Page", BS_GROUPBOX, 6, 24, 84, 44},
        {"STATIC", -1, "&Width:", 0, 12, 36, 30, 10},
        {"EDIT", PL_WIDTH, "", FIELD | GROUP, 44, 34, 40, 12},
        {"STATIC", -1, "&Height:", 0, 12, 52, 30, 10},
        {"EDIT", PL_HEIGHT, "", FIELD | GROUP, 44, 50, 40, 12},
        {"BUTTON", -1, "Margins", BS_GROUPBOX, 96, 24, 84, 76},
        {"STATIC", -1, "&Left:", 0, 102, 36, 30, 10},
        {"EDIT", PL_LEFT, "", FIELD | GROUP, 134, 34, 40, 12},
        {"STATIC", -1, "&Right:", 0, 102, 52, 30, 10},
        {"EDIT", PL_RIGHT, "", FIELD | GROUP, 134, 50, 40, 12},
        {"STATIC", -1, "&Top:", 0, 102, 68, 30, 10},
        {"EDIT", PL_TOP, "", FIELD | GROUP, 134, 66, 40, 12},
        {"STATIC", -1, "&Bottom:", 0, 102, 84, 30, 10},
        {"EDIT", PL_BOTTOM, "", FIELD | GROUP, 134, 82, 40, 12},
        {"BUTTON", -1, "Orientation", BS_GROUPBOX, 6, 72, 84, 40},
        {"BUTTON", PL_PORTRAIT, "P&ortrait", RADIO | TAB | GROUP, 12, 84, 70, 12},
        {"BUTTON", PL_LANDSCAPE, "L&andscape", RADIO, 12, 96, 70, 12},
        {"BUTTON", -1, "Units", BS_GROUPBOX, 96, 104, 84, 40},
        {"BUTTON", PL_INCHES, "&Inches", RADIO | TAB | GROUP, 102, 116, 70, 12},
        {"BUTTON", PL_CENTIMETERS, "&Centimeters", RADIO, 102, 128, 70, 12},
        {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | TAB | GROUP, 186, 6, 40, 14},
        {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | TAB, 186, 24, 40, 14},
        {"BUTTON", PL_MATCHPRINTER, "&Match Printer", BS_PUSHBUTTON | TAB, 6, 122, 84, 14},
    };
    return t;
}

DLG_Template printChart()
{
    DLG_Template t;
    t.id = IDD_PRINTCHART;
    t.caption = "Print Chart";
    t.cx = 190;
    t.cy = 100;
    // The range buttons form one set that the GROUP on PC_FIRST closes. That field comes right
    // after the From button in the list, so Tab leads from one to the other.
    t.controls = {
        {"STATIC", PC_CAPTION, "", SS_LEFT | SS_NOPREFIX, 6, 6, 132, 10},
        {"STATIC", -1, "&Copies:", 0, 6, 22, 34, 10},
        {"EDIT", PC_COPIES, "", FIELD | GROUP, 42, 20, 30, 12},
        {"BUTTON", -1, "Print Range", BS_GROUPBOX, 6, 38, 132, 56},
        {"BUTTON", PC_ALL, "&All", RADIO | TAB | GROUP, 12, 50, 60, 12},
        {"BUTTON", PC_SELECTION, "&Selection", RADIO, 12, 62, 60, 12},
        {"BUTTON", PC_FROM, "&From:", RADIO, 12, 76, 34, 12},
        {"EDIT", PC_FIRST, "", FIELD | GROUP, 48, 76, 24, 12},
        {"STATIC", -1, "&To:", 0, 80, 78, 16, 10},
        {"EDIT", PC_LAST, "", FIELD | GROUP, 98, 76, 24, 12},
        {"BUTTON", IDOK, "Print", BS_DEFPUSHBUTTON | TAB | GROUP, 144, 6, 40, 14},
        {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | TAB, 144, 24, 40, 14},
    };
    return t;
}

DLG_Template printInformation()
{
    DLG_Template t;
    t.id = IDD_PRINTINFO;
    t.caption = "Print Information";
    t.cx = 190;
    t.cy = 112;
    // The four check boxes are independent of each other. PI_ALL opens the radio set for the boxes
    // to print, and the GROUP on PI_COPIES ends it; the label in between does not take part in the
    // checking.
    t.controls = {
        {"BUTTON", -1, "Print", BS_GROUPBOX, 6, 4, 132, 64},
        {"BUTTON", PI_BOXINFO, "&Box Information", BS_AUTOCHECKBOX | TAB | GROUP, 12, 16, 120, 12},
        {"BUTTON", PI_MANAGER, "&Manager Name", BS_AUTOCHECKBOX | TAB, 12, 28, 120, 12},
        {"BUTTON", PI_NOTES, "&Notes", BS_AUTOCHECKBOX | TAB, 12, 40, 120, 12},
        {"BUTTON", PI_PICTURES, "&Pictures", BS_AUTOCHECKBOX | TAB, 12, 52, 120, 12},
        {"BUTTON", -1, "Boxes", BS_GROUPBOX, 6, 70, 132, 24},
        {"BUTTON", PI_ALL, "&All", RADIO | TAB | GROUP, 12, 80, 50, 12},
        {"BUTTON", PI_SELECTION, "&Selection", RADIO, 68, 80, 64, 12},
        {"STATIC", -1, "&Copies:", 0, 6, 98, 34, 10},
        {"EDIT", PI_COPIES, "", FIELD | GROUP, 42, 96, 30, 12},
        {"BUTTON", IDOK, "Print", BS_DEFPUSHBUTTON | TAB | GROUP, 144, 6, 40, 14},
        {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | TAB, 144, 24, 40, 14},
    };
    return t;
}

}  // namespace

void PRNT_RegisterTemplates()
{
    // Print Information stands last in the list below, so finding it means that the other four
    // have been registered as well. Keep it last if a template is added.
    if (DLG_FindTemplate(IDD_PRINTINFO))
        return;
    for (const DLG_Template& t : {printStatus(), printerSetup(), pageLayout(), printChart(), printInformation()})
        DLG_RegisterTemplate(t);
}
