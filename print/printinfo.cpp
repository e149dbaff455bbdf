// Printing the boxes' information, its dialog and command.
#include "print/printinfo.h"

#include <algorithm>

#include "doc/document.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "print/fieldtext.h"
#include "print/printchart.h"
#include "print/templates.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/tree.h"

namespace {

constexpr long MIN_AREA = 320;       // one inch
// Space above and below the rule between two boxes. printBox reckons with both, 160 units, when it
// tests whether a box fits.
constexpr int SEPARATOR_GAP = 80;
constexpr int SEPARATOR_LENGTH = 640;
// One character more than the largest count, 9999, needs: "10000" can be typed and is then refused
// with a message instead of being cut to 1000.
constexpr int COPIES_CHARS = 5;

struct Option {
    int control;
    WORD bit;
};
// Pairs each check box with its option bit. The dialog uses the table both to set the boxes and to
// read them back, so a new option with its own check box needs one more row here.
const Option CHECKS[] = {
    {PI_BOXINFO, INFO_FIELDS}, {PI_MANAGER, INFO_MANAGER}, {PI_NOTES, INFO_NOTES}, {PI_PICTURES, INFO_PICTURES}};

std::string boxStatus(long i, long n)
{
    return RES_String(IDS_NOW_PRINTING) + RES_String(IDS_BOX_WORD) + std::to_string(i) + RES_String(IDS_OF_WORD) +
           std::to_string(n);
}

std::vector<ObjRef> boxesToPrint(ObjRef doc, WORD options)
{
    std::vector<ObjRef> out;
    for (ObjRef b : TREE_ReadingOrder(doc))
        if ((options & INFO_ALLBOXES) || OBJ_Get(b, OF_selectedMark))
            out.push_back(b);
    return out;
}

// Where the next line goes, and what the page holds so far.
struct Flow {
    PrintJob* job;
    PrintArea area;
    long y = 0;
    // Counts the lines with text or a picture. At 0 the page counts as empty and printBox does not
    // end it.
    int linesOnPage = 0;

    long bottom() const { return area.top + area.height; }
    bool newPage()
    {
        // The position moves to the top only once the frame has gone out; on failure the caller
        // stops.
        if (!PRNT_NewFrame(job))
            return false;
        y = area.top;
        linesOnPage = 0;
        return true;
    }
};

void separator(Flow* f)
{
    HDC dc = f->job->dc;
    f->y += SEPARATOR_GAP;
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveTo(dc, (int)f->area.left, (int)f->y);
    LineTo(dc, (int)f->area.left + SEPARATOR_LENGTH, (int)f->y);
    SelectObject(dc, old);
    // Together with the gap above, y has moved by the 160 units that printBox allowed for.
    f->y += SEPARATOR_GAP;
}

// One box: a new page first when the block does not fit below what the page
// holds; a block taller than the page flows line by line. Every page gets
// at least one line. False when the job stopped.
bool printBox(Flow* f, ObjRef doc, ObjRef box, const std::vector<InfoLine>& lines, int labelWidth, bool firstOfCopy)
{
    long height = 0;
    for (const InfoLine& l : lines)
        height += l.height;
    long gap = firstOfCopy ? 0 : 2 * SEPARATOR_GAP;
    // With bottom at 3200 and y at 2900, a block of 200 needs 2900 + 160 + 200 = 3260 and starts a
    // new page, where no rule is drawn. A block of 100 ends at 3160, so it stays and gets the
    // rule.
    if (f->y + gap + height > f->bottom() && f->linesOnPage > 0) {
        if (!f->newPage())
            return false;
    } else if (!firstOfCopy && f->linesOnPage > 0) {
        separator(f);
    }
    for (const InfoLine& l : lines) {
        // The count test lets a line taller than the page be drawn on an empty page; without it a
        // blank page would come out first.
        if (f->linesOnPage > 0 && f->y + l.height > f->bottom() && !f->newPage())
            return false;
        PRNT_DrawInfoLine(f->job->dc, doc, box, l, (int)f->area.left, labelWidth, (int)f->y);
        f->y += l.height;
        // An empty line alone does not make a page worth ending.
        if (l.picture || !l.label.empty() || !l.value.empty())
            f->linesOnPage++;
    }
    return !PRNT_Stopped(*f->job);
}

// The block the open dialog works on. It belongs to the command, which restores the former pointer
// when the dialog closes.
InfoRequest* request = nullptr;

}  // namespace

// A paper of 2740 by 3540 units with margins of 320 all round gives an area of 2100 by 2900 at
// (320, 320). *out is filled even when the result is false.
bool PRNT_InfoArea(const PrintJob& job, ObjRef doc, PrintArea* out)
{
    long ml = DOC_Get(doc, DF_marginLeft), mt = DOC_Get(doc, DF_marginTop);
    long mr = DOC_Get(doc, DF_marginRight), mb = DOC_Get(doc, DF_marginBottom);
    *out = PrintArea{ml, mt, job.paperWidth - ml - mr, job.paperHeight - mt - mb};
    return out->width >= MIN_AREA && out->height >= MIN_AREA;
}

