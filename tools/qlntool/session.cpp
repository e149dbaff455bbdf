/*
 * Sets up a main window, a heap and the editor's hooks so that a command line program can open,
 * create and write charts. QLT_StartSession comes first, because the window it stores is the one
 * later charts are opened or created under. QLT_OpenChart or QLT_NewChart then makes a chart, and
 * QLT_WriteChart saves whichever one CHART_Current answers. Failures come back as a message number
 * with its text in *text, left for the caller to print, while warnings go straight to the error
 * output.
 */
#include "tools/qlntool/session.h"

#include <cstdio>
#include <strings.h>

#include "doc/document.h"
#include "files/delimited.h"
#include "files/dirlist.h"
#include "files/opensave.h"
#include "layout/updatepass.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "shell/classes.h"
#include "shell/connect.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

HWND mainWnd = 0;

LRESULT toolProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

int fail(int number, std::string* text)
{
    *text = QLT_MessageText(number);
    return number;
}

} // namespace

// A number without a resource string still gives readable text, such as "Error 57."
std::string QLT_MessageText(int number)
{
    const std::string& s = RES_String(number);
    return s.empty() ? "Error " + std::to_string(number) + "." : s;
}

int QLT_Fail(const char* command, const std::string& file, const std::string& text)
{
    std::fprintf(stderr, "qlntool %s: %s: %s\n", command, file.c_str(), text.c_str());
    return 1;
}

bool QLT_StartSession()
{
    RES_UseEditorResources();
    // The editor's own classes (the chart window's among them).
    WNDCLASS known;
    // A failed registration is accepted when ChartClass is already known, since the class is then
    // there to use.
    if (!APP_RegisterClasses(1) && !GetClassInfo("ChartClass", &known))
        return false;
    WNDCLASS wc;
    wc.lpfnWndProc = toolProc;
    wc.cbWndExtra = 8;
    wc.lpszClassName = "QlnToolClass";
    RegisterClass(wc);
    mainWnd = CreateWindow("QlnToolClass", "Quillon", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, 0, 0);
    // The heap is created on the main window, so the window has to exist first.
    if (!mainWnd || !HEAP_Create(mainWnd))
        return false;
    FILE_InstallReaders();
    APP_ConnectLayers();
    APP_ConnectPrinting();
    // Nobody to ask: a chart too large is refused unless convert --fit says otherwise.
    CHART_SetFitPolicy(CHART_FIT_NEVER);
    return true;
}

HWND QLT_MainWindow() { return mainWnd; }

int QLT_OpenChart(const std::string& path, std::string* text)
{
    int err = CHART_OpenChart(mainWnd, path, FORMAT_UNKNOWN, false);
    const OUTL_ImportResult& r = FILE_LastImport();
    const DLM_Result& d = FILE_LastDelimited();
    // The detailed import text is used only when its message equals err, so that it describes this
    // failure; otherwise the delimited reader's text is tried, then the plain message.
    if (err && r.status == OUTL_INVALID && r.message == err && r.line) {
        *text = OUTL_ImportMessageText(r);
        return err;
    }
    if (err && d.message == err && !d.text.empty()) {
        *text = d.text;
        return err;
    }
    if (err)
        return fail(err, text);
    // What the import changed: on the error output, the fitting on the output.
    if (!d.warnings.empty())
        std::fprintf(stderr, "qlntool: %s: %s\n", path.c_str(), d.warnings.c_str());
    if (!CHART_LastFitReport().empty())
        std::printf("%s\n", CHART_LastFitReport().c_str());
    // An outline read that stopped partway can leave err at 0, so it is checked here. The answer
    // is nonzero even when r.message is 0, though the chart is already open.
    if (r.status == OUTL_STOPPED && DOC_Get(CHART_Current(), DF_fileFormat) == FORMAT_OUTLINE) {
        *text = OUTL_ImportMessageText(r);
        return r.message ? r.message : IDS_ERR_READFILE;
    }
    return 0;
}

int QLT_NewChart(std::string* text)
{
    HWND chart = 0;
    int err = CHART_CreateChartWindow(mainWnd, "", &chart);
    if (err)
        return fail(err, text);
    // Sized and placed as the new chart is shown.
    err = LAY_AutomaticRedraw(DOC_OfChart(chart));
    return err ? fail(err, text) : 0;
}

int QLT_WriteChart(const std::string& path, std::string* text)
{
    ObjRef doc = CHART_Current();
    if (!doc)
        return fail(IDS_ERR_MEMORYNEWCHART, text);
    std::string ext = DIR_Extension(path);
    int format = strcasecmp(ext.c_str(), ".qln") == 0   ? FORMAT_NORMAL
                 : strcasecmp(ext.c_str(), ".txt") == 0 ? FORMAT_OUTLINE
                                                        : FORMAT_UNKNOWN;
    // Refused before FILE_WriteDocument is called, so an unknown extension writes nothing.
    if (format == FORMAT_UNKNOWN)
        return fail(IDS_ERR_FILENAME, text);
    OUTL_WriteReport report;
    int err = FILE_WriteDocument(doc, path, format, &report);
    if (err)
        return fail(err, text);
    // Warnings are printed after a successful write and do not change the result.
    for (int number : FILE_OutlineWarnings(report))
        std::fprintf(stderr, "%s%s\n", RES_String(IDS_WARNING_PREFIX).c_str(), QLT_MessageText(number).c_str());
    return 0;
}
