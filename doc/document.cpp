/*
 * Creates, opens, lays out and closes the chart of the main window together with its document. A
 * new chart gets a window, a selection, a font table and a document with one top box. Opening
 * builds a second, hidden window and lets it replace the shown one only after everything has
 * succeeded. The current window and file name are shared state, which this staging changes and
 * puts back, so the order of its steps matters. Other layers are reached through hooks that may be
 * null, and functions with an error result return 0 or the id of a message string.
 */
#include "doc/document.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>
#include "platform/cursor.h"
#include "platform/controls.h"
#include "platform/profile.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "doc/mapping.h"
#include "doc/viewmode.h"
#include "layout/fit.h"
#include "layout/updatepass.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "render/fieldmeasure.h"
#include "render/fonttable.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"

namespace {

// Message strings.
constexpr int kUndoTextOnly = 10;

CHART_Hooks g_hooks;
CHART_FileReaders g_readers;
CHART_FileHooks g_fileHooks;
int g_fitPolicy = CHART_FIT_ASK;
std::string g_fitReport;
// The current chart window. While a file is being opened it is for a time the hidden new one, so
// code called from there sees that chart.
HWND g_chart = 0;
std::string g_fileName;

// A warning with Yes and No; true for Yes.
bool ask(HWND owner, int id, bool beep)
{
    if (g_hooks.askWarning)
        return g_hooks.askWarning(owner, id, beep);
    UINT style = MB_YESNO | MB_ICONEXCLAMATION | MSG_WARNING | (beep ? (UINT)MSG_BEEP : 0u);
    return MSG_Box(owner, id, nullptr, style) == IDYES;
}

void sorry(HWND owner, int id)
{
    if (g_hooks.showSorry)
        g_hooks.showSorry(owner, id);
    else
        MSG_Box(owner, id, nullptr, MSG_SORRY);
}

void call(void (*fn)()) { if (fn) fn(); }

ObjRef detachNotes() { return g_fileHooks.detachNotes ? g_fileHooks.detachNotes() : NULL_REF; }
void attachNotes(ObjRef notes)
{
    if (g_fileHooks.attachNotes)
        g_fileHooks.attachNotes(notes);
}
void call(void (*fn)(HWND), HWND w) { if (fn) fn(w); }

void refreshMenusAndStatus(HWND mainWnd)
{
    CHART_RefreshMenus(mainWnd);
    CHART_RefreshStatus(mainWnd);
}

// Built-in defaults of a new chart: an 11 by 8.5 inch landscape page with
// 0.75 inch margins, actual size, automatic sizing 0x8181.
struct DefaultValue {
    DocField field;
    int index;
    long value;
};
// At 320 units per inch, 3520 by 2720 is 11 by 8.5 inches, and 240 is 0.75 inch.
constexpr DefaultValue kDefaults[] = {
    {DF_nextObjectId, 0, 1}, {DF_viewScale, 0, 320},    {DF_viewScale, 1, 320},
    {DF_sizingRules, 0, 0x8181}, {DF_chartAlignment, 0, 1}, {DF_metric, 0, 0},
    {DF_landscape, 0, 1},    {DF_marginLeft, 0, 240},   {DF_marginTop, 0, 240},
    {DF_marginRight, 0, 240}, {DF_marginBottom, 0, 240}, {DF_pageWidth, 0, 3520},
    {DF_pageHeight, 0, 2720}, {DF_nextNoteId, 0, 1},     {DF_fileFormat, 0, FORMAT_NORMAL},
};

void setDocumentDefaults(ObjRef doc, HWND chartWnd)
{
    DOC_Set(doc, DF_chartWindow, chartWnd);
    for (const DefaultValue& d : kDefaults)
        DOC_Set(doc, d.field, d.value, d.index);
}

// "Name" and "Title", both inside the box prototype on lines 1 and 2.
int addDefaultFields(ObjRef doc)
{
    int err = FLD_Add(doc, "Name");
    if (!err)
        err = FLD_Add(doc, "Title");
    if (err)
        return err;
    // The fields are placed only after both exist in the prototype; they are numbered from 1.
    ObjRef proto = DOC_Ref(doc, DF_boxPrototype);
    FLD_MoveField(proto, 1, FPOS_INSIDE, 1, false);
    FLD_MoveField(proto, 2, FPOS_INSIDE, 2, false);
    return 0;
}

void freeRecord(ObjRef doc, DocField f)
{
    ObjRef r = DOC_Ref(doc, f);
    if (r) {
        OBJ_Free(doc, &r);
        // The reference is cleared with the record, so a second pass over the document cannot free
        // it again.
        DOC_Set(doc, f, 0);
    }
}

// Gives the object the next id of the chart and links it into the ring.
void linkNew(ObjRef doc, ObjRef obj)
{
    DWORD id = (DWORD)DOC_Get(doc, DF_nextObjectId);
    OBJ_Set(obj, OF_objectId, (long)id);
    DOC_Set(doc, DF_nextObjectId, (long)(id + 1));
    OBJ_Link(doc, obj);
}

// Carries the height out of the enumeration callback. chartArea sets it to 0 first, so without a
// visible status bar nothing is taken off.
int g_statusHeight = 0;

BOOL noteStatusBar(HWND w, LPARAM)
{
    if (GetClassName(w) == "StatusBarClass" && IsWindowVisible(w)) {
        RECT r;
        GetWindowRect(w, &r);
        g_statusHeight = r.bottom - r.top;
    }
    return TRUE;
}

// The rectangle for the chart window: the main window's client area less a shown status bar.
RECT chartArea(HWND mainWnd)
{
    RECT rc;
    GetClientRect(mainWnd, &rc);
    g_statusHeight = 0;
    EnumChildWindows(mainWnd, noteStatusBar, 0);
    // A status bar taller than the client area leaves a height of 0, not a negative one.
    rc.bottom = std::max(rc.top, rc.bottom - g_statusHeight);
    return rc;
}

int createChildren(HWND chartWnd)
{
    static const struct {
        const char* cls;
        DWORD style;
        int id;
    } kChildren[] = {
        {"SCROLLBAR", SBS_HORZ, CHART_ID_HSCROLL},
        {"SCROLLBAR", SBS_VERT, CHART_ID_VSCROLL},
        {"ChartJoystickClass", 0, CHART_ID_JOYSTICK},
        {"RuleHClass", 0, CHART_ID_HRULER},
        {"RuleVClass", 0, CHART_ID_VRULER},
    };
    // The children start hidden and without size: WM_SIZE places them and showChildren shows them.
    // After a failure those already made go with the chart window, which the caller destroys.
    for (const auto& c : kChildren)
        if (!CreateWindow(c.cls, "", WS_CHILD | c.style, 0, 0, 0, 0, chartWnd, (UINT)c.id))
            return IDS_ERR_MEMORYNEWCHART;
    return 0;
}

// Scroll bars and joystick always; the rulers as the view settings say.
void showChildren(HWND chartWnd)
{
    for (int id : {CHART_ID_HSCROLL, CHART_ID_VSCROLL, CHART_ID_JOYSTICK})
        ShowWindow(GetDlgItem(chartWnd, id), SW_SHOW);
    for (int id : {CHART_ID_HRULER, CHART_ID_VRULER})
        ShowWindow(GetDlgItem(chartWnd, id), MAP_RulersShown() ? SW_SHOW : SW_HIDE);
}

// Scroll positions and ranges from the document, and the children laid out.
void setUpView(HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    call(g_hooks.subclassScrollBars, chartWnd);
    // Ranges before positions, so that the saved positions are set against the ranges of this
    // document.
    MAP_SetScrollRanges(chartWnd);
    MAP_SetScrollPos(chartWnd, (int)DOC_Get(doc, DF_scrollPos, 0), (int)DOC_Get(doc, DF_scrollPos, 1));
    showChildren(chartWnd);
    RECT rc;
    GetClientRect(chartWnd, &rc);
    // The window already has its size, so the message is sent by hand to lay out the children. The
    // window procedure acts on it only when this is the current chart window.
    SendMessage(chartWnd, WM_SIZE, 0, MAKELONG((WORD)rc.right, (WORD)rc.bottom));
}

void applyViewMode(HWND chartWnd)
{
    VIEW_SetViewMode(chartWnd, (int)DOC_Get(DOC_OfChart(chartWnd), DF_viewMode), true);
}

// The document and its first box, selected.
int makeNewChartContents(HWND chartWnd, bool usePreferences)
{
    // On a failure further down the document stays attached to the window, and CHART_CloseChart in
    // the caller frees it.
    int err = CHART_NewDocument(chartWnd, usePreferences);
    if (err)
        return IDS_ERR_MEMORYNEWCHART;
    ObjRef doc = DOC_OfChart(chartWnd);
    ObjRef top = NULL_REF;
    if (CHART_CreateTopBox(doc, &top) || !SEL_Add(chartWnd, top, SEL_ONLY_QUIET))
        return IDS_ERR_MEMORYNEWCHART;
    // The measured text sizes are kept in the box; CHART_PrinterFontsChanged later compares such
    // stored sizes with fresh ones.
    FLD_StoreTextMetrics(top, TEXT_BoxMetrics(doc, top));
    return 0;
}

// A new chart: in the preferences, unless even its one box cannot be laid
// out in them (a damaged file can hold such sizes); then in the defaults.
int makeNewChart(HWND chartWnd)
{
    int err = makeNewChartContents(chartWnd, true);
    // Two ways out share this return: an error in building, or err = 0 with a successful trial
    // layout. Only a chart that was built but could not be laid out goes on to the second try.
    if (err || LAY_AutomaticRedraw(DOC_OfChart(chartWnd)) == 0)
        return err;
    // The selection refers to the box about to be freed, so it is emptied first. The window long
    // is zeroed before the second try stores a new document there.
    SEL_Clear(chartWnd);
    ObjRef doc = DOC_OfChart(chartWnd);
    CHART_FreeDocument(&doc);
    SetWindowLong(chartWnd, CHART_LONG_DOCUMENT, 0);
    return makeNewChartContents(chartWnd, false);
}

// Reads a normal chart into the window. The reader ends with the after-load
// pass; the window then shows the top box, follows the pages and repaints.
int readChart(HWND chartWnd, const std::string& path)
{
    if (!g_readers.readNormal)
        return IDS_ERR_FILEFORMAT;
    int err = g_readers.readNormal(chartWnd, path);
    if (!err) {
        // The top box may be absent in a chart without boxes; then the view is left where it is.
        if (ObjRef top = DOC_Ref(DOC_OfChart(chartWnd), DF_topBox))
            VIEW_ScrollToObject(chartWnd, top);
        LAY_PassReport shown;
        shown.followPages = shown.invalidate = true;
        VIEW_ApplyPassReport(chartWnd, shown);
    }
    return err;
}

bool sameMetrics(ObjRef box, const FLD_TextMetrics& m)
{
    return OBJ_Get(box, OF_textHeightAbove) == m.heightAbove &&
           OBJ_Get(box, OF_textHeightInside) == m.heightInside &&
           OBJ_Get(box, OF_textHeightBelow) == m.heightBelow && OBJ_Get(box, OF_textWidth) == m.width;
}

} // namespace

