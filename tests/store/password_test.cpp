// SHA-256 and the two stored forms of the chart's password.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store/password.h"
#include "store/sha256.h"

namespace {

// Writes the high half of each byte first, so 0xBA becomes "ba", as the expected digests are
// spelled.
std::string hex(const SHA256_Digest& d)
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (BYTE b : d) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

struct DigestCase {
    std::string text;
    const char* digest;
};

class Sha256Test : public ::testing::TestWithParam<DigestCase> {};

TEST_P(Sha256Test, MatchesThePublishedDigests)
{
    const std::string& t = GetParam().text;
    EXPECT_EQ(hex(SHA256_Of(t.data(), t.size())), GetParam().digest);
}

// The 56-byte text leaves no room for padding and length in its 64-byte block, so a second block
// is needed. The million characters make exactly 15625 blocks, which leaves the padding a block of
// its own.
INSTANTIATE_TEST_SUITE_P(
    Vectors, Sha256Test,
    ::testing::Values(
        DigestCase{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        DigestCase{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        DigestCase{std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}));

TEST(Sha256, PiecesHashAsTheWhole)
{
    std::string t(200, 'x');
    // Each of the 200 positions gets a different byte value, so a piece put in the wrong place
    // changes the digest.
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = (char)(i * 7);
    SHA256_State s;
    SHA256_Begin(&s);
    // The cuts sit around the 64-byte block: 1 and 63 fill one exactly, 65 makes a whole block
    // with one byte over, and 71 completes that block and leaves 8 bytes for the end.
    SHA256_Add(&s, t.data(), 1);
    SHA256_Add(&s, t.data() + 1, 63);
    SHA256_Add(&s, t.data() + 64, 65);
    SHA256_Add(&s, t.data() + 129, 71);
    EXPECT_EQ(SHA256_End(&s), SHA256_Of(t.data(), t.size()));
}

// The legacy form of a password: code minus the 1-based position.
PW_Stored legacy(const std::string& plain)
{
    // Starts as zeros, so places behind a short password stay 0. For "sec" the codes 115, 101 and
    // 99 become 114, 99 and 96.
    PW_Stored s{};
    for (size_t i = 0; i < plain.size() && i < 8; ++i)
        s[i] = (BYTE)(plain[i] - (int)(i + 1));
    return s;
}

TEST(Password, EmptyIsNineZerosInBothForms)
{
    EXPECT_EQ(PW_Make(""), PW_Stored{});
    EXPECT_TRUE(PW_IsEmpty(PW_Stored{}));
    EXPECT_TRUE(PW_Matches(PW_Stored{}, ""));
    EXPECT_FALSE(PW_Matches(PW_Stored{}, "a"));
}

TEST(Password, WrittenFormIsMarkSaltAndHashWithoutThePassword)
{
    PW_Stored s = PW_MakeSalted("Secret1", 0xBEEF);
    EXPECT_EQ(s[0], PW_HASHED_MARK);
    // The salt is stored low byte first, directly behind the mark.
    EXPECT_EQ(s[1], 0xEF);
    EXPECT_EQ(s[2], 0xBE);
    EXPECT_TRUE(PW_IsHashed(s));
    EXPECT_FALSE(PW_IsEmpty(s));
    // Built with an explicit length, because a zero byte in the salt or hash would otherwise end
    // the text early.
    EXPECT_EQ(std::string((const char*)s.data(), s.size()).find("Secret"), std::string::npos);
    EXPECT_NE(s, legacy("Secret1"));
    // The same password under another salt is stored differently.
    EXPECT_NE(PW_MakeSalted("Secret1", 0xBEEE), s);
    // Equal text and salt must give equal bytes, since a typed password can be compared only by
    // hashing it again with the stored salt.
    EXPECT_EQ(PW_MakeSalted("Secret1", 0xBEEF), s);
}

struct MatchCase {
    const char* stored;
    const char* typed;
    bool matches;
};

class PasswordMatch : public ::testing::TestWithParam<MatchCase> {};

// Runs each pair through a fixed salt, the salt PW_Make picks itself, and the legacy form, all of
// which must give the same answer.
TEST_P(PasswordMatch, HashedAndLegacyFormsCompareExactly)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(PW_Matches(PW_MakeSalted(c.stored, 0x1234), c.typed), c.matches) << "hashed";
    EXPECT_EQ(PW_Matches(PW_Make(c.stored), c.typed), c.matches) << "random salt";
    EXPECT_EQ(PW_Matches(legacy(c.stored), c.typed), c.matches) << "legacy";
}

// The cases cover a wrong letter case, a prefix, an extra character and the full eight. The \xE9
// bytes lie above 127, where a signed char is negative, and the escape ends at 't' because that is
// no hex digit.
INSTANTIATE_TEST_SUITE_P(Cases, PasswordMatch,
                         ::testing::Values(MatchCase{"sec", "sec", true}, MatchCase{"sec", "SEC", false},
                                           MatchCase{"sec", "se", false}, MatchCase{"sec", "secc", false},
                                           MatchCase{"sec", "", false}, MatchCase{"12345678", "12345678", true},
                                           MatchCase{"\xE9t\xE9", "\xE9t\xE9", true},
                                           MatchCase{"a b", "a b", true}));

TEST(Password, OnlyTheFirstEightCharactersCount)
{
    // The ninth character is dropped before hashing, so both texts give the same stored bytes
    // under salt 7.
    PW_Stored s = PW_MakeSalted("123456789", 7);
    EXPECT_EQ(s, PW_MakeSalted("12345678", 7));
    EXPECT_TRUE(PW_Matches(s, "12345678"));
}

TEST(Password, ALegacyFirstByteIsNeverTheMark)
{
    // Position 1 subtracts 1, so codes 1 to 255 give first bytes 0 to 254. That leaves 0xFF as the
    // one value the mark can have, and lets the first byte tell the two forms apart.
    for (int c = 1; c < 256; ++c) {
        std::string one(1, (char)c);
        EXPECT_NE(legacy(one)[0], PW_HASHED_MARK) << c;
    }
}

}  // namespace
