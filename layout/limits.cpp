#include "layout/limits.h"

namespace {
bool g_overflow = false;
}

bool LAY_InRange(long v) { return v >= -LAY_COORD_MAX && v <= LAY_COORD_MAX; }

long LAY_Fit16(long v)
{
    if (LAY_InRange(v))
        return v;
    g_overflow = true;
    return v < 0 ? -LAY_COORD_MAX : LAY_COORD_MAX;
}

void LAY_NoteOverflow() { g_overflow = true; }

bool LAY_OverflowNoted() { return g_overflow; }

bool LAY_TakeOverflow()
{
    bool o = g_overflow;
    g_overflow = false;
    return o;
}

long LAY_FloorDiv(long a, long b)
{
    if (b == 0)
        return a;
    long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
