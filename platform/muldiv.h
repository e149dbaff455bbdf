#pragma once
// Scaling by a fraction with rounding, as chart units and pixels need it.

// a * b / c rounded to the nearest integer, halves away from zero; c == 0 counts as 1.
long PLT_MulDiv(long a, long b, long c);
