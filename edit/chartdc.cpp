// Chart-mapped contexts of the chart window.
#include "edit/chartdc.h"

#include "doc/mapping.h"

// Without a context the mapping is skipped, and the destructor has nothing to release.
ChartDC::ChartDC(HWND chartWnd) : wnd_(chartWnd), dc_(GetDC(chartWnd))
{
    if (dc_)
        MAP_ApplyDisplayMapping(dc_, chartWnd);
}

ChartDC::~ChartDC()
{
    if (dc_)
        ReleaseDC(wnd_, dc_);
}

POINT ChartDC::toPixels(POINT p) const
{
    LPtoDP(dc_, &p, 1);
    return p;
}

POINT ChartDC::toChart(POINT px) const
{
    DPtoLP(dc_, &px, 1);
    return px;
}

// Converting the corners may swap them, depending on the mapping's axes, hence the normalising.
RECT ChartDC::toPixels(const RECT& r) const
{
    POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    LPtoDP(dc_, p, 2);
    return MAP_NormalizeRect(RECT{p[0].x, p[0].y, p[1].x, p[1].y});
}

bool ChartDC::actualSize() const
{
    SIZE e;
    GetWindowExtEx(dc_, &e);
    return e.cx == MAP_ACTUAL_SCALE && e.cy == MAP_ACTUAL_SCALE;
}

// The temporary ChartDC is released at the end of the expression, so no context stays taken
// between calls.
POINT MOUSE_PixelToChart(HWND chartWnd, POINT px) { return ChartDC(chartWnd).toChart(px); }
POINT MOUSE_ChartToPixel(HWND chartWnd, POINT p) { return ChartDC(chartWnd).toPixels(p); }
