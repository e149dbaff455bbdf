// qlntool convert on big organizations: --fit without a question, the line
// saying what changed, delimited text with its manager column.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/testchart/organization.h"
#include "tests/testmain/testenv.h"
#include "tests/tools/toolrun.h"

namespace {

class BigChartTool : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        dir = TEST_MakeDir(std::string("big-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    int tool(const std::string& args) { return TOOL_Run(dir, "'" + TOOL_QlnTool() + "' " + args); }
    std::string output() { return TOOL_Output(dir); }
    bool exists(const std::string& name) { return std::filesystem::exists(dir + "/" + name); }
    // The numbers of "box" lines of a dump, and the first of them with that value.
    int dumpedBoxes(const std::string& file)
    {
        if (tool("dump " + file) != 0)
            return -1;
        std::istringstream in(output());
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.rfind("box ", 0) == 0;
        return n;
    }
};

TEST_F(BigChartTool, ConvertFitsASeededThreeThousandBoxOutlineOnlyWhenAsked)
{
    write("org.txt", TC_OrganizationOutline(TC_Organization(3000, 11)));
    EXPECT_EQ(tool("convert org.txt org.qln"), 1);
    EXPECT_EQ(output(), "qlntool convert: org.txt: Unable to complete operation. Resulting chart would exceed "
                        "maximum chart size.\n");
    EXPECT_FALSE(exists("org.qln"));

    ASSERT_EQ(tool("convert --fit org.txt org.qln"), 0) << output();
    std::string said = output();
    EXPECT_EQ(said.rfind("To fit the chart, ", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1);
    EXPECT_EQ(dumpedBoxes("org.qln"), 3000);
    // The chart file keeps the arrangement: it opens without fitting again.
    EXPECT_EQ(tool("convert org.qln back.txt"), 0) << output();
    EXPECT_EQ(output(), "");
}

TEST_F(BigChartTool, ConvertReadsDelimitedTextByItsManagerColumn)
{
    write("people.csv", "Name,Title,Boss\r\nAnn,Boss,\r\nBo,\"Dev, lead\",Ann\r\n");
    EXPECT_EQ(tool("convert people.csv people.qln"), 1);
    EXPECT_NE(output().find("The heading names no manager column"), std::string::npos) << output();
    ASSERT_EQ(tool("convert --manager-column boss people.csv people.qln"), 0) << output();
    EXPECT_EQ(dumpedBoxes("people.qln"), 2);
    EXPECT_NE(output().find("values=\"Bo\",\"Dev, lead\""), std::string::npos) << output();

    // Rows that cannot be placed are all named, and no chart is written.
    write("bad.csv", "Name,Manager\nAnn,\nBo,Zed\nCy,Cy\n");
    EXPECT_EQ(tool("convert bad.csv bad.qln"), 1);
    EXPECT_EQ(output(), "qlntool convert: bad.csv: Unable to complete import. These rows cannot be placed:\n"
                        "Line 3: the manager \"Zed\" is not in the file.\n"
                        "Line 4: the row names itself as its manager.\n");
    EXPECT_FALSE(exists("bad.qln"));

    // What the import changed goes to the error output; the chart is written.
    write("names.csv", "Name,Manager\nAnn,\nJ\xC5\x82ody,Ann\n");
    ASSERT_EQ(tool("convert names.csv names.qln"), 0);
    EXPECT_NE(output().find("replaced with \"?\" (lines 3)"), std::string::npos) << output();
}

TEST_F(BigChartTool, ConvertRefusesUnknownOptions)
{
    write("people.csv", "Name,Manager\nAnn,\n");
    EXPECT_EQ(tool("convert --fast people.csv x.qln"), 1);
    EXPECT_EQ(tool("convert --manager-column"), 1);
    EXPECT_EQ(tool("convert --fit people.csv"), 1);
    EXPECT_FALSE(exists("x.qln"));
}

}  // namespace
