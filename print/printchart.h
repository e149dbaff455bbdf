#pragma once
// Print Chart (command 2005, dialog 7022, DLG_PRINTWINDOW): the chart page by
// page on the default printer, with the drawing code of the chart window.
//
// The page grid: usable width W and height H of the job's page; the chart's
// bounds give the first and last page column and row. Pages are numbered
// from 1 down each column, column after column; page (column c, row r) shows
// the chart from (c W - marginLeft, r H - marginTop) to ((c + 1) W +
// marginRight, (r + 1) H + marginBottom). All of it is 32-bit arithmetic: a
// printer's scale can make the job's page larger than a chart coordinate.
#include <string>
#include "platform/types.h"
#include "print/printjob.h"
#include "store/objref.h"

// Controls of the Print Chart dialog.
enum : int {
    PC_CAPTION = 218,
    PC_COPIES = 219,
    PC_FIRST = 223,
    PC_LAST = 224,
    PC_ALL = 330,
    PC_SELECTION = 331,
    PC_FROM = 332,
};
enum : int { RANGE_ALL = 0, RANGE_SELECTION = 1, RANGE_PAGES = 2 };

struct PrintRequest {
    std::string caption;   // "Chart: NAME"
    int copies = 1;
    int range = RANGE_ALL;
    long first = 1, last = 1;
    long pageCount = 0;    // pages of the grid, for the range checks
};

struct PageGrid {
    long usableWidth = 0, usableHeight = 0;
    long marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    long firstColumn = 0, firstRow = 0;
    long columns = 0, rows = 0;
};
// The grid for a page of that size; false (and an empty grid) when the chart
// has no objects or the page leaves no usable area.
bool PRNT_PageGrid(ObjRef doc, long pageWidth, long pageHeight, PageGrid* out);
long PRNT_GridPages(const PageGrid& g);
// The chart rectangle of the page in grid column c and row r (from 0).
RECT PRNT_PageRect(const PageGrid& g, long c, long r);
// Pages whose rectangle meets at least one selected object.
long PRNT_SelectedPageCount(ObjRef doc, const PageGrid& g);

// Copies from 1 to 9999: 0, or 3026.
int PRNT_ParseCopies(const std::string& text, int* copies);
// A From/To range within 1..pageCount: 0, 3036 (first) or 3010 (last).
int PRNT_ParseRange(const std::string& first, const std::string& last, long pageCount, long* from, long* to);

// Draws one page: the context mapped to 320 units per inch with the page's
// corner (and the device's unprintable corner) at the origin, clipped to the
// page, every object that meets it (only the selected ones when asked). The
// mapping and clip stay on the context until the next page.
void PRNT_DrawPage(PrintJob* job, ObjRef doc, const PageGrid& g, long c, long r, bool onlySelected);
// Pages first..last of the grid, `copies` times; the status line counts the
// pages of the job. Stops at Cancel or a spooler error.
void PRNT_PrintPages(PrintJob* job, ObjRef doc, const PageGrid& g, long first, long last, int copies);
// The pages that hold a selected object, with the selected objects only.
void PRNT_PrintSelectedPages(PrintJob* job, ObjRef doc, const PageGrid& g, int copies);

// The request the command starts from: one copy of every page.
PrintRequest PRNT_ChartRequest(ObjRef doc);
// Prints the chart as requested on the default printer (or the one
// PRNT_UsePrinter names): 0, PRINT_CANCELLED, or the message to show.
int PRNT_PrintChart(HWND mainWnd, ObjRef doc, const PrintRequest& request);

BOOL DLG_PRINTWINDOW(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
void PRNT_CmdPrintChart(HWND mainWnd, HWND chartWnd);
