/*
 * Checks how a font description becomes a printer font and how the screen font is then derived
 * from it. The printer match comes first, because the derivation takes its LOGFONT as input and
 * copies measured height and average width rather than the requested size. Results are judged by
 * the platform's text metrics, and the size-matching callback is also driven by hand with invented
 * raster fonts.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

#include "platform/font.h"
#include "render/fontmatch.h"

namespace {

// Builds a description with the default colour. Size is in hundredths of a point and must fit 16
// bits.
FontDesc Desc(const char* face, int size, int style = 0)
{
    FontDesc d;
    strncpy(d.face, face, FONT_FACE_SIZE - 1);
    d.size = (WORD)size;
    d.style = (BYTE)style;
    return d;
}

TEST(FontMatch, CharacterHeightIsTheRequestedSize)
{
    for (const char* face : {"Helv", "Times", "Courier"}) {
        for (int size : {600, 800, 1000, 1200, 2400}) {
            LOGFONT lf;
            FONT_MatchPrinterLogFont(Desc(face, size), &lf);
            TEXTMETRIC tm;
            PLT_FontMetrics(lf, &tm);
            int target = FONT_SizeToHeight(size);
            // Cell height less internal leading is the character height, which is what a point
            // size stands for. One unit of rounding is allowed.
            EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, target, 1) << face << size;
            EXPECT_GT(lf.lfHeight, target) << face << size;   // the cell includes the leading
            EXPECT_STREQ(lf.lfFaceName, face);
        }
    }
}

TEST(FontMatch, StyleBitsAndClamping)
{
    LOGFONT lf;
    FONT_MatchPrinterLogFont(Desc("Arial", 1000, FS_BOLD | FS_ITALIC | FS_UNDERLINE | FS_STRIKEOUT), &lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    // Width 0 leaves the choice of character width to the font mapper.
    EXPECT_EQ(lf.lfWidth, 0);
    FONT_MatchPrinterLogFont(Desc("Arial", 100), &lf);
    // At 320 units to the inch, 1 point is about 4 units and 600 points about 2667, so these two
    // requests end at the limits 8 and 320.
    EXPECT_EQ(lf.lfHeight, 8);
    FONT_MatchPrinterLogFont(Desc("Arial", 60000), &lf);
    EXPECT_EQ(lf.lfHeight, 320);
}

TEST(FontMatch, UnknownFaceFallsBackToTheDevicesChoice)
{
    LOGFONT lf, helv;
    FONT_MatchPrinterLogFont(Desc("Wingdings", 1000), &lf);
    helv = lf;
    strcpy(helv.lfFaceName, "Helv");
    SIZE a, b;
    // Equal text widths at equal height show that the device put Helv in place of the unknown
    // face.
    PLT_TextExtent(lf, "Measured", 8, &a);
    PLT_TextExtent(helv, "Measured", 8, &b);
    EXPECT_EQ(a.cx, b.cx);
    // The face was not kept: no leading correction.
    EXPECT_EQ(lf.lfHeight, FONT_SizeToHeight(1000));
}

TEST(FontMatch, ScreenFontHasThePrinterFontsMeasuredSize)
{
    FontDesc d = Desc("Times", 1200, FS_BOLD);
    LOGFONT p, s;
    FONT_MatchPrinterLogFont(d, &p);
    FONT_DeriveScreenLogFont(p, d, &s);
    TEXTMETRIC pm, sm;
    PLT_FontMetrics(p, &pm);
    PLT_FontMetrics(s, &sm);
    EXPECT_EQ(sm.tmHeight, pm.tmHeight);
    // The explicit width makes screen text run as wide on average as printed text.
    EXPECT_EQ(s.lfWidth, pm.tmAveCharWidth);
    EXPECT_EQ(sm.tmAveCharWidth, pm.tmAveCharWidth);
    EXPECT_EQ(s.lfWeight, FW_BOLD);
    EXPECT_STREQ(s.lfFaceName, "Times");
    EXPECT_EQ(s.lfCharSet, ANSI_CHARSET);
}

TEST(FontMatch, SmallScreenFontsUseTheFamilyFont)
{
    struct Case {
        const char* face;
        const char* family;
    } cases[] = {{"Helv", "Modern"}, {"Tms Rmn", "Roman"}, {"Script", "Script"}, {"Courier", "Modern"}};
    for (const Case& c : cases) {
        FontDesc d = Desc(c.face, 600);
        LOGFONT p, s;
        FONT_MatchPrinterLogFont(d, &p);
        FONT_DeriveScreenLogFont(p, d, &s);
        // The printer font keeps the requested face at 6 points; just the screen font changes to
        // the family font, and its cell height still equals the printer's.
        EXPECT_STREQ(p.lfFaceName, c.face);
        EXPECT_STREQ(s.lfFaceName, c.family) << c.face;
        EXPECT_EQ(s.lfCharSet, ANSI_CHARSET);
        TEXTMETRIC pm, sm;
        PLT_FontMetrics(p, &pm);
        PLT_FontMetrics(s, &sm);
        EXPECT_EQ(sm.tmHeight, pm.tmHeight);
        // At 8 points the face stays.
        d.size = 800;
        FONT_MatchPrinterLogFont(d, &p);
        FONT_DeriveScreenLogFont(p, d, &s);
        EXPECT_STREQ(s.lfFaceName, c.face);
    }
}

TEST(FontMatch, SizeMatchKeepsTheExactOrTheCloserEarlierFont)
{
    // A raster printer with two sizes (character heights 35 and 45).
    auto font = [](int cell, int leading) {
        std::pair<LOGFONT, TEXTMETRIC> f;
        f.first.lfHeight = cell;
        f.second.tmHeight = cell;
        f.second.tmInternalLeading = leading;
        return f;
    };
    // Order matters, since on a tie the earlier font stays. Target 40 is 5 away from both 35 and
    // 45 and keeps cell 40; target 41 is 6 and 4 away and moves to cell 51.
    std::vector<std::pair<LOGFONT, TEXTMETRIC>> fonts = {font(40, 5), font(51, 6)};
    struct Case {
        int target;
        int keptCell;
        bool exact;
    } cases[] = {{40, 40, false}, {39, 40, false}, {41, 51, false}, {35, 40, true}, {45, 51, true},
                 {48, 51, false}, {30, 40, false}};
    for (const Case& c : cases) {
        FontSizeMatch m;
        m.target = c.target;
        int result = 1;
        for (auto& f : fonts) {
            // An exact match returns 0 to stop the enumeration, so for target 35 the second font
            // is not looked at.
            result = FONT_ENUMSIZEMATCH(&f.first, &f.second, RASTER_FONTTYPE, &m);
            if (!result)
                break;
        }
        EXPECT_EQ(m.found, c.exact) << c.target;
        EXPECT_EQ(result == 0, c.exact) << c.target;
        EXPECT_EQ(m.lf.lfHeight, c.keptCell) << c.target;
    }
}

TEST(FontMatch, CreatesBothFonts)
{
    int before = PLT_LiveFontCount();
    WORD screen = 0, printer = 0;
    ASSERT_EQ(FONT_CreateFonts(Desc("Courier", 1000), &screen, &printer), 0);
    EXPECT_TRUE(PLT_IsFont(screen));
    EXPECT_TRUE(PLT_IsFont(printer));
    EXPECT_NE(screen, printer);
    // Both handles belong to the caller; the live count returns to its start once the two are
    // deleted.
    PLT_DeleteFont(screen);
    PLT_DeleteFont(printer);
    EXPECT_EQ(PLT_LiveFontCount(), before);
}

}  // namespace
