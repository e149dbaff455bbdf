#pragma once
// The chart window (class "ChartClass"): its window procedure and the paint
// pass (page boundaries, grid, the objects in three sweeps, selection marks).
#include "platform/gdi.h"
#include "platform/window.h"
#include "store/objref.h"

LRESULT CHRT_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);

// Sets up the view of a chart window that just got its document (the
// document's setUpView hook): children laid out, scroll ranges, and the
// scroll positions saved in the document.
void CHRT_SetUpView(HWND chartWnd);

// What the editing layer supplies: drawing the selection marks after the
// objects, and the mouse, activation, timer, key and scroll messages of the
// chart window (true when it took the message, with *result set). Null hooks
// are skipped.
struct CHRT_Hooks {
    void (*drawSelectionMarks)(HWND chartWnd, HDC dc) = nullptr;
    bool (*routeMessage)(HWND chartWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) = nullptr;
    // Moving the view to scroll positions (the window and its rulers); true
    // when it moved. Without it the window is only repainted.
    bool (*scrollTo)(HWND chartWnd, int h, int v) = nullptr;
};
const CHRT_Hooks& CHRT_GetHooks();
void CHRT_SetHooks(const CHRT_Hooks& hooks);

// Whether the grid is shown (the "Grid" view setting).
void CHRT_SetGridShown(bool shown);
bool CHRT_GridShown();

// Shared drawing objects: the dotted page-boundary pen (window text), the
// window-frame pen and the window brush. Rebuilt at startup and when the
// system colours change; freed when the main window goes.
void CHRT_RebuildDrawingObjects();
void CHRT_FreeDrawingObjects();
HPEN CHRT_FramePen();
HBRUSH CHRT_WindowBrush();

// The paint pass on a context of the chart window; the update rectangle in pixels.
void CHRT_PaintPass(HWND chartWnd, HDC dc, const RECT& updatePixels);

// The chart on a mapped context (the paint pass after its mapping, and the
// image export): page boundaries, the grid when asked, the objects. update
// is in chart units; drawText false greeks the text. True when an object was drawn.
bool CHRT_DrawChart(HDC dc, ObjRef doc, const RECT& update, bool drawText, bool grid);

// The three sweeps over the ring; true when anything was drawn.
bool CHRT_DrawObjects(HDC dc, ObjRef doc, const RECT& update, bool onlySelected, bool drawText);
// Whether an object is to be drawn for an update rectangle: its bounds (grown
// by 1 when empty; a box with the text above and below it) meet the rectangle.
bool CHRT_ObjectMeets(ObjRef obj, const RECT& update);
void CHRT_DrawPageBoundaries(HDC dc, ObjRef doc, const RECT& update);
// Grid dots; fine adds the half steps.
void CHRT_DrawGrid(HDC dc, ObjRef doc, const RECT& update, bool fine);
// Whether a grid step shows more than twice the menu-bar height on the context.
bool CHRT_GridIsFine(HDC dc, ObjRef doc);
// Grid dot i in chart units: (i * 32000 + r) / d, and the half step after it.
int CHRT_GridDot(int i, bool metric);
int CHRT_GridHalfDot(int i, bool metric);
