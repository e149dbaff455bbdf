/*
 * Clamps layout values to the 16-bit range and reports overflows through a chain of nested scopes,
 * which must end in reverse order of creation because each destructor restores the scope outside
 * it.
 */
#include "layout/limits.h"

namespace {
LAY_OverflowScope* g_innermost = nullptr;
}

LAY_OverflowScope::LAY_OverflowScope() : outer_(g_innermost) { g_innermost = this; }

LAY_OverflowScope::~LAY_OverflowScope()
{
    g_innermost = outer_;
    if (noted_ && outer_)
        outer_->note();
}

bool LAY_InRange(long v) { return v >= -LAY_COORD_MAX && v <= LAY_COORD_MAX; }

long LAY_Fit16(long v)
{
    if (LAY_InRange(v))
        return v;
    LAY_NoteOverflow();
    return v < 0 ? -LAY_COORD_MAX : LAY_COORD_MAX;
}

void LAY_NoteOverflow()
{
    if (g_innermost)
        g_innermost->note();
}

long LAY_FloorDiv(long a, long b)
{
    if (b == 0)
        return a;
    long q = a / b;
    // -7 / 2 truncates to -3 with remainder -1; the signs differ, so q becomes -4.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
