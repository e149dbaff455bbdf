// Chart printing: the page grid, the pages and the Print Chart dialog.
#include "print/printchart.h"

#include <vector>

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "layout/pagegrid.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/muldiv.h"
#include "platform/resource.h"
#include "print/fieldtext.h"
#include "print/templates.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

// Splits a chart into a grid of pages and prints all of them, a range, or those that hold selected
// objects. The dialog fills a request through a shared pointer, with a page count taken from the
// document's page size. Printing then starts a job and builds the grid anew from the job's own
// page size, so the count can differ from the one shown. Each page sets its own mapping and
// clipping, is drawn, and is ended by a new frame; a stop or a failed frame ends the loops early.
constexpr int MAX_COPIES = 9999;
constexpr int COPIES_CHARS = 5;
constexpr int PAGE_CHARS = 3;

// Rounds toward minus infinity for a positive b, so objects left of or above the origin fall in
// page -1 and not 0: -1 / 10 gives -1, -10 gives -1 and -11 gives -2.
long floorDiv(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

std::vector<ObjRef> selectedObjects(ObjRef doc)
{
    std::vector<ObjRef> out;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        // The callback returns true even for unmarked objects, so the walk goes on to the end.
        if (OBJ_Get(o, OF_selectedMark))
            out.push_back(o);
        return true;
    });
    return out;
}

bool pageHoldsOne(const std::vector<ObjRef>& objects, const RECT& page)
{
    for (ObjRef o : objects)
        if (CHRT_ObjectMeets(o, page))
            return true;
    return false;
}

std::string pageStatus(long k, long n)
{
    return RES_String(IDS_NOW_PRINTING) + RES_String(IDS_PAGE_WORD) + std::to_string(k) + RES_String(IDS_OF_WORD) +
           std::to_string(n);
}

bool positiveNumber(const std::string& text, long limit, long* out)
{
    // Nine digits at most keep the sum within a 32-bit long. Signs and blanks are refused, so
    // callers trim first; the output is written only on success.
    if (text.empty() || text.size() > 9)
        return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > limit)
        return false;
    *out = v;
    return true;
}

PrintRequest* request = nullptr;

bool takeRequest(HWND dlg)
{
    // Values go straight into the caller's request. After a refusal the dialog stays open and the
    // next OK reads everything again.
    int err = PRNT_ParseCopies(GetDlgItemText(dlg, PC_COPIES), &request->copies);
    if (err) {
        MSG_Box(dlg, err, nullptr, MSG_SORRY);
        PRNT_FocusField(dlg, PC_COPIES);
        return false;
    }
    if (IsDlgButtonChecked(dlg, PC_FROM)) {
        request->range = RANGE_PAGES;
        err = PRNT_ParseRange(GetDlgItemText(dlg, PC_FIRST), GetDlgItemText(dlg, PC_LAST), request->pageCount,
                              &request->first, &request->last);
        if (err) {
            MSG_Box(dlg, err, nullptr, MSG_SORRY);
            // The error code tells which of the two page fields was refused.
            PRNT_FocusField(dlg, err == IDS_ERR_STARTPAGE ? PC_FIRST : PC_LAST);
            return false;
        }
    } else {
        request->range = IsDlgButtonChecked(dlg, PC_SELECTION) ? RANGE_SELECTION : RANGE_ALL;
        request->first = 1;
        request->last = request->pageCount;
    }
    return true;
}

}  // namespace

bool PRNT_PageGrid(ObjRef doc, long pageWidth, long pageHeight, PageGrid* out)
{
    *out = PageGrid{};
    PageGrid g;
    g.marginLeft = DOC_Get(doc, DF_marginLeft);
    g.marginTop = DOC_Get(doc, DF_marginTop);
    g.marginRight = DOC_Get(doc, DF_marginRight);
    g.marginBottom = DOC_Get(doc, DF_marginBottom);
    // A page advances by the area between its margins, so the grid's cells have this size and not
    // the paper's.
    g.usableWidth = pageWidth - g.marginLeft - g.marginRight;
    g.usableHeight = pageHeight - g.marginTop - g.marginBottom;
    RECT b;
    if (g.usableWidth <= 0 || g.usableHeight <= 0 || !PAGE_AllObjectsBounds(doc, &b))
        return false;
    // The right and bottom edges are exclusive. Without the -1, bounds ending exactly at a page
    // edge would add an empty page; the max keeps empty bounds at one column and row.
    long lastRight = std::max<long>(b.left, (long)b.right - 1), lastBottom = std::max<long>(b.top, (long)b.bottom - 1);
    // Cells are counted from the chart's origin, not from the first object. With a usable width of
    // 2400 and bounds from -100 to 2400, the first column is -1 and the last 0, so there are 2
    // columns.
    g.firstColumn = floorDiv(b.left, g.usableWidth);
    g.firstRow = floorDiv(b.top, g.usableHeight);
    g.columns = floorDiv(lastRight, g.usableWidth) - g.firstColumn + 1;
    g.rows = floorDiv(lastBottom, g.usableHeight) - g.firstRow + 1;
    *out = g;
    return true;
}