void CHART_SetHooks(const CHART_Hooks& hooks) { g_hooks = hooks; }
const CHART_Hooks& CHART_GetHooks() { return g_hooks; }
void CHART_SetFileReaders(const CHART_FileReaders& readers) { g_readers = readers; }
void CHART_SetFileHooks(const CHART_FileHooks& hooks) { g_fileHooks = hooks; }

HWND CHART_ChartWindow() { return g_chart; }
ObjRef CHART_Current() { return g_chart ? DOC_OfChart(g_chart) : NULL_REF; }
const std::string& CHART_FileName() { return g_fileName; }

std::string CHART_TitleFor(const std::string& path)
{
    // An empty path stands for a chart that has no file yet and gives the untitled name.
    return RES_String(IDS_APPNAME) + RES_String(IDS_TITLE_SEPARATOR) +
           (path.empty() ? RES_String(IDS_UNTITLED) : path);
}

void CHART_SetFileName(HWND mainWnd, const std::string& path)
{
    g_fileName = path;
    if (mainWnd)
        SetWindowText(mainWnd, CHART_TitleFor(path));
}

// ---- documents ----

int CHART_CreateDefault(ObjRef* out, HWND chartWnd)
{
    ObjRef doc = NULL_REF;
    if (!HEAP_Alloc(&doc, DOC_RECORD_SIZE))
        return IDS_ERR_MEMORYNEWCHART;
    setDocumentDefaults(doc, chartWnd);
    int err = DOC_CreatePrototypes(doc);
    if (!err)
        err = addDefaultFields(doc);
    if (err) {
        // Also takes a half-built document with only some of its prototypes; the caller's
        // reference is set only on success.
        CHART_FreeDocument(&doc);
        return err;
    }
    *out = doc;
    return 0;
}

