// Length texts: hundredths of an inch or a centimetre, and back.
#include <gtest/gtest.h>

#include "render/lengthtext.h"

namespace {

// One length in both forms. There are 320 units to the inch, so 80 units read 0.25 inch, and 320
// units read 2.54 in centimetres.
struct LengthCase {
    long units;
    bool metric;
    const char* text;
};

class LengthText : public ::testing::TestWithParam<LengthCase> {};

// Works just for lengths whose two decimals lead back to the same unit. 2646 units are 21.003 cm,
// shown as 21.00, and 21.00 cm is 2645.7 units, which rounds to 2646 again.
TEST_P(LengthText, FormatsAndParsesBack)
{
    const LengthCase c = GetParam();
    EXPECT_EQ(LENGTH_Format(c.units, c.metric), c.text);
    EXPECT_EQ(LENGTH_Parse(c.text, c.metric), c.units);
}

INSTANTIATE_TEST_SUITE_P(Units, LengthText,
                         ::testing::Values(LengthCase{80, false, "0.25"}, LengthCase{480, false, "1.50"},
                                           LengthCase{3520, false, "11.00"}, LengthCase{0, false, "0.00"},
                                           LengthCase{320, true, "2.54"}, LengthCase{2646, true, "21.00"},
                                           LengthCase{3200, false, "10.00"}, LengthCase{3200, true, "25.40"},
                                           LengthCase{32, false, "0.10"}));

// The dialogs' limits as they read: 80 units, the smallest box sizes and
// the spacing limit (shown lengths are rounded, so these need not read back).
struct ShownCase {
    const char* text;
    bool metric;
    long units;
};

class LengthLimits : public ::testing::TestWithParam<ShownCase> {};

// Parsing rounds to the nearest unit: 0.09 inch is 28.8 and gives 29, 0.24 cm is 30.2 and gives
// 30. 0.64 cm gives 81, although 80 units are also shown as 0.64.
TEST_P(LengthLimits, ParseToTheUnitsTheDialogsCheck)
{
    const ShownCase c = GetParam();
    EXPECT_EQ(LENGTH_Parse(c.text, c.metric), c.units) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Limits, LengthLimits,
                         ::testing::Values(ShownCase{"0.05", false, 16}, ShownCase{".1", false, 32},
                                           ShownCase{"0.09", false, 29}, ShownCase{".25", true, 31},
                                           ShownCase{"0.24", true, 30}, ShownCase{"0.64", true, 81},
                                           ShownCase{"10.01", false, 3203}, ShownCase{"25.41", true, 3201}));

TEST(LengthTextFormat, EightyUnitsInBothUnits)
{
    EXPECT_EQ(LENGTH_Format(80, false), "0.25");
    EXPECT_EQ(LENGTH_Format(80, true), "0.64");
    EXPECT_EQ(LENGTH_Format(31, true), "0.25");
    EXPECT_EQ(LENGTH_Format(1, false), "0.00");
    EXPECT_EQ(LENGTH_Format(2, false), "0.01");   // 0.625 hundredths
}

TEST(LengthTextParse, RejectsWhatIsNoLength)
{
    // Empty text is invalid like any other bad text; the flag lets a caller tell the two apart,
    // and a good text clears it.
    bool empty = false;
    EXPECT_EQ(LENGTH_Parse("", false, &empty), LENGTH_INVALID);
    EXPECT_TRUE(empty);
    EXPECT_EQ(LENGTH_Parse(" 2 ", false, &empty), 640);
    EXPECT_FALSE(empty);
    EXPECT_EQ(LENGTH_Parse("1.2.3", false), LENGTH_INVALID);
    EXPECT_EQ(LENGTH_Parse("-1", false), LENGTH_INVALID);
    EXPECT_EQ(LENGTH_Parse(".", false), LENGTH_INVALID);
    EXPECT_EQ(LENGTH_Parse("1e3", false), LENGTH_INVALID);
    // This many digits times 320 would not fit 32 bits.
    EXPECT_EQ(LENGTH_Parse("1234567890", false), LENGTH_INVALID);
    EXPECT_EQ(LENGTH_Parse(".5", false), 160);
    EXPECT_EQ(LENGTH_Parse("8.27", false), 2646);
    // Formatting writes a minus sign that parsing refuses, so negative lengths do not read back.
    EXPECT_EQ(LENGTH_Format(-160, false), "-0.50");
}

}  // namespace