long PRNT_GridPages(const PageGrid& g) { return g.columns * g.rows; }

RECT PRNT_PageRect(const PageGrid& g, long c, long r)
{
    long col = g.firstColumn + c, row = g.firstRow + r;
    // The rectangle is the cell plus its margins, so neighbours overlap: with a usable width of
    // 2400 and margins of 160, column 0 spans -160 to 2560 and column 1 starts at 2240.
    return RECT{(int)(col * g.usableWidth - g.marginLeft), (int)(row * g.usableHeight - g.marginTop),
                (int)((col + 1) * g.usableWidth + g.marginRight), (int)((row + 1) * g.usableHeight + g.marginBottom)};
}

long PRNT_SelectedPageCount(ObjRef doc, const PageGrid& g)
{
    // The page test is the one PRNT_PrintSelectedPages uses, so on the same grid the count matches
    // what it prints.
    std::vector<ObjRef> selected = selectedObjects(doc);
    long n = 0;
    for (long c = 0; c < g.columns; c++)
        for (long r = 0; r < g.rows; r++)
            n += pageHoldsOne(selected, PRNT_PageRect(g, c, r)) ? 1 : 0;
    return n;
}

int PRNT_ParseCopies(const std::string& text, int* copies)
{
    long v = 0;
    if (!positiveNumber(PRNT_Trim(text), MAX_COPIES, &v))
        return IDS_ERR_NUMBERRANGE;
    *copies = (int)v;
    return 0;
}

int PRNT_ParseRange(const std::string& first, const std::string& last, long pageCount, long* from, long* to)
{
    long f = 0, l = 0;
    if (!positiveNumber(PRNT_Trim(first), pageCount, &f))
        return IDS_ERR_STARTPAGE;
    // An end before the start counts as a wrong end page: "3" to "2" refuses the second field.
    // Neither output is written unless both numbers pass.
    if (!positiveNumber(PRNT_Trim(last), pageCount, &l) || l < f)
        return IDS_ERR_ENDPAGE;
    *from = f;
    *to = l;
    return 0;
}

void PRNT_DrawPage(PrintJob* job, ObjRef doc, const PageGrid& g, long c, long r, bool onlySelected)
{
    HDC dc = job->dc;
    RECT page = PRNT_PageRect(g, c, r);
    // The job's offset is in device pixels and has to be in chart units to shift the window
    // origin.
    POINT offset = PRNT_PixelsToUnits(*job, job->offset);
    // The mapping stays until the next page sets its own.
    SetMapMode(dc, MM_ANISOTROPIC);
    // 320 units map to one inch of device pixels on each axis, so text and lines keep their size
    // at any resolution. The extents take effect only because the anisotropic mode is set before
    // them.
    SetWindowExt(dc, 320, 320);
    SetViewportExt(dc, job->ppiX, job->ppiY);
    SetViewportOrg(dc, 0, 0);
    // Puts the page's top left corner, margins included, at the device origin less the offset.
    SetWindowOrg(dc, page.left + offset.x, page.top + offset.y);
    // The previous page's clip is dropped first, or the new one would only be its overlap with the
    // old. The new rectangle is in logical units, so it must come after the mapping.
    SelectClipRgn(dc, 0);
    IntersectClipRect(dc, page.left, page.top, page.right, page.bottom);
    CHRT_DrawObjects(dc, doc, page, onlySelected, true);
}

void PRNT_PrintPages(PrintJob* job, ObjRef doc, const PageGrid& g, long first, long last, int copies)
{
    // An empty grid arrives with a last page of 0 and prints nothing.
    if (first < 1 || last < first)
        return;
    // The status counts sheets over all copies: pages 2 to 4 in two copies run from 1 to 6.
    long total = (last - first + 1) * copies, k = 0;
    // Copies are collated, the whole range being repeated for each one.
    for (int copy = 0; copy < copies; copy++) {
        long n = 0;
        for (long c = 0; c < g.columns; c++)
            for (long r = 0; r < g.rows; r++) {
                // Pages are numbered down each column and then to the right: in a grid of 2
                // columns and 3 rows, page 4 is the top of the second column.
                n++;
                if (n < first || n > last)
                    continue;
                if (PRNT_Stopped(*job))
                    return;
                PRNT_SetStatusLine(job, pageStatus(++k, total));
                PRNT_DrawPage(job, doc, g, c, r, false);
                if (!PRNT_NewFrame(job))
                    return;
            }
    }
}

