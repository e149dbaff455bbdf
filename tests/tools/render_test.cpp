// qlntool render: a chart drawn through the paint pass into a PNG file.
#include <gtest/gtest.h>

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

const char OUTLINE[] = "\"Name\",\"Title\"\n"
                       "\"Ann\",\"Boss\"\n"
                       "\t\"Bo\",\"Ast\"\n"
                       "\t\"Cy\",\"Dev\"\n";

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
    std::string output() { return TOOL_Output(dir); }
    // The numbers after "key=" in the first dump line that starts with `word`.
    std::vector<int> dumped(const std::string& word, const std::string& key)
    {
        std::istringstream in(output());
        for (std::string line; std::getline(in, line);) {
            size_t at = line.find(" " + key + "=");
            if (line.rfind(word + " ", 0) != 0 || at == std::string::npos)
                continue;
            std::vector<int> values;
            std::istringstream nums(line.substr(at + key.size() + 2));
            for (int v; nums >> v;) {
                values.push_back(v);
                if (nums.peek() != ',')
                    break;
                nums.get();
            }
            return values;
        }
        return {};
    }
};

// Chart units to pixels at dpi, rounded.
int pixels(int units, int dpi) { return (units * dpi + 160) / 320; }

TEST_F(RenderTool, ThePagesAtActualSizeForTheResolution)
{
    ASSERT_EQ(tool("dump chart.txt"), 0) << output();
    std::vector<int> page = dumped("chart", "page"), margins = dumped("chart", "margins");
    std::vector<int> box = dumped("box", "bounds");
    ASSERT_EQ(page.size(), 2u);
    ASSERT_EQ(margins.size(), 4u);
    ASSERT_EQ(box.size(), 4u);
    // One page: the printable area, and one pixel for the far boundaries.
    int w = page[0] - margins[0] - margins[2], h = page[1] - margins[1] - margins[3];
    ASSERT_GT(box[2], box[0]);
    ASSERT_LE(box[2], w);
    for (int dpi : {96, 192}) {
        std::string args = dpi == 96 ? "render chart.txt out.png" : "render chart.txt out.png --dpi 192";
        ASSERT_EQ(tool(args), 0) << output();
        HDC png = PLT_LoadPNGImageDC((dir + "/out.png").c_str());
        ASSERT_TRUE(png) << dpi;
        EXPECT_EQ(GetDeviceCaps(png, HORZRES), pixels(w, dpi) + 1) << dpi;
        EXPECT_EQ(GetDeviceCaps(png, VERTRES), pixels(h, dpi) + 1) << dpi;
        EXPECT_EQ(GetDeviceCaps(png, LOGPIXELSX), dpi);
        int left = pixels(box[0], dpi), top = pixels(box[1], dpi);
        int right = pixels(box[2], dpi), bottom = pixels(box[3], dpi);
        int midY = (top + bottom) / 2, midX = (left + right) / 2;
        // The top box: black hairline border, white fill, the page white around it.
        EXPECT_EQ(GetPixel(png, left, midY), BLACK) << dpi;
        EXPECT_EQ(GetPixel(png, right - 1, midY), BLACK) << dpi;
        EXPECT_EQ(GetPixel(png, midX, bottom - 1), BLACK) << dpi;
        EXPECT_EQ(GetPixel(png, left + 2, top + 2), WHITE) << dpi;
        EXPECT_EQ(GetPixel(png, right - 3, bottom - 3), WHITE) << dpi;
        EXPECT_EQ(GetPixel(png, left - 2, midY), WHITE) << dpi;
        // A line goes down from the middle of its bottom edge to the others.
        int below = 0;
        for (int x = midX - 2; x <= midX + 2; x++)
            below += GetPixel(png, x, bottom + 2) == BLACK;
        EXPECT_GT(below, 0) << dpi;
        DeleteDC(png);
    }
}

TEST_F(RenderTool, BadArgumentsAndFilesWriteNoPicture)
{
    EXPECT_EQ(tool("render chart.txt out.png --dpi 0"), 2);
    EXPECT_EQ(tool("render chart.txt out.png --dpi 5000"), 2);
    EXPECT_EQ(tool("render chart.txt"), 2);
    EXPECT_EQ(tool("render missing.qln out.png"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.png"));
}

}  // namespace
