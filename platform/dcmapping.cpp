// Mapping modes: window and viewport origins and extents, logical <-> device.
#include <cstdlib>

#include "platform/dcinternal.h"
#include "platform/metafile.h"

namespace {

// n / d rounded to the nearest integer, halves away from zero.
int roundDiv(int64_t n, int64_t d)
{
    // A zero divisor counts as 1, so a zero extent yields the numerator instead of a division
    // fault.
    if (d == 0)
        d = 1;
    bool neg = (n < 0) != (d < 0);
    int64_t an = std::llabs(n), ad = std::llabs(d);
    // Adding half the divisor to the magnitudes before the truncating division does the rounding:
    // 7/2 becomes (7 + 1)/2 = 4, and -7/2 becomes -4 once the sign is put back.
    int64_t q = (an + ad / 2) / ad;
    q = neg ? -q : q;
    // The limit leaves headroom in an int for the origin that callers add to the result.
    if (q > 0x3FFFFFFF)
        q = 0x3FFFFFFF;
    if (q < -0x3FFFFFFF)
        q = -0x3FFFFFFF;
    return (int)q;
}

// Fixed modes: logical units per inch (y grows upward).
int unitsPerInch(int mode)
{
    switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    }
    return 0;
}

// Isotropic mode keeps one unit the same length on both axes by shrinking the
// viewport extent of the axis with the larger scale.
void fixIsotropic(DC_State& s)
{
    if (s.mapMode != MM_ISOTROPIC || s.winExt.cx == 0 || s.winExt.cy == 0)
        return;
    // The two scales |vpExt| / |winExt| are compared by cross-multiplying in 64 bits, so no
    // fraction is lost. With window 100 x 100 and viewport 200 x 100, ax is 20000 and ay 10000, so
    // vpExt.cx shrinks to 100.
    int64_t ax = std::llabs((int64_t)s.vpExt.cx) * std::llabs((int64_t)s.winExt.cy);
    int64_t ay = std::llabs((int64_t)s.vpExt.cy) * std::llabs((int64_t)s.winExt.cx);
    if (ax > ay) {
        int v = roundDiv((int64_t)std::abs(s.vpExt.cy) * std::abs(s.winExt.cx), std::abs(s.winExt.cy));
        // The old sign is kept because it holds the direction of the axis.
        s.vpExt.cx = s.vpExt.cx < 0 ? -v : v;
    } else if (ay > ax) {
        int v = roundDiv((int64_t)std::abs(s.vpExt.cx) * std::abs(s.winExt.cy), std::abs(s.winExt.cx));
        s.vpExt.cy = s.vpExt.cy < 0 ? -v : v;
    }
}

// Keeps the low 16 bits of each value, x in the low word.
DWORD pack(int x, int y) { return (DWORD)MAKELONG((WORD)x, (WORD)y); }

}  // namespace

void DC_InitialState(DC_State& s) { s = DC_State(); }

POINT DC_ToDevice(const DC_State& s, POINT p)
{
    if (s.mapMode == MM_TEXT)
        return POINT{p.x - s.winOrg.x + s.vpOrg.x, p.y - s.winOrg.y + s.vpOrg.y};
    // The distance from the window origin is scaled by viewport over window extent, then moved to
    // the viewport origin. With winExt.cy 100, vpExt.cy -96 and both origins 0, y = 50 gives -48.
    return POINT{roundDiv((int64_t)(p.x - s.winOrg.x) * s.vpExt.cx, s.winExt.cx) + s.vpOrg.x,
                 roundDiv((int64_t)(p.y - s.winOrg.y) * s.vpExt.cy, s.winExt.cy) + s.vpOrg.y};
}

POINT DC_ToLogical(const DC_State& s, POINT p)
{
    if (s.mapMode == MM_TEXT)
        return POINT{p.x - s.vpOrg.x + s.winOrg.x, p.y - s.vpOrg.y + s.winOrg.y};
    // The inverse, with the extents swapped. Both directions round, so a round trip need not end
    // at the starting point.
    return POINT{roundDiv((int64_t)(p.x - s.vpOrg.x) * s.winExt.cx, s.vpExt.cx) + s.winOrg.x,
                 roundDiv((int64_t)(p.y - s.vpOrg.y) * s.winExt.cy, s.vpExt.cy) + s.winOrg.y};
}

QRect DC_RectToDevice(const DC_State& s, int left, int top, int right, int bottom)
{
    POINT a = DC_ToDevice(s, POINT{left, top});
    POINT b = DC_ToDevice(s, POINT{right, bottom});
    // A negative extent swaps the corners, so they are sorted first. QRect's corner points are
    // inclusive, hence the -1: edges 10 and 20 cover pixels 10 to 19.
    int l = std::min(a.x, b.x), r = std::max(a.x, b.x);
    int t = std::min(a.y, b.y), btm = std::max(a.y, b.y);
    return QRect(QPoint(l, t), QPoint(r - 1, btm - 1));
}

double DC_ScaleX(const DC_State& s)
{
    if (s.mapMode == MM_TEXT || s.winExt.cx == 0)
        return 1.0;
    return std::abs((double)s.vpExt.cx / s.winExt.cx);
}

double DC_ScaleY(const DC_State& s)
{
    if (s.mapMode == MM_TEXT || s.winExt.cy == 0)
        return 1.0;
    return std::abs((double)s.vpExt.cy / s.winExt.cy);
}

