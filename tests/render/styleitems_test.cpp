// Items of the style dialogs' lists as their owner-draw routine draws them.
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "render/boxdraw.h"
#include "render/styleitems.h"
#include "resources/editor.h"
#include "tests/platform/scriptguard.h"

namespace {

// Draws single list items into a small image and judges them by their pixels. Each draw() wipes
// the image white before it calls the owner-draw routine, so the counts that follow describe the
// last item alone. Frames, lines and tiles are tested by exact colour, text by how much of an area
// is no longer white. The last test fills a real combo box instead and reads back its item data.
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF GREY = RGB(128, 128, 128);
constexpr int W = 120;
constexpr int H = 20;

class StyleItemsTest : public DrivenTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the image lives wholly within
        // its span.
        DrivenTest::SetUp();
        RES_UseEditorResources();
        dc = PLT_CreateImageDC(W, H, 96);
    }
    void TearDown() override
    {
        DeleteDC(dc);
        DrivenTest::TearDown();
    }
    void draw(int list, DWORD value, UINT state = 0, int row = 0)
    {
        RECT all{0, 0, W, H};
        HBRUSH white = CreateSolidBrush(WHITE);
        FillRect(dc, &all, white);
        DeleteObject(white);
        DRAWITEMSTRUCT d;
        d.itemID = row;
        d.itemState = state;
        d.hDC = dc;
        d.rcItem = all;
        d.itemData = value;
        STYLE_DrawListItem(d, list);
    }
    // Right and bottom are exclusive, so the defaults cover the full image. A pixel counts on an
    // exact match, which leaves out the blended edges of smoothed text.
    int count(COLORREF c, int left = 0, int top = 0, int right = W, int bottom = H)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += GetPixel(dc, x, y) == c;
        return n;
    }
    // Pixels that are not white (text is drawn smoothed).
    int inked(int left, int top, int right, int bottom)
    {
        return (right - left) * (bottom - top) - count(WHITE, left, top, right, bottom);
    }
    HDC dc = 0;
};

TEST_F(StyleItemsTest, AColourIsASwatchInAFrame)
{
    draw(STYLE_LIST_COLOR, RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, W / 2, H / 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 4, H / 2), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(GetPixel(dc, 1, 1), WHITE);
}

