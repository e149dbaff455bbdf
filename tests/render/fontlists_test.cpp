/*
 * Checks the texts and combo box lists a user picks font faces and sizes from. Sizes travel as
 * hundredths of a point, so 10.5 points is 1050, and the parse, format and raster rounding
 * functions are tested on plain values. The combo tests share a fixture that makes a real combo
 * box for each test. Fill functions or enumeration callbacks put strings into it, and items()
 * reads them back through messages.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/window.h"
#include "render/fontlists.h"

namespace {

TEST(FontSizeText, Parsing)
{
    // Result 0 means accepted, and hundredths is compared just for those rows. Digits after the
    // second decimal are cut, not rounded: 10.555 gives 1055, and 0.001 becomes 0, which is
    // refused like a typed zero. The upper limit 655.35 is 65535, the largest value a 16-bit size
    // holds.
    struct Case {
        const char* text;
        int result;
        int hundredths;
    } cases[] = {
        {"8", 0, 800},         {"10.5", 0, 1050},      {" 9 ", 0, 900},       {"10.55", 0, 1055},
        {"10.555", 0, 1055},   {".5", 0, 50},          {"7.", 0, 700},        {"655.35", 0, 65535},
        {"655.36", 3013, 0},   {"656", 3013, 0},       {"99999999999", 3013, 0}, {"0", 3013, 0},
        {"0.00", 3013, 0},     {"0.001", 3013, 0},     {"", 3013, 0},         {".", 3013, 0},
        {"1.2.3", 3013, 0},    {"12pt", 3013, 0},      {"-4", 3013, 0},       {"1 2", 3013, 0},
    };
    for (const Case& c : cases) {
        int h = 0;
        EXPECT_EQ(FONT_ParseSize(c.text, &h), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(h, c.hundredths) << c.text;
        }
    }
    int h = 0;
    EXPECT_EQ(FONT_ParseSize(nullptr, &h), 3013);
}

TEST(FontSizeText, Formatting)
{
    EXPECT_EQ(FONT_FormatSize(800), "8");
    EXPECT_EQ(FONT_FormatSize(1050), "10.5");
    // Formatting cuts to tenths: 1025 reads 10.2, and 1005 loses its last digit and the empty
    // decimal with it.
    EXPECT_EQ(FONT_FormatSize(1025), "10.2");
    EXPECT_EQ(FONT_FormatSize(1005), "10");
    EXPECT_EQ(FONT_FormatSize(65535), "655.3");
    // Sizes below 10 get a leading blank, which puts " 8.5" before "10" in a string sort.
    EXPECT_EQ(FONT_SizeListText(850), " 8.5");
    EXPECT_EQ(FONT_SizeListText(1000), "10");
    for (int size : {400, 850, 1000, 1250, 4800}) {
        int back = 0;
        ASSERT_EQ(FONT_ParseSize(FONT_FormatSize(size).c_str(), &back), 0);
        EXPECT_EQ(back, size / 10 * 10);
    }
}

TEST(FontSizeText, RasterSizesRoundToHalfPoints)
{
    // There are 20 twips to a point. The step to 10.5 comes between 205 and 206 twips (10.25 and
    // 10.3 points), the step to 11 between 212 and 213. So 213 twips, 10.65 points, goes up to 11
    // although 10.5 is nearer; plain nearest-half rounding fails this table.
    struct Case {
        int twips;
        int size;
    } cases[] = {{200, 1000}, {205, 1000}, {206, 1050}, {212, 1050}, {213, 1100}, {219, 1100}};
    for (const Case& c : cases)
        EXPECT_EQ(FONT_RasterSize(c.twips), c.size) << c.twips;
}

class ComboTest : public ::testing::Test {
protected:
    HWND combo = 0;
    void SetUp() override
    {
        combo = CreateWindow("COMBOBOX", "", WS_VISIBLE, 0, 0, 100, 100, 0, 0);
        ASSERT_NE(combo, 0);
    }
    // Destroys whatever combo holds at the end, so a test may replace the control.
    void TearDown() override { DestroyWindow(combo); }
    std::vector<std::string> items()
    {
        std::vector<std::string> out;
        int n = (int)SendMessage(combo, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i)
            out.push_back(SendMessageGetText(combo, CB_GETLBTEXT, (WPARAM)i));
        return out;
    }
};

TEST_F(ComboTest, FaceListDropsOnlyExactlyEqualNames)
{
    SendMessageText(combo, CB_ADDSTRING, 0, "Times New Roman");
    LOGFONT lf;
    TEXTMETRIC tm;
    // "Times" is a prefix of the listed name and must still be added, while the capitals differ in
    // case alone and are dropped. The callback returns 1 even for a dropped name, as 0 would end
    // the enumeration.
    for (const char* face : {"Times", "TIMES NEW ROMAN", "Times"}) {
        strcpy(lf.lfFaceName, face);
        EXPECT_EQ(FONT_FILLFACECOMBO(&lf, &tm, TRUETYPE_FONTTYPE, &combo), 1);
    }
    EXPECT_EQ(items(), (std::vector<std::string>{"Times New Roman", "Times"}));
}

TEST_F(ComboTest, FaceListOfTheReferenceContext)
{
    FONT_FillFaceCombo(combo);
    std::vector<std::string> faces = items();
    ASSERT_EQ((int)faces.size(), PLT_FontCatalogueCount());
    EXPECT_TRUE(FONT_FaceListed(combo, "helv"));
    EXPECT_TRUE(FONT_FaceListed(combo, "Courier New"));
    EXPECT_FALSE(FONT_FaceListed(combo, "Cour"));
}

TEST_F(ComboTest, ScalableFacesListTheStandardSizes)
{
    FONT_FillSizeCombo(combo, "Helv");
    EXPECT_EQ(items(), (std::vector<std::string>{"4", "6", "8", "10", "12", "14", "16", "18", "20", "24",
                                                 "28", "32", "36", "40", "48"}));
}

TEST_F(ComboTest, SortedSizeListPutsSmallSizesFirst)
{
    DestroyWindow(combo);
    // Sorting is a style given at creation, hence the new control. As plain strings "10" would
    // sort before "4".
    combo = CreateWindow("COMBOBOX", "", WS_VISIBLE | CBS_SORT, 0, 0, 100, 100, 0, 0);
    ASSERT_NE(combo, 0);
    FONT_FillSizeCombo(combo, "Times");
    EXPECT_EQ(items(), (std::vector<std::string>{"4", "6", "8", "10", "12", "14", "16", "18", "20", "24",
                                                 "28", "32", "36", "40", "48"}));
}

TEST_F(ComboTest, RasterFontsListTheirSizesAndMultiples)
{
    FontSizeList list;
    list.combo = combo;
    list.textCaps = TC_SA_INTEGER;
    LOGFONT lf;
    TEXTMETRIC tm;
    tm.tmHeight = 60;            // 12 points of character height on the 320 context
    tm.tmInternalLeading = 4;    // 56 units = 252 twips: 12.5 points
    EXPECT_EQ(FONT_FILLSIZECOMBO(&lf, &tm, RASTER_FONTTYPE, &list), 1);
    EXPECT_FALSE(list.complete);
    // 37.5 is three times the rounded size; three times 252 twips would be 37.8 points and round
    // to 38.
    EXPECT_EQ(items(), (std::vector<std::string>{"12.5", "25", "37.5"}));
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    list.textCaps = TC_SF_X_YINDEP;
    FONT_FILLSIZECOMBO(&lf, &tm, RASTER_FONTTYPE, &list);
    EXPECT_EQ(items(), (std::vector<std::string>{"12.5", "25"}));
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    // A freely scalable raster font gets the 15 standard sizes, and the callback returns 0 because
    // further fonts have nothing to add.
    list.textCaps = TC_SA_CONTIN;
    EXPECT_EQ(FONT_FILLSIZECOMBO(&lf, &tm, RASTER_FONTTYPE, &list), 0);
    EXPECT_TRUE(list.complete);
    EXPECT_EQ(items().size(), 15u);
}

}  // namespace
