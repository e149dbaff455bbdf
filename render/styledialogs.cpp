// Templates of the style dialogs.
#include "platform/dialog.h"
#include "render/styledlgs.h"
#include "resources/ids.h"

namespace {

// Builds the six style dialog templates and hands them to the dialog registry. A builder function
// fills a DLG_Template with id, caption, size and controls in dialog units, sharing the style
// constants and the OK and Cancel helpers. STYLE_RegisterDialogs runs the builders and registers
// their results, unless an earlier call has done so. The order of the controls matters: it sets
// the tab order, the keyboard groups and which control a label's mnemonic reaches.
constexpr DWORD TAB = WS_TABSTOP;
constexpr DWORD GROUP = WS_GROUP;
// Owner-drawn rows: the dialog has to answer WM_MEASUREITEM and WM_DRAWITEM for a list with this
// style. TEXTS lacks the flag, so the system draws those rows as plain strings.
constexpr DWORD LIST = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | TAB;
constexpr DWORD TEXTS = CBS_DROPDOWNLIST | WS_VSCROLL | TAB;
// ES_AUTOHSCROLL lets the user type past the visible width of the field.
constexpr DWORD FIELD = WS_BORDER | TAB | ES_AUTOHSCROLL;
// Carries no tab stop of its own. The first button of a pair adds TAB and GROUP, and the arrow
// keys reach the second.
constexpr DWORD RADIO = BS_AUTORADIOBUTTON;

// A drop-down list's template height: the closed box and its rows (10 units
// each), at most 16 rows.
constexpr int dropped(int rows) { return 14 + 10 * (rows < 16 ? rows : 16); }

// GROUP closes the group of the control before it, so the arrow keys move between OK and Cancel
// and do not run on into the dialog's last list or field.
DLG_ControlTemplate okButton(int x, int y) { return {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | TAB | GROUP, x, y, 44, 14}; }
DLG_ControlTemplate cancelButton(int x, int y) { return {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | TAB, x, y, 44, 14}; }

DLG_Template shadowFillBorder()
{
    DLG_Template t;
    t.id = IDD_SHADOWFILLBORDER;
    t.caption = "Shadow/Fill/Border";
    t.cx = 282;
    t.cy = 192;
    // A label stands directly before its list, because its mnemonic moves the focus to the next
    // control that can take it. The mnemonics differ within the dialog, so one key reaches one
    // list. The dropped() height covers the opened list: dropped(3) is 14 + 30 = 44 units, and
    // dropped(33) is cut to 16 rows, 14 + 160 = 174.
    t.controls = {
        {"BUTTON", -1, "Fill", BS_GROUPBOX, 6, 4, 132, 50},
        {"STATIC", -1, "&Pattern:", 0, 12, 18, 42, 10},
        {"COMBOBOX", FILL_ID_PATTERN, "", LIST | GROUP, 56, 16, 76, dropped(33)},
        {"STATIC", -1, "&Color:", 0, 12, 36, 42, 10},
        {"COMBOBOX", FILL_ID_FILLCOLOR, "", LIST | GROUP, 56, 34, 76, dropped(16)},
        {"BUTTON", -1, "Shadow", BS_GROUPBOX, 144, 4, 132, 50},
        {"STATIC", -1, "S&hadow:", 0, 150, 18, 42, 10},
        {"COMBOBOX", FILL_ID_SHADOW, "", LIST | GROUP, 194, 16, 76, dropped(3)},
        {"BUTTON", -1, "Outer Border", BS_GROUPBOX, 6, 58, 132, 68},
        {"STATIC", -1, "&Style:", 0, 12, 72, 42, 10},
        {"COMBOBOX", FILL_ID_OUTERSTYLE, "", LIST | GROUP, 56, 70, 76, dropped(6)},
        {"STATIC", -1, "&Thickness:", 0, 12, 90, 42, 10},
        {"COMBOBOX", FILL_ID_OUTERWIDTH, "", LIST | GROUP, 56, 88, 76, dropped(6)},
        {"STATIC", -1, "Colo&r:", 0, 12, 108, 42, 10},
        {"COMBOBOX", FILL_ID_OUTERCOLOR, "", LIST | GROUP, 56, 106, 76, dropped(16)},
        {"BUTTON", -1, "Inner Border", BS_GROUPBOX, 144, 58, 132, 68},
        {"STATIC", -1, "St&yle:", 0, 150, 72, 42, 10},
        {"COMBOBOX", FILL_ID_INNERSTYLE, "", LIST | GROUP, 194, 70, 76, dropped(6)},
        {"STATIC", -1, "Thic&kness:", 0, 150, 90, 42, 10},
        {"COMBOBOX", FILL_ID_INNERWIDTH, "", LIST | GROUP, 194, 88, 76, dropped(6)},
        {"STATIC", -1, "C&olor:", 0, 150, 108, 42, 10},
        {"COMBOBOX", FILL_ID_INNERCOLOR, "", LIST | GROUP, 194, 106, 76, dropped(16)},
        {"BUTTON", -1, "Sample", BS_GROUPBOX, 6, 130, 218, 56},
        {"SampleFillClass", FILL_ID_SAMPLE, "", WS_BORDER, 12, 142, 206, 38},
        okButton(232, 146),
        cancelButton(232, 166),
    };
    return t;
}

DLG_Template lineArrow()
{
    DLG_Template t;
    t.id = IDD_LINEARROW;
    t.caption = "Line/Arrow";
    t.cx = 282;
    t.cy = 184;
    // The two size lists are TEXTS while the others are owner-drawn; the table that binds the
    // lists has to agree, with a negative list kind for the texts.
    t.controls = {
        {"BUTTON", -1, "Line", BS_GROUPBOX, 6, 4, 132, 68},
        {"STATIC", -1, "&Style:", 0, 12, 18, 42, 10},
        {"COMBOBOX", LINE_ID_STYLE, "", LIST | GROUP, 56, 16, 76, dropped(6)},
        {"STATIC", -1, "&Thickness:", 0, 12, 36, 42, 10},
        {"COMBOBOX", LINE_ID_WIDTH, "", LIST | GROUP, 56, 34, 76, dropped(6)},
        {"STATIC", -1, "&Color:", 0, 12, 54, 42, 10},
        {"COMBOBOX", LINE_ID_COLOR, "", LIST | GROUP, 56, 52, 76, dropped(16)},
        {"BUTTON", -1, "Source Arrow", BS_GROUPBOX, 144, 4, 132, 50},
        {"STATIC", -1, "Sh&ape:", 0, 150, 18, 36, 10},
        {"COMBOBOX", LINE_ID_STARTSHAPE, "", LIST | GROUP, 188, 16, 82, dropped(8)},
        {"STATIC", -1, "Si&ze:", 0, 150, 36, 36, 10},
        {"COMBOBOX", LINE_ID_STARTSIZE, "", TEXTS | GROUP, 188, 34, 82, dropped(3)},
        {"BUTTON", -1, "Destination Arrow", BS_GROUPBOX, 144, 58, 132, 50},
        {"STATIC", -1, "Shap&e:", 0, 150, 72, 36, 10},
        {"COMBOBOX", LINE_ID_ENDSHAPE, "", LIST | GROUP, 188, 70, 82, dropped(8)},
        {"STATIC", -1, "S&ize:", 0, 150, 90, 36, 10},
        {"COMBOBOX", LINE_ID_ENDSIZE, "", TEXTS | GROUP, 188, 88, 82, dropped(3)},
        {"BUTTON", -1, "Sample", BS_GROUPBOX, 6, 112, 218, 66},
        {"SampleArrowClass", LINE_ID_SAMPLE, "", WS_BORDER, 12, 124, 206, 48},
        okButton(232, 138),
        cancelButton(232, 158),
    };
    return t;
}

DLG_Template boxSpacing()
{
    // The order of the labels is tied to the control ids: label i belongs to
    // SPACING_ID_FIRSTPICTURE + i and SPACING_ID_FIRSTFIELD + i.
    static const char* const kLabels[] = {
        "&Horizontal Distance Between Subordinates:",
        "&Vertical Distance Between Subordinates:",
        "Distance from &Manager to Assistants, Stem, or Subordinates:",
        "Distance from &Assistants to Stem or Subordinates:",
        "Distance from S&tem to Subordinates:",
    };
    DLG_Template t;
    t.id = IDD_BOXSPACING;
    t.caption = "Box Spacing";
    t.cx = 276;
    t.cy = 160;
    // Rows are 22 units apart. For i = 3, y is 72, the picture's id is 5022 and the field's 5027.
    // The last row starts at 94 and its picture ends at 112, clear of the check box at 118.
    for (int i = 0; i < 5; ++i) {
        int y = 6 + i * 22;
        t.controls.push_back({"PadPixClass", SPACING_ID_FIRSTPICTURE + i, "", 0, 6, y, 26, 18});
        t.controls.push_back({"STATIC", -1, kLabels[i], 0, 38, y + 1, 184, 18});
        t.controls.push_back({"EDIT", SPACING_ID_FIRSTFIELD + i, "", FIELD | GROUP, 226, y + 3, 44, 12});
    }
    // BS_3STATE is not the automatic kind: a click notifies the dialog but leaves the state alone,
    // so code has to set the new state.
    t.controls.push_back({"BUTTON", SPACING_ID_MINIMIZE, "Minimi&ze Space Between Branches", BS_3STATE | TAB | GROUP,
                          38, 118, 184, 12});
    t.controls.push_back(okButton(174, 140));
    t.controls.push_back(cancelButton(226, 140));
    return t;
}

DLG_Template boxSize()
{
    DLG_Template t;
    t.id = IDD_BOXSIZE;
    t.caption = "Box Size";
    t.cx = 238;
    t.cy = 78;
    // An automatic radio button clears the others of its group. GROUP on the first button of a
    // pair and on the edit field after it bounds the pair, so choosing a width mode leaves the
    // height mode as it is.
    t.controls = {
        {"BUTTON", -1, "Width", BS_GROUPBOX, 6, 4, 110, 48},
        {"BUTTON", SIZE_ID_WIDTHAUTO, "&Automatic", RADIO | TAB | GROUP, 12, 16, 96, 12},
        {"BUTTON", SIZE_ID_WIDTHMANUAL, "&Manual:", RADIO, 12, 32, 44, 12},
        {"EDIT", SIZE_ID_WIDTH, "", FIELD | GROUP, 60, 32, 48, 12},
        {"BUTTON", -1, "Height", BS_GROUPBOX, 122, 4, 110, 48},
        {"BUTTON", SIZE_ID_HEIGHTAUTO, "Au&tomatic", RADIO | TAB | GROUP, 128, 16, 96, 12},
        {"BUTTON", SIZE_ID_HEIGHTMANUAL, "Ma&nual:", RADIO, 128, 32, 44, 12},
        {"EDIT", SIZE_ID_HEIGHT, "", FIELD | GROUP, 176, 32, 48, 12},
        okButton(136, 58),
        cancelButton(188, 58),
    };
    return t;
}

// A pad of 3 by 3 cells of w by h pixels (two units a pixel), OK and Cancel.
DLG_Template padDialog(int id, const char* caption, int padId, int cellW, int cellH)
{
    // Adds 2 pixels to a cell, halves the pixels into units and leaves 2 units for the border. For
    // cells of 100 by 73: cx = 306 / 2 + 2 = 155 and cy = 225 / 2 + 2 = 114, the division dropping
    // the half.
    int cx = 3 * (cellW + 2) / 2 + 2, cy = 3 * (cellH + 2) / 2 + 2;
    DLG_Template t;
    t.id = id;
    t.caption = caption;
    // The 62 units beside the pad are a margin of 6, a gap of 6, the 44 of a button and a margin
    // of 6. With cx = 155 the dialog is 217 wide and the buttons span 167 to 211.
    t.cx = cx + 62;
    t.cy = cy + 12;
    t.controls = {
        {"PadClass", padId, "", WS_BORDER | TAB | GROUP, 6, 6, cx, cy},
        okButton(cx + 12, 6),
        cancelButton(cx + 12, 24),
    };
    return t;
}

}  // namespace

void STYLE_RegisterDialogs()
{
    // Box Spacing stands for the whole set, since the six are registered together; a repeated call
    // returns before building anything.
    if (DLG_FindTemplate(IDD_BOXSPACING))
        return;
    // The templates live in the temporary array of the braced list, which ends with the loop;
    // their addresses mean nothing afterwards.
    for (const DLG_Template& t : {shadowFillBorder(), lineArrow(), boxSpacing(), boxSize(),
                                  padDialog(IDD_ARRANGEWORKGROUP, "Arrange Work Group", PAD_ID_ARRANGE,
                                            ARRANGE_CELL_WIDTH, ARRANGE_CELL_HEIGHT),
                                  padDialog(IDD_CHARTALIGNMENT, "Chart Alignment", PAD_ID_ALIGNMENT,
                                            ALIGNMENT_CELL_WIDTH, ALIGNMENT_CELL_HEIGHT)})
        DLG_RegisterTemplate(t);
}