int PRNT_PrintBoxInformation(PrintJob* job, ObjRef doc, WORD options, int copies)
{
    PrintArea area;
    if (!PRNT_InfoArea(*job, doc, &area))
        return 1;
    HDC dc = job->dc;
    SaveDC(dc);
    // The font has to be selected before PRNT_LabelWidth and PRNT_LayOutBox measure with it.
    SelectObject(dc, GetStockObject(DEVICE_DEFAULT_FONT));
    // The extents take effect only in a mapping mode that lets them be set, so the mode comes
    // first. 320 logical units then cover ppiX or ppiY pixels, which is one inch.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 320, 320);
    SetViewportExt(dc, job->ppiX, job->ppiY);
    POINT offset = PRNT_PixelsToUnits(*job, job->offset);
    // The device's pixel 0 lies inside the paper by the unprintable offset. With 75 pixels at 300
    // per inch the origin is 80, so unit 80 falls on pixel 0 and coordinates count from the
    // paper's corner.
    SetWindowOrg(dc, offset.x, offset.y);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    // Long labels get at most half of the width, so the values keep at least the other half.
    int labelWidth = std::min<long>(PRNT_LabelWidth(dc, doc, options), area.width / 2);
    int valueWidth = (int)(area.width - labelWidth);
    std::vector<ObjRef> boxes = boxesToPrint(doc, options);
    long n = (long)boxes.size();
    for (int copy = 0; copy < copies && !PRNT_Stopped(*job); copy++) {
        Flow f{job, area, area.top, 0};
        long i = 0;
        for (ObjRef box : boxes) {
            PRNT_SetStatusLine(job, boxStatus(++i, n));
            std::vector<InfoLine> lines = PRNT_LayOutBox(dc, doc, box, options, labelWidth, valueWidth);
            // printBox fails only when the job has stopped, and the same state ends the loop over
            // the copies.
            if (!printBox(&f, doc, box, lines, labelWidth, i == 1))
                break;
        }
        // Sends out the copy's last page, so that the next copy starts on a fresh one.
        if (!PRNT_Stopped(*job))
            PRNT_NewFrame(job);
    }
    RestoreDC(dc, -1);
    return 0;
}

BOOL DLG_PRINTINFORMATION(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        request = (InfoRequest*)GetCreateParam(dlg);
        if (!request) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        for (const Option& o : CHECKS)
            CheckDlgButton(dlg, o.control, (request->options & o.bit) ? BST_CHECKED : BST_UNCHECKED);
        CheckRadioButton(dlg, PI_SELECTION, PI_ALL, (request->options & INFO_ALLBOXES) ? PI_ALL : PI_SELECTION);
        SendDlgItemMessage(dlg, PI_COPIES, EM_LIMITTEXT, COPIES_CHARS, 0);
        SetDlgItemInt(dlg, PI_COPIES, request->copies, FALSE);
        return TRUE;
    }
    if (msg != WM_COMMAND || !request)
        return FALSE;
    if (wParam == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
    }
    if (wParam != IDOK)
        return FALSE;
    // Collected apart from the request, which changes only after the copy count has passed its
    // check. A bad count leaves the dialog open with the focus on that field.
    WORD options = 0;
    for (const Option& o : CHECKS)
        if (IsDlgButtonChecked(dlg, o.control))
            options |= o.bit;
    if (IsDlgButtonChecked(dlg, PI_ALL))
        options |= INFO_ALLBOXES;
    int copies = 0;
    if (int err = PRNT_ParseCopies(GetDlgItemText(dlg, PI_COPIES), &copies)) {
        MSG_Box(dlg, err, nullptr, MSG_SORRY);
        PRNT_FocusField(dlg, PI_COPIES);
        return TRUE;
    }
    request->options = options;
    request->copies = (WORD)copies;
    EndDialog(dlg, IDOK);
    return TRUE;
}

void PRNT_CmdPrintInformation(HWND mainWnd, HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return;
    PRNT_RegisterTemplates();
    // A new request every time: the dialog opens with all options on and one copy.
    InfoRequest req;
    InfoRequest* saved = request;
    int answer = DialogBoxParam(0, IDD_PRINTINFO, mainWnd, DLG_PRINTINFORMATION, 0, &req);
    request = saved;
    if (answer != IDOK)
        return;
    int err = PRNT_PrintInformation(mainWnd, doc, req.options, req.copies);
    if (err > 0)
        MSG_Box(mainWnd, err, nullptr, MSG_SORRY);
}

int PRNT_PrintInformation(HWND mainWnd, ObjRef doc, WORD options, int copies)
{
    PrintJob job;
    if (int err = PRNT_StartPrinting(mainWnd, doc, JOB_INFO, &job))
        return err == PRINT_CANCELLED ? PRINT_CANCELLED : IDS_ERR_CANNOTPRINT;
    if (PRNT_PrintBoxInformation(&job, doc, options, copies)) {
        // Makes PRNT_EndPrinting abort the document instead of ending it, and hand back this
        // message.
        job.error = true;
        job.message = IDS_ERR_CANNOTPRINT;
    }
    return PRNT_EndPrinting(&job);
}
