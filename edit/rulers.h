#pragma once
// The chart window's rulers (classes "RuleHClass" and "RuleVClass", ids 9
// and 10): inch or centimetre ticks under the chart's own mapping, numbered
// when a unit is wide enough, and the tracking marks that follow the pointer.
#include <vector>
#include "platform/gdi.h"
#include "platform/window.h"

LRESULT RULE_HORZWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT RULE_VERTWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);

// The font of the numbers ("Helv", half the strip high), made at startup.
void RULE_SetFont(HFONT font);

// Divisions of a unit and tick heights: 16 and 5 for inches, 8 and 4 for
// centimetres.
int RULE_Divisions(bool metric);
int RULE_Levels(bool metric);
// Chart-unit position of tick k (0 <= k < divisions) of unit n.
int RULE_TickPosition(bool metric, int n, int k);
// Where tick k starts across a strip `height` thick, measured from the
// strip's outer edge; it runs to the inner edge. Tick 0 spans the strip.
int RULE_TickStart(bool metric, int k, int height);
// Whether units are numbered: one unit wider on the screen than three
// average characters of the ruler font.
bool RULE_Numbered(int unitPixels, int averageCharWidth);

// One tick as painted: its pixel along the ruler, where it starts across
// the strip, and its unit's number when it is a numbered whole unit (else 0).
struct RULE_Tick {
    int pixel;
    int start;
    int number;
};
// The ticks of a ruler of the chart window over pixels [from, to) along it:
// every tick at Actual Size, whole units otherwise, up to the chart's extent
// plus one unit; numbers up to the extent.
std::vector<RULE_Tick> RULE_Ticks(HWND chartWnd, bool horizontal, int from, int to, int thickness,
                                  int averageCharWidth);

// The tracking marks: moved to a chart point ((-1000, -1000) takes them
// away); called for mouse moves over the chart window while the rulers are
// shown. The point each ruler shows (CHART_NO_MOUSE for none).
void RULE_Track(HWND chartWnd, POINT pt);
POINT RULE_Shown();
// Takes the marks away without moving the remembered mouse point.
void RULE_HideMarks(HWND chartWnd);
// Scrolls the ruler along one axis (SB_HORZ: the horizontal ruler) by
// pixels, or repaints it whole when `whole`; the marks are taken away first
// and put back at the mouse point after.
void RULE_Scroll(HWND chartWnd, int bar, int pixels, bool whole);
