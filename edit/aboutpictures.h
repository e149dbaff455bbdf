#pragma once
// The About box's picture controls: class "metafile" draws the picture its
// window text names ("QLLOGO" is the program's logo; a name without a
// picture is drawn as white lettering), class "manbitmap" (controls 5038 to
// 5041) draws figure 5042 (5043 on a two-colour display) in blue, green,
// yellow and red (white on two colours) over black. Both are stretched into
// the control.
#include <string>
#include "platform/gdi.h"
#include "platform/window.h"

enum : int { ABOUT_ID_FIGURE_FIRST = 5038, ABOUT_ID_FIGURE_LAST = 5041, ABOUT_ID_LOGO = 201, ABOUT_ID_MAKER = 202 };

LRESULT DLG_METAFILEWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DLG_MANBITMAPWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
// Painting helpers of the About box: a rectangle filled with a colour, and
// a line of white text of that height centred on x, its top at y.
void ABOUT_Fill(HDC dc, const RECT& rc, COLORREF color);
void ABOUT_CentredText(HDC dc, int x, int y, int height, bool bold, const std::string& text);
// The figure colour of control `id` on a display of that many colours.
COLORREF ABOUT_FigureColor(int id, bool twoColours);
