// Rectangle arithmetic.
#include <algorithm>
#include "platform/paint.h"

// Null and inverted rectangles count as empty too.
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }

// An empty input is ignored instead of stretching the result to its position; two empty ones give
// a zeroed rectangle and FALSE.
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b)
{
    if (IsRectEmpty(a) && IsRectEmpty(b)) {
        *dst = RECT{};
        return FALSE;
    }
    if (IsRectEmpty(a)) { *dst = *b; return TRUE; }
    if (IsRectEmpty(b)) { *dst = *a; return TRUE; }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    return TRUE;
}

// Rectangles that only touch don't intersect: spans 0 to 10 and 10 to 20 give left 10 and right
// 10, which is empty.
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b)
{
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top),
           std::min(a->right, b->right), std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *dst = RECT{};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

void SetRect(RECT* r, int left, int top, int right, int bottom) { *r = RECT{left, top, right, bottom}; }
void SetRectEmpty(RECT* r) { *r = RECT{}; }
// The right and bottom edges are outside, so a point on a shared edge belongs to one neighbour
// only.
BOOL PtInRect(const RECT* r, POINT p) { return p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom; }
void OffsetRect(RECT* r, int dx, int dy) { r->left += dx; r->right += dx; r->top += dy; r->bottom += dy; }
// Each side moves, so the width grows by twice dx; negative values shrink it.
void InflateRect(RECT* r, int dx, int dy) { r->left -= dx; r->right += dx; r->top -= dy; r->bottom += dy; }
BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
