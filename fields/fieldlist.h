#pragma once
// Field lists (class "FieldListClass"): the lists of Arrange Fields, drawn by
// the program so that lines can be dragged between them. Each line has a
// text and item data (a field number, or minus a separator kind) and is
// selected or not; mouse input goes to the handler the dialog sets; an
// insertion mark (a line across the list and a small arrow at its left) can
// stand in a gap between lines. With WS_VSCROLL the list scrolls by lines.
#include <string>
#include <vector>
#include "platform/types.h"

constexpr const char* FLST_CLASS = "FieldListClass";
constexpr int FLST_MARGIN = 8;   // pixels left of the text, where the mark's arrow goes
constexpr int FLST_POINTS = 9;   // size of the lists' font (Helv)

struct FLST_Line {
    std::string text;
    LONG data = 0;
    bool selected = false;
};

void FLST_RegisterClass();

// Replaces the lines and repaints.
void FLST_SetLines(HWND w, const std::vector<FLST_Line>& lines);
int FLST_Count(HWND w);
LONG FLST_Data(HWND w, int line);
std::string FLST_Text(HWND w, int line);
bool FLST_Selected(HWND w, int line);
// The height of one line in pixels (the font's), and the width the text has.
int FLST_LineHeight(HWND w);
int FLST_TextWidth(HWND w);
// The width of a text in the list's font, pixels.
int FLST_Measure(HWND w, const std::string& text);
// The line under client y (-1 below the last one), and the gap nearest to it
// (0 before the first line, the count after the last).
int FLST_LineAt(HWND w, int y);
int FLST_GapAt(HWND w, int y);
// The client y of a gap.
int FLST_GapY(HWND w, int gap);
// Shows the insertion mark at a gap (-1: none); drawn and erased by inverting.
void FLST_ShowMark(HWND w, int gap);
int FLST_Mark(HWND w);

// Mouse messages of the list (button presses, moves, releases, with the
// keys), in its client coordinates.
using FLST_MouseHandler = void (*)(void* context, HWND list, UINT msg, int x, int y, WPARAM keys);
void FLST_SetMouseHandler(HWND w, FLST_MouseHandler handler, void* context);

LRESULT FLST_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
