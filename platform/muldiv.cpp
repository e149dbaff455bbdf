/*
 * Multiplies magnitudes before dividing and puts the sign back last; adding half the divisor makes
 * -7 * 1 / 2 come out as (7 + 1) / 2 = 4, then -4.
 */
#include "platform/muldiv.h"

long PLT_MulDiv(long a, long b, long c)
{
    if (c == 0)
        c = 1;
    bool negative = (a < 0) != (b < 0);
    if (c < 0)
        negative = !negative;
    unsigned long long ma = (unsigned long long)(a < 0 ? -(long long)a : a);
    unsigned long long mb = (unsigned long long)(b < 0 ? -(long long)b : b);
    unsigned long long mc = (unsigned long long)(c < 0 ? -(long long)c : c);
    unsigned long long q = (ma * mb + mc / 2) / mc;
    long r = (long)q;
    return negative ? -r : r;
}
