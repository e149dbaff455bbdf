#pragma once
// A print job on the default printer, shared by chart and information
// printing: the printer context, the status window with its Cancel button,
// the abort procedure that keeps the program responsive between pages, and
// the spooler errors. One job at a time; the main window is disabled from
// the start of the job to its end.
#include <string>
#include "platform/printer.h"
#include "print/printers.h"
#include "store/objref.h"

enum : int { JOB_CHART = 0, JOB_INFO = 1 };
// Controls of the status window (dialog 7015).
enum : int { PS_NOWPRINTING = 237, PS_DOCUMENT = 238, PS_PRINTER = 239 };
// A start the user turned down (no message).
constexpr int PRINT_CANCELLED = -1;

struct PrintJob {
    HWND mainWnd = 0;
    int kind = JOB_CHART;
    HDC dc = 0;
    HWND status = 0;
    PrinterName printer;
    bool haveMode = false;
    DEVMODE mode;              // the copy this job prints with
    int ppiX = 0, ppiY = 0;    // the context's pixels per (logical) inch
    POINT offset;              // the device's unprintable corner, device pixels
    long paperWidth = 0, paperHeight = 0;   // chart units, each plus 20
    // The page this job prints with (chart units, 32 bits): the chart's,
    // cut to the paper or divided by the printer's scale for this job only.
    long pageWidth = 0, pageHeight = 0;
    bool aborted = false;      // Cancel
    bool error = false;        // a spooler error
    int message = 0;           // the first error's message, shown when the job has ended
};

// The printer jobs print on instead of the default printer (null: the
// default again). A batch job takes Yes for every question it would ask.
void PRNT_UsePrinter(const PrinterName* printer, bool batch);

// The file printing into a file offers for a chart: its name with ".pdf",
// beside it (a full path); empty for a chart without a file.
std::string PRNT_PrintFileFor(const std::string& chartFile);
// Start printing: the device mode copy, the page checked against the paper
// (chart jobs: the orientation question 3031 and the paper question 3030),
// the context, the status window, the abort procedure, the file to offer
// for printing into a file, and STARTDOC.
// 0, PRINT_CANCELLED, or 3007 (nothing is left open, the main window enabled).
int PRNT_StartPrinting(HWND mainWnd, ObjRef doc, int kind, PrintJob* job);
// The printer's scale for this job (10 to 1000 percent), 0 when it gives none.
int PRNT_JobScale(const PrintJob& job);
// The status window's first line.
void PRNT_SetStatusLine(PrintJob* job, const std::string& text);
// Ends the page (NEWFRAME). A spooler error sets the error flag and keeps its
// message (none for an abort). True to go on printing.
bool PRNT_NewFrame(PrintJob* job);
// Whether the job was cancelled or failed.
bool PRNT_Stopped(const PrintJob& job);
// Device pixels of the context to chart units, each way.
POINT PRNT_PixelsToUnits(const PrintJob& job, POINT pixels);
// End printing: ENDDOC when the job ran to its end without error (ABORTDOC
// otherwise, so that nothing half printed is left), the main window enabled,
// the status window gone, the context deleted. Answers the job's message (0
// when none); the caller shows it.
int PRNT_EndPrinting(PrintJob* job);

// Maps a spooler error (a negative NEWFRAME result) to its message; 0 for an abort.
int PRNT_SpoolerMessage(int result);

BOOL PRNT_ABORT(HDC dc, int code);
BOOL PRNT_PRINTDLG(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The job running now (null when none), for the status window and tests.
PrintJob* PRNT_CurrentJob();
