/*
 * Carries out New, Open, Save and Save As for the current chart, and supplies the document code
 * with readers for each file format. Opening runs from the commands through FILE_Open, with
 * FILE_InstallReaders having registered the readers first. The importers leave their details in
 * two shared results, which FILE_Open clears beforehand and reads afterwards to choose its
 * messages. Saving runs through FILE_SaveTo, which updates the document's file format and change
 * level; FILE_NeededLevel and FILE_QuerySave base their decisions on these two fields.
 */
#include "files/opensave.h"

#include "doc/document.h"
#include "files/chartfile.h"
#include "files/delimited.h"
#include "files/dirlist.h"
#include "files/filedlg.h"
#include "files/fileread.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/records.h"

namespace {


// A reader returns only a number, so the line, status and full text of the last import are kept
// here for the messages.
OUTL_ImportResult lastImport;
DLM_Result lastDelimited;

void sorry(HWND owner, int number) { MSG_Box(owner, number, nullptr, MSG_SORRY); }

std::string extensionFor(int format) { return RES_String(format == FORMAT_OUTLINE ? IDS_EXT_TXT : IDS_EXT_QLN); }

} // namespace

int FILE_Recognize(const std::string& path)
{
    // The first test that matches wins, so a file that would pass both the delimited and the
    // outline test is read as delimited.
    if (CHF_IsChartFile(path))
        return FORMAT_NORMAL;
    if (DLM_Recognize(path))
        return FORMAT_DELIMITED;
    if (OUTL_RecognizeFile(path.c_str()))
        return FORMAT_OUTLINE;
    return FORMAT_UNKNOWN;
}

int FILE_ReadNormal(HWND chartWnd, const std::string& path)
{
    ObjRef doc = (ObjRef)GetWindowLong(chartWnd, CHART_LONG_DOCUMENT);
    // Window and new document refer to each other before reading starts, and they stay connected
    // if the read fails.
    if (!doc) {
        if (!HEAP_Alloc(&doc, DOC_RECORD_SIZE))
            return IDS_ERR_MEMORYNEWCHART;
        SetWindowLong(chartWnd, CHART_LONG_DOCUMENT, (LONG)doc.bits());
        DOC_Set(doc, DF_chartWindow, chartWnd);
    }
    return CHF_ReadChart(doc, path);
}

namespace {

void showImportProgress(void*, long done, long total) { CHART_StatusProgress(IDS_OPENING_OUTLINE, done, total); }
void showOutlineProgress(void*, long done, long total) { CHART_StatusProgress(IDS_SAVING_OUTLINE, done, total); }

}  // namespace

int FILE_ImportOutline(HWND chartWnd, const std::string& path)
{
    OUTL_Progress progress;
    progress.show = showImportProgress;
    lastImport = OUTL_ImportChart(chartWnd, path, &progress);
    // An invalid import without a message of its own still has to return something other than 0,
    // or it would pass for a success.
    if (lastImport.status == OUTL_INVALID)
        return lastImport.message ? lastImport.message : IDS_ERR_FILEFORMAT;
    return 0;
}

const OUTL_ImportResult& FILE_LastImport() { return lastImport; }

int FILE_ImportDelimited(HWND chartWnd, const std::string& path)
{
    lastDelimited = DLM_Import(chartWnd, DOC_OfChart(chartWnd), path);
    return lastDelimited.message;
}

const DLM_Result& FILE_LastDelimited() { return lastDelimited; }

bool FILE_ImportStopped() { return lastImport.status == OUTL_STOPPED; }

void FILE_InstallReaders()
{
    CHART_FileReaders r;
    r.recognize = FILE_Recognize;
    r.readNormal = FILE_ReadNormal;
    r.importOutline = FILE_ImportOutline;
    r.importDelimited = FILE_ImportDelimited;
    r.importStopped = FILE_ImportStopped;
    CHART_SetFileReaders(r);
}

int FILE_NeededLevel(ObjRef doc)
{
    // Both fields are compared on one scale. An unchanged outline has format 1 and change level 0
    // and needs 1; a change of level 2 raises that to 2, which an outline no longer satisfies.
    long format = DOC_Get(doc, DF_fileFormat), level = DOC_Get(doc, DF_changeLevel);
    return (int)(format > level ? format : level);
}

int FILE_WriteDocument(ObjRef doc, const std::string& path, int format, OUTL_WriteReport* report)
{
    // Cleared before anything can fail. FILE_SaveTo relies on this: after a Normal save the report
    // is empty, so no outline warnings appear.
    if (report)
        *report = OUTL_WriteReport{};
    if (!DIR_IsValidFileName(path))
        return IDS_ERR_FILENAME;
    if (format == FORMAT_OUTLINE) {
        OUTL_Progress progress;
        progress.show = showOutlineProgress;
        return OUTL_Write(doc, path.c_str(), false, true, &progress, report);
    }
    return CHF_WriteChart(doc, path);
}