// Frees the objects, the prototypes, the field lists and then the record, and does nothing for a
// null reference. It knows nothing of windows: a caller whose window long holds the document must
// zero it afterwards.
void CHART_FreeDocument(ObjRef* docp)
{
    ObjRef doc = *docp;
    if (!doc)
        return;
    // The objects are gathered first, because the walk needs the links inside the records that are
    // being freed.
    std::vector<ObjRef> objects;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        objects.push_back(o);
        return true;
    });
    for (ObjRef o : objects)
        OBJ_Free(doc, &o);
    // The record outlives its objects for a few steps, so its references and counts are cleared
    // before the rest is freed.
    DOC_Set(doc, DF_ringHead, 0);
    DOC_Set(doc, DF_topBox, 0);
    DOC_Set(doc, DF_objectCount, 0);
    DOC_Set(doc, DF_boxCount, 0);
    for (DocField f : {DF_boxPrototype, DF_labelPrototype, DF_framePrototype, DF_connectorPrototype,
                       DF_auxLinePrototype})
        freeRecord(doc, f);
    FLD_FreeLists(doc);
    HEAP_Free(docp);
}

std::string CHART_PreferencesPath()
{
    std::string dir;
    GetProfileString(RES_String(IDS_APPNAME), RES_String(IDS_KEY_PREFPATH), "", &dir);
    // Without a configured directory, the one of the running program is used, or the current one
    // if the link cannot be read. So dir is not empty when its last character is tested.
    if (dir.empty()) {
        std::error_code ec;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        dir = ec ? std::string(".") : exe.parent_path().string();
    }
    if (dir.back() != '/')
        dir += '/';
    return dir + RES_String(IDS_PREFFILE);
}