void PRNT_PrintSelectedPages(PrintJob* job, ObjRef doc, const PageGrid& g, int copies)
{
    std::vector<ObjRef> selected = selectedObjects(doc);
    // The list is built once, so each copy prints the same pages in the same order and the total
    // is known beforehand.
    std::vector<std::pair<long, long>> pages;
    for (long c = 0; c < g.columns; c++)
        for (long r = 0; r < g.rows; r++)
            if (pageHoldsOne(selected, PRNT_PageRect(g, c, r)))
                pages.push_back({c, r});
    long total = (long)pages.size() * copies, k = 0;
    for (int copy = 0; copy < copies; copy++)
        for (const auto& [c, r] : pages) {
            if (PRNT_Stopped(*job))
                return;
            PRNT_SetStatusLine(job, pageStatus(++k, total));
            PRNT_DrawPage(job, doc, g, c, r, true);
            if (!PRNT_NewFrame(job))
                return;
        }
}

BOOL DLG_PRINTWINDOW(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        request = (PrintRequest*)GetCreateParam(dlg);
        if (!request) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        SetDlgItemText(dlg, PC_CAPTION, request->caption);
        SendDlgItemMessage(dlg, PC_COPIES, EM_LIMITTEXT, COPIES_CHARS, 0);
        SetDlgItemInt(dlg, PC_COPIES, (UINT)request->copies, FALSE);
        for (int c : {PC_FIRST, PC_LAST})
            SendDlgItemMessage(dlg, c, EM_LIMITTEXT, PAGE_CHARS, 0);
        SetDlgItemInt(dlg, PC_FIRST, 1, FALSE);
        // An empty chart has no pages, but the field still shows 1.
        SetDlgItemInt(dlg, PC_LAST, (UINT)std::max(1L, request->pageCount), FALSE);
        // Must come after the page fields are filled: setting their text sends EN_CHANGE, whose
        // handler below selects the page range button.
        CheckRadioButton(dlg, PC_ALL, PC_FROM, PC_ALL);
        return TRUE;
    }
    if (msg != WM_COMMAND || !request)
        return FALSE;
    switch (wParam) {
    case IDOK:
        if (takeRequest(dlg))
            EndDialog(dlg, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(dlg, IDCANCEL);
        return TRUE;
    case PC_FIRST:
    case PC_LAST:
        // Typing a page number chooses the page range for the user.
        if (HIWORD((DWORD)lParam) == EN_CHANGE)
            CheckRadioButton(dlg, PC_ALL, PC_FROM, PC_FROM);
        return TRUE;
    default:
        return FALSE;
    }
}

int PRNT_PrintChart(HWND mainWnd, ObjRef doc, const PrintRequest& request)
{
    // A copy, because the range may have to be replaced below.
    PrintRequest req = request;
    PrintJob job;
    int err = PRNT_StartPrinting(mainWnd, doc, JOB_CHART, &job);
    if (err)
        return err;
    if (int scale = PRNT_JobScale(job)) {
        // A reduced job fits more chart on a sheet: at a scale of 50 the page covers twice the
        // width and height in chart units.
        job.pageWidth = PLT_MulDiv(job.pageWidth, 100, scale);
        job.pageHeight = PLT_MulDiv(job.pageHeight, 100, scale);
    }
    PageGrid jobGrid;
    PRNT_PageGrid(doc, job.pageWidth, job.pageHeight, &jobGrid);
    // The page numbers were chosen on the dialog's grid. When the job's grid has another count
    // they no longer name the same pages, so the whole chart is printed instead.
    if (PRNT_GridPages(jobGrid) != req.pageCount) {
        req.first = 1;
        req.last = PRNT_GridPages(jobGrid);
    }
    if (req.range == RANGE_SELECTION)
        PRNT_PrintSelectedPages(&job, doc, jobGrid, req.copies);
    else
        PRNT_PrintPages(&job, doc, jobGrid, req.first, req.last, req.copies);
    // Reached even when the loops stop early, so a job that was started is also ended.
    return PRNT_EndPrinting(&job);
}

PrintRequest PRNT_ChartRequest(ObjRef doc)
{
    PageGrid grid;
    // This grid uses the document's page size, as no printer job exists yet. A chart without
    // objects is expected to give a count of 0 here.
    PRNT_PageGrid(doc, DOC_Get(doc, DF_pageWidth), DOC_Get(doc, DF_pageHeight), &grid);
    PrintRequest req;
    const std::string& file = CHART_FileName();
    req.caption = RES_String(IDS_CHART) + ": " + (file.empty() ? RES_String(IDS_UNTITLED) : file);
    req.pageCount = PRNT_GridPages(grid);
    req.last = req.pageCount;
    return req;
}

void PRNT_CmdPrintChart(HWND mainWnd, HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return;
    PRNT_RegisterTemplates();
    PrintRequest req = PRNT_ChartRequest(doc);
    PrintRequest* saved = request;
    int answer = DialogBoxParam(0, IDD_PRINTCHART, mainWnd, DLG_PRINTWINDOW, 0, &req);
    // The shared pointer must not keep pointing at the local request once the dialog has closed.
    request = saved;
    if (answer != IDOK)
        return;
    int err = PRNT_PrintChart(mainWnd, doc, req);
    // Only positive results are message numbers; other values end the command silently.
    if (err > 0)
        MSG_Box(mainWnd, err, nullptr, MSG_SORRY);
}
