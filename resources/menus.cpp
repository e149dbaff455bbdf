/*
 * Holds the editor's two menus and its keyboard shortcuts as constant tables. The first number of
 * a menu item is its depth: an item at 1 belongs to the nearest popup at 0 before it, so the order
 * of lines is the structure. Menus and shortcuts meet in the command identifiers; choosing Actual
 * Size and pressing F3 both give IDM_ACTUALSIZE. The key names after a tab in the menu text are
 * labels, so changing a shortcut means editing both the label and RES_AccelTable.
 */
#include "resources/menus.h"

#include "platform/messages.h"
#include "resources/ids.h"

// Recent files (2009 to 2012) are appended after "E&xit" at run time, and the
// protect item changes its number to 2063 while the chart is protected.
const RES_MenuItem RES_MainMenu[] = {
    {0, MF_POPUP, 0, "&File"},
    {1, MF_STRING, IDM_NEW, "&New"},
    {1, MF_STRING, IDM_OPEN, "&Open..."},
    {1, MF_STRING, IDM_SAVE, "&Save"},
    {1, MF_STRING, IDM_SAVEAS, "Save &As..."},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, IDM_PRINTCHART, "&Print Chart..."},
    {1, MF_STRING, IDM_PRINTINFO, "Print &Information..."},
    {1, MF_STRING, IDM_PRINTERSETUP, "P&rinter Setup..."},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, IDM_EXIT, "E&xit"},

    {0, MF_POPUP, 0, "&Edit"},
    {1, MF_GRAYED, IDM_UNDO, "Nothing to &Undo\tAlt+Bksp"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, IDM_CUT, "Cu&t\tShift+Del"},
    {1, MF_STRING, IDM_COPY, "&Copy\tCtrl+Ins"},
    {1, MF_STRING, IDM_PASTE, "&Paste\tShift+Ins"},
    {1, MF_STRING, IDM_CLEAR, "Cl&ear\tDel"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, IDM_COPYFORMAT, "Copy &Format"},
    {1, MF_STRING, IDM_PASTEFORMAT, "Paste Fo&rmat"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, IDM_COPYTO, "Copy &To..."},

    {0, MF_POPUP, 0, "&Select"},
    {1, MF_STRING, IDM_SELECTALL, "&All"},
    {1, MF_STRING, IDM_SELECTLEVELS, "Le&vels..."},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, IDM_SELECTBRANCH, "&Branch"},
    {1, MF_STRING, IDM_SELECTWORKGROUP, "&Work Group"},
    {1, MF_STRING, IDM_SELECTCOWORKERS, "&Co-Workers"},
    {1, MF_STRING, IDM_SELECTMANAGER, "&Manager"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, IDM_SELECTALLBOXES, "All B&oxes"},
    {1, MF_STRING, IDM_SELECTALLMANAGERS, "All Mana&gers"},
    {1, MF_STRING, IDM_SELECTALLNONMANAGERS, "All &Non-Managers"},
    {1, MF_STRING, IDM_SELECTALLASSISTANTS, "All A&ssistants"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, IDM_SELECTALLLINES, "All &Lines"},
    {1, MF_STRING, IDM_SELECTALLDIRECTLINES, "All &Direct Lines"},
    {1, MF_STRING, IDM_SELECTALLAUXLINES, "All Au&xiliary Lines"},

    {0, MF_POPUP, 0, "&View"},
    {1, MF_CHECKED, IDM_ACTUALSIZE, "&Actual Size\tF3"},
    {1, MF_STRING, IDM_CURRENTPAGE, "&Current Page\tF4"},
    {1, MF_STRING, IDM_USEDPAGES, "&Used Pages\tF5"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_CHECKED, IDM_RULERS, "&Rulers"},
    {1, MF_CHECKED, IDM_GRID, "&Grid"},
    {1, MF_CHECKED, IDM_STATUSBAR, "&Status Bar"},

    {0, MF_POPUP, 0, "&Box"},
    {1, MF_STRING, IDM_ARRANGEWORKGROUP, "Arrange &Work Group...\tCtrl+W"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, IDM_ENTERINFO, "&Enter Information...\tEnter"},
    {1, MF_STRING, IDM_DEFINEFIELDS, "&Define Fields..."},
    {1, MF_STRING, IDM_ARRANGEFIELDS, "&Arrange Fields...\tCtrl+A"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, IDM_SPACING, "&Spacing..."},
    {1, MF_STRING, IDM_SIZE, "Si&ze..."},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, IDM_SHADOWFILLBORDER, "Shadow/&Fill/Border...\tCtrl+F"},
    {1, MF_STRING, IDM_LINEARROW, "&Line/Arrow...\tCtrl+L"},
    {1, MF_STRING, IDM_TEXT, "&Text...\tCtrl+T"},

    {0, MF_POPUP, 0, "&Options"},
    {1, MF_STRING, IDM_PAGELAYOUT, "Page &Layout..."},
    {1, MF_STRING, IDM_CHARTALIGNMENT, "&Chart Alignment..."},
    {1, MF_STRING, IDM_AUTOBOXSIZING, "&Automatic Box Sizing..."},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, IDM_PROTECTCHART, "&Protect Chart..."},
    {1, MF_STRING, IDM_SAVEPREFS, "&Save Preferences..."},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, IDM_MANUALTOOLS, "&Manual Drawing Tools\tCtrl+M"},
    {1, MF_STRING, IDM_AUTOREDRAW, "Automatic &Redraw\tCtrl+R"},

    {0, MF_POPUP, 0, "&Help"},
    {1, MF_STRING, IDM_HELPINDEX, "&Index\tF1"},
    {1, MF_STRING, IDM_HELPKEYBOARD, "&Keyboard"},
    {1, MF_STRING, IDM_HELPCOMMANDS, "&Commands"},
    {1, MF_STRING, IDM_HELPPROCEDURES, "&Procedures"},
    {1, MF_STRING, IDM_HELPUSING, "Using &Help"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, IDM_HELPCONTEXT, "Con&text\tShift+F1"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, IDM_ABOUT, "&About..."},
};
// Counted here because the header declares the array without a size, so sizeof cannot be applied
// to it elsewhere. Popup headings and separators are included in the count. Separators have a null
// text, so code that walks the table must check the flags before it uses the string.
const size_t RES_MainMenuCount = sizeof(RES_MainMenu) / sizeof(RES_MainMenu[0]);

