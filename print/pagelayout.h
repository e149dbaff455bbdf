#pragma once
// Page Layout: the paper, margins, orientation and unit of the chart's pages
// (command 2049, dialog 7017, DLG_PAGESETUP).
#include "platform/types.h"
#include "store/objref.h"

// Controls of the dialog.
enum : int {
    PL_PAPER = 160,
    PL_LEFT = 170,
    PL_RIGHT = 171,
    PL_TOP = 172,
    PL_BOTTOM = 173,
    PL_WIDTH = 174,
    PL_HEIGHT = 175,
    PL_PORTRAIT = 176,
    PL_LANDSCAPE = 177,
    PL_INCHES = 178,
    PL_CENTIMETERS = 179,
    PL_MATCHPRINTER = 329,
};

// The page settings the dialog edits (chart units; -1 for a field whose text
// is not a length). width and height are the page as laid out.
struct PageSettings {
    long width = 0, height = 0;
    long left = 0, right = 0, top = 0, bottom = 0;
    bool landscape = false;
    bool metric = false;
};
PageSettings PRNT_PageSettingsOf(ObjRef doc);
void PRNT_SetPageSettings(ObjRef doc, const PageSettings& s);

// The paper row of the page: its size equals a row's within 1 unit, compared
// in portrait when landscape; -1 for none.
int PRNT_PaperRowOf(const PageSettings& s);
// The page becomes the row's size, turned when landscape.
void PRNT_ChoosePaper(PageSettings* s, int row);
// Width and height swap, left with top and right with bottom.
void PRNT_TurnPage(PageSettings* s);
// 0, or the message (3028/3029, 3014/3015) and the control to focus.
int PRNT_CheckPageSettings(const PageSettings& s, int* control);
// Match Printer: the size and orientation the default printer's driver gives.
// 0, 3043 (no paper size; the size stays) or 3042 (no orientation).
int PRNT_MatchPrinter(HWND owner, PageSettings* s);

BOOL DLG_PAGESETUP(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The Page Layout command on the chart window: on OK the page settings are
// the chart's, the rulers and scroll ranges follow, the update pass runs with
// flags 0x83 and the chart is changed at level 2.
void PRNT_CmdPageLayout(HWND mainWnd, HWND chartWnd);
