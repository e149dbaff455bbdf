// Starting and ending a print job, the status window and the abort procedure.
#include "print/printjob.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "doc/document.h"
#include "layout/pagegrid.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "platform/muldiv.h"
#include "platform/resource.h"
#include "print/templates.h"
#include "resources/ids.h"
#include "store/records.h"

namespace {

// In chart units, 1/16 inch. A chart page larger than the physical page by no more than this still
// counts as fitting.
constexpr long PAPER_SLACK = 20;
constexpr int MIN_SCALE = 10, MAX_SCALE = 1000;

// The running job, set by PRNT_StartPrinting and cleared when it ends or fails to start. It is not
// owned: the caller's PrintJob must stay in place until then. The abort procedure and the status
// dialog get no job argument and find it here.
PrintJob* current = nullptr;
// Set together by PRNT_UsePrinter and in force for later jobs until its next call. batch answers
// the questions of checkPage with yes, without a box.
bool usingOther = false;
PrinterName otherPrinter;
bool batch = false;

bool askYes(HWND owner, int id)
{
    return batch || MSG_Box(owner, id, nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The first message wins, since later failures tend to follow from it. A 0 does not take the
// place, so a later message can still be kept.
void keepMessage(PrintJob* job, int msg)
{
    if (!job->message)
        job->message = msg;
}

std::string upper(std::string s)
{
    // The cast is needed because toupper is undefined for negative values, which a plain char
    // above 127 can have.
    for (char& c : s)
        c = (char)std::toupper((unsigned char)c);
    return s;
}

std::string baseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Chart units (320 per inch) to tenths of a millimetre (254 per inch), rounded to the nearest:
// 2720 units give 2159, and 1 unit gives 828 / 640 = 1. The cap keeps the result within a short.
short tenthsMM(long units) { return (short)std::min(32767L, (units * 254 * 2 + 320) / (320 * 2)); }

// The result means something only when *known is true; a printer that reports no valid orientation
// also yields false.
bool printerLandscape(const PrintJob& job, bool* known)
{
    *known = job.haveMode && (job.mode.dmFields & DM_ORIENTATION) &&
             (job.mode.dmOrientation == DMORIENT_PORTRAIT || job.mode.dmOrientation == DMORIENT_LANDSCAPE);
    return *known && job.mode.dmOrientation == DMORIENT_LANDSCAPE;
}

// A printer that takes any paper gets the chart's page for this job.
void paperFromChart(PrintJob* job, ObjRef doc)
{
    if (!job->haveMode || !(job->mode.dmFields & DM_ANYPAPER))
        return;
    bool landscape = DOC_Get(doc, DF_landscape) == 1;
    long w = DOC_Get(doc, DF_pageWidth), h = DOC_Get(doc, DF_pageHeight);
    // The device mode takes the paper's size as for portrait and the turn separately. A landscape
    // page of 3520 by 2720 becomes width 2159 and length 2794 with DMORIENT_LANDSCAPE.
    long portraitW = landscape ? h : w, portraitH = landscape ? w : h;
    job->mode.dmPaperSize = DMPAPER_USER;
    job->mode.dmPaperWidth = tenthsMM(portraitW);
    job->mode.dmPaperLength = tenthsMM(portraitH);
    job->mode.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // The mask tells which members are valid, so the driver, and printerLandscape later on, go by
    // these values only with the bits set.
    job->mode.dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION;
}

const DEVMODE* modeOf(const PrintJob& job) { return job.haveMode ? &job.mode : nullptr; }

// The paper in chart units (plus 20 each way) from the device's physical page.
bool readPaper(PrintJob* job)
{
    const PrinterName& p = job->printer;
    HDC ic = CreateIC(p.driver.c_str(), p.device.c_str(), p.port.c_str(), modeOf(*job));
    if (!ic)
        return false;
    POINT page;
    int ppx = GetDeviceCaps(ic, LOGPIXELSX), ppy = GetDeviceCaps(ic, LOGPIXELSY);
    bool ok = Escape(ic, GETPHYSPAGESIZE, 0, nullptr, &page) > 0 && ppx > 0 && ppy > 0;
    if (ok) {
        // 2550 pixels at 300 per inch are 2720 units, so the paper counts as 2740 wide.
        job->paperWidth = (long)page.x * 320 / ppx + PAPER_SLACK;
        job->paperHeight = (long)page.y * 320 / ppy + PAPER_SLACK;
    }
    DeleteDC(ic);
    return ok;
}

// The chart's page against the paper; false when the user cancels.
bool checkPage(PrintJob* job, ObjRef doc)
{
    bool known = false;
    bool printerTurned = printerLandscape(*job, &known);
    bool chartLandscape = DOC_Get(doc, DF_landscape) == 1;
    long paperW = job->paperWidth, paperH = job->paperHeight;
    // Turning is offered only if it makes the page fit. A landscape page of 3520 by 2720 on
    // portrait paper of 2740 by 3540 qualifies; after a yes the paper is 3540 by 2740 and the size
    // question below is not asked. After a no, 3520 exceeds 2740 and it is.
    if (known && chartLandscape != printerTurned && job->pageWidth <= paperH && job->pageHeight <= paperW) {
        if (askYes(job->mainWnd, IDS_ERR_ORIENTATION)) {
            job->mode.dmOrientation = printerTurned ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
            std::swap(paperW, paperH);
            job->paperWidth = paperW;
            job->paperHeight = paperH;
        }
    }
    if (job->pageWidth > paperW || job->pageHeight > paperH) {
        if (!askYes(job->mainWnd, IDS_ERR_PAGEEXCEEDSPAPER))
            return false;
        // Both sides take the paper's size, even when just one was too large. The chart itself
        // keeps its page size; the change is for this job.
        job->pageWidth = paperW;
        job->pageHeight = paperH;
    }
    return true;
}

std::string documentLine()
{
    const std::string& file = CHART_FileName();
    std::string name = file.empty() ? RES_String(IDS_UNTITLED) : upper(baseName(file));
    return "'" + name + "'" + RES_String(IDS_ON_THE);
}

// Undoes a start that got as far as the context.
int failStart(PrintJob* job, int err)
{
    // The window may already be gone, because Cancel in the status dialog destroys it.
    if (job->status && IsWindow(job->status))
        DestroyWindow(job->status);
    job->status = 0;
    if (job->mainWnd)
        EnableWindow(job->mainWnd, TRUE);
    if (job->dc)
        DeleteDC(job->dc);
    job->dc = 0;
    if (current == job)
        current = nullptr;
    return err;
}

}  // namespace

std::string PRNT_PrintFileFor(const std::string& chartFile)
{
    if (chartFile.empty())
        return std::string();
    std::error_code ec;
    std::filesystem::path file = std::filesystem::absolute(chartFile, ec);
    if (ec)
        file = chartFile;
    // Only the last extension is replaced: "plan.v2.abc" becomes "plan.v2.pdf" and "plan" becomes
    // "plan.pdf". A relative name has been resolved against the current directory.
    return file.lexically_normal().replace_extension(".pdf").string();
}

int PRNT_StartPrinting(HWND mainWnd, ObjRef doc, int kind, PrintJob* job)
{
    *job = PrintJob{};
    job->mainWnd = mainWnd;
    job->kind = kind;
    if (usingOther)
        job->printer = otherPrinter;
    // Refuses a second job while one is running, since there is one current job. Up to the
    // creation of the context a failure has nothing to undo and returns directly.
    if (!doc || current || (!usingOther && !PRNT_DefaultPrinter(&job->printer)))
        return IDS_ERR_CANNOTPRINT;
    job->haveMode = PRNT_GetDeviceMode(mainWnd, job->printer, &job->mode);
    paperFromChart(job, doc);
    job->pageWidth = DOC_Get(doc, DF_pageWidth);
    job->pageHeight = DOC_Get(doc, DF_pageHeight);
    if (!readPaper(job))
        return IDS_ERR_CANNOTPRINT;
    if (kind == JOB_CHART && !checkPage(job, doc))
        return PRINT_CANCELLED;
    const PrinterName& p = job->printer;
    // Created after checkPage, because a yes to the orientation question changes the device mode
    // passed here.
    job->dc = CreateDC(p.driver.c_str(), p.device.c_str(), p.port.c_str(), modeOf(*job));
    if (!job->dc)
        return IDS_ERR_CANNOTPRINT;
    job->ppiX = GetDeviceCaps(job->dc, LOGPIXELSX);
    job->ppiY = GetDeviceCaps(job->dc, LOGPIXELSY);
    int query = GETPRINTINGOFFSET;
    if (Escape(job->dc, QUERYESCSUPPORT, sizeof query, &query, nullptr) > 0)
        Escape(job->dc, GETPRINTINGOFFSET, 0, nullptr, &job->offset);
    // Must precede CreateDialog: the dialog's WM_INITDIALOG reads the printer's name from the
    // current job.
    current = job;
    PRNT_RegisterTemplates();
    EnableWindow(mainWnd, FALSE);
    job->status = CreateDialog(0, IDD_PRINTSTATUS, mainWnd, PRNT_PRINTDLG);
    if (!job->status)
        return failStart(job, IDS_ERR_CANNOTPRINT);
    SetWindowText(job->status, RES_String(kind == JOB_INFO ? IDS_PRINTINFO_STATUS : IDS_PRINTCHART_STATUS));
    // Installed before STARTDOC so that Cancel can be handled from the start of the document on.
    Escape(job->dc, SETABORTPROC, 0, (const void*)PRNT_ABORT, nullptr);
    PLT_SetPrintFileSuggestion(PRNT_PrintFileFor(CHART_FileName()));
    int started = Escape(job->dc, STARTDOC, (int)RES_String(IDS_PRINT_DOCNAME).size(),
                         RES_String(IDS_PRINT_DOCNAME).c_str(), nullptr);
    // From here on a failure has to undo the context, the status window and the disabled main
    // window. After a successful start the caller owes a call of PRNT_EndPrinting.
    if (started <= 0)
        return failStart(job, started == SP_USERABORT ? PRINT_CANCELLED : IDS_ERR_CANNOTPRINT);
    return 0;
}

int PRNT_JobScale(const PrintJob& job)
{
    if (!job.haveMode || !(job.mode.dmFields & DM_SCALE))
        return 0;
    int s = job.mode.dmScale;
    // A scale outside 10 to 1000 percent is treated like one not given: 50 stays 50, while 5 gives
    // 0.
    return s >= MIN_SCALE && s <= MAX_SCALE ? s : 0;
}

void PRNT_SetStatusLine(PrintJob* job, const std::string& text)
{
    if (job->status && IsWindow(job->status))
        SetDlgItemText(job->status, PS_NOWPRINTING, text);
}

// An abort gives 0, as does a result that is no error; an unlisted negative code gets the general
// message.
int PRNT_SpoolerMessage(int result)
{
    switch (result) {
    case SP_OUTOFMEMORY: return IDS_ERR_MEMORYPRINT;
    case SP_OUTOFDISK: return IDS_ERR_DISKSPACEPRINT;
    case SP_USERABORT:
    case SP_APPABORT: return 0;
    default: return result < 0 ? IDS_ERR_CANNOTPRINT : 0;
    }
}

bool PRNT_NewFrame(PrintJob* job)
{
    if (PRNT_Stopped(*job))
        return false;
    int r = Escape(job->dc, NEWFRAME, 0, nullptr, nullptr);
    if (r < 0) {
        job->error = true;
        keepMessage(job, PRNT_SpoolerMessage(r));
    }
    // Asked again because the abort procedure can run during the escape and mark the job as
    // aborted even if the result is no error.
    return !PRNT_Stopped(*job);
}

bool PRNT_Stopped(const PrintJob& job) { return job.aborted || job.error; }

POINT PRNT_PixelsToUnits(const PrintJob& job, POINT pixels)
{
    // 75 pixels at 300 per inch are 80 units.
    return POINT{(int)PLT_MulDiv(pixels.x, 320, job.ppiX), (int)PLT_MulDiv(pixels.y, 320, job.ppiY)};
}

int PRNT_EndPrinting(PrintJob* job)
{
    // A job without a context, whether it failed to start or has already ended, has nothing left
    // to close.
    if (!job->dc)
        return job->message;
    if (!job->aborted && !job->error) {
        int r = Escape(job->dc, ENDDOC, 0, nullptr, nullptr);
        if (r < 0) {
            job->error = true;
            keepMessage(job, PRNT_SpoolerMessage(r));
        }
    } else {
        Escape(job->dc, ABORTDOC, 0, nullptr, nullptr);
    }
    // Enabled before the status window goes, because a disabled window cannot take the activation
    // that the closing window gives up.
    if (job->mainWnd)
        EnableWindow(job->mainWnd, TRUE);
    if (job->status && IsWindow(job->status))
        DestroyWindow(job->status);
    job->status = 0;
    Escape(job->dc, SETABORTPROC, 0, nullptr, nullptr);
    DeleteDC(job->dc);
    job->dc = 0;
    if (current == job)
        current = nullptr;
    return job->message;
}

PrintJob* PRNT_CurrentJob() { return current; }

void PRNT_UsePrinter(const PrinterName* printer, bool batchJob)
{
    usingOther = printer != nullptr;
    otherPrinter = printer ? *printer : PrinterName{};
    batch = printer && batchJob;
}

BOOL PRNT_ABORT(HDC, int)
{
    MSG m;
    // Dispatching a message can run Cancel, so the job's state is tested anew on each turn, and
    // the status handle is read again inside the loop.
    while (current && !current->aborted && PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // PeekMessage has removed the quit message. It is posted again for the program's main
            // loop, and the loop here is left at once, as it would otherwise fetch it over and
            // over.
            PostQuitMessage((int)m.wParam);
            break;
        }
        HWND status = current->status;
        if (!status || !IsWindow(status) || !IsDialogMessage(status, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // FALSE tells the printing side to abandon the job.
    return current && !current->aborted ? TRUE : FALSE;
}

BOOL PRNT_PRINTDLG(HWND dlg, UINT msg, WPARAM, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetDlgItemText(dlg, PS_NOWPRINTING, RES_String(IDS_NOW_PRINTING));
        SetDlgItemText(dlg, PS_DOCUMENT, documentLine());
        if (current)
            SetDlgItemText(dlg, PS_PRINTER, PRNT_DeviceOnPort(current->printer));
        return TRUE;
    // Any command from the dialog cancels. The job is only marked here; the printing loop sees the
    // mark through PRNT_Stopped, and PRNT_EndPrinting aborts the document.
    case WM_COMMAND:
        if (current) {
            current->aborted = true;
            if (current->mainWnd)
                EnableWindow(current->mainWnd, TRUE);
            // Cleared before the window is destroyed, so later status lines and the clean-up skip
            // it.
            current->status = 0;
        }
        DestroyWindow(dlg);
        return TRUE;
    default:
        return FALSE;
    }
}
