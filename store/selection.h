#pragma once
// The chart's selection: an ordered list of ObjRef in a movable memory block
// (handle in the low word of the chart window's long 4, count in the high
// word), kept in step with each record's selectedMark and, for lines with
// more than two points, the per-point flags of their morePoints entries.
#include "platform/types.h"
#include "store/objref.h"

constexpr int SEL_CHART_LONG = 4;   // chart window long of the list
constexpr int SEL_GROW_STEP = 16;   // entries the block grows by

// Who is told when the selection changed (status bar, menus) and who removes
// the add-box indicators when the selection is cleared. Null hooks are skipped.
struct SEL_Hooks {
    void (*statusChanged)(HWND chartWnd) = nullptr;
    void (*menusChanged)(HWND chartWnd) = nullptr;
    void (*removeIndicators)(HWND chartWnd) = nullptr;
};
// Each part sets its own members: take SEL_GetHooks(), change, set.
void SEL_SetHooks(const SEL_Hooks& hooks);
const SEL_Hooks& SEL_GetHooks();

// Makes the empty list (room for 16); 1, or 0 when the block cannot be had.
int SEL_Create(HWND chartWnd);
// Frees the list and clears the window long.
void SEL_Free(HWND chartWnd);

enum : int {
    SEL_ADD = 0,           // add to the selection
    SEL_ONLY = 1,          // clear first; refresh the menus too
    SEL_ONLY_QUIET = 2,    // clear first; menus are the caller's
};
// Adds an object (once); 1, or 0 when the list cannot grow.
int SEL_Add(HWND chartWnd, ObjRef obj, int mode);
// Removes an object; with a point number (2..pointCount) of a line with more
// than two points only that point's flag goes, and the line leaves the list
// when none of its point flags is left.
void SEL_Remove(HWND chartWnd, ObjRef obj, int point = 0);
// Empties the list; with resetMarks the records' marks and point flags are
// cleared too (otherwise they are left for the caller, who deletes them).
void SEL_Clear(HWND chartWnd, bool resetMarks = true);

bool SEL_IsSelected(ObjRef obj);
int SEL_Count(HWND chartWnd);
// Entry `index` (0 = first selected); null beyond the list.
ObjRef SEL_Item(HWND chartWnd, int index);
// Entries the block has room for (tests, growth).
int SEL_Capacity(HWND chartWnd);

// Listed objects matching a class selector of records.h.
int SEL_CountByKind(HWND chartWnd, int selector);
ObjRef SEL_FirstOfKind(HWND chartWnd, int selector);

// Class flags: a summary of a list of objects by kind.
enum : WORD {
    CF_SHAPED = 0x0001,
    CF_LINE = 0x0002,
    CF_BOX = 0x0004,
    CF_GROUPFRAME = 0x0008,
    CF_LABEL = 0x0010,
    CF_CONNECTOR = 0x0020,
    CF_AUXLINE = 0x0082,
    CF_FRAME = 0x0100,
};
WORD SEL_ClassFlagsOfKind(int kind);
WORD SEL_ClassFlags(HWND chartWnd);

// Shaped objects other than labels, labels and lines in the list; returns
// the number of listed lines attached at neither end.
int SEL_CountsByGroup(HWND chartWnd, int* shaped, int* labels, int* lines);
// Exactly one object selected, and it is shaped.
bool SEL_SingleShaped(HWND chartWnd);

// Classes of Select class.
enum : int {
    SELCLASS_ALL = 0,
    SELCLASS_BOXES = 1,
    SELCLASS_MANAGERS = 2,
    SELCLASS_NONMANAGERS = 3,
    SELCLASS_ASSISTANTS = 4,
    SELCLASS_LINES = 5,
    SELCLASS_CONNECTORS = 6,
    SELCLASS_AUXLINES = 7,
};
// A connector line collapsed to a point (endOffset equal to relOffset): the
// select commands never add it.
bool SEL_IsHiddenConnector(ObjRef obj);
// Adds every object of the class in ring order, without clearing first;
// hidden connector lines are skipped, added lines get every point flag.
// 1, or 0 when the list could not grow (what was added stays).
int SEL_SelectClass(HWND chartWnd, ObjRef doc, int cls);

// Point flags of a line (points 2..pointCount); false for other points.
bool SEL_PointSelected(ObjRef line, int point);
void SEL_SetAllPointFlags(ObjRef line, bool on);
// One point's flag (2..pointCount), and whether any point flag is set.
void SEL_SetPointFlag(ObjRef line, int point, bool on);
bool SEL_AnyPointFlag(ObjRef line);
