#pragma once
// Chart units (320 per inch) on the chart window: the display mapping, the
// visible chart rectangle, scroll positions and ranges in steps of 40 units,
// and the small rectangle and number helpers every drawing Part uses.
// The rounding helper is PLT_MulDiv (platform/muldiv.h).
#include <string>
#include "platform/gdi.h"
#include "store/objref.h"

constexpr int MAP_UNITS_PER_INCH = 320;
constexpr int MAP_SCROLL_STEP = 40;
constexpr int MAP_ACTUAL_SCALE = 320;
constexpr int MAP_MIN_SCALE = 1;
constexpr int MAP_MAX_SCALE = 32767;

// Whether the rulers are shown (the "Rulers" view setting); the left and top
// insets and the visible rectangle leave room for them.
void MAP_SetRulersShown(bool shown);
bool MAP_RulersShown();

// The chart window's view scale (doc viewScale), clamped to 1..32767.
SIZE MAP_ViewScale(ObjRef doc);
// Screen pixels per logical inch (the window context's LOGPIXELSX / Y).
SIZE MAP_ScreenPixelsPerInch(HWND chartWnd);

// Scroll positions in steps, from the chart window's scroll bars (or the
// document's scrollPos when the window has none); setting clamps to the range.
POINT MAP_ScrollPos(HWND chartWnd);
void MAP_SetScrollPos(HWND chartWnd, int h, int v);

// Left and top insets in chart units: the margins plus the rulers when shown.
int MAP_LeftInset(HWND chartWnd);
int MAP_TopInset(HWND chartWnd);

// The display mapping on a context of the chart window: anisotropic, window
// extent viewScale, viewport extent pixels per inch, window origin at the
// scroll position less the insets.
void MAP_ApplyDisplayMapping(HDC dc, HWND chartWnd);
// The same mapping at a given scale and scroll position (tests, the rulers).
void MAP_SetDisplayMapping(HDC dc, SIZE viewScale, SIZE pixelsPerInch, POINT scrollPos, int leftInset,
                           int topInset);

// The client area less the scroll bars and, when the rulers are shown or
// withRulers is set, less the rulers; pixels.
RECT MAP_VisiblePixels(HWND chartWnd, bool withRulers = false);
// The same in chart units under the display mapping.
RECT MAP_VisibleChartRect(HWND chartWnd, bool withRulers = false);

// Horizontal (vertical) range maximum: (margins + extent - visible) / 40 + 1,
// a negative numerator counting as 0.
int MAP_ScrollRangeMax(long margins, long extent, long visible);
// Sets both scroll ranges and window long 12 (visible size in steps).
void MAP_SetScrollRanges(HWND chartWnd);

// Chart-unit rectangle to client pixels and back under the display mapping.
RECT MAP_ChartToPixels(HWND chartWnd, const RECT& r);
RECT MAP_PixelsToChart(HWND chartWnd, const RECT& r);
// Repaints a chart-unit rectangle grown by 100 units on every side.
void MAP_InvalidateChartRect(HWND chartWnd, const RECT& r);

// ---- Rectangle helpers ----
// Union where an all-zero rectangle counts as nothing.
RECT MAP_UnionRect(const RECT& a, const RECT& b);
RECT MAP_NormalizeRect(const RECT& r);
bool MAP_RectContains(const RECT& outer, const RECT& inner);
bool MAP_RectsMeet(const RECT& a, const RECT& b);
// Moves the far corner one device pixel further (so thin objects stay visible).
RECT MAP_GrowByPixel(HDC dc, const RECT& r);
// One logical coordinate moved by one device pixel along x or y.
int MAP_NextPixelX(HDC dc, int x);
int MAP_NextPixelY(HDC dc, int y);
// A point or rectangle from one reference rectangle to another by the rounding scale.
POINT MAP_MapPoint(POINT p, const RECT& from, const RECT& to);
RECT MAP_MapRect(const RECT& r, const RECT& from, const RECT& to);

// ---- Decimal helpers ----
// A signed 16-bit number in decimal, "-" for negatives, no leading zeros.
std::string MAP_FormatNumber(int value);
// Digits to a number; 0 when any character is not a digit, the text is empty
// or the number is beyond 2147483647.
long MAP_ParseNumber(const char* text);