int CHART_PreferencesDocument(HWND holder, ObjRef* out, bool usePreferences)
{
    // The font table belongs to the window and is set up before the document. An error return
    // leaves it there; for a chart window CHART_CloseChart frees it.
    if (FONT_CreateTable(holder, FONT_TABLE_CAPACITY))
        return IDS_ERR_MEMORYNEWCHART;
    ObjRef doc = NULL_REF;
    int err = CHART_CreateDefault(&doc, holder);
    if (err)
        return err;
    // The preferences go into a scratch document that is taken only when the
    // whole file could be read.
    if (usePreferences && g_fileHooks.readPreferences &&
        g_fileHooks.readPreferences(doc, CHART_PreferencesPath()) != 0) {
        // Document and font table both start over, so that nothing of a partly read file remains.
        // The second document holds the plain defaults.
        CHART_FreeDocument(&doc);
        if (FONT_CreateTable(holder, FONT_TABLE_CAPACITY))
            return IDS_ERR_MEMORYNEWCHART;
        err = CHART_CreateDefault(&doc, holder);
        if (err)
            return err;
    }
    // Set again after the read, since the preferences were read into this same record; a new
    // document starts unchanged and writable.
    DOC_Set(doc, DF_chartWindow, holder);
    DOC_Set(doc, DF_changeLevel, 0);
    DOC_Set(doc, DF_readOnly, 0);
    *out = doc;
    return 0;
}

int CHART_NewDocument(HWND chartWnd, bool usePreferences)
{
    ObjRef doc = NULL_REF;
    int err = CHART_PreferencesDocument(chartWnd, &doc, usePreferences);
    if (err)
        return err;
    // From here the window holds the document. A document already stored there is not freed, so
    // the caller must have removed it.
    SetWindowLong(chartWnd, CHART_LONG_DOCUMENT, (LONG)doc.bits());
    g_fileName.clear();
    return 0;
}

// Makes a box with its stem and branch lines, in the style of another box when one is given. Each
// step runs only while err is 0, so the first failure falls through to the one clean-up.
int CHART_CreateBox(ObjRef doc, ObjRef styleFrom, ObjRef* out)
{
    ObjRef box = NULL_REF, stem = NULL_REF, branch = NULL_REF;
    int err = OBJ_Create(doc, KIND_BOX, &box);
    if (!err)
        err = OBJ_Create(doc, KIND_STEMLINE, &stem);
    if (!err)
        err = OBJ_Create(doc, KIND_BRANCHLINE, &branch);
    if (!err && styleFrom) {
        err = OBJ_CopyStyle(doc, styleFrom, box);
        ObjRef fromStem = OBJ_Ref(styleFrom, OF_stemLine), fromBranch = OBJ_Ref(styleFrom, OF_branchLine);
        if (!err && fromStem)
            OBJ_CopyStyle(doc, fromStem, stem);
        if (!err && fromBranch)
            OBJ_CopyStyle(doc, fromBranch, branch);
    }
    if (!err)
        err = FLD_ResetValues(box, FLD_Count(doc));
    // A copied style may already have brought a field layout; only a box without one gets the
    // default.
    if (!err && !OBJ_Block(box, OF_layoutRef))
        err = FLD_ResetLayout(doc, box, FLD_Count(doc));
    if (err) {
        // Nothing has been linked into the ring yet, so the records are freed without unlinking.
        OBJ_Free(doc, &branch);
        OBJ_Free(doc, &stem);
        OBJ_Free(doc, &box);
        return IDS_ERR_MEMORY;
    }
    // The box starts outside the tree, with no children and no sibling, whatever it was styled
    // from. The caller gives it its place.
    OBJ_Set(box, OF_siblingLink, 0);
    OBJ_Set(box, OF_firstChild, 0);
    OBJ_Set(box, OF_subordinateCount, 0);
    OBJ_Set(box, OF_assistantCount, 0);
    OBJ_SetStyleBits(box, SF_LASTSIBLING, true);
    OBJ_SetStyleBits(box, SF_ISASSISTANT | SF_LISTED, false);
    OBJ_SetRef(box, OF_stemLine, stem);
    OBJ_SetRef(box, OF_branchLine, branch);
    // The stem ends at the box and the branch starts from it; the other end of each is left to the
    // tree code.
    OBJ_SetRef(stem, OF_endAttach, box);
    OBJ_SetRef(branch, OF_startAttach, box);
    // Linking comes after every step that can fail, so a failure uses up no ids. With a next id of
    // 7, the box gets 7, the stem 8 and the branch 9.
    linkNew(doc, box);
    linkNew(doc, stem);
    linkNew(doc, branch);
    *out = box;
    return 0;
}

