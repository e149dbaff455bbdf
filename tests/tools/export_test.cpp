// qlntool export: each Copy To format from the command line, and the
// metafile read by another program (wmf2svg, when it is installed).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/testmain/testenv.h"
#include "tests/tools/toolrun.h"
#include "tests/testmain/wmfreader.h"

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file, so a caller
// cannot tell the two apart.
std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Tabs give the depth: Cy and Bo are under Ann, Di is under Cy. Di stands before Bo here but comes
// after him in level order, so the expected exports show which of the two orders was used.
const char OUTLINE[] = "\"Name\",\"Title\"\n"
                       "\"Ann\",\"Boss\"\n"
                       "\t-\"Cy\",\"Help\"\n"
                       "\t\t\"Di\",\"Dev\"\n"
                       "\t\"Bo\",\"Ast\"\n";

class Export : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder carries the test's name, so tests do not see each other's files.
        dir = TEST_MakeDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::ofstream(dir + "/in.txt", std::ios::binary) << OUTLINE;
    }
    // The quotes keep a tool path with blanks in one piece; args is left bare so that it splits
    // into separate arguments.
    int run(const std::string& args) { return TOOL_Run(dir, "'" + TOOL_QlnTool() + "' " + args); }
    std::string file(const std::string& name) { return slurp(dir + "/" + name); }
    std::string dir;
};

}  // namespace

TEST_F(Export, EachTextFormatOfEveryBoxInLevelOrder)
{
    ASSERT_EQ(0, run("export in.txt d.txt --as delimited")) << TOOL_Output(dir);
    EXPECT_EQ("\"Name\",\"Title\",\"Manager Name\"\r\n\"Ann\",\"Boss\",\"-top-\"\r\n\"Cy\",\"Help\",\"Ann\"\r\n"
              "\"Bo\",\"Ast\",\"Ann\"\r\n\"Di\",\"Dev\",\"Cy\"\r\n",
              file("d.txt"));
    ASSERT_EQ(0, run("export in.txt t.txt --as tab"));
    EXPECT_EQ("Name\tTitle\tManager Name\r\nAnn\tBoss\t-top-\r\nCy\tHelp\tAnn\r\nBo\tAst\tAnn\r\nDi\tDev\tCy\r\n",
              file("t.txt"));
    ASSERT_EQ(0, run("export in.txt f.txt --as fixed"));
    // Each column is as wide as its longest entry plus one blank, heading included: "Title" makes
    // the second column six wide, so "Boss" is followed by two blanks. The last column is padded
    // too.
    EXPECT_EQ("Name Title Manager Name \r\n"
              "Ann  Boss  -top-        \r\n"
              "Cy   Help  Ann          \r\n"
              "Bo   Ast   Ann          \r\n"
              "Di   Dev   Cy           \r\n",
              file("f.txt"));
}

TEST_F(Export, TheMetafileOfTheWholeChart)
{
    ASSERT_EQ(0, run("export in.txt chart.wmf --as wmf")) << TOOL_Output(dir);
    std::string bytes = file("chart.wmf");
    WMF_File f;
    // Asserted, because the checks below are pointless on a file the reader gave up on; f.error
    // names the reason.
    ASSERT_TRUE(WMF_Read(std::vector<uint8_t>(bytes.begin(), bytes.end()), &f)) << f.error;
    EXPECT_TRUE(f.placeable);
    // The reader computes its value by XOR over the ten words before the stored checksum.
    EXPECT_EQ(f.checksumComputed, f.checksum);
    EXPECT_EQ(320, f.unitsPerInch);
    // Two lines of text in each of the four boxes.
    EXPECT_EQ(8u, WMF_Records(f, 0x0521).size());
}

TEST_F(Export, AnotherProgramReadsTheMetafileWithTheBoxesTexts)
{
    // Skipped rather than failed, since the converter is a separate program that a machine may
    // lack.
    if (std::system("command -v wmf2svg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
    ASSERT_EQ(0, run("export in.txt chart.wmf --as wmf"));
    ASSERT_EQ(0, TOOL_Run(dir, "wmf2svg -o chart.svg chart.wmf")) << TOOL_Output(dir);
    std::string svg = file("chart.svg");
    ASSERT_NE(std::string::npos, svg.find("<svg")) << svg.substr(0, 200);
    // The closing tag is part of the search so that a short text is not found inside a longer one:
    // ">Bo</text>" does not match ">Boss</text>".
    for (const char* text : {"Ann", "Boss", "Cy", "Help", "Di", "Dev", "Bo", "Ast"})
        EXPECT_NE(std::string::npos, svg.find(std::string(">") + text + "</text>")) << text;
}

TEST_F(Export, BadArgumentsAndFailuresExitOne)
{
    // The first four runs have wrong arguments: no format, an unknown format, no output name, two
    // output names. The later two have good arguments but a file that cannot be opened or created.
    EXPECT_EQ(1, run("export in.txt x.txt"));
    EXPECT_EQ(1, run("export in.txt x.txt --as csv"));
    EXPECT_EQ(1, run("export in.txt --as tab"));
    EXPECT_EQ(1, run("export in.txt x.txt y.txt --as tab"));
    EXPECT_EQ(1, run("export missing.txt x.txt --as tab"));
    // The message is read before the next run, as each check is about the run just above it.
    EXPECT_NE(std::string::npos, TOOL_Output(dir).find("Cannot open file.")) << TOOL_Output(dir);
    EXPECT_EQ(1, run("export in.txt no/such/x.txt --as tab"));
    EXPECT_NE(std::string::npos, TOOL_Output(dir).find("Cannot create file.")) << TOOL_Output(dir);
    // Holds if x.txt is absent or empty, since slurp returns an empty string for both.
    EXPECT_EQ(std::string(), file("x.txt"));
}
