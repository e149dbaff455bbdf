#pragma once
// Pad controls (window class "PadClass"): a grid of cells of which one is
// current, chosen with the mouse, the arrow keys or the space bar. A pad
// record is registered by control number before its dialog opens; the
// Arrange Work Group pad shows the arrangement styles' pictures and names,
// the Chart Alignment pad the positions on a page.
#include "platform/gdi.h"
#include "platform/window.h"

enum : int { PAD_LOOK_STYLES = 0, PAD_LOOK_PAGE = 1 };
constexpr int PAD_MAX_RECORDS = 10;

struct PadRecord {
    int control = 0;
    int look = PAD_LOOK_STYLES;
    int columns = 3;
    int rows = 3;
    int hintWidth = 0;      // the cell size the dialog was laid out for (pixels)
    int hintHeight = 0;
    int current = -1;       // -1: no cell (the selection differs)
    int previous = -1;      // the cell whose frame is shown
    int initial = -1;
    bool pressed = false;   // the mouse button is down on the pad
    bool keyHeld = false;   // the space bar is down
    bool inverted = false;  // the current cell is shown inverted
    bool caretShown = false;
};

// Registers the pad of a control; 0, or 3021 when ten are registered.
// Registering a control again replaces its record.
int PAD_Register(const PadRecord& pad);
void PAD_Unregister(int control);
// The record of a control; nullptr when none is registered.
PadRecord* PAD_Find(int control);
// The current cell of a control's pad, -1 for none.
int PAD_Current(int control);

// Cell geometry in a client area: cells of (width - 2 * columns) / columns
// by (height - 2 * rows) / rows with a 1-pixel margin.
RECT PAD_CellRect(const PadRecord& pad, SIZE client, int cell);
// The cell under a point; -1 outside every cell.
int PAD_CellAt(const PadRecord& pad, SIZE client, POINT p);
// The cell an arrow key moves to from `from` (VK_LEFT, VK_RIGHT, VK_UP,
// VK_DOWN); wraps as the pads do. From no cell every key goes to cell 0.
int PAD_KeyMove(const PadRecord& pad, int from, UINT vk);

LRESULT DLG_PADCLASSWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