std::vector<int> FILE_OutlineWarnings(const OUTL_WriteReport& report)
{
    std::vector<int> numbers;
    if (report.lineBreaks)
        numbers.push_back(IDS_WARN_OUTLINE_LINEBREAKS);
    if (report.quotes)
        numbers.push_back(IDS_WARN_OUTLINE_QUOTES);
    return numbers;
}

int FILE_SaveTo(HWND mainWnd, const std::string& path, int format)
{
    ObjRef doc = CHART_Current();
    if (!doc)
        return 0;
    int needed = FILE_NeededLevel(doc);
    OUTL_WriteReport report;
    int err = FILE_WriteDocument(doc, path, format, &report);
    if (err)
        return err;
    std::vector<int> warnings = FILE_OutlineWarnings(report);
    if (!warnings.empty()) {
        // The outline does not hold the chart as it is: it stays changed.
        std::string text;
        for (int number : warnings)
            text += RES_String(number) + " ";
        text += RES_String(IDS_WARN_OUTLINE_UNSAVED);
        MSG_Box(mainWnd, 0, text.c_str(), MB_OK | MB_ICONEXCLAMATION | MSG_WARNING);
        // A change level of 0 would make FILE_QuerySave let the chart go without asking, so it is
        // raised to 1; a higher level is kept. The result is still 0 because the file itself was
        // written.
        if (DOC_Get(doc, DF_changeLevel) == 0)
            DOC_Set(doc, DF_changeLevel, 1);
        return 0;
    }
    // An outline becomes the current file only when the chart needed no more than an outline.
    // Otherwise it is a mere export: a chart needing level 2 keeps its name, format and change
    // level.
    if (format == FORMAT_NORMAL || needed == FORMAT_OUTLINE) {
        DOC_Set(doc, DF_fileFormat, format);
        DOC_Set(doc, DF_changeLevel, 0);
        CHART_SetFileName(mainWnd, path);
        if (CHART_GetHooks().addRecentFile)
            CHART_GetHooks().addRecentFile(path);
    }
    return 0;
}

