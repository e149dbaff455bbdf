/*
 * Checks the font layer mainly through what it measures: which face names lead to the same widths,
 * what the catalogue enumerates, how heights, widths and text extents relate, how font handles
 * live and die, and how Qt glyph runs and code page 1252 conversions agree with the rest. Font
 * builds a request and Advances measures a string with it; equal advance lists over ALL_PRINTABLE
 * serve as evidence that two requests reach the same font. The reference font selection is shared
 * state, so the test that changes it puts the former font back before deleting its own.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/font.h"
#include "platform/fontqt.h"

namespace {

// A positive height asks for the whole cell and a negative one for the em alone, as the
// FontMetrics tests check.
LOGFONT Font(const char* face, int height, int weight = FW_NORMAL, bool italic = false)
{
    LOGFONT lf;
    strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    return lf;
}

// One advance per byte of the string. The length is passed separately, so bytes of 0x80 and above
// are measured like the others.
std::vector<int> Advances(const LOGFONT& lf, const std::string& s)
{
    std::vector<int> a(s.size());
    PLT_TextAdvances(lf, s.data(), (int)s.size(), a.data());
    return a;
}

// The 224 codes from 0x20 to 0xFF. The counter is an int because a byte could never reach the
// 0x100 that ends the loop.
const std::string ALL_PRINTABLE = [] {
    std::string s;
    for (int c = 0x20; c < 0x100; ++c)
        s.push_back((char)c);
    return s;
}();

// Names in other letter case resolve too, and an unknown name falls back to Helv.
TEST(FontCatalogue, FacesShareTheirFamilysFile)
{
    struct Case {
        const char* face;
        const char* sameAs;
    } cases[] = {
        {"MS Sans Serif", "Helv"}, {"Helvetica", "Helv"}, {"Arial", "Helv"},  {"Swiss", "Helv"},
        {"Modern", "Helv"},        {"System", "Helv"},    {"Small Fonts", "Helv"},
        {"MS Serif", "Tms Rmn"},   {"Times", "Tms Rmn"},  {"Times New Roman", "Tms Rmn"},
        {"Roman", "Tms Rmn"},      {"Courier New", "Courier"}, {"Terminal", "Courier"},
        {"No Such Face", "Helv"},  {"arial", "Helv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Advances(Font(c.face, 100), ALL_PRINTABLE), Advances(Font(c.sameAs, 100), ALL_PRINTABLE))
            << c.face;
    // Without these inequalities, a catalogue that sent every name to one font would pass the loop
    // above.
    EXPECT_NE(Advances(Font("Helv", 100), ALL_PRINTABLE), Advances(Font("Tms Rmn", 100), ALL_PRINTABLE));
    EXPECT_NE(Advances(Font("Helv", 100), ALL_PRINTABLE), Advances(Font("Courier", 100), ALL_PRINTABLE));
    // Script is the serif's italic cut.
    EXPECT_EQ(Advances(Font("Script", 100), ALL_PRINTABLE),
              Advances(Font("Times", 100, FW_NORMAL, true), ALL_PRINTABLE));
    EXPECT_NE(Advances(Font("Helv", 100, FW_BOLD), ALL_PRINTABLE), Advances(Font("Helv", 100), ALL_PRINTABLE));
}

TEST(FontCatalogue, TheFontFilesAreLoaded)
{
    // Proportional faces differ per character, the monospaced one does not.
    LOGFONT sans = Font("Helv", 200);
    EXPECT_LT(PLT_CharAdvance(sans, 'i'), PLT_CharAdvance(sans, 'W'));
    // A narrow letter is paired with a wide one, and a full stop with an m, so equal advances here
    // cannot come from similar shapes.
    std::vector<int> mono = Advances(Font("Courier", 200), "iW.m");
    EXPECT_EQ(mono[0], mono[1]);
    EXPECT_EQ(mono[2], mono[3]);
    EXPECT_TRUE(PLT_QtRawFont(sans, 1.0).isValid());
}

TEST(FontCatalogue, DeviceKeepsOnlyCatalogueFaces)
{
    char face[LF_FACESIZE];
    // The answer comes back in the catalogue's own spelling, whatever the letter case asked for.
    PLT_DeviceFace("times new roman", face, sizeof face);
    EXPECT_STREQ(face, "Times New Roman");
    PLT_DeviceFace("Wingdings", face, sizeof face);
    EXPECT_STREQ(face, "Helv");
    EXPECT_TRUE(PLT_IsCatalogueFace("SCRIPT"));
    // A mere prefix of Script must not match; the whole name counts.
    EXPECT_FALSE(PLT_IsCatalogueFace("Scrip"));
}

// Appends to the vector handed through data, so a caller that enumerates twice must clear it in
// between. A nonzero return asks for the next face.
int CollectFace(const LOGFONT* lf, const TEXTMETRIC*, int type, void* data)
{
    auto* faces = (std::vector<std::pair<std::string, int>>*)data;
    faces->push_back({lf->lfFaceName, type});
    return 1;
}
// Returning 0 ends the enumeration after the first face, and EnumFonts passes that 0 on as its own
// result.
int StopAtOnce(const LOGFONT*, const TEXTMETRIC*, int, void* data)
{
    ++*(int*)data;
    return 0;
}

TEST(FontCatalogue, EnumerationListsTheCatalogueAsScalableFaces)
{
    std::vector<std::pair<std::string, int>> faces;
    EXPECT_EQ(EnumFonts(nullptr, CollectFace, &faces), 1);
    // Asserted rather than expected, because the loop below indexes the catalogue by the same
    // count.
    ASSERT_EQ((int)faces.size(), PLT_FontCatalogueCount());
    EXPECT_EQ(PLT_FontCatalogueCount(), 17);
    for (int i = 0; i < (int)faces.size(); ++i) {
        EXPECT_EQ(faces[i].first, PLT_FontCatalogueFace(i));
        EXPECT_EQ(faces[i].second, TRUETYPE_FONTTYPE);
    }
    faces.clear();
    EnumFonts("courier new", CollectFace, &faces);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].first, "Courier New");
    faces.clear();
    EnumFonts("Unknown", CollectFace, &faces);
    EXPECT_TRUE(faces.empty());
    int calls = 0;
    EXPECT_EQ(EnumFonts(nullptr, StopAtOnce, &calls), 0);
    EXPECT_EQ(calls, 1);
}

// For a height of 35 the cell, ascent plus descent, is 35 with the internal leading inside it; for
// -35 the cell less its internal leading is 35, so the cell itself is taller.
TEST(FontMetrics, PositiveHeightIsTheCellNegativeTheEm)
{
    for (int h : {8, 35, 40, 53, 100, 320}) {
        TEXTMETRIC tm;
        PLT_FontMetrics(Font("Helv", h), &tm);
        EXPECT_EQ(tm.tmHeight, h);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_GT(tm.tmInternalLeading, 0);
        TEXTMETRIC em;
        PLT_FontMetrics(Font("Times", -h), &em);
        EXPECT_EQ(em.tmHeight - em.tmInternalLeading, h);
        EXPECT_GT(em.tmHeight, h);
    }
}

TEST(FontMetrics, AverageAndMaximumWidths)
{
    LOGFONT lf = Font("Helv", 64);
    TEXTMETRIC tm;
    PLT_FontMetrics(lf, &tm);
    EXPECT_EQ(tm.tmAveCharWidth, PLT_CharAdvance(lf, 'x'));
    int widest = 0;
    // The cast to BYTE matters where char is signed: 0xE9 would otherwise arrive as a negative
    // code.
    for (char c : ALL_PRINTABLE)
        widest = std::max(widest, PLT_CharAdvance(lf, (BYTE)c));
    EXPECT_EQ(tm.tmMaxCharWidth, widest);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    // The low bits of this field hold the pitch, so they are masked off before the family is
    // compared.
    EXPECT_EQ(tm.tmPitchAndFamily & FAMILY_MASK, FF_SWISS);
    PLT_FontMetrics(Font("Roman", 64, FW_BOLD, true), &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmItalic, 1);
    EXPECT_EQ(tm.tmPitchAndFamily & FAMILY_MASK, FF_ROMAN);
}

TEST(FontMetrics, WidthIsTheSumOfIntegerAdvancesEveryTime)
{
    // The escapes are the curly quotes and the euro sign of code page 1252, so bytes above 0x7F
    // are summed as well.
    const std::string text = "Chief Financial Officer \x93quoted\x94 \x80 100";
    for (const char* face : {"Helv", "Times", "Courier", "Script"}) {
        for (int h : {20, 35, 41, 77}) {
            LOGFONT lf = Font(face, h);
            int sum = 0;
            for (int a : Advances(lf, text))
                sum += a;
            SIZE first, again;
            PLT_TextExtent(lf, text.data(), (int)text.size(), &first);
            // Measuring twice catches a width that depends on what was measured before.
            PLT_TextExtent(lf, text.data(), (int)text.size(), &again);
            EXPECT_EQ(first.cx, sum) << face << h;
            EXPECT_EQ(first.cx, again.cx);
            EXPECT_EQ(first.cy, h);
        }
    }
    // Empty text has no width but still the full cell height.
    SIZE none;
    PLT_TextExtent(Font("Helv", 35), "", 0, &none);
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, 35);
}

TEST(FontMetrics, AWidthStretchesTheAdvances)
{
    LOGFONT lf = Font("Helv", 100);
    // Taken before lfWidth is set, so x is the natural width and 2 * x a true doubling.
    int x = PLT_CharAdvance(lf, 'x');
    lf.lfWidth = 2 * x;
    EXPECT_EQ(PLT_CharAdvance(lf, 'x'), 2 * x);
    TEXTMETRIC tm;
    PLT_FontMetrics(lf, &tm);
    EXPECT_EQ(tm.tmAveCharWidth, 2 * x);
    EXPECT_EQ(tm.tmHeight, 100);
}

// In a fresh process the first font, deleted at once: deleting first makes
// the system font, which adds a slot and may move the others, so the slot
// being deleted must not be held across it (the sanitizer build catches the
// write into the moved slots).
TEST(FontObjectsDeathTest, TheFirstFontOfAFreshProcessDeletesCleanly)
{
    // The threadsafe style runs the test binary again for the child, which therefore starts with
    // no fonts; a plain fork would inherit those made by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LOGFONT lf = Font("Helv", 80);
            HFONT f = CreateFontIndirect(&lf);
            bool ok = f && PLT_DeleteFont(f) && !PLT_IsFont(f);
            std::_Exit(ok ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FontObjects, CreateSelectAndDelete)
{
    // Counts are compared with this starting value, since fonts from elsewhere may be alive.
    int before = PLT_LiveFontCount();
    LOGFONT lf = Font("Courier", 50);
    HFONT f = CreateFontIndirect(&lf);
    ASSERT_NE(f, 0);
    EXPECT_TRUE(PLT_IsFont(f));
    EXPECT_EQ(PLT_LiveFontCount(), before + 1);
    LOGFONT back;
    ASSERT_TRUE(PLT_GetLogFont(f, &back));
    EXPECT_STREQ(back.lfFaceName, "Courier");
    HFONT old = PLT_RefSelectFont(f);
    TEXTMETRIC tm;
    PLT_RefTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight, 50);
    char face[LF_FACESIZE];
    PLT_RefTextFace(face, sizeof face);
    EXPECT_STREQ(face, "Courier");
    SIZE sz;
    PLT_RefTextExtent("ab", 2, &sz);
    // Courier is monospaced, so b is as wide as a and doubling one advance gives the extent.
    EXPECT_EQ(sz.cx, 2 * PLT_CharAdvance(lf, 'a'));
    // The former font goes back first, so the reference selection does not keep a handle about to
    // be deleted.
    PLT_RefSelectFont(old);
    EXPECT_TRUE(PLT_DeleteFont(f));
    EXPECT_FALSE(PLT_IsFont(f));
    // A handle already deleted is refused, by a second delete as well as by a lookup.
    EXPECT_FALSE(PLT_DeleteFont(f));
    EXPECT_FALSE(PLT_GetLogFont(f, &back));
    EXPECT_EQ(PLT_LiveFontCount(), before);
    EXPECT_FALSE(PLT_IsFont(0x1234));
}

TEST(FontQt, GlyphRunFollowsTheIntegerAdvances)
{
    LOGFONT lf = Font("Times", 35);
    const char* text = "Wavy";
    QGlyphRun run = PLT_QtGlyphRun(lf, 96.0 / 320.0, text, 4);
    ASSERT_EQ(run.positions().size(), 4);
    std::vector<int> adv = Advances(lf, text);
    int x = 0;
    for (int i = 0; i < 4; ++i) {
        // Each glyph starts where the whole-number advances before it end, scaled by 0.3: after
        // advances totalling 20 units it stands at 6.0. Rounding happens before scaling, so the
        // drawn text keeps the measured width.
        EXPECT_DOUBLE_EQ(run.positions()[i].x(), x * 96.0 / 320.0);
        x += adv[i];
    }
    TEXTMETRIC tm;
    PLT_FontMetrics(lf, &tm);
    // The Qt pixel size is the em, not the cell, hence the internal leading is taken off before
    // doubling.
    EXPECT_NEAR(PLT_QtRawFont(lf, 2.0).pixelSize(), 2.0 * (tm.tmHeight - tm.tmInternalLeading), 1.0);
}

// The round trip includes the five bytes, such as 0x81, that code page 1252 leaves undefined.
TEST(Cp1252, EveryByteRoundTrips)
{
    for (int b = 0; b < 256; ++b) {
        BYTE back = 0;
        EXPECT_TRUE(CP1252_FromUnicode(CP1252_ToUnicode((BYTE)b), &back)) << b;
        EXPECT_EQ(back, b);
    }
    EXPECT_EQ(CP1252_ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(CP1252_ToUnicode(0x9F), U'\u0178');
    EXPECT_EQ(CP1252_ToUnicode(0xE9), U'\u00E9');
    BYTE b = 0;
    EXPECT_FALSE(CP1252_FromUnicode(U'\u4E00', &b));
    // A failed conversion still writes a question mark to the output.
    EXPECT_EQ(b, '?');
    EXPECT_EQ(CP1252_ToUtf8(std::string("caf\xE9 \x80")), "caf\xC3\xA9 \xE2\x82\xAC");
    // The three UTF-8 bytes of the unmappable character become a single question mark, not three.
    EXPECT_EQ(CP1252_FromUtf8("caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\x80"), std::string("caf\xE9 \x80 ?"));
    // A lead byte with nothing after it also yields one question mark.
    EXPECT_EQ(CP1252_FromUtf8("\xC3"), "?");
}

}  // namespace