TEST_F(StyleItemsTest, TheSelectedItemIsFramedInBlackAndTheFocusedInGrey)
{
    draw(STYLE_LIST_COLOR, WHITE, ODS_SELECTED);
    EXPECT_EQ(GetPixel(dc, 2, 2), BLACK);
    EXPECT_EQ(GetPixel(dc, W - 3, H - 3), BLACK);
    EXPECT_EQ(GetPixel(dc, 1, 1), WHITE);
    draw(STYLE_LIST_COLOR, WHITE, ODS_FOCUS);
    EXPECT_EQ(GetPixel(dc, 1, 1), GREY);
    EXPECT_EQ(GetPixel(dc, W - 2, H / 2), GREY);
    EXPECT_EQ(GetPixel(dc, 2, 2), WHITE);
    // Both states together give nested rings: grey one pixel in, black two pixels in, neither
    // hiding the other.
    draw(STYLE_LIST_COLOR, WHITE, ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(GetPixel(dc, 1, 1), GREY);
    EXPECT_EQ(GetPixel(dc, 2, 2), BLACK);
    // A closed box showing no value: only the frames.
    draw(STYLE_LIST_COLOR, BLACK, ODS_SELECTED, -1);
    // The value passed was black, so a white centre shows that no swatch was painted for row -1.
    EXPECT_EQ(GetPixel(dc, W / 2, H / 2), WHITE);
    EXPECT_EQ(GetPixel(dc, 2, H / 2), BLACK);
}

TEST_F(StyleItemsTest, ThicknessesDrawTheirTextAndALineOfTheirWidth)
{
    // At 96 pixels an inch: 4 pt (18 units) is 5 pixels, a hairline 1.
    auto lineHeight = [&](int width) {
        draw(STYLE_LIST_THICKNESS, (DWORD)width);
        // Column 110 lies well to the right of the text, so its black pixels are the height of the
        // sample line.
        int x = W - 10, n = 0;
        for (int y = 0; y < H; ++y)
            n += GetPixel(dc, x, y) == BLACK;
        return n;
    };
    EXPECT_EQ(lineHeight(0), 1);
    // Half of 4 pt is about 2.7 pixels, which rounds to 3.
    EXPECT_EQ(lineHeight(9), 3);
    EXPECT_EQ(lineHeight(18), 5);
    draw(STYLE_LIST_THICKNESS, 18);
    EXPECT_GT(inked(0, 0, 30, H), 5) << "its text";
}

TEST_F(StyleItemsTest, BrokenStylesAreSampleLinesAndNoneIsText)
{
    draw(STYLE_LIST_PENSTYLE, PS_SOLID);
    // The band is rows 9 to 11 around the middle. A solid line fills nearly all of the 120
    // columns; a dotted one must show clear gaps.
    int solid = count(BLACK, 0, H / 2 - 1, W, H / 2 + 2);
    draw(STYLE_LIST_PENSTYLE, PS_DOT);
    int dotted = count(BLACK, 0, H / 2 - 1, W, H / 2 + 2);
    EXPECT_GT(solid, 100);
    EXPECT_GT(dotted, 20);
    EXPECT_LT(dotted, solid * 3 / 4);
    draw(STYLE_LIST_PENSTYLE, PEN_STYLE_NONE);
    EXPECT_GT(inked(40, 0, 80, H), 10);
    EXPECT_EQ(inked(0, 0, 30, H), 0) << "centred";
}

TEST_F(StyleItemsTest, PatternsAreTheirTilesAndTheFirstTwoAreTexts)
{
    draw(STYLE_LIST_PATTERN, 3);   // PAT3: 55 AA ..., a checker
    // The area is 8 by 4, 32 pixels, so 16 dark and 16 light leave no room for a third colour.
    int dark = count(BLACK, 8, 8, 16, 12), light = count(WHITE, 8, 8, 16, 12);
    EXPECT_EQ(dark, 16);
    EXPECT_EQ(light, 16);
    draw(STYLE_LIST_PATTERN, FILL_SOLID);
    EXPECT_EQ(inked(0, 0, 30, H), 0);
    EXPECT_GT(inked(30, 0, 90, H), 10);
}

TEST_F(StyleItemsTest, ShadowsAreTheirPictures)
{
    draw(STYLE_LIST_SHADOW, SHADOW_LEFT);
    int left = count(BLACK);
    draw(STYLE_LIST_SHADOW, SHADOW_RIGHT);
    int right = count(BLACK);
    EXPECT_GT(left, 60);
    EXPECT_EQ(left, right);
    // The image still holds the right shadow here; its left half must carry a fair share of the
    // black too.
    EXPECT_GT(count(BLACK, 0, 0, W / 2, H), count(BLACK, W / 2, 0, W, H) / 4);
}

TEST_F(StyleItemsTest, ArrowShapesEndTheirSampleLine)
{
    draw(STYLE_LIST_ARROW, 0);
    int plain = count(BLACK);
    draw(STYLE_LIST_ARROW, 3);   // a filled triangle
    int filled = count(BLACK);
    draw(STYLE_LIST_ARROW, 2);   // the same triangle hollow
    int hollow = count(BLACK);
    EXPECT_GT(filled, hollow);
    EXPECT_GT(hollow, plain);
    // The hollow arrow was drawn last. More black in the right 20 columns than in the left 20 puts
    // the head at the right end.
    EXPECT_GT(count(BLACK, W - 20, 0, W, H), count(BLACK, 0, 0, 20, H));
}

TEST_F(StyleItemsTest, ADisabledListsItemsAreGreyed)
{
    draw(STYLE_LIST_COLOR, BLACK);
    int shown = count(BLACK);
    draw(STYLE_LIST_COLOR, BLACK, ODS_DISABLED);
    int greyed = count(BLACK);
    // Greying takes out roughly half of the black pixels, so a range is tested and not an exact
    // count.
    EXPECT_GT(greyed, shown / 3);
    EXPECT_LT(greyed, shown * 2 / 3);
}

TEST_F(StyleItemsTest, AListIsFilledWithItsValues)
{
    HWND parent = CreateWindow("STATIC", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0);
    HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 0, 0, 80, 200, parent, 7);
    STYLE_FillList(combo, STYLE_LIST_PATTERN);
    ASSERT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 33);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 0, 0), FILL_NONE);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), FILL_SOLID);
    // From row 2 on the value is the row less one: row 32 holds pattern 31.
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 32, 0), 31);
    // Filling again must replace the 33 patterns; added to them, the six thicknesses would make
    // 39.
    STYLE_FillList(combo, STYLE_LIST_THICKNESS);
    ASSERT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 5, 0), 18);
    DestroyWindow(parent);
}

}  // namespace
