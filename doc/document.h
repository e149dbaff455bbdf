#pragma once
// The one open chart: its chart window (class "ChartClass") and document,
// New chart, Open chart, Close, the update pass entry, Recompute all and the
// two confirmations (manual changes, printer font sizes).
//
// Results are 0 or a message string number.
#include <string>
#include "platform/types.h"
#include "resources/ids.h"
#include "store/objref.h"

// Window longs of the chart window (20 extra bytes).
enum : int {
    CHART_LONG_DOCUMENT = 0,
    CHART_LONG_SELECTION = 4,
    CHART_LONG_FONTS = 8,
    CHART_LONG_PAGESTEPS = 12,
    CHART_LONG_MOUSE = 16,
};
constexpr int CHART_WINDOW_EXTRA = 20;
constexpr int CHART_NO_MOUSE = -1000;   // both words of long 16 before the first mouse move

// Child windows of the chart window.
enum : int {
    CHART_ID_HSCROLL = 4,
    CHART_ID_VSCROLL = 5,
    CHART_ID_JOYSTICK = 7,
    CHART_ID_HRULER = 9,
    CHART_ID_VRULER = 10,
};

// File formats. Delimited text is only read: its chart opens untitled.
enum : int { FORMAT_UNKNOWN = 0, FORMAT_OUTLINE = 1, FORMAT_NORMAL = 2, FORMAT_DELIMITED = 3 };

// What the other parts of the program do for the chart's life. Every hook
// may be null; a null hook is skipped.
struct CHART_Hooks {
    // Ask whether to save the shown chart (the Save question); false cancels.
    bool (*querySave)(HWND mainWnd) = nullptr;
    void (*addRecentFile)(const std::string& path) = nullptr;
    bool (*toolsShown)() = nullptr;
    void (*hideTools)() = nullptr;
    void (*updateTools)() = nullptr;
    // Undo journal: back to "Nothing to &Undo", record (kind, text), undo without redo.
    void (*resetUndo)() = nullptr;
    int (*recordUndo)(int kind, int textId) = nullptr;
    void (*undo)(HWND mainWnd) = nullptr;
    // Menus and status bar brought up to date; a text in the status bar.
    void (*refreshMenus)(HWND mainWnd) = nullptr;
    void (*refreshStatus)(HWND mainWnd) = nullptr;
    void (*statusText)(const std::string& text) = nullptr;
    // The progress of a long operation: prefix, done out of total.
    void (*statusProgress)(const std::string& prefix, long done, long total) = nullptr;
    // A new or opened chart is shown.
    void (*chartShown)(HWND chartWnd) = nullptr;
    // Subclassing the chart window's scroll bars (ids 4 and 5).
    void (*subclassScrollBars)(HWND chartWnd) = nullptr;
    // Messages: a warning question with Yes and No (true for Yes), and a
    // refusal ("Sorry! "); without them the program's message box asks.
    bool (*askWarning)(HWND owner, int stringId, bool beep) = nullptr;
    void (*showSorry)(HWND owner, int stringId) = nullptr;
};
// Each part sets its own members: take CHART_GetHooks(), change, set.
void CHART_SetHooks(const CHART_Hooks& hooks);
const CHART_Hooks& CHART_GetHooks();

// Readers of chart files, installed by the file code.
struct CHART_FileReaders {
    // FORMAT_NORMAL, FORMAT_OUTLINE or FORMAT_UNKNOWN for a file.
    int (*recognize)(const std::string& path) = nullptr;
    // Reads a normal chart into the chart window: makes the document (long 0)
    // and its font table. 0 or a message number; on failure the window's
    // document may be half made and is freed by the caller.
    int (*readNormal)(HWND chartWnd, const std::string& path) = nullptr;
    // Imports an outline into the new chart of the chart window; 0 or a message number.
    int (*importOutline)(HWND chartWnd, const std::string& path) = nullptr;
    // Imports delimited text into the new chart of the chart window; 0 or a message number.
    int (*importDelimited)(HWND chartWnd, const std::string& path) = nullptr;
    // Whether the last import stopped at an error: the chart then opens untitled.
    bool (*importStopped)() = nullptr;
};
void CHART_SetFileReaders(const CHART_FileReaders& readers);

// What the chart's life needs from the file code above it, wired by the shell
// (APP_ConnectLayers); a null hook is skipped.
struct CHART_FileHooks {
    // Reads the preferences file as a chart into a document; 0 or a message number.
    int (*readPreferences)(ObjRef doc, const std::string& path) = nullptr;
    // Frees the notes of the open chart (they belong to it).
    void (*freeNotes)() = nullptr;
    // Takes the open chart's notes away (a chart being replaced) and puts them back.
    ObjRef (*detachNotes)() = nullptr;
    void (*attachNotes)(ObjRef notes) = nullptr;
};
void CHART_SetFileHooks(const CHART_FileHooks& hooks);

// ---- The current chart ----
HWND CHART_ChartWindow();                 // 0 when no chart is shown
ObjRef CHART_Current();                   // its document, null when none
// Current file name as it is on disk; empty for a new chart.
const std::string& CHART_FileName();
// Sets the current file name and the main window's title.
void CHART_SetFileName(HWND mainWnd, const std::string& path);
// "Quillon - (Untitled)" or "Quillon - PATH" (the path as it is on disk).
std::string CHART_TitleFor(const std::string& path);

