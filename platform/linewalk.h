#pragma once
// The pixels of a line as LineTo sets them, the last one excluded (internal
// to platform/: the cosmetic lines and LineDDA walk the same way).
#include <cstdlib>

template <typename Fn>
void PLT_WalkLine(int x1, int y1, int x2, int y2, Fn fn)
{
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx - dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        fn(x, y);
        int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}
