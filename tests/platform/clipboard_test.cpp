#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <QClipboard>
#include <QGuiApplication>

#include "platform/clipboard.h"
#include "platform/memory.h"

namespace {

// The format table lasts as long as the program: a test that needs names no
// earlier test (or earlier repeat) registered makes them with this.
std::string freshName(const std::string& base)
{
    static int made = 0;
    return base + " " + std::to_string(++made);
}

TEST(ClipboardFormats, SameNameWithoutRegardToCaseGivesTheSameNumber)
{
    const std::string one = freshName("Test Format One"), two = freshName("Test Format Two");
    std::string oneUpper = one, twoLower = two;
    for (char& c : oneUpper)
        c = (char)std::toupper((unsigned char)c);
    for (char& c : twoLower)
        c = (char)std::tolower((unsigned char)c);
    UINT first = RegisterClipboardFormat(one);
    UINT second = RegisterClipboardFormat(two);
    ASSERT_GE(first, CF_FIRST_REGISTERED);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(RegisterClipboardFormat(oneUpper), first);
    EXPECT_EQ(RegisterClipboardFormat(twoLower), second);
    EXPECT_EQ(GetClipboardFormatName(first), one);   // as first spelt
    EXPECT_EQ(GetClipboardFormatName(second), two);
    EXPECT_NE(RegisterClipboardFormat(one + " "), first);
}

TEST(ClipboardFormats, UnregisteredNumbersHaveNoName)
{
    // The newest registration: the number after it is free.
    UINT last = RegisterClipboardFormat(freshName("Test Format Last"));
    for (UINT n : {0u, 1u, CF_FIRST_REGISTERED - 1, last + 1, CF_LAST_REGISTERED, 0x10000u})
        EXPECT_EQ(GetClipboardFormatName(n), "") << n;
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
}

// Text goes out as UTF-8 "text/plain" for other programs and comes back in
// the program's characters (one it has not as "?"), ending in a NUL.
TEST(ClipboardText, TravelsAsUtf8AndComesBackInTheProgramsCharacters)
{
    const char text[] = "Caf\xe9\n\t\"M\xfcller\"\n";
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    EXPECT_NE(SetClipboardData(CF_TEXT, MEM_BlockOf(text, sizeof text)), (HGLOBAL)0);
    CloseClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Caf\u00e9\n\t\"M\u00fcller\"\n");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

    QGuiApplication::clipboard()->setText(QString::fromUtf8("\u03a9mega \u00e9"));
    ASSERT_TRUE(OpenClipboard(0));
    HGLOBAL h = GetClipboardData(CF_TEXT);
    ASSERT_NE(h, (HGLOBAL)0);
    std::string back((const char*)MEM_Address(h), GlobalSize(h));
    CloseClipboard();
    EXPECT_EQ(back, std::string("?mega \xe9", 7) + '\0');
}

}  // namespace
