#pragma once
// A context of the chart window under the chart's display mapping, for
// converting between chart units and pixels and for drawing feedback.
#include "platform/gdi.h"

class ChartDC {
public:
    explicit ChartDC(HWND chartWnd);
    ~ChartDC();
    ChartDC(const ChartDC&) = delete;
    ChartDC& operator=(const ChartDC&) = delete;
    HDC dc() const { return dc_; }
    POINT toPixels(POINT p) const;
    POINT toChart(POINT px) const;
    RECT toPixels(const RECT& r) const;   // normalised
    // Whether the mapping is Actual Size (window extent 320 by 320).
    bool actualSize() const;

private:
    HWND wnd_;
    HDC dc_;
};

// One point converted with a fresh context.
POINT MOUSE_PixelToChart(HWND chartWnd, POINT px);
POINT MOUSE_ChartToPixel(HWND chartWnd, POINT p);
