// Length texts: hundredths of an inch or a centimetre, and back.
#include <gtest/gtest.h>

#include "render/lengthtext.h"

namespace {

struct LengthCase {
    long units;
    bool metric;
    const char* text;
};

class LengthText : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LengthText, FormatsAndParsesBack)
{
    const LengthCase c = GetParam();
    EXPECT_EQ(LENGTH_Format(c.units, c.metric), c.text);
    EXPECT_EQ(LENGTH_Parse(c.text, c.metric), c.units);
}

INSTANTIATE_TEST_SUITE_P(Units, LengthText,
                         ::testing::Values(LengthCase{80, false, "0.25"}, LengthCase{480, false, "1.50"},
                                           LengthCase{3520, false, "11.00"}, LengthCase{0, false, "0.00"},
                                           LengthCase{320, true, "2.54"}, LengthCase{2646, true, "21.00"}));

TEST(LengthTextParse, RejectsWhatIsNoLength)
{
    bool empty = false;
    EXPECT_EQ(LENGTH_Parse("", false, &empty), LENGTH_INVALID);
    EXPECT_TRUE(empty);
    EXPECT_EQ(LENGTH_Parse(" 2 ", false, &empty), 640);
    EXPECT_FALSE(empty);
    EXPECT_EQ(LENGTH_Parse("1.2.3", false), LENGTH_INVALID);
    EXPECT_EQ(LENGTH_Parse("-1", false), LENGTH_INVALID);
    EXPECT_EQ(LENGTH_Parse(".", false), LENGTH_INVALID);
    EXPECT_EQ(LENGTH_Parse("1e3", false), LENGTH_INVALID);
    EXPECT_EQ(LENGTH_Parse("1234567890", false), LENGTH_INVALID);
    EXPECT_EQ(LENGTH_Parse(".5", false), 160);
    EXPECT_EQ(LENGTH_Parse("8.27", false), 2646);
    EXPECT_EQ(LENGTH_Format(-160, false), "-0.50");
}

}  // namespace
