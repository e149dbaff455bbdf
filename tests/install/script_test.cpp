/*
 * Checks the script parser on its own, without a file system or a run. Most tests read one sample
 * script, covering lines, sections, key lookup, numbers, file lists, menu and settings groups.
 * Others pass short scripts made for a single rule, such as names that leave their folder.
 */
#include <gtest/gtest.h>

#include "install/script.h"
#include "resources/install/installids.h"
#include "tests/install/fakes.h"

namespace {

// The irregularities are deliberate test input: blanks around some equals signs, a lower-case
// [files], a tab as indentation and a line of blanks only. Later tests depend on the exact counts
// and order here.
const char kScript[] =
    "[HEADER]\r\n"
    "NeedBytes = 1000000\r\n"
    "ExactBytes=655994\r\n"
    "InstallTo = Quillon\r\n"
    "BufSize = 80000\r\n"
    "ReadMeApp = xdg-open\r\n"
    "ReadMeFile = README.TXT\r\n"
    "Spaced = 1 000\r\n"
    "\r\n"
    "[files]\r\n"
    "Quillon Program Disk\r\n"
    " quillon\r\n"
    "\tQUILLON.PRF\r\n"
    "   \r\n"
    " samples\\SAMPLE.QLN charts\\SAMPLE.QLN\r\n"
    "Second Disk\r\n"
    " SAMPLE.TXT\r\n"
    "[PROGRAM MANAGER]\r\n"
    "Quillon,TESSALY\r\n"
    " +quillon,Quillon,+quillon,0\r\n"
    " +quillon +SAMPLE.QLN,Sample,+quillon,1\r\n"
    "[INI]\r\n"
    "[Quillon] {CLEAR}\r\n"
    "Rulers=1\r\n"
    "Status Bar=1\r\n"
    "File1=+SAMPLE.QLN\r\n"
    "[Extensions]\r\n"
    "qln=quillon.exe ^.qln\r\n";

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override { UseScript(kScript); }
};

TEST_F(ScriptTest, LinesSkipBlankLinesAndLeadingBlanksAndKnowIndentation)
{
    // Mixes LF, CRLF and a lone CR as line ends. Leading blanks are dropped but remembered as
    // indentation, trailing blanks stay, and the last line needs no line end.
    std::string text = "first\n\n  \t second\r\n\tthird  \rfourth";
    size_t pos = 0;
    ScriptLine line;
    std::vector<std::pair<std::string, bool>> got;
    while (SCR_ReadLine(text, &pos, &line))
        got.push_back({line.text, line.indented});
    std::vector<std::pair<std::string, bool>> want = {
        {"first", false}, {"second", true}, {"third  ", true}, {"fourth", false}};
    EXPECT_EQ(got, want);
}

TEST_F(ScriptTest, SectionsMatchTheWholeLineWithoutCase)
{
    EXPECT_TRUE(SCR_HasSection(kScript, "[FILES]"));
    EXPECT_TRUE(SCR_HasSection(kScript, "[header]"));
    EXPECT_FALSE(SCR_HasSection(kScript, "[FILE]"));
    // Text after the closing bracket means the line no longer matches as a section.
    EXPECT_FALSE(SCR_HasSection("[HEADER] extra\r\nNeedBytes=1\r\n", "[HEADER]"));
}

TEST_F(ScriptTest, KeyLookupQuirks)
{
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"NeedBytes", "1000000"},
        {"needbytes", "1000000"},
        {"ExactBytes", "655994"},
        {"InstallTo", "Quillon"},
        {"ReadMe", "xdg-open"},        // a prefix takes the first line that starts with it
        {"ReadMeFile", "README.TXT"},
        {"Missing", ""},
        {"Quillon", ""},               // lines of other sections are not looked at
    };
    for (const Case& c : cases)
        EXPECT_EQ(SCR_LookupKey(kScript, "[HEADER]", c.key), c.value) << c.key;
    // The whole run " = =-+" between key and value is skipped, not just the first equals sign.
    EXPECT_EQ(SCR_LookupKey("[HEADER]\r\nKey = =-+value\r\n", "[HEADER]", "Key"), "value");
}

TEST_F(ScriptTest, DecimalValues)
{
    EXPECT_EQ(SCR_Decimal32("1000000"), 1000000u);
    // The value "1 000" holds a blank, which makes the whole number 0 rather than 1.
    EXPECT_EQ(SCR_Decimal32(SCR_LookupKey(kScript, "[HEADER]", "Spaced")), 0u);
    EXPECT_EQ(SCR_Decimal32("12a"), 0u);
    // Large values wrap instead of failing: 4294967297 is 2^32 + 1, which leaves 1. In the same
    // way 80000 in 16 bits becomes 80000 - 65536 = 14464.
    EXPECT_EQ(SCR_Decimal32("4294967297"), 1u);
    EXPECT_EQ(SCR_Decimal16(SCR_HeaderKey(kScript, IDS_KEY_BUFSIZE)), (uint16_t)(80000 % 65536));
    EXPECT_EQ(SCR_Decimal32(""), 0u);
}