int DC_LengthToDevice(const DC_State& s, int len)
{
    if (s.mapMode == MM_TEXT)
        return std::abs(len);
    // The horizontal scale serves for lengths in either direction, and the origins play no part.
    return std::abs(roundDiv((int64_t)len * s.vpExt.cx, s.winExt.cx));
}

int DC_LengthToLogical(const DC_State& s, int len)
{
    if (s.mapMode == MM_TEXT)
        return std::abs(len);
    return std::abs(roundDiv((int64_t)len * s.winExt.cx, s.vpExt.cx));
}

int SetMapMode(HDC dc, int mode)
{
    DC_Context* c = DC_Get(dc);
    if (!c || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    int old = c->s.mapMode;
    // On a metafile the mode is only recorded; c->s keeps its own mode, so setExt goes on
    // accepting extents there.
    if (c->kind == DCK_METAFILE) {
        MF_Mapping(*c, META_SETMAPMODE, mode, 0);
        return old;
    }
    c->s.mapMode = mode;
    if (mode == MM_TEXT) {
        c->s.winExt = SIZE{1, 1};
        c->s.vpExt = SIZE{1, 1};
    } else if (int upi = unitsPerInch(mode)) {
        c->s.winExt = SIZE{upi, upi};
        // One inch of logical units maps to one inch of device pixels; the minus sign turns the y
        // axis.
        c->s.vpExt = SIZE{c->dpiX, -c->dpiY};
    } else if (mode == MM_ISOTROPIC) {
        fixIsotropic(c->s);
    }
    return old;
}

int GetMapMode(HDC dc)
{
    DC_Context* c = DC_Get(dc);
    return c ? c->s.mapMode : 0;
}

namespace {

DWORD setOrg(HDC dc, POINT DC_State::*org, int x, int y)
{
    DC_Context* c = DC_Get(dc);
    if (!c)
        return 0;
    // A metafile gets the record and its state changes too, so OffsetWindowOrg and the getters
    // work there as well.
    if (c->kind == DCK_METAFILE)
        MF_Mapping(*c, org == &DC_State::winOrg ? META_SETWINDOWORG : META_SETVIEWPORTORG, x, y);
    POINT& o = c->s.*org;
    DWORD old = pack(o.x, o.y);
    o = POINT{x, y};
    return old;
}

// Extents change only in the scalable modes; a zero extent is refused.
DWORD setExt(HDC dc, SIZE DC_State::*ext, int x, int y)
{
    DC_Context* c = DC_Get(dc);
    if (!c)
        return 0;
    SIZE& e = c->s.*ext;
    DWORD old = pack(e.cx, e.cy);
    // Recorded before the mode test below, because the mode the player will have is not the one
    // kept in c->s.
    if (c->kind == DCK_METAFILE && x != 0 && y != 0)
        MF_Mapping(*c, ext == &DC_State::winExt ? META_SETWINDOWEXT : META_SETVIEWPORTEXT, x, y);
    if (c->s.mapMode != MM_ISOTROPIC && c->s.mapMode != MM_ANISOTROPIC)
        return old;
    if (x == 0 || y == 0)
        return 0;
    e = SIZE{x, y};
    // In isotropic mode a new window extent can therefore change the viewport extent as well.
    fixIsotropic(c->s);
    return old;
}

template <class T>
BOOL getField(HDC dc, T DC_State::*field, T* out)
{
    DC_Context* c = DC_Get(dc);
    if (!c || !out)
        return FALSE;
    *out = c->s.*field;
    return TRUE;
}

}  // namespace

DWORD SetWindowOrg(HDC dc, int x, int y) { return setOrg(dc, &DC_State::winOrg, x, y); }

DWORD OffsetWindowOrg(HDC dc, int dx, int dy)
{
    DC_Context* c = DC_Get(dc);
    if (!c)
        return 0;
    return SetWindowOrg(dc, c->s.winOrg.x + dx, c->s.winOrg.y + dy);
}

DWORD SetViewportOrg(HDC dc, int x, int y) { return setOrg(dc, &DC_State::vpOrg, x, y); }

DWORD SetWindowExt(HDC dc, int x, int y) { return setExt(dc, &DC_State::winExt, x, y); }

DWORD SetViewportExt(HDC dc, int x, int y) { return setExt(dc, &DC_State::vpExt, x, y); }

BOOL GetWindowOrgEx(HDC dc, POINT* p) { return getField(dc, &DC_State::winOrg, p); }

BOOL GetWindowExtEx(HDC dc, SIZE* s) { return getField(dc, &DC_State::winExt, s); }

BOOL GetViewportOrgEx(HDC dc, POINT* p) { return getField(dc, &DC_State::vpOrg, p); }

BOOL GetViewportExtEx(HDC dc, SIZE* s) { return getField(dc, &DC_State::vpExt, s); }

BOOL LPtoDP(HDC dc, POINT* pts, int count)
{
    DC_Context* c = DC_Get(dc);
    if (!c || (!pts && count > 0))
        return FALSE;
    for (int i = 0; i < count; i++)
        pts[i] = DC_ToDevice(c->s, pts[i]);
    return TRUE;
}

BOOL DPtoLP(HDC dc, POINT* pts, int count)
{
    DC_Context* c = DC_Get(dc);
    if (!c || (!pts && count > 0))
        return FALSE;
    for (int i = 0; i < count; i++)
        pts[i] = DC_ToLogical(c->s, pts[i]);
    return TRUE;
}