void CHART_DeleteNewBox(ObjRef doc, ObjRef* box)
{
    if (!*box)
        return;
    // The line references are read from the box, so the lines go before it. Parent and siblings
    // are not touched: the box must not be joined to the tree yet.
    for (ObjField f : {OF_stemLine, OF_branchLine}) {
        ObjRef line = OBJ_Ref(*box, f);
        if (line) {
            OBJ_Unlink(doc, line);
            OBJ_Free(doc, &line);
        }
    }
    OBJ_Unlink(doc, *box);
    OBJ_Free(doc, box);
}

int CHART_CreateTopBox(ObjRef doc, ObjRef* out)
{
    ObjRef box = NULL_REF;
    if (int err = CHART_CreateBox(doc, NULL_REF, &box))
        return err;
    // The top box is level 1. A box that was the top before is neither freed nor moved.
    OBJ_Set(box, OF_level, 1);
    DOC_SetRef(doc, DF_topBox, box);
    *out = box;
    return 0;
}

void CHART_RaiseChangeLevel(ObjRef doc, int level)
{
    // The level only rises: asking for 1 when it is 2 changes nothing. Lowering it takes a direct
    // DOC_Set, as when a chart has just been opened.
    if (doc && DOC_Get(doc, DF_changeLevel) < level)
        DOC_Set(doc, DF_changeLevel, level);
}

int CHART_RecordUndo(int kind, int textId)
{
    // Without an undo hook the answer is 1.
    return g_hooks.recordUndo ? g_hooks.recordUndo(kind, textId) : 1;
}

void CHART_UndoNow(HWND mainWnd)
{
    if (g_hooks.undo)
        g_hooks.undo(mainWnd);
}

void CHART_ShowSorry(HWND owner, int stringId) { sorry(owner, stringId); }

void CHART_RefreshMenus(HWND mainWnd) { call(g_hooks.refreshMenus, mainWnd); }

void CHART_RefreshStatus(HWND mainWnd) { call(g_hooks.refreshStatus, mainWnd); }

void CHART_StatusText(const std::string& text)
{
    if (g_hooks.statusText)
        g_hooks.statusText(text);
}

void CHART_StatusProgress(int prefixId, long done, long total)
{
    if (g_hooks.statusProgress)
        g_hooks.statusProgress(RES_String(prefixId), done, total);
}

// ---- chart windows ----

int CHART_CreateChartWindow(HWND mainWnd, const std::string& path, HWND* out)
{
    // Builds a complete but hidden chart window; the caller shows it. An empty path makes a new
    // chart, any other is read as a normal chart file. On failure the window is gone and *out is
    // not set.
    RECT rc = chartArea(mainWnd);
    HWND w = CreateWindow("ChartClass", "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rc.left, rc.top,
                          rc.right - rc.left, rc.bottom - rc.top, mainWnd, 0);
    if (!w)
        return IDS_ERR_MEMORYNEWCHART;
    // Set before the contents are built, because the WM_SIZE sent by setUpView counts only for the
    // current window. A caller that wants another chart to stay current must save and restore it.
    g_chart = w;
    int err = createChildren(w);
    // The selection must exist before makeNewChart adds the top box to it.
    if (!err && !SEL_Create(w))
        err = IDS_ERR_MEMORYNEWCHART;
    if (!err) {
        if (path.empty())
            err = makeNewChart(w);
        else
            err = readChart(w, path);
    }
    // A reader that reports success but leaves no document still counts as a failure, as all that
    // follows needs one.
    if (!err && !DOC_OfChart(w))
        err = IDS_ERR_MEMORYNEWCHART;
    if (err) {
        CHART_CloseChart(w);
        DestroyWindow(w);
        return err;
    }
    // Stored once more, since a document from a file was not necessarily built with this window in
    // it.
    DOC_Set(DOC_OfChart(w), DF_chartWindow, w);
    setUpView(w);
    SetWindowLong(w, CHART_LONG_MOUSE, MAKELONG((WORD)CHART_NO_MOUSE, (WORD)CHART_NO_MOUSE));
    *out = w;
    return 0;
}

