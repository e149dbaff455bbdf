/*
 * Checks the ini file calls by writing exact bytes to a file, calling the reader or writer under
 * test, and then comparing what was read back or the file's whole content. Working on raw bytes
 * makes line ends, spacing, comments and line order part of what is checked. The fixture gives its
 * tests a folder and a file path, and each test writes its own content first. The last two tests
 * use the program's settings file instead, whose place they steer through XDG_CONFIG_HOME and
 * restore at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/inifile.h"
#include "platform/profile.h"
#include "tests/testmain/testenv.h"

namespace {

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string ReadBytes(const std::string& path)
{
    // Binary mode keeps "\r\n" apart from "\n", which the comparisons of line ends depend on.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Get(const std::string& section, const std::string& key, const std::string& file,
                const std::string& def = "<none>")
{
    std::string out;
    GetPrivateProfileString(section, key, def, &out, file);
    return out;
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the running test, so tests do not meet each other's files.
        // Only the path of test.ini is set here; the file exists once a test writes it.
        dir = TEST_MakeDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        file = dir + "/test.ini";
    }
    std::string dir;
    std::string file;
};

TEST_F(ProfileTest, NamesCompareWithoutCaseAndValuesAreTrimmed)
{
    // Blanks and tabs go from both ends of the name and the value, while the space inside "Status
    // Bar" belongs to the name.
    WriteBytes(file, "[Quillon]\n  Status Bar \t=  1 \t\nGRID=0\n");
    EXPECT_EQ(Get("quillon", "status bar", file), "1");
    EXPECT_EQ(Get("QUILLON", "grid", file), "0");
    // The default 7 differs from the stored 0, so a 0 here can only come from the file.
    EXPECT_EQ(GetPrivateProfileInt("QuIlLoN", "Grid", 7, file), 0);
}

TEST_F(ProfileTest, MissingKeySectionOrFileGivesTheDefault)
{
    WriteBytes(file, "[Quillon]\nRulers=1\n");
    EXPECT_EQ(Get("Quillon", "Grid", file, "dflt"), "dflt");
    EXPECT_EQ(Get("Other", "Rulers", file, "dflt"), "dflt");
    EXPECT_EQ(Get("Quillon", "Rulers", dir + "/absent.ini", "dflt"), "dflt");
    EXPECT_EQ(GetPrivateProfileInt("Quillon", "Grid", 1, file), 1);
    std::string out;
    // The result is 1, the length of the value "1" that was found.
    EXPECT_EQ(GetPrivateProfileString("Quillon", "Rulers", "", &out, file), 1);
}

TEST_F(ProfileTest, IntegerValues)
{
    // Leading digits count and the rest is dropped, so "12abc" gives 12. A key that is present but
    // has no digits ("abc" or an empty value) gives 0, not the default 5. Too large a number stops
    // at 2147483647. Only "g", which is not in the file, gives 5.
    WriteBytes(file, "[s]\na=42\nb=-7\nc=12abc\nd=abc\ne=99999999999999\nf=\n");
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"a", 42}, {"b", -7}, {"c", 12}, {"d", 0}, {"e", 2147483647}, {"f", 0}, {"g", 5}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("s", c.key, 5, file), c.expected) << c.key;
}

TEST_F(ProfileTest, WriteKeepsCommentsOrderAndOtherKeys)
{
    const std::string before =
        "; top comment\r\n[Extensions]\r\ntxt=edit ^.txt\r\n\r\n[Quillon]\r\n"
        "# note\r\nRulers = 1\r\nGrid=1\r\nnot a key line\r\n[Last]\r\nx=1\r\n";
    WriteBytes(file, before);
    // The key is found without regard to case and keeps the spelling it has in the file: "Grid=1"
    // becomes "Grid=0", not "GRID=0".
    ASSERT_TRUE(WritePrivateProfileString("quillon", "GRID", "0", file));
    // A new key goes right after the last key line of its section. File1 therefore lands behind
    // Grid and before "not a key line", and qln lands before the blank line that ends
    // [Extensions]. Added lines take the file's "\r\n".
    ASSERT_TRUE(WritePrivateProfileString("Quillon", "File1", "/home/a b/SAMPLE.QLN", file));
    ASSERT_TRUE(WritePrivateProfileString("extensions", "qln", "quillon ^.qln", file));
    EXPECT_EQ(ReadBytes(file),
              "; top comment\r\n[Extensions]\r\ntxt=edit ^.txt\r\nqln=quillon ^.qln\r\n\r\n"
              "[Quillon]\r\n# note\r\nRulers = 1\r\nGrid=0\r\nFile1=/home/a b/SAMPLE.QLN\r\n"
              "not a key line\r\n[Last]\r\nx=1\r\n");
}

TEST_F(ProfileTest, WriteAddsSectionAndValueIsTrimmed)
{
    // The writer has to end the open last line first, or the new header would be glued to it as
    // "k=1[B]".
    WriteBytes(file, "[A]\nk=1");   // no final line feed
    ASSERT_TRUE(WritePrivateProfileString("B", "key", "  v  ", file));
    EXPECT_EQ(ReadBytes(file), "[A]\nk=1\n[B]\nkey=v\n");
    EXPECT_EQ(Get("b", "KEY", file), "v");
}

TEST_F(ProfileTest, WriteOfAnUnchangedValueLeavesTheFileAlone)
{
    // The blanks around "=" would reveal a line written anew as "k=1". The key is also asked for
    // in another case, which must not count as a change.
    WriteBytes(file, "[A]\nk = 1\n");
    ASSERT_TRUE(WritePrivateProfileString("A", "K", "1", file));
    EXPECT_EQ(ReadBytes(file), "[A]\nk = 1\n");
}

TEST_F(ProfileTest, NamesAndValuesThatCannotBeStoredAreRefused)
{
    WriteBytes(file, "[A]\nk=1\n");
    // Each refused text would change how the file is read back: "]" ends a header early, "=" moves
    // the split between name and value, a leading "[" turns the key into a header, and a line feed
    // in the value would start a section [B] of its own.
    EXPECT_FALSE(WritePrivateProfileString("", "k", "1", file));
    EXPECT_FALSE(WritePrivateProfileString("A", "", "1", file));
    EXPECT_FALSE(WritePrivateProfileString("A]", "k", "1", file));
    EXPECT_FALSE(WritePrivateProfileString("A", "k=x", "1", file));
    EXPECT_FALSE(WritePrivateProfileString("A", "[k", "1", file));
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "1\n[B]", file));
    EXPECT_EQ(ReadBytes(file), "[A]\nk=1\n");
}

TEST_F(ProfileTest, DeleteKeyAndSection)
{
    WriteBytes(file, "[A]\nk=1\nj=2\n[B]\nx=1\n; b's comment\n[C]\ny=3\n");
    // A null value deletes the key, whereas an empty string would be a value.
    ASSERT_TRUE(WritePrivateProfileString("a", "K", nullptr, file));
    EXPECT_EQ(ReadBytes(file), "[A]\nj=2\n[B]\nx=1\n; b's comment\n[C]\ny=3\n");
    // A section reaches to the next header, so the comment after x=1 goes with [B].
    ASSERT_TRUE(PROF_DeleteSection("b", file));
    EXPECT_EQ(ReadBytes(file), "[A]\nj=2\n[C]\ny=3\n");
    // Removing the last key leaves the header behind, so C is still listed as a section with no
    // keys.
    ASSERT_TRUE(PROF_DeleteKey("C", "y", file));
    EXPECT_EQ(PROF_ListKeys("C", file).size(), 0u);
    EXPECT_EQ(PROF_ListSections(file), (std::vector<std::string>{"A", "C"}));
    // Deleting what is not there succeeds and creates nothing.
    EXPECT_TRUE(PROF_DeleteSection("Z", dir + "/none.ini"));
    EXPECT_TRUE(PROF_DeleteKey("Z", "k", dir + "/none.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/none.ini"));
}

TEST_F(ProfileTest, ListKeysInFileOrder)
{
    // The comment and the line without "=" are skipped, and the list stops at [x]. Names come back
    // in the file's spelling, whatever case the section was asked for in.
    WriteBytes(file, "[Quillon]\nRulers=1\n;c\nGrid=0\nbroken line\nStatus Bar=1\n[x]\nq=1\n");
    EXPECT_EQ(PROF_ListKeys("QUILLON", file),
              (std::vector<std::string>{"Rulers", "Grid", "Status Bar"}));
}

TEST_F(ProfileTest, FailedWriteLeavesTheFileByteIdenticalAndNoTemporaryFile)
{
    const std::string before = "[A]\r\nk=1\r\n; keep\r\n";
    // Each round makes the replacement fail at another of its steps, starting from a freshly
    // written file. The new value must differ from the stored one so that there is something to
    // replace.
    for (int step = 1; step <= 4; ++step) {
        WriteBytes(file, before);
        INI_FailNextReplaceAt(step);
        EXPECT_FALSE(WritePrivateProfileString("A", "k", "2", file)) << step;
        EXPECT_EQ(ReadBytes(file), before) << step;
        size_t entries = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            (void)e;
            ++entries;
        }
        // The ini file must be the one entry left in the folder; a second would be a leftover
        // temporary file.
        EXPECT_EQ(entries, 1u) << step;
    }
    // The forced failure holds for one replacement, so this write goes through without any reset.
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", file));
    EXPECT_EQ(Get("A", "k", file), "2");
}

TEST_F(ProfileTest, DamagedContentNeverBreaksReadingOrWriting)
{
    std::string junk;
    for (int i = 0; i < 4096; ++i) {
        // 7919 is odd, so its multiples run through all 256 byte values, zero bytes and line feeds
        // included; 4096 rounds give each value 16 times before "=" is swapped for "~".
        char c = (char)((i * 7919) & 0xFF);
        junk += c == '=' ? '~' : c;   // lines without "="
    }
    std::string huge(300000, 'x');
    const std::string before = junk + "\n" + huge + "\n[ok]\nkey=v\n[unclosed\n=novalue\n" + junk;
    WriteBytes(file, before);
    EXPECT_EQ(Get("ok", "key", file), "v");
    // The new key must go between "key=v" and the header that is never closed, with the damaged
    // lines around it left as they are.
    ASSERT_TRUE(WritePrivateProfileString("ok", "new", "1", file));
    std::string after = ReadBytes(file);
    EXPECT_NE(after.find(junk + "\n" + huge + "\n[ok]\nkey=v\nnew=1\n[unclosed\n=novalue\n"),
              std::string::npos);
    EXPECT_EQ(Get("ok", "new", file), "1");
}

TEST_F(ProfileTest, WriteThroughASymbolicLinkKeepsTheLink)
{
    std::string target = dir + "/real.ini";
    WriteBytes(target, "[A]\nk=1\n");
    // Renaming a new file over the link's own path would replace the link with a plain file, so
    // the writer has to work on the path the link points to.
    std::filesystem::create_symlink(target, file);
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", file));
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(ReadBytes(target), "[A]\nk=2\n");
}

TEST_F(ProfileTest, PrivateWriteDoesNotCreateFolders)
{
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "1", dir + "/sub/x.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/sub"));
}

TEST(ProfileSettingsFile, PathFollowsTheConfigFolderAndFirstWriteCreatesIt)
{
    // The folder "deeper" is not created here, so the first write has to make it and the quillon
    // folder below it.
    std::string config = TEST_MakeDir("cfg") + "/deeper";
    // Copied into a string, since the pointer from getenv need not stay good after the setenv that
    // follows.
    std::string savedConfig = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(PROF_SettingsFilePath(), config + "/quillon/quillon.ini");
    EXPECT_TRUE(WriteProfileString("Quillon", "Rulers", "0"));
    EXPECT_EQ(GetProfileInt("quillon", "rulers", 1), 0);
    std::string out;
    EXPECT_EQ(GetProfileString("Quillon", "Grid", "d", &out), 1);
    EXPECT_EQ(out, "d");
    // With the key deleted, the read below falls back to its default 1 where it gave the stored 0
    // before.
    EXPECT_TRUE(WriteProfileString("Quillon", "Rulers", nullptr));
    EXPECT_EQ(GetProfileInt("quillon", "rulers", 1), 1);
    // Without the variable the path is built from HOME, which must be set. Only the path is asked
    // for, so nothing is written there.
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(PROF_SettingsFilePath(), std::string(getenv("HOME")) + "/.config/quillon/quillon.ini");
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

// Several keys go into the settings file with one replacement of it: when that
// one fails, none of them is written; a key that cannot be stored writes none.
TEST(ProfileSettingsFile, EntriesAreWrittenTogetherOrNotAtAll)
{
    std::string config = TEST_MakeDir("entries");
    std::string savedConfig = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ASSERT_TRUE(PROF_WriteEntries("Quillon", {{"Rulers", "1"}, {"Grid", "1"}, {"Window", "1 2 3 4"}}));
    std::string before = ReadBytes(PROF_SettingsFilePath());

    INI_FailNextReplaceAt(1);
    EXPECT_FALSE(PROF_WriteEntries("Quillon", {{"Rulers", "0"}, {"Grid", "0"}, {"Window", "5 6 7 8"}}));
    EXPECT_EQ(ReadBytes(PROF_SettingsFilePath()), before);
    // The valid Rulers entry comes before the bad one, so this also shows that names are checked
    // before anything is stored.
    EXPECT_FALSE(PROF_WriteEntries("Quillon", {{"Rulers", "0"}, {"Bad=Key", "0"}}));
    EXPECT_EQ(ReadBytes(PROF_SettingsFilePath()), before);

    ASSERT_TRUE(PROF_WriteEntries("Quillon", {{"Rulers", "0"}, {"Grid", "0"}, {"Window", " 5 6 7 8 "}}));
    EXPECT_EQ(GetProfileInt("Quillon", "Rulers", 1), 0);
    EXPECT_EQ(GetProfileInt("Quillon", "Grid", 1), 0);
    std::string window;
    GetProfileString("Quillon", "Window", "", &window);
    EXPECT_EQ(window, "5 6 7 8");
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

}  // namespace
