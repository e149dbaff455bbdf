#pragma once
// The owner-drawn drop-down lists of the style dialogs: filling them with
// the values of a kind and drawing their items (colour swatches, sample
// lines, thicknesses, pattern swatches, shadow pictures, arrowheads).
#include "platform/controls.h"

enum : int {
    STYLE_LIST_COLOR = 0,
    STYLE_LIST_PENSTYLE = 1,
    STYLE_LIST_THICKNESS = 2,
    STYLE_LIST_PATTERN = 3,
    STYLE_LIST_SHADOW = 4,
    STYLE_LIST_ARROW = 5,
};

// Fills a combo box with every value of the kind in list order; each item's
// data is its value.
void STYLE_FillList(HWND combo, int list);
// Draws one item for WM_DRAWITEM: the value of its item data, then a black
// frame 2 pixels inside the rectangle for the selected item and a grey one
// 1 pixel inside for the focused item; a disabled list's item greyed.
void STYLE_DrawListItem(const DRAWITEMSTRUCT& d, int list);
// The height of a style list's rows (WM_MEASUREITEM), in the screen's pixels.
int STYLE_ListItemHeight();
// A sample window's paint begins: the context of BeginPaint with the whole
// client area in the window colour; 0 when there is nothing to paint on.
HDC STYLE_BeginSample(HWND w, PAINTSTRUCT* ps, RECT* client);
// Maps the context at 320 units an inch (the screen's resolution), and
// answers the logical rectangle of a pixel one.
RECT STYLE_MapChartUnits(HDC dc, const RECT& pixels);
// A monochrome bitmap centred in r, ANDed onto what is drawn there (its
// black on the background).
void STYLE_DrawMonoBitmap(HDC dc, HBITMAP bits, const RECT& r);
// Greys what was drawn inside r: every other pixel becomes white (the
// "grayed" picture as a pattern).
void STYLE_GreyOut(HDC dc, const RECT& r);