bool FILE_ReplaceCheck(HWND owner, const std::string& path, bool readOnly)
{
    if (!FILE_Exists(path))
        return true;
    // Comes before the question, since a read-only chart may be written under a new name but not
    // over an existing file, whatever the user would answer.
    if (readOnly) {
        sorry(owner, IDS_ERR_READONLY);
        return false;
    }
    std::string text = RES_String(IDS_REPLACE_EXISTING) + DIR_NameOf(path) + "'?";
    return MSG_Box(owner, 0, text.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

int FILE_CmdSaveAs(HWND mainWnd) { return FILE_CmdSave(mainWnd, IDM_SAVEAS); }

int FILE_CmdSave(HWND mainWnd, int command)
{
    ObjRef doc = CHART_Current();
    if (!doc)
        return 0;
    int format = (int)DOC_Get(doc, DF_fileFormat);
    int needed = FILE_NeededLevel(doc);
    bool readOnly = DOC_Get(doc, DF_readOnly) != 0;
    const std::string& current = CHART_FileName();
    // Saving without a dialog takes a writable chart, a known name and a format that still holds
    // the chart. An outline changed beyond level 1 fails the last test and goes on to the dialog,
    // even for plain Save.
    if (command == IDM_SAVE && !readOnly && !current.empty() && needed == format) {
        int err = FILE_SaveTo(mainWnd, current, format);
        if (err)
            sorry(mainWnd, err);
        return err;
    }
    FileDlgData data;
    // A read-only chart gets no suggested name, because its own file exists and FILE_ReplaceCheck
    // would refuse it.
    data.name = readOnly ? "" : current;
    data.format = needed;
    // The suggested name follows the format now needed, so an outline that has outgrown its format
    // is not offered under its old extension.
    if (needed != format && !data.name.empty())
        data.name = DIR_ReplaceExtension(data.name, extensionFor(needed));
    // An unusable name or a declined replacement returns to the dialog with the same data; only
    // leaving the dialog without OK ends the command, with 0.
    for (;;) {
        if (FDLG_Run(FDLG_SAVEAS, mainWnd, &data) != IDOK)
            return 0;
        if (!DIR_IsValidFileName(data.name)) {
            sorry(mainWnd, IDS_ERR_FILENAME);
            continue;
        }
        if (!FILE_ReplaceCheck(mainWnd, data.name, readOnly))
            continue;
        break;
    }
    // Anything the dialog returns other than an outline is saved as Normal, as these are the two
    // formats FILE_WriteDocument writes.
    int err = FILE_SaveTo(mainWnd, data.name, data.format == FORMAT_OUTLINE ? FORMAT_OUTLINE : FORMAT_NORMAL);
    if (err)
        sorry(mainWnd, err);
    return err;
}

int FILE_QuerySave(HWND mainWnd)
{
    ObjRef doc = CHART_Current();
    if (!doc || DOC_Get(doc, DF_changeLevel) == 0)
        return 1;
    const std::string& current = CHART_FileName();
    std::string name = current.empty() ? RES_String(IDS_UNTITLED) : DIR_NameOf(current);
    std::string text = RES_String(IDS_SAVE_CHANGES) + name + "'?";
    switch (MSG_Box(mainWnd, 0, text.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: {
        bool asSaveAs = FILE_NeededLevel(doc) != DOC_Get(doc, DF_fileFormat);
        FILE_CmdSave(mainWnd, asSaveAs ? IDM_SAVEAS : IDM_SAVE);
        doc = CHART_Current();
        // The change level decides, not the result of FILE_CmdSave: that is also 0 when the dialog
        // was cancelled or when an outline was written with warnings. In both cases the chart
        // still has unsaved changes, and the close must not go on.
        return doc && DOC_Get(doc, DF_changeLevel) == 0 ? 1 : 0;
    }
    case IDNO:
        return 1;
    default:
        return 0;
    }
}

int FILE_CmdNew(HWND mainWnd)
{
    int err = CHART_NewChart(mainWnd);
    if (err)
        sorry(mainWnd, err);
    return err;
}

int FILE_Open(HWND mainWnd, const std::string& path, int format, bool readOnly)
{
    // Without this reset, a stopped outline import from an earlier call would be reported again
    // for a file of another kind.
    lastImport = OUTL_ImportResult{};
    lastDelimited = DLM_Result{};
    int err = CHART_OpenChart(mainWnd, path, format, readOnly);
    // A detailed text is used only if its message number equals err; otherwise the failure came
    // from another step, and the plain message for err is shown.
    if (err) {
        // An outline refused at its heading names the line; delimited text every row it cannot place.
        if (lastImport.status == OUTL_INVALID && lastImport.message == err && lastImport.line)
            MSG_Box(mainWnd, 0, OUTL_ImportMessageText(lastImport).c_str(), MSG_SORRY);
        else if (lastDelimited.message == err && !lastDelimited.text.empty())
            MSG_Box(mainWnd, 0, lastDelimited.text.c_str(), MSG_SORRY);
        else
            sorry(mainWnd, err);
        // The chart that was shown stays; at startup there is none yet.
        if (!CHART_ChartWindow())
            CHART_NewChart(mainWnd);
        return err;
    }
    // What the import changed to read the file, and to fit the chart.
    if (!lastDelimited.warnings.empty())
        MSG_Box(mainWnd, 0, lastDelimited.warnings.c_str(), MB_OK | MB_ICONEXCLAMATION);
    if (!CHART_LastFitReport().empty())
        MSG_Box(mainWnd, 0, CHART_LastFitReport().c_str(), MB_OK | MB_ICONINFORMATION);
    if (lastImport.status == OUTL_STOPPED) {
        // The chart holds only part of the outline and was opened untitled.
        std::string text = OUTL_ImportMessageText(lastImport);
        MSG_Box(mainWnd, 0, text.c_str(), MSG_SORRY);
        // The partial chart is open at this point, yet the result is not 0, so callers cannot take
        // a nonzero result to mean that nothing was opened.
        return lastImport.message;
    }
    return 0;
}

int FILE_CmdOpen(HWND mainWnd)
{
    // The question comes before the file dialog, so cancelling it leaves the current chart in
    // place without a file being chosen.
    if (!FILE_QuerySave(mainWnd))
        return 0;
    FileDlgData data;
    if (FDLG_Run(FDLG_OPEN, mainWnd, &data) != IDOK) {
        CHART_SetFileName(mainWnd, CHART_FileName());
        return 0;
    }
    return FILE_Open(mainWnd, data.name, data.format, data.readOnly);
}

int FILE_OpenRecent(HWND mainWnd, const std::string& path)
{
    if (!FILE_QuerySave(mainWnd))
        return 0;
    // The caller supplies only a path, so the format is passed on as unknown.
    return FILE_Open(mainWnd, path, FORMAT_UNKNOWN, false);
}
