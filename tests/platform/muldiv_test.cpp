// Scaling by a fraction with rounding.
#include <gtest/gtest.h>

#include "platform/muldiv.h"

// Runs a table of products over divisors: 7 * 1 / 2 = 3.5 gives 4, -3.5 gives -4, and a zero
// divisor returns the product, 5 * 3 = 15.
TEST(MulDivTest, RoundsHalvesAwayFromZero)
{
    struct Case {
        long a, b, c, want;
    } cases[] = {
        {7, 1, 2, 4}, {-7, 1, 2, -4}, {7, -1, 2, -4}, {-7, -1, 2, 4}, {7, 1, -2, -4},
        {5, 3, 0, 15}, {2720, 320, 100, 8704}, {850, 320, 100, 2720}, {1, 1, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLT_MulDiv(c.a, c.b, c.c), c.want) << c.a << "," << c.b << "," << c.c;
}
