#pragma once
// The routing table of the chart window's editing: where the gestures and
// dialogs of the other editing parts plug in. Every entry may be null; a null
// entry is a gesture not built (nothing happens).
//
// Points are chart units (snapped when the chart snaps); keys are the MK_*
// bits of the mouse message.
#include "platform/types.h"
#include "store/objref.h"

struct MOUSE_Routes {
    // Gestures by DragMode (MoveSelection, Resize, LineDraw, VertexDrag,
    // AttachedEndDrag, FreeEndDrag): mouse moves, button ups and, for
    // LineDraw, double clicks while the gesture owns the mouse.
    void (*dragGesture[10])(HWND chartWnd, UINT msg, WPARAM keys, POINT pt) = {};
    // Tool gestures by CurrentTool (Label: label placement, Line: the line
    // gesture, Frame: the frame outline): the press that starts them and
    // what follows while DragMode is Idle, Band or LabelPlace.
    void (*toolGesture[5])(HWND chartWnd, UINT msg, WPARAM keys, POINT pt) = {};
    // Pointer tool presses: on handle n of a selected shaped object, on
    // vertex n of a selected line, and on a shaped object or attached line
    // (the pending move).
    void (*startResize)(HWND chartWnd, int handle, WPARAM keys, POINT pt) = nullptr;
    void (*startVertexDrag)(HWND chartWnd, int vertex, WPARAM keys, POINT pt) = nullptr;
    void (*startPendingMove)(HWND chartWnd, WPARAM keys, POINT pt) = nullptr;
    // Timer 2 (the pending move).
    void (*pendingMoveTimer)(HWND chartWnd) = nullptr;

    // Moving and pasting boxes onto the add-box icons: a drag leaving the
    // icon zone, the hover timer (3) and every captured move, the drop on
    // icon k, the paste onto icon k, and leaving PasteMode.
    void (*startMoveBoxes)(HWND chartWnd) = nullptr;
    void (*hover)(HWND chartWnd, bool fromTimer) = nullptr;
    void (*moveBoxesTo)(HWND chartWnd, int icon) = nullptr;
    void (*pasteAtIcon)(HWND chartWnd, int icon) = nullptr;
    void (*leavePasteMode)(HWND chartWnd) = nullptr;
    // Objects in the clipboard's object block (NewManager and MiddleManager
    // take one only while pasting).
    int (*pasteObjectCount)() = nullptr;

    // Autoscroll's step (timer 1); without it, one 40-unit scroll step.
    void (*autoscrollStep)(HWND chartWnd, POINT pt) = nullptr;
    // Ruler tracking marks at a chart point.
    void (*trackRulers)(HWND chartWnd, POINT pt) = nullptr;
    // Context help: whether its mode is on, and showing a topic.
    bool (*contextHelpMode)() = nullptr;
    void (*showHelp)(int topic) = nullptr;
    // The Tools window's buttons and cursor after a tool change.
    void (*toolChanged)(int tool) = nullptr;

    // Dialogs. Enter Information for a box (flags ENTER_*): 0 when nothing
    // changed, else the change level the change needs (1 or 2); Label Text
    // Entry for the one selected label.
    int (*enterInformation)(HWND mainWnd, HWND chartWnd, ObjRef box, int flags) = nullptr;
    int (*labelTextEntry)(HWND mainWnd, HWND chartWnd, ObjRef label) = nullptr;
};

// Enter Information flags: a new box not yet in the tree (no question, no
// undo entry, no layout; the add records its own entry).
enum : int { ENTER_NEW_BOX = 0x01 };

// Each part sets its own entries: take MOUSE_GetRoutes(), change, set.
void MOUSE_SetRoutes(const MOUSE_Routes& routes);
const MOUSE_Routes& MOUSE_GetRoutes();
