#pragma once
// The Tools palette (class "ToolClass"): four buttons, left to right Pointer,
// Frame, Line and Label, each 24 by 20 pixels (times PLT_ArtScale on a
// scaled screen), that choose CurrentTool. A
// press draws the button under the mouse pressed and follows the mouse; the
// release on a button makes its tool current.
#include "platform/gdi.h"
#include "platform/window.h"

constexpr int TOOL_BUTTON_COUNT = 4;
constexpr int TOOL_BUTTON_WIDTH = 24;
constexpr int TOOL_BUTTON_HEIGHT = 20;
constexpr int TOOL_BUTTONS_PER_ROW = 6;
// Button pictures: per button released, pressed, selected.
constexpr int TOOL_BITMAP_COUNT = 3 * TOOL_BUTTON_COUNT;
enum : int { TOOL_FACE_RELEASED = 0, TOOL_FACE_PRESSED = 1, TOOL_FACE_SELECTED = 2 };

LRESULT TOOL_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
// Creates the palette, hidden, owned by the main window; 0 on failure.
HWND TOOL_Create(HWND mainWnd);
HWND TOOL_Window();

// Resource name of a button picture (index 0 Pointer .. 3 Label, face as
// above) for a screen of that many vertical pixels per inch: above 72 the
// "vtool" set, else the "etool" set.
const char* TOOL_BitmapName(int button, int face, int pixelsPerInchY);
// The program's loaded pictures, TOOL_BITMAP_COUNT of them in button order
// (kept by the caller); null: none.
void TOOL_UseBitmaps(const HBITMAP* bitmaps);

// The button's tool (TOOL_POINTER ...) and the button of a tool (-1 for
// none); the button at a client point (index i at column i mod 6, row i / 6),
// -1 when none; a button's client rectangle.
int TOOL_ToolOfButton(int button);
int TOOL_ButtonOfTool(int tool);
int TOOL_ButtonAt(POINT p);
RECT TOOL_ButtonRect(int button);

// The palette's buttons for a tool that became current: its button drawn
// selected, the old one released.
void TOOL_ShowTool(int tool);
// The current and the pressed button (-1 when no button is held), and
// whether the pressed one is drawn pressed (tests).
int TOOL_CurrentButton();
int TOOL_PressedButton();
bool TOOL_Tracking();
