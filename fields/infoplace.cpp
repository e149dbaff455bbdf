// Placing Enter Information beside its box.
#include "fields/infoplace.h"

#include <algorithm>

#include "doc/mapping.h"
#include "platform/window.h"
#include "store/records.h"

namespace {

// Finds a place on the screen for a window next to a box, covering the box only when no side has
// room. INFO_BoxOnScreen supplies the box in screen pixels, and INFO_PlaceBeside chooses the side.
constexpr int kGap = 12;   // pixels between the box and the window (room for the window's frame)

// When the length exceeds the range, low wins: 900 within 0 to 800 starts at 0.
int clampInto(int at, int length, int low, int high) { return std::max(low, std::min(at, high - length)); }

}  // namespace

// Tries right, left, below, above. If none fits, cross-multiplying compares the shares of width
// and height that would fit, without dividing.
POINT INFO_PlaceBeside(const RECT& box, SIZE size, const RECT& screen)
{
    int right = screen.right - box.right - kGap, left = box.left - kGap - screen.left;
    int below = screen.bottom - box.bottom - kGap, above = box.top - kGap - screen.top;
    POINT p{};
    auto beside = [&](int x) { p = {x, clampInto(box.top, size.cy, screen.top, screen.bottom)}; };
    auto under = [&](int y) { p = {clampInto(box.left, size.cx, screen.left, screen.right), y}; };
    if (right >= size.cx)
        beside(box.right + kGap);
    else if (left >= size.cx)
        beside(box.left - kGap - size.cx);
    else if (below >= size.cy)
        under(box.bottom + kGap);
    else if (above >= size.cy)
        under(box.top - kGap - size.cy);
    else if (std::max(right, left) * size.cy >= std::max(below, above) * size.cx)
        beside(right >= left ? box.right + kGap : box.left - kGap - size.cx);
    else
        under(below >= above ? box.bottom + kGap : box.top - kGap - size.cy);
    // Pulls a window that fitted nowhere back onto the screen, over the box if need be.
    p.x = clampInto(p.x, size.cx, screen.left, screen.right);
    p.y = clampInto(p.y, size.cy, screen.top, screen.bottom);
    return p;
}

RECT INFO_BoxOnScreen(HWND chartWnd, ObjRef box)
{
    RECT r = MAP_ChartToPixels(chartWnd, OBJ_Bounds(box));
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ClientToScreen(chartWnd, &corners[0]);
    ClientToScreen(chartWnd, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}