void CHART_CloseChart(HWND chartWnd)
{
    if (!chartWnd)
        return;
    ObjRef doc = DOC_OfChart(chartWnd);
    // Closing twice is expected: once directly and again from WM_DESTROY. The zeroed window long
    // keeps document and notes from being freed a second time.
    if (doc) {
        CHART_FreeDocument(&doc);
        SetWindowLong(chartWnd, CHART_LONG_DOCUMENT, 0);
        // The notes of the boxes belong to the open chart.
        call(g_fileHooks.freeNotes);
    }
    SEL_Free(chartWnd);
    FONT_FreeTable(chartWnd);
    if (g_chart == chartWnd)
        g_chart = 0;
}

void CHART_DestroyChart()
{
    // Kept in a local, because CHART_CloseChart sets g_chart to 0 before the window is destroyed.
    HWND w = g_chart;
    if (!w)
        return;
    call(g_hooks.hideTools);
    CHART_CloseChart(w);
    DestroyWindow(w);
}

int CHART_NewChart(HWND mainWnd)
{
    if (g_chart) {
        // A cancelled question returns 0, just like success, so the caller shows no error.
        if (g_hooks.querySave && !g_hooks.querySave(mainWnd))
            return 0;
        // The name is noted now, because creating the new document clears it.
        if (!g_fileName.empty() && g_hooks.addRecentFile)
            g_hooks.addRecentFile(g_fileName);
        CHART_DestroyChart();
    }
    // Undo entries belong to the chart that has just gone and must not be applied to the new one.
    call(g_hooks.resetUndo);
    HWND w = 0;
    int err = CHART_CreateChartWindow(mainWnd, "", &w);
    // The old chart is already destroyed here, so a failure leaves none open, unlike in
    // CHART_OpenChart.
    if (err)
        return err;
    CHART_SetFileName(mainWnd, "");
    ObjRef doc = DOC_OfChart(w);
    DOC_Set(doc, DF_fileFormat, FORMAT_NORMAL);
    DOC_Set(doc, DF_changeLevel, 0);
    CHART_RecomputeAll(w);
    applyViewMode(w);
    call(g_hooks.updateTools);
    SetFocus(mainWnd);
    // Layout, view mode and scrolling are done while the window is still hidden, so it first
    // appears in its final state.
    VIEW_ScrollToObject(w, DOC_Ref(doc, DF_topBox));
    ShowWindow(w, SW_SHOW);
    call(g_hooks.chartShown, w);
    refreshMenusAndStatus(mainWnd);
    return 0;
}