TEST_F(ScriptTest, FilesByDisk)
{
    std::vector<ScriptFile> files = SCR_Files(kScript);
    // Five indented lines give four files, because the one with only blanks is skipped.
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].diskLabel, "Quillon Program Disk");
    EXPECT_EQ(files[0].source, "quillon");
    // With one name on the line, the destination is the same as the source.
    EXPECT_EQ(files[0].dest, "quillon");
    EXPECT_EQ(files[1].source, "QUILLON.PRF");
    // Backslashes from the script come out as forward slashes.
    EXPECT_EQ(files[2].source, "samples/SAMPLE.QLN");
    EXPECT_EQ(files[2].dest, "charts/SAMPLE.QLN");
    EXPECT_EQ(files[3].diskLabel, "Second Disk");
    EXPECT_EQ(files[3].source, "SAMPLE.TXT");
}

TEST_F(ScriptTest, ProgramGroupsAndIniGroups)
{
    std::vector<ScriptProgramGroup> groups = SCR_ProgramGroups(kScript);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].params, "Quillon,TESSALY");
    ASSERT_EQ(groups[0].items.size(), 2u);
    // An item keeps its text unparsed, with only the indentation removed.
    EXPECT_EQ(groups[0].items[1], "+quillon +SAMPLE.QLN,Sample,+quillon,1");

    std::vector<ScriptIniGroup> ini = SCR_IniGroups(kScript);
    ASSERT_EQ(ini.size(), 2u);
    EXPECT_EQ(ini[0].name, "Quillon");
    // The {CLEAR} mark is split off the heading, so it sets the flag and does not become part of
    // the name.
    EXPECT_TRUE(ini[0].clear);
    ASSERT_EQ(ini[0].entries.size(), 3u);
    EXPECT_EQ(ini[0].entries[1].key, "Status Bar");
    EXPECT_EQ(ini[0].entries[2].value, "+SAMPLE.QLN");
    EXPECT_EQ(ini[1].name, "Extensions");
    EXPECT_FALSE(ini[1].clear);
    EXPECT_EQ(ini[1].entries[0].value, "quillon.exe ^.qln");
}

TEST_F(ScriptTest, OffersFollowTheSections)
{
    ScriptOffers all = SCR_Offers(kScript);
    EXPECT_TRUE(all.menu && all.readMe && all.settings);
    // An empty ReadMeFile counts as none, and a [FILES] section alone offers no choice.
    ScriptOffers none = SCR_Offers("[HEADER]\nReadMeFile=\n[FILES]\nDisk\n a\n");
    EXPECT_FALSE(none.menu || none.readMe || none.settings);
}

TEST_F(ScriptTest, PathsLeavingTheirFoldersAreRefused)
{
    // A path is refused when it is absolute or climbs above its start, as sub/../../x does, while
    // the dots in a..b are part of a plain name. Control characters give the other id and are
    // shown as a question mark. Bad names from [FILES] are reported with forward slashes, those
    // from PrivateIniFileName as written. The literal "\x01" "b" is split because b would
    // otherwise be read as another hex digit.
    struct Case {
        const char* script;
        int expected;
        const char* bad;
    } cases[] = {
        {"[FILES]\nD\n a b/c\n", 0, ""},
        {"[FILES]\nD\n /etc/passwd\n", IDS_SCRIPT_PATH, "/etc/passwd"},
        {"[FILES]\nD\n a \\etc\\x\n", IDS_SCRIPT_PATH, "/etc/x"},
        {"[FILES]\nD\n a ..\\..\\x\n", IDS_SCRIPT_PATH, "../../x"},
        {"[FILES]\nD\n sub/../../x\n", IDS_SCRIPT_PATH, "sub/../../x"},
        {"[FILES]\nD\n a..b\n", 0, ""},
        {"[HEADER]\nPrivateIniFileName = x\\..\\..\\evil.ini\n", IDS_SCRIPT_PATH, "x\\..\\..\\evil.ini"},
        {"[HEADER]\nPrivateIniFileName = conf\\q.ini\n", 0, ""},
        {"[FILES]\nD\n a\x01" "b\n", IDS_SCRIPT_NAME, "a?b"},
        {"[FILES]\nD\n a b\x7F\n", IDS_SCRIPT_NAME, "b?"},
        {"[HEADER]\nReadMeFile = READ\x1BME\n", IDS_SCRIPT_NAME, "READ?ME"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so an accepted script must leave it empty.
        std::string bad;
        EXPECT_EQ(SCR_CheckPaths(c.script, &bad), c.expected) << c.script;
        EXPECT_EQ(bad, c.bad) << c.script;
    }
}

}  // namespace