// ---- Documents ----
// A new document record with the built-in defaults: page, margins, sizing,
// the fields "Name" and "Title", the five prototypes and the box prototype's
// field blocks. chartWnd (may be 0) is stored in the record, so font uses
// reach its table. 0, 3022 (no record) or 3021.
int CHART_CreateDefault(ObjRef* out, HWND chartWnd = 0);
// A document from the preferences file when the whole file can be read
// (and usePreferences), else with the built-in defaults; its font table
// (made first) in the holder window's long 8, which the document names as
// its chart window.
// Nothing else of the open chart is touched. 0, 3022 or 3021.
int CHART_PreferencesDocument(HWND holder, ObjRef* out, bool usePreferences = true);
// The chart window's document: from the preferences file when the whole file
// can be read (and usePreferences), else the built-in defaults; an empty font
// table first. Stores the record in long 0. 0, 3022 or 3021.
int CHART_NewDocument(HWND chartWnd, bool usePreferences = true);
// Frees every object of the ring, the prototypes, the field lists and the
// record; *doc becomes null. The chart window's selection and font table stay.
void CHART_FreeDocument(ObjRef* doc);
// A new box with its stem and branch lines, in the style of `styleFrom` (the
// box prototype's when null: its lines keep the connector prototype's), with
// empty values, linked into the ring but not into the tree. 0 or 3021 (nothing made).
int CHART_CreateBox(ObjRef doc, ObjRef styleFrom, ObjRef* out);
// Takes a box made by CHART_CreateBox that never entered the tree, and its two
// lines, out of the ring and frees them; *box becomes null.
void CHART_DeleteNewBox(ObjRef doc, ObjRef* box);
// The first box of a new chart with its stem and branch lines: the top box.
int CHART_CreateTopBox(ObjRef doc, ObjRef* out);
// Where the preferences file is looked for: "PrefPath" of the settings file
// (kept whole, "/" added when missing), else the program's folder, then
// "QUILLON.PRF".
std::string CHART_PreferencesPath();

// ---- Chart windows ----
// Makes the chart window filling the main window's client area (less a shown
// status bar), its children and selection list, then reads `path` with the
// normal reader, or, with an empty path, makes a new document and its top
// box, selected. 0, or 3022 / the reader's message with no chart window left.
int CHART_CreateChartWindow(HWND mainWnd, const std::string& path, HWND* out);
// Frees the chart window's document, the chart's notes, its selection list and
// font table; long 0 is cleared, and there is no current chart window when it
// was the current one. Safe to call twice.
void CHART_CloseChart(HWND chartWnd);
// Closes and destroys the current chart window (hiding the Tools palette).
void CHART_DestroyChart();

// New: asks to save the shown chart (false: cancelled, nothing changed),
// destroys it and shows a new untitled chart. 0, or 3022.
int CHART_NewChart(HWND mainWnd);
// Open: recognises the file (format 0) and reads it into a new, hidden chart
// window; only when that succeeded is the shown chart destroyed and the new
// one shown, with the undo journal cleared. 0, 3005, 3045, 3044, 3041, 3022 ...;
// on failure the shown chart (if any) stays as it was, with its title, and the
// caller shows the message.
int CHART_OpenChart(HWND mainWnd, const std::string& path, int format = FORMAT_UNKNOWN, bool readOnly = false);

// ---- What every edit ends with ----
// changeLevel becomes at least `level`.
void CHART_RaiseChangeLevel(ObjRef doc, int level);
// The undo journal through the hooks: record an entry (1, or 0 when memory
// ran out; 1 without a journal) and undo the last entry without redo.
int CHART_RecordUndo(int kind, int textId);
void CHART_UndoNow(HWND mainWnd);
// A refusal ("Sorry! " and the string).
void CHART_ShowSorry(HWND owner, int stringId);
// Menus and status bar brought up to date; a text in the status bar.
void CHART_RefreshMenus(HWND mainWnd);
void CHART_RefreshStatus(HWND mainWnd);
void CHART_StatusText(const std::string& text);
// The progress of a long operation in the status bar (the prefix string, done out of total).
void CHART_StatusProgress(int prefixId, long done, long total);

// ---- Fit to the chart extent ----
// An imported file (outline or delimited text) whose chart is larger than
// the chart extent: the editor asks whether to arrange the lowest work
// groups vertically so that it fits (Yes fits, No refuses the chart as too
// large); qlntool convert --fit fits without asking, and without it refuses.
enum : int { CHART_FIT_ASK = 0, CHART_FIT_ALWAYS = 1, CHART_FIT_NEVER = 2 };
void CHART_SetFitPolicy(int policy);
// The line saying what the last open changed to fit; empty when it changed nothing.
const std::string& CHART_LastFitReport();

// ---- Passes and confirmations ----
// The chart update pass of the chart window's document (LAY_UpdatePass):
// 0, or 3041 when the chart would exceed the maximum chart size (the caller
// shows it and undoes its change), 3021.
int CHART_UpdatePass(HWND chartWnd, int skipFlags);
// The update pass that ends an edit; when it fails (IDS_ERR_CHARTSIZE: the chart would
// exceed the maximum chart size) the message is shown and the edit undone at
// once. Answers the pass's result.
int CHART_LayOutOrUndo(HWND mainWnd, HWND chartWnd);
// Text metrics of every box again, every box re-laid out upward, then the
// full update pass (LAY_AutomaticRedraw); results as the pass.
int CHART_RecomputeAll(HWND chartWnd);
// "Some manual changes may be lost. Continue?" when the chart was changed
// by hand or the Tools palette is shown; true to continue.
bool CHART_ConfirmManualChanges(HWND owner, HWND chartWnd);
// Whether some box's stored text metrics differ from what the fonts give now.
bool CHART_PrinterFontsChanged(ObjRef doc);
// The printer font check: asks to redraw when the printer fonts changed.
void CHART_CheckPrinterFonts(HWND mainWnd, HWND chartWnd);