namespace {

// The line of what fitting changed.
std::string fitReport(const LAY_FitResult& r)
{
    std::string lists = std::to_string(r.listGroups), groups = std::to_string(r.columnGroups);
    // Zero levels means that lists alone were enough, and the column groups are left out. One
    // level has its own string, and from two on the number is part of the text.
    if (r.levels == 0)
        return RES_FormatString(IDS_FIT_LISTS, {lists});
    if (r.levels == 1)
        return RES_FormatString(IDS_FIT_COLUMNS_ONE, {lists, groups});
    return RES_FormatString(IDS_FIT_COLUMNS, {lists, groups, std::to_string(r.levels)});
}

// An imported chart too large for the extent: fitted when the policy (or the
// user) says so. 0 when it fits now, else the update pass's message.
int offerFit(HWND mainWnd, HWND chartWnd)
{
    if (g_fitPolicy == CHART_FIT_NEVER)
        return IDS_ERR_CHARTSIZE;
    // The box appears only under the ask policy; with a policy that is neither this nor never,
    // fitting starts without a question.
    if (g_fitPolicy == CHART_FIT_ASK &&
        MSG_Box(mainWnd, IDS_FIT_QUESTION, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return IDS_ERR_CHARTSIZE;
    LAY_FitResult r;
    int err = LAY_FitToExtent(DOC_OfChart(chartWnd), &r);
    if (!err)
        g_fitReport = fitReport(r);
    return err;
}

// Reads the file into a new, hidden chart window while the shown chart stays
// as it was; its notes are kept aside meanwhile. 0 and *out, or the message
// with nothing left of the new chart.
int readIntoStagingChart(HWND mainWnd, const std::string& path, int format, HWND* out, bool* partial)
{
    HWND shown = g_chart;
    std::string shownName = g_fileName;
    // The shown chart's notes are taken out first. If the new chart fails, CHART_CloseChart frees
    // the notes then in force, which must not be those of the shown chart.
    ObjRef shownNotes = detachNotes();
    HWND w = 0;
    // The two text formats start from a new chart with one box, into which the importer reads; a
    // normal file is read while the window is created.
    int err = CHART_CreateChartWindow(mainWnd, format == FORMAT_NORMAL ? path : "", &w);
    if (!err && (format == FORMAT_OUTLINE || format == FORMAT_DELIMITED)) {
        ObjRef doc = DOC_OfChart(w);
        // Cleared before the import. The top box was created earlier, so changing the prototype
        // alone would not reach it.
        OBJ_Set(DOC_Ref(doc, DF_boxPrototype), OF_showFlags, 0);
        OBJ_Set(DOC_Ref(doc, DF_topBox), OF_showFlags, 0);
        auto import = format == FORMAT_OUTLINE ? g_readers.importOutline : g_readers.importDelimited;
        err = import ? import(w, path) : IDS_ERR_FILEFORMAT;
        if (!err) {
            DOC_Set(DOC_OfChart(w), DF_viewMode, 0);
            err = CHART_RecomputeAll(w);
            // Only a chart that is too large can be helped by fitting; any other layout error
            // rejects the file.
            if (err == IDS_ERR_CHARTSIZE)
                err = offerFit(mainWnd, w);
        }
        // Covers import and layout errors alone: when creating the window fails,
        // CHART_CreateChartWindow has already cleaned up.
        if (err) {
            CHART_CloseChart(w);
            DestroyWindow(w);
        }
        *partial = !err && g_readers.importStopped && g_readers.importStopped();
    }
    // The order matters. The new notes come out before the shown ones go back, so that destroying
    // the shown chart frees only its own notes; then the new ones are put in force.
    ObjRef stagedNotes = err ? NULL_REF : detachNotes();
    attachNotes(shownNotes);
    // Restored for success too: CHART_DestroyChart works on g_chart and must find the old window
    // there.
    g_chart = shown;
    g_fileName = shownName;
    if (err)
        return err;
    // The shown chart goes; the staged one and its notes take its place.
    CHART_DestroyChart();
    attachNotes(stagedNotes);
    g_chart = w;
    *out = w;
    return 0;
}

} // namespace

// Replaces the shown chart with the one in path and leaves the shown one in place on any error.
// Unlike CHART_NewChart it does not ask about saving the chart it replaces, so that question must
// be settled before the call.
int CHART_OpenChart(HWND mainWnd, const std::string& path, int format, bool readOnly)
{
    g_fitReport.clear();
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    // Puts the old cursor back on every return, the early error ones included.
    struct RestoreCursor {
        HCURSOR c;
        ~RestoreCursor() { SetCursor(c); }
    } restore{old};

    // Tries the file before anything is built, so that an unreadable path gets its own message.
    if (FILE* f = std::fopen(path.c_str(), "rb"))
        std::fclose(f);
    else
        return IDS_ERR_OPENFILE;
    if (format == FORMAT_UNKNOWN)
        format = g_readers.recognize ? g_readers.recognize(path) : FORMAT_UNKNOWN;
    if (format != FORMAT_NORMAL && format != FORMAT_OUTLINE && format != FORMAT_DELIMITED)
        return IDS_ERR_FILEFORMAT;
    CHART_StatusProgress(format == FORMAT_NORMAL    ? IDS_OPENING_NORMAL
                       : format == FORMAT_OUTLINE ? IDS_OPENING_OUTLINE
                                                  : IDS_OPENING_DELIMITED,
                       0, 1);

    HWND w = 0;
    bool partial = false;
    int err = readIntoStagingChart(mainWnd, path, format, &w, &partial);
    if (err) {
        // Replaces the progress text, since the shown chart stays.
        call(g_hooks.refreshStatus, mainWnd);
        return err;
    }
    // Not earlier: after a failed open the shown chart still needs its undo entries.
    call(g_hooks.resetUndo);
    ObjRef doc = DOC_OfChart(w);
    // Delimited text is not written back: its chart is a new one, to be saved.
    // Arrangements chosen to fit are kept only by a chart file.
    bool delimited = format == FORMAT_DELIMITED;
    DOC_Set(doc, DF_fileFormat, delimited ? FORMAT_NORMAL : format);
    // A level above 0 marks unsaved changes. An outline that needed no fitting keeps its format
    // and starts at 0; a fitted one starts at FORMAT_NORMAL, and so does every delimited file.
    DOC_Set(doc, DF_changeLevel, delimited || !g_fitReport.empty() ? FORMAT_NORMAL : 0);
    DOC_Set(doc, DF_readOnly, readOnly ? 1 : 0);
    applyViewMode(w);
    // A partly imported outline must never be saved over the outline.
    bool untitled = partial || delimited;
    CHART_SetFileName(mainWnd, untitled ? "" : path);
    // A chart without a name of its own is not listed either, as its path is not where it will be
    // saved.
    if (g_hooks.addRecentFile && !untitled)
        g_hooks.addRecentFile(path);
    // Runs before the window is shown, so a new layout caused by other printer fonts is in place
    // when the chart appears.
    CHART_CheckPrinterFonts(mainWnd, w);
    showChildren(w);
    ShowWindow(w, SW_SHOW);
    call(g_hooks.chartShown, w);
    refreshMenusAndStatus(mainWnd);
    return 0;
}

// ---- passes and confirmations ----

void CHART_SetFitPolicy(int policy) { g_fitPolicy = policy; }

const std::string& CHART_LastFitReport() { return g_fitReport; }

int CHART_UpdatePass(HWND chartWnd, int skipFlags)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return 0;
    LAY_PassReport report;
    int err = LAY_UpdatePass(doc, skipFlags, &report);
    // The report is applied after an error as well, so the window follows whatever the pass has
    // already changed.
    VIEW_ApplyPassReport(chartWnd, report);
    return err;
}

int CHART_LayOutOrUndo(HWND mainWnd, HWND chartWnd)
{
    // For use after an edit: the caller must have recorded the undo entry first, since a failed
    // layout takes back the latest one.
    int err = CHART_UpdatePass(chartWnd, 0);
    if (err) {
        sorry(mainWnd, err);
        CHART_UndoNow(mainWnd);
    }
    return err;
}

int CHART_RecomputeAll(HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return 0;
    LAY_PassReport report;
    // Like CHART_UpdatePass, but through LAY_AutomaticRedraw; a window without a document gives 0
    // here too.
    int err = LAY_AutomaticRedraw(doc, &report);
    VIEW_ApplyPassReport(chartWnd, report);
    return err;
}

bool CHART_ConfirmManualChanges(HWND owner, HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    bool toolsShown = g_hooks.toolsShown && g_hooks.toolsShown();
    // Asks when the document carries the mark of a tool change or the tools are showing now;
    // otherwise the answer is yes without a question.
    if (!doc || (DOC_Get(doc, DF_toolChange) != 1 && !toolsShown))
        return true;
    if (!ask(owner, IDS_ERR_MANUALCHANGES, false))
        return false;
    // The mark is cleared only after a Yes, so one consent covers later passes until the next tool
    // change. While the tools are shown the question still comes each time.
    DOC_Set(doc, DF_toolChange, 0);
    return true;
}

bool CHART_PrinterFontsChanged(ObjRef doc)
{
    bool changed = false;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_BOX && !sameMetrics(o, TEXT_BoxMetrics(doc, o)))
            changed = true;
        // Returning false ends the walk at the first box that differs; the remaining texts are not
        // measured.
        return !changed;
    });
    return changed;
}

void CHART_CheckPrinterFonts(HWND mainWnd, HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc || !CHART_PrinterFontsChanged(doc))
        return;
    // The second question is put only after a Yes to the first. Either No leaves the chart with
    // its stored text sizes.
    if (!ask(mainWnd, IDS_ERR_PRINTERFONTS, true) || !CHART_ConfirmManualChanges(mainWnd, chartWnd))
        return;
    // Recorded before the pass, so that a layout that fails can be taken back at once.
    CHART_RecordUndo(kUndoTextOnly, IDS_UNDO_BOXSIZE);
    int err = CHART_RecomputeAll(chartWnd);
    if (err) {
        sorry(mainWnd, err);
        CHART_UndoNow(mainWnd);
    }
    // The entry served only that purpose; it is dropped so that the user cannot undo a step taken
    // while opening.
    call(g_hooks.resetUndo);
}
