#include <gtest/gtest.h>

#include <string>

#include "platform/clipboard.h"

namespace {

TEST(ClipboardFormats, SameNameWithoutRegardToCaseGivesTheSameNumber)
{
    UINT first = RegisterClipboardFormat("Test Format One");
    UINT second = RegisterClipboardFormat("Test Format Two");
    ASSERT_GE(first, CF_FIRST_REGISTERED);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(RegisterClipboardFormat("TEST FORMAT ONE"), first);
    EXPECT_EQ(RegisterClipboardFormat("test format two"), second);
    EXPECT_EQ(GetClipboardFormatName(first), "Test Format One");   // as first spelt
    EXPECT_EQ(GetClipboardFormatName(second), "Test Format Two");
    EXPECT_NE(RegisterClipboardFormat("Test Format One "), first);
}

TEST(ClipboardFormats, UnregisteredNumbersHaveNoName)
{
    // A name of its own each time, so that it is the last one registered even
    // when the tests run again in the same program.
    static int runs = 0;
    UINT last = RegisterClipboardFormat("Test Format Last " + std::to_string(++runs));
    for (UINT n : {0u, 1u, CF_FIRST_REGISTERED - 1, last + 1, CF_LAST_REGISTERED, 0x10000u})
        EXPECT_EQ(GetClipboardFormatName(n), "") << n;
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
}

}  // namespace
