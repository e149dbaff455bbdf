// Style values in list order and the rules coupling styles and thicknesses.
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "render/stylevalues.h"
#include "resources/ids.h"

namespace {

// Pins the tables behind the style lists and the rules that tie two choices together. The first
// two tests go from row to value and back, and expect -1 for a row or value outside the list. The
// parameterised ones take a pair of settings and check what the other setting is forced to, where
// -1 means that it stays.
TEST(StyleValues, ListsHoldThePartsValuesInOrder)
{
    // The loop runs to STYLE_COLOR_COUNT, so this array has to grow with the list; it holds 16
    // colours.
    const COLORREF colors[] = {RGB(255, 255, 255), RGB(255, 0, 255), RGB(255, 255, 0), RGB(0, 255, 255),
                               RGB(255, 0, 0),     RGB(0, 255, 0),   RGB(0, 0, 255),   RGB(0, 0, 0),
                               RGB(127, 0, 0),     RGB(127, 127, 0), RGB(0, 127, 0),   RGB(0, 0, 127),
                               RGB(127, 0, 127),   RGB(0, 127, 127), RGB(192, 192, 192), RGB(127, 127, 127)};
    for (int row = 0; row < STYLE_COLOR_COUNT; ++row) {
        EXPECT_EQ(STYLE_Color(row), colors[row]) << row;
        EXPECT_EQ(STYLE_ColorRow(colors[row]), row) << row;
    }
    // Code 6 heads the list and 5 is left out, so a row is not simply the code plus one.
    const int styles[] = {6, 0, 1, 2, 3, 4};
    const int widths[] = {0, 2, 4, 9, 13, 18};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(STYLE_PenStyle(row), styles[row]);
        EXPECT_EQ(STYLE_PenStyleRow(styles[row]), row);
        EXPECT_EQ(STYLE_Thickness(row), widths[row]);
        EXPECT_EQ(STYLE_ThicknessRow(widths[row]), row);
        // The text ids must stay consecutive and in the order of the thickness rows.
        EXPECT_EQ(STYLE_ThicknessText(row), IDS_THICKNESS_FIRST + row);
    }
    // Row 0 holds 254; after it the value is the row less one, so row 32 holds 31.
    EXPECT_EQ(STYLE_Pattern(0), 254);
    EXPECT_EQ(STYLE_Pattern(1), 0);
    EXPECT_EQ(STYLE_Pattern(2), 1);
    EXPECT_EQ(STYLE_Pattern(32), 31);
    EXPECT_EQ(STYLE_PatternRow(254), 0);
    EXPECT_EQ(STYLE_PatternRow(31), 32);
}

TEST(StyleValues, ValuesOutsideTheListsHaveNoRow)
{
    EXPECT_EQ(STYLE_ColorRow(RGB(1, 2, 3)), -1);
    EXPECT_EQ(STYLE_PenStyleRow(5), -1);
    EXPECT_EQ(STYLE_PenStyleRow(7), -1);
    // 7 lies between the listed 4 and 9; a thickness is not rounded to a neighbour.
    EXPECT_EQ(STYLE_ThicknessRow(7), -1);
    EXPECT_EQ(STYLE_PatternRow(32), -1);
    EXPECT_EQ(STYLE_PatternRow(255), -1);
    EXPECT_EQ(STYLE_Pattern(33), -1);
    EXPECT_EQ(STYLE_Thickness(6), -1);
    EXPECT_EQ(STYLE_PenStyle(-1), -1);
}

// Style code and thickness: what the other list is forced to (-1: stays).
struct PenCase {
    int code, width;
    int widthForStyle;   // after choosing the style
    int styleForWidth;   // after choosing the thickness
};

class PenCoupling : public ::testing::TestWithParam<PenCase> {};

TEST_P(PenCoupling, BrokenStylesAreHairlinesOnly)
{
    const PenCase c = GetParam();
    // The two calls are separate questions about one pair. Dashed with 9: choosing the style
    // forces the thickness to 0, choosing the thickness forces the style to solid.
    EXPECT_EQ(STYLE_WidthForStyle(c.code, c.width), c.widthForStyle);
    EXPECT_EQ(STYLE_StyleForWidth(c.width, c.code), c.styleForWidth);
}

INSTANTIATE_TEST_SUITE_P(Styles, PenCoupling,
                         ::testing::Values(PenCase{PS_SOLID, 9, -1, -1}, PenCase{PS_SOLID, 0, -1, -1},
                                           PenCase{PS_DASH, 9, 0, PS_SOLID}, PenCase{PS_DOT, 2, 0, PS_SOLID},
                                           PenCase{PS_DASHDOT, 18, 0, PS_SOLID},
                                           PenCase{PS_DASHDOTDOT, 4, 0, PS_SOLID},
                                           PenCase{PS_DASHDOTDOT, 0, -1, -1}, PenCase{6, 13, -1, -1}));

struct BorderCase {
    // The thickness just chosen, the other border's present one, and what the latter is lowered
    // to.
    int width, other, lowered;
};

class BorderCoupling : public ::testing::TestWithParam<BorderCase> {};

TEST_P(BorderCoupling, TwoBordersKeepWithinFourPoints)
{
    const BorderCase c = GetParam();
    // The other border drops to the largest listed thickness that keeps the sum within 18. With 13
    // chosen, 9 would make 22, so it falls to 4, a sum of 17. A pair that already fits, or a -1 on
    // either side, changes nothing.
    EXPECT_EQ(STYLE_OtherBorderWidth(c.width, c.other), c.lowered);
}

INSTANTIATE_TEST_SUITE_P(Thicknesses, BorderCoupling,
                         ::testing::Values(BorderCase{2, 18, 13}, BorderCase{4, 18, 13}, BorderCase{9, 13, 9},
                                           BorderCase{9, 18, 9}, BorderCase{13, 9, 4}, BorderCase{13, 18, 4},
                                           BorderCase{18, 4, 0}, BorderCase{18, 2, 0}, BorderCase{18, 0, -1},
                                           BorderCase{9, 9, -1}, BorderCase{4, 13, -1}, BorderCase{0, 18, -1},
                                           BorderCase{-1, 18, -1}, BorderCase{18, -1, -1}));

}  // namespace
