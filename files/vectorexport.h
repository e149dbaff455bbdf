#pragma once
// Pictures of the chart as vector documents: SVG, and PDF pages, drawn by
// the chart's paint code on the vector device as a printed page is drawn
// (no page boundaries, grid or selection marks unless asked), text as text.
#include <string>
#include <vector>
#include "platform/gdi.h"
#include "store/objref.h"

constexpr int VEX_BORDER = 40;          // chart units around the objects of a picture
constexpr int VEX_DEFAULT_DPI = 96;     // device pixels per inch of an SVG picture
constexpr long VEX_MAX_SIDE = 1000000;  // device pixels on a side

struct VEX_Options {
    int dpi = VEX_DEFAULT_DPI;
    bool pageLines = false;      // the page boundaries too
    bool onlySelected = false;   // the selected objects only
    double width = 0, height = 0;   // SVG: the size shown, CSS pixels (0: at 96 per inch)
    std::string title;
};

// What a picture of the whole chart shows: every object with its field text
// and shadow, and VEX_BORDER units about them; false for an empty chart.
bool VEX_ChartArea(ObjRef doc, RECT* out);
// The pages the objects touch, whole (page (0, 0) for an empty chart).
RECT VEX_UsedPages(ObjRef doc);
// Device pixels of a chart-unit length at dpi.
long VEX_Pixels(long units, int dpi);

// Draws the chart's area on a context of `dpi` pixels per inch whose device
// pixel (0, 0) is the area's top-left: black on white, the page boundaries
// when asked, the objects (the selected ones only when asked).
void VEX_DrawArea(HDC dc, ObjRef doc, const RECT& area, int dpi, bool pageLines, bool onlySelected);

// The chart's area (chart units) as an SVG document. 0, or 3021.
int VEX_ChartSvg(ObjRef doc, const RECT& area, const VEX_Options& options, std::string* out);
// A PDF file with one page per area, each page the area's size. 0, or 3021.
int VEX_ChartPdf(ObjRef doc, const std::vector<RECT>& areas, const VEX_Options& options,
                 std::vector<BYTE>* out);

// The selection as an SVG picture for the clipboard ("image/svg+xml"), at 96
// pixels per inch with VEX_BORDER units about the bounds: *out the block, or
// 0 when there is nothing to draw. 0, or 3021.
int VEX_ClipboardSvg(HWND chartWnd, const RECT& bounds, HGLOBAL* out);
