// qlntool print: a chart of four pages to a PDF of four pages of the chart's
// paper, titled as the job; --info the information pages. Read back with
// pdfinfo (poppler-utils) when it is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/chartfile.h"
#include "tests/testchart/testchart.h"
#include "tests/testmain/testenv.h"
#include "tests/tools/toolrun.h"

namespace {

// Sixteen subordinates across and a chain eleven deep: two pages by two.
std::string fourPageOutline()
{
    // Makes 28 boxes in all: the top, 16 subordinates and 11 in the chain.
    std::string s = "\"Name\",\"Title\"\n\"Top\",\"Chief\"\n";
    for (int i = 0; i < 16; i++)
        s += "\t\"Sub" + std::to_string(i) + "\",\"Staff\"\n";
    // Deep0 has two tabs and so falls under Sub15, the last one-tab line; each further line has
    // one tab more and reports to the line before it.
    for (int d = 0; d < 11; d++)
        s += std::string((size_t)d + 2, '\t') + "\"Deep" + std::to_string(d) + "\",\"Staff\"\n";
    return s;
}

class PrintTool : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        dir = TEST_MakeDir(std::string("print-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::ofstream(dir + "/chart.txt", std::ios::binary) << fourPageOutline();
    }
    int run(const std::string& command) { return TOOL_Run(dir, command); }
    int tool(const std::string& args) { return run("'" + TOOL_QlnTool() + "' " + args); }
    std::string output() { return TOOL_Output(dir); }
    // The value of a pdfinfo field ("Pages", "Title", "Page size").
    std::string info(const std::string& file, const std::string& field)
    {
        // Runs pdfinfo through the same helper as the tool, so output() afterwards holds pdfinfo's
        // text and no longer the tool's. A failed run and an absent field both give an empty
        // string, which fails the caller's comparison.
        if (run("pdfinfo '" + file + "'") != 0)
            return "";
        std::istringstream in(output());
        for (std::string line; std::getline(in, line);)
            if (line.rfind(field + ":", 0) == 0) {
                // Steps over the padding after the colon: for "Pages:    4" the search starts at
                // index 6 and the value is "4".
                size_t v = line.find_first_not_of(' ', field.size() + 1);
                return v == std::string::npos ? "" : line.substr(v);
            }
        return "";
    }
    static bool havePdfinfo() { return std::system("command -v pdfinfo >/dev/null 2>&1") == 0; }
};

TEST_F(PrintTool, AFourPageChartGivesFourPagesOfItsPaper)
{
    ASSERT_EQ(tool("print chart.txt chart.pdf"), 0) << output();
    ASSERT_TRUE(std::filesystem::exists(dir + "/chart.pdf"));
    // Comes after the checks on the exit code and the file, so those still count on a machine
    // without pdfinfo.
    if (!havePdfinfo())
        GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_EQ(info("chart.pdf", "Pages"), "4");
    EXPECT_EQ(info("chart.pdf", "Title"), "Quillon: Printing");
    // Compares the beginning only, because pdfinfo may add a paper name after the size. At 72
    // points to the inch this is 11 by 8.5 inches, letter paper lying on its side.
    EXPECT_EQ(info("chart.pdf", "Page size").rfind("792 x 612 pts", 0), 0u);
}

TEST_F(PrintTool, InfoPrintsTheInformationPages)
{
    ASSERT_EQ(tool("print chart.txt info.pdf --info"), 0) << output();
    if (!havePdfinfo())
        GTEST_SKIP() << "pdfinfo is not installed";
    // 28 boxes of four rows: more than one page.
    EXPECT_GE(std::atoi(info("info.pdf", "Pages").c_str()), 2);
    EXPECT_EQ(info("info.pdf", "Title"), "Quillon: Printing");
}

TEST_F(PrintTool, InfoPrintsTheNotesOfTheBoxes)
{
    // The chart is built in memory and written as a chart file, because the outline made in SetUp
    // carries no notes.
    TestChart tc;
    ASSERT_TRUE(tc.open(TC_FULL_CHART));
    TC_Tree t = tc.tree("Ada{Jon}");
    tc.note(t["Jon"], "Owns the budget.");
    ASSERT_EQ(CHF_WriteChart(tc.doc, dir + "/noted.qln"), 0);
    tc.close();
    ASSERT_EQ(tool("print noted.qln noted.pdf --info"), 0) << output();
    if (run("command -v pdftotext >/dev/null") != 0)
        GTEST_SKIP() << "pdftotext is not installed";
    // The "-" sends the extracted text to standard output, where output() can pick it up.
    ASSERT_EQ(run("pdftotext noted.pdf -"), 0);
    EXPECT_NE(output().find("Owns the budget."), std::string::npos) << output();
}

TEST_F(PrintTool, BadArgumentsAndFilesWriteNoPdf)
{
    // Wrong arguments exit with 2, while a file that cannot be read or written exits with 1.
    EXPECT_EQ(tool("print chart.txt"), 2);
    EXPECT_EQ(tool("print chart.txt a.pdf b.pdf"), 2);
    EXPECT_EQ(tool("print missing.qln out.pdf"), 1);
    EXPECT_EQ(tool("print chart.txt missing/out.pdf"), 1);
    // out.pdf is the name given with the missing input, so this shows that a failed read leaves no
    // PDF behind.
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.pdf"));
}

}  // namespace