// Both items are plain strings at depth 0, so they are commands on the menu bar itself, with no
// popup to open first. The exclamation mark is the Windows convention for a bar item that acts at
// once.
const RES_MenuItem RES_PictureMenu[] = {
    {0, MF_STRING, IDM_PICTURELOAD, "&Load!"},
    {0, MF_STRING, IDM_PICTURECLEAR, "&Clear!"},
};
const size_t RES_PictureMenuCount = sizeof(RES_PictureMenu) / sizeof(RES_PictureMenu[0]);

// FVIRTKEY makes the second field a virtual-key code rather than a character. Virtual-key codes
// for letters equal the capital letters, so 'W' works and 'w' would name another key. Modifiers
// are part of the match: Delete alone gives IDM_CLEAR, while Shift with Delete gives IDM_CUT. In
// Windows a translated key does not also reach the focused window as a keystroke, which matters
// for the entries without modifiers, such as Delete and Enter.
const RES_AccelEntry RES_AccelTable[] = {
    {FVIRTKEY | FALT, VK_BACK, IDM_UNDO},
    {FVIRTKEY | FSHIFT, VK_DELETE, IDM_CUT},
    {FVIRTKEY | FCONTROL, VK_INSERT, IDM_COPY},
    {FVIRTKEY | FSHIFT, VK_INSERT, IDM_PASTE},
    {FVIRTKEY, VK_DELETE, IDM_CLEAR},
    {FVIRTKEY, VK_F3, IDM_ACTUALSIZE},
    {FVIRTKEY, VK_F4, IDM_CURRENTPAGE},
    {FVIRTKEY, VK_F5, IDM_USEDPAGES},
    {FVIRTKEY, VK_RETURN, IDM_ENTERINFO},
    {FVIRTKEY | FCONTROL, 'W', IDM_ARRANGEWORKGROUP},
    {FVIRTKEY | FCONTROL, 'A', IDM_ARRANGEFIELDS},
    {FVIRTKEY | FCONTROL, 'F', IDM_SHADOWFILLBORDER},
    {FVIRTKEY | FCONTROL, 'L', IDM_LINEARROW},
    {FVIRTKEY | FCONTROL, 'T', IDM_TEXT},
    {FVIRTKEY | FCONTROL, 'M', IDM_MANUALTOOLS},
    {FVIRTKEY | FCONTROL, 'R', IDM_AUTOREDRAW},
    {FVIRTKEY, VK_F1, IDM_HELPINDEX},
};
// Follows the table when shortcuts are added or removed; with the lines above it comes to 17.
const size_t RES_AccelTableCount = sizeof(RES_AccelTable) / sizeof(RES_AccelTable[0]);
