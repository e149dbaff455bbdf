// qlntool render: a chart drawn through the paint pass into a PNG file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/gdi.h"
#include "platform/image.h"
#include "tests/testmain/testenv.h"
#include "tests/tools/toolrun.h"

namespace {

constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);

// Two reports under one box, so there is a line below the top box for the pixel tests to find.
const char OUTLINE[] = "\"Name\",\"Title\"\n"
                       "\"Ann\",\"Boss\"\n"
                       "\t\"Bo\",\"Ast\"\n"
                       "\t\"Cy\",\"Dev\"\n";

// Each test gets its own folder with chart.txt in it. Every command replaces out.txt, so what a
// test needs from one command has to be read before it runs the next.
class RenderTool : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        dir = TEST_MakeDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::ofstream(dir + "/chart.txt", std::ios::binary) << OUTLINE;
    }
    // Exit status of qlntool with these arguments; its output goes to out.txt.
    int tool(const std::string& args) { return TOOL_Run(dir, "'" + TOOL_QlnTool() + "' " + args); }
    int run(const std::string& command) { return TOOL_Run(dir, command); }
    std::string read(const std::string& name)
    {
        std::ifstream f(dir + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // What the last command printed, with its error output mixed in.
    std::string output() { return TOOL_Output(dir); }
    // The numbers after "key=" in the first dump line that starts with `word`.
    std::vector<int> dumped(const std::string& word, const std::string& key)
    {
        std::istringstream in(output());
        for (std::string line; std::getline(in, line);) {
            // The space before the key and the '=' after it keep a key from matching the end or
            // the start of a longer one.
            size_t at = line.find(" " + key + "=");
            if (line.rfind(word + " ", 0) != 0 || at == std::string::npos)
                continue;
            std::vector<int> values;
            // Skips the space, the key and the '='. From "page=3520,2720 margins=..." the loop
            // reads 3520, steps over the comma, reads 2720 and stops at the space.
            std::istringstream nums(line.substr(at + key.size() + 2));
            for (int v; nums >> v;) {
                values.push_back(v);
                if (nums.peek() != ',')
                    break;
                nums.get();
            }
            return values;
        }
        // No line matched. The size checks in the tests catch this before a value is indexed.
        return {};
    }
};

// Chart units to pixels at dpi, rounded.
int pixels(int units, int dpi) { return (units * dpi + 160) / 320; }

TEST_F(RenderTool, ThePagesWithTheirLinesAtActualSizeForTheResolution)
{
    ASSERT_EQ(tool("dump chart.txt"), 0) << output();
    // Read now, as the render calls below overwrite the dump in out.txt.
    std::vector<int> page = dumped("chart", "page"), margins = dumped("chart", "margins");
    std::vector<int> box = dumped("box", "bounds");
    ASSERT_EQ(page.size(), 2u);
    ASSERT_EQ(margins.size(), 4u);
    ASSERT_EQ(box.size(), 4u);
    // One page: the printable area, and one pixel for the far boundaries.
    int w = page[0] - margins[0] - margins[2], h = page[1] - margins[1] - margins[3];
    // The box must have a width and lie inside the page, or the pixels sampled below would say
    // nothing about it.
    ASSERT_GT(box[2], box[0]);
    ASSERT_LE(box[2], w);
    for (int dpi : {96, 192}) {
        // 96 is asked for by leaving --dpi out, so the default resolution is covered as well.
        std::string args = dpi == 96 ? "render chart.txt out.png --page-lines"
                                     : "render chart.txt out.png --page-lines --dpi 192";
        ASSERT_EQ(tool(args), 0) << output();
        HDC png = PLT_LoadPNGImageDC((dir + "/out.png").c_str());
        ASSERT_TRUE(png) << dpi;
        // A printable width of 3040 units gives 3040 * 96 / 320 = 912 pixels, so 913 with the far
        // boundary, and 1825 at 192 dpi.
        EXPECT_EQ(GetDeviceCaps(png, HORZRES), pixels(w, dpi) + 1) << dpi;
        EXPECT_EQ(GetDeviceCaps(png, VERTRES), pixels(h, dpi) + 1) << dpi;
        EXPECT_EQ(GetDeviceCaps(png, LOGPIXELSX), dpi);
        int left = pixels(box[0], dpi), top = pixels(box[1], dpi);
        int right = pixels(box[2], dpi), bottom = pixels(box[3], dpi);
        int midY = (top + bottom) / 2, midX = (left + right) / 2;
        // The top box: black hairline border, white fill, the page white around it.
        EXPECT_EQ(GetPixel(png, left, midY), BLACK) << dpi;
        // The right and bottom bounds lie just outside the box, so its last column is right - 1
        // and its last row bottom - 1.
        EXPECT_EQ(GetPixel(png, right - 1, midY), BLACK) << dpi;
        EXPECT_EQ(GetPixel(png, midX, bottom - 1), BLACK) << dpi;
        EXPECT_EQ(GetPixel(png, left + 2, top + 2), WHITE) << dpi;
        EXPECT_EQ(GetPixel(png, right - 3, bottom - 3), WHITE) << dpi;
        EXPECT_EQ(GetPixel(png, left - 2, midY), WHITE) << dpi;
        // A line goes down from the middle of its bottom edge to the others.
        int below = 0;
        // Looks at five columns around the middle, because rounding may put the line a pixel or so
        // beside midX.
        for (int x = midX - 2; x <= midX + 2; x++)
            below += GetPixel(png, x, bottom + 2) == BLACK;
        EXPECT_GT(below, 0) << dpi;
        DeleteDC(png);
    }
}

TEST_F(RenderTool, BadArgumentsAndFilesWriteNoPicture)
{
    // Wrong arguments end with 2. A chart that cannot be opened, as in the last call, ends with 1.
    EXPECT_EQ(tool("render chart.txt out.png --dpi 0"), 2);
    EXPECT_EQ(tool("render chart.txt out.png --dpi 5000"), 2);
    EXPECT_EQ(tool("render chart.txt"), 2);
    EXPECT_EQ(tool("render chart.txt out.png --size 0"), 2);
    EXPECT_EQ(tool("render chart.txt out.png --pages 2"), 2);
    // Each option here is valid alone; it is the combination that is refused. The same goes for
    // --size with a PDF.
    EXPECT_EQ(tool("render chart.txt out.png --pages all --page-lines"), 2);
    EXPECT_EQ(tool("render chart.txt out.pdf --size 64"), 2);
    EXPECT_EQ(tool("render chart.txt out.bmp"), 2);
    EXPECT_EQ(tool("render chart.txt out.png --format gif"), 2);
    EXPECT_EQ(tool("render missing.qln out.png"), 1);
    for (const char* f : {"out.png", "out.pdf", "out.bmp"})
        EXPECT_FALSE(std::filesystem::exists(dir + "/" + f)) << f;
}

// Whether every pixel of the row (or column) is white.
bool whiteLine(HDC png, bool row, int at)
{
    int n = GetDeviceCaps(png, row ? HORZRES : VERTRES);
    // For a row i runs along x and at is the y; for a column they change places. The first pixel
    // that is not white ends the search.
    for (int i = 0; i < n; i++)
        if (GetPixel(png, row ? i : at, row ? at : i) != WHITE)
            return false;
    return true;
}

TEST_F(RenderTool, APictureIsTheChartAsPrintedWithoutPageLines)
{
    ASSERT_EQ(tool("dump chart.txt"), 0) << output();
    std::vector<int> page = dumped("chart", "page"), margins = dumped("chart", "margins");
    ASSERT_EQ(tool("render chart.txt out.png"), 0) << output();
    HDC png = PLT_LoadPNGImageDC((dir + "/out.png").c_str());
    ASSERT_TRUE(png);
    int w = GetDeviceCaps(png, HORZRES), h = GetDeviceCaps(png, VERTRES);
    // The chart with a border, smaller than the page it is on.
    EXPECT_LT(w, pixels(page[0] - margins[0] - margins[2], 96));
    // No page boundary at the edges; the boxes are drawn inside.
    EXPECT_TRUE(whiteLine(png, true, 0));
    EXPECT_TRUE(whiteLine(png, true, h - 1));
    EXPECT_TRUE(whiteLine(png, false, 0));
    EXPECT_TRUE(whiteLine(png, false, w - 1));
    // A blank picture would pass the four edge checks, so the middle row must have something on
    // it.
    EXPECT_FALSE(whiteLine(png, true, h / 2));
    DeleteDC(png);
}

TEST_F(RenderTool, ThumbnailsFitTheRequestedSize)
{
    for (int size : {64, 256}) {
        // The name thumb has no extension to tell the file type, so --format has to.
        ASSERT_EQ(tool("render chart.txt thumb --format png --size " + std::to_string(size)), 0) << output();
        HDC png = PLT_LoadPNGImageDC((dir + "/thumb").c_str());
        ASSERT_TRUE(png) << size;
        int w = GetDeviceCaps(png, HORZRES), h = GetDeviceCaps(png, VERTRES);
        // The longer side must meet the size exactly. The shorter must be over a quarter of it,
        // more than 16 pixels for 64, so the chart is not squeezed to a strip.
        EXPECT_EQ(std::max(w, h), size);
        EXPECT_GT(std::min(w, h), size / 4);
        EXPECT_FALSE(whiteLine(png, true, h / 2)) << size;
        DeleteDC(png);
    }
    ASSERT_EQ(tool("render chart.txt thumb.svg --size 100"), 0) << output();
    std::string svg = read("thumb.svg");
    // Either side may be the longer one, so it is enough that one of them is 100.
    EXPECT_TRUE(svg.find("width=\"100\"") != std::string::npos || svg.find("height=\"100\"") != std::string::npos)
        << svg.substr(0, 300);
}

// The installer's thumbnailer command, run as a file manager runs it: the
// output file has no extension of its own, and the PNG fits the size asked.
TEST_F(RenderTool, TheInstalledThumbnailerCommandMakesAPng)
{
    // The command is taken from the installer's own source, so a change there is tested here
    // without a copy to keep in step.
    std::ifstream in(TEST_SourcePath("resources/install/install.script.in"), std::ios::binary);
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = script.find("[Thumbnailers]\nqln=");
    ASSERT_NE(at, std::string::npos);
    // 19 is the length of the marker: 14 for the section name in its brackets, 1 for the line end
    // and 4 for "qln=". The command is the rest of that line.
    std::string command = script.substr(at + 19, script.find('\n', at + 19) - (at + 19));
    ASSERT_EQ(command.rfind("+qlntool ", 0), 0u) << command;
    ASSERT_EQ(tool("convert chart.txt chart.qln"), 0) << output();
    // Keeps the slash at the end, as the folder takes the place of the '+' directly before
    // "qlntool". The shell joins the quoted folder and the bare name into one word.
    std::string folder = TOOL_QlnTool().substr(0, TOOL_QlnTool().rfind('/') + 1);
    // Fills in the first place where the code stands. A code that is not there fails the test, but
    // the ASSERT leaves just this lambda.
    auto replace = [&](const std::string& code, const std::string& by) {
        size_t p = command.find(code);
        ASSERT_NE(p, std::string::npos) << code;
        command.replace(p, code.size(), by);
    };
    replace("+", "'" + folder + "'");
    replace("%i", "'" + dir + "/chart.qln'");
    replace("%o", "'" + dir + "/gnome-thumbnail-1'");
    replace("%s", "128");
    // Goes through run and not tool, since the command already names the program.
    ASSERT_EQ(run(command), 0) << command << "\n" << output();
    HDC png = PLT_LoadPNGImageDC((dir + "/gnome-thumbnail-1").c_str());
    ASSERT_TRUE(png);
    EXPECT_EQ(std::max(GetDeviceCaps(png, HORZRES), GetDeviceCaps(png, VERTRES)), 128);
    DeleteDC(png);
}

TEST_F(RenderTool, SvgIsXmlWithEveryBoxText)
{
    ASSERT_EQ(tool("render chart.txt out.svg"), 0) << output();
    std::string svg = read("out.svg");
    ASSERT_EQ(svg.rfind("<?xml", 0), 0u);
    // The tags belong to the search text: without them "Bo" would also be found in "Boss".
    for (const char* text : {">Ann</text>", ">Boss</text>", ">Bo</text>", ">Ast</text>", ">Cy</text>", ">Dev</text>"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    EXPECT_EQ(svg.find("stroke-dasharray"), std::string::npos);   // no dotted page lines
    // The checks above need no other program. Without xmllint the test ends here, and the page
    // line check at the end is skipped too.
    if (run("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed";
    ASSERT_EQ(run("xmllint --noout out.svg"), 0) << output();
    ASSERT_EQ(run("xmllint --xpath \"//*[local-name()='text']/text()\" out.svg"), 0) << output();
    std::istringstream lines(output());
    std::vector<std::string> texts;
    for (std::string line; std::getline(lines, line);)
        texts.push_back(line);
    // The order in which the texts are drawn is not tested, so they are sorted to match the list
    // below.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Ann", "Ast", "Bo", "Boss", "Cy", "Dev"}));
    // With the page lines asked for, they are there.
    ASSERT_EQ(tool("render chart.txt lines.svg --page-lines"), 0) << output();
    EXPECT_NE(read("lines.svg").find("stroke-dasharray"), std::string::npos);
}

TEST_F(RenderTool, PdfIsOnePictureOrThePrintedPagesWithTextAsText)
{
    ASSERT_EQ(tool("render chart.txt out.pdf"), 0) << output();
    EXPECT_EQ(read("out.pdf").rfind("%PDF", 0), 0u);
    // Sixteen reports across and a chain eleven deep: four pages of landscape letter.
    std::string big = "\"Name\",\"Title\"\n\"Top\",\"Chief\"\n";
    // Sixteen boxes with one tab, side by side under Top.
    for (int i = 0; i < 16; i++)
        big += "\t\"Sub" + std::to_string(i) + "\",\"Staff\"\n";
    // Deep0 has two tabs and so goes under Sub15, the last box before it. Each further box is one
    // tab deeper, down to Deep10 with twelve.
    for (int d = 0; d < 11; d++)
        big += std::string((size_t)d + 2, '\t') + "\"Deep" + std::to_string(d) + "\",\"Staff\"\n";
    std::ofstream(dir + "/big.txt", std::ios::binary) << big;
    ASSERT_EQ(tool("render big.txt pages.pdf --pages all"), 0) << output();
    ASSERT_EQ(tool("render big.txt page.svg --pages all"), 0) << output();
    // With --pages all an SVG becomes one file per page, the page number set before the extension:
    // page.svg gives page-1.svg to page-4.svg.
    for (int i = 1; i <= 4; i++)
        EXPECT_TRUE(std::filesystem::exists(dir + "/page-" + std::to_string(i) + ".svg")) << i;
    EXPECT_FALSE(std::filesystem::exists(dir + "/page-5.svg"));
    if (run("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils is not installed";
    ASSERT_EQ(run("pdfinfo out.pdf"), 0);
    EXPECT_NE(output().find("Pages:           1"), std::string::npos) << output();
    // The '-' sends the text to standard output, which the shell puts into out.txt for output() to
    // read.
    ASSERT_EQ(run("pdftotext out.pdf -"), 0);
    for (const char* text : {"Ann", "Boss", "Bo", "Ast", "Cy", "Dev"})
        EXPECT_NE(output().find(text), std::string::npos) << text;
    ASSERT_EQ(run("pdfinfo pages.pdf"), 0);
    EXPECT_NE(output().find("Pages:           4"), std::string::npos) << output();
    // Letter paper on its side, 11 by 8.5 inches at 72 points to the inch.
    EXPECT_NE(output().find("Page size:       792 x 612 pts"), std::string::npos) << output();
    ASSERT_EQ(run("pdftotext pages.pdf -"), 0);
    // The deepest box: its text is there only if the bottom of the chart reached the pages.
    EXPECT_NE(output().find("Deep10"), std::string::npos);
}

}  // namespace
