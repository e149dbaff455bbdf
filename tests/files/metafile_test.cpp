// Metafile export: the placeable header and every record of one 2 x 1 inch
// box, read back by the test's own reader; the 64 KB limit; the extent of a
// whole chart.
#include <gtest/gtest.h>

#include <fstream>

#include "files/copyto.h"
#include "files/fileread.h"
#include "files/metafile.h"
#include "platform/font.h"
#include "platform/metafile.h"
#include "render/boxdraw.h"
#include "render/boxtext.h"
#include "render/fonttable.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"
#include "tests/testchart/testchart.h"
#include "tests/testmain/testenv.h"
#include "tests/testmain/wmfreader.h"

namespace {

// Both colours are chosen so that a pen and a brush cannot be mixed up unseen: as COLORREF values,
// with red in the lowest byte, they are 0x800000 and 0x00FFFF.
constexpr COLORREF OUTER = RGB(0, 0, 128);
constexpr COLORREF FILL = RGB(255, 255, 0);

// Gives each test an open chart whose top box is marked as selected, with fixed bounds, border,
// fill and shadow, so that the expected records can be written out as numbers. Tests that pass
// true to the export take the marked boxes, which is this box alone until a test marks others or
// clears its mark.
class MetafileExport : public ::testing::Test {
protected:
    TestChart tc;
    std::string dir;
    ObjRef box = NULL_REF;

    void SetUp() override
    {
        RES_UseEditorResources();
        ASSERT_TRUE(tc.open(TC_FILE_CHART));
        dir = TEST_MakeDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        box = tc.top(TC_Box("Ann", "Boss"));
        // 2 x 1 inch, both fields inside, a solid 2-unit border, yellow fill, shadow right.
        OBJ_SetBounds(box, RECT{320, 160, 960, 480});
        FLD_MoveField(box, 1, FPOS_INSIDE, 1, false);
        FLD_MoveField(box, 2, FPOS_INSIDE, 2, false);
        // The pen style sits above the low five bits and the width in them. This value must give a
        // pen of width 2, which the first pen record of the export test expects.
        OBJ_Set(box, OF_outerBorder, (PS_SOLID << 5) | 2);
        OBJ_Set(box, OF_innerBorder, PEN_STYLE_NONE << 5);
        OBJ_Set(box, OF_outerBorderColor, (long)OUTER);
        OBJ_Set(box, OF_fillPattern, FILL_SOLID);
        OBJ_Set(box, OF_fillColor, (long)FILL);
        OBJ_Set(box, OF_shadow, SHADOW_RIGHT);
        // Measured once the bounds, fields and borders are set, so that the text sizes belong to
        // the finished box. A test that moves fields or bounds later has to measure again.
        TEXT_MeasureBox(tc.doc, box);
        OBJ_Set(box, OF_selectedMark, 1);
    }
    void TearDown() override { tc.close(); }
};

// Going through int16_t keeps negative parameters as two's complement words: the -1 of
// META_RESTOREDC becomes 0xFFFF.
std::vector<uint16_t> params(std::initializer_list<int> v)
{
    std::vector<uint16_t> out;
    for (int x : v)
        out.push_back((uint16_t)(int16_t)x);
    return out;
}

// A colour takes two words in a record, the low one first: OUTER, 0x800000, gives {0x0000,
// 0x0080}.
std::vector<uint16_t> colour(COLORREF c) { return {(uint16_t)(c & 0xFFFF), (uint16_t)(c >> 16)}; }

std::vector<uint16_t> join(std::vector<uint16_t> a, const std::vector<uint16_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A text record's parameters: count, the bytes padded, y, x.
std::vector<uint16_t> textParams(const std::string& s, int x, int y)
{
    std::vector<uint16_t> p{(uint16_t)s.size()};
    // Two characters share a word, the first in the low byte, and an odd last one is padded with
    // zero. "Ann" gives 3, 0x6E41, 0x006E, then y and x. The BYTE casts stop characters above 127
    // from being sign-extended into the other half.
    for (size_t i = 0; i < s.size(); i += 2)
        p.push_back((uint16_t)((BYTE)s[i] | (i + 1 < s.size() ? (BYTE)s[i + 1] << 8 : 0)));
    p.push_back((uint16_t)y);
    p.push_back((uint16_t)x);
    return p;
}

}  // namespace

TEST_F(MetafileExport, OneTwoByOneInchBoxRecordByRecord)
{
    std::string path = dir + "/box.wmf";
    ASSERT_EQ(0, CPY_Write(tc.doc, COPYTO_METAFILE, path, true));
    std::vector<BYTE> bytes;
    ASSERT_EQ(0, FILE_ReadAll(path, &bytes));
    WMF_File f;
    ASSERT_TRUE(WMF_Read(bytes, &f)) << f.error;

    // Placeable header: the box enlarged by 40 units, 720 x 400, 320 per inch.
    ASSERT_TRUE(f.placeable);
    EXPECT_EQ(0x9AC6CDD7u, f.placeableKey);
    // The box is 320..960 by 160..480, so 40 units on each side give 280..1000 by 120..520.
    EXPECT_EQ(280, f.bounds[0]);
    EXPECT_EQ(120, f.bounds[1]);
    EXPECT_EQ(1000, f.bounds[2]);
    EXPECT_EQ(520, f.bounds[3]);
    EXPECT_EQ(720, f.bounds[2] - f.bounds[0]);
    EXPECT_EQ(400, f.bounds[3] - f.bounds[1]);
    EXPECT_EQ(320, f.unitsPerInch);
    EXPECT_EQ(f.checksumComputed, f.checksum);
    // Bytes 4 and 5 are the handle and bytes 16 to 19 the reserved field of the placeable header.
    // Both must be zero in a file.
    EXPECT_EQ(0, bytes[4] | bytes[5]);
    EXPECT_EQ(0u, (uint32_t)(bytes[16] | bytes[17] << 8 | bytes[18] << 16 | bytes[19] << 24));
    EXPECT_EQ(1, f.type);
    EXPECT_EQ(0x0300, f.version);
    // Four is the highest number of slots in use at once: two pens and two brushes. The font adds
    // none, because it takes slot 0 again after the first pen is deleted.
    EXPECT_EQ(4, f.objects);

    // The text as the layout places it, in the printer font.
    std::vector<TextRun> runs;
    TEXT_LayoutZone(tc.doc, box, ZONE_INSIDE, &runs);
    ASSERT_EQ(2u, runs.size());
    LOGFONT lf;
    ASSERT_TRUE(PLT_GetLogFont(
        FONT_TableFontHandle(FONT_DocTable(tc.doc), FONT_DocFontNumber(tc.doc, runs[0].font), 1), &lf));

    struct Want {
        uint16_t function;
        std::vector<uint16_t> params;
    };
    const COLORREF white = RGB(255, 255, 255);
    // Parameters stand in the reverse order of the drawing call, so a rectangle reads bottom,
    // right, top, left. The 2-unit pen moves each edge in by 1: 479, 959, 161, 321. The shadow is
    // 16 units wide and starts 16 units in, so the strip below runs from x 336 to 976 and from y
    // 480 to 496.
    std::vector<Want> want = {
        {META_SETWINDOWEXT, params({400, 720})},
        {META_SETWINDOWORG, params({120, 280})},
        // The border band: its pen, the modes, its brush, the box less half the pen.
        {META_CREATEPENINDIRECT, join(params({PS_SOLID, 2, 0}), colour(OUTER))},
        {META_SELECTOBJECT, params({0})},
        {META_SETROP2, params({R2_COPYPEN})},
        {META_SETBKMODE, params({OPAQUE})},
        {META_SETBKCOLOR, colour(white)},
        {META_CREATEBRUSHINDIRECT, join(join(params({BS_SOLID}), colour(FILL)), params({0}))},
        {META_SELECTOBJECT, params({1})},
        {META_RECTANGLE, params({479, 959, 161, 321})},
        // The shadow after the box: the strip below and the strip beside.
        {META_CREATEPENINDIRECT, join(params({PS_SOLID, 0, 0}), colour(0))},
        {META_SELECTOBJECT, params({2})},
        {META_CREATEBRUSHINDIRECT, join(join(params({BS_SOLID}), colour(0)), params({0}))},
        {META_SELECTOBJECT, params({3})},
        {META_RECTANGLE, params({496, 976, 480, 336})},
        {META_RECTANGLE, params({480, 976, 176, 960})},
        // The band's pen and brush go; their slots are free again.
        {META_DELETEOBJECT, params({0})},
        {META_DELETEOBJECT, params({1})},
        // The text inside, in a saved state: font in slot 0, the lowest free.
        {META_SAVEDC, {}},
        {META_CREATEFONTINDIRECT, {}},
        {META_SELECTOBJECT, params({0})},
        {META_SETTEXTCOLOR, colour(runs[0].color & 0xFFFFFF)},
        {META_SETBKCOLOR, colour(FILL)},
        {META_SETBKMODE, params({TRANSPARENT})},
        {META_SETTEXTALIGN, params({0})},
        {META_TEXTOUT, textParams("Ann", runs[0].rect.left, runs[0].rect.top)},
        {META_TEXTOUT, textParams("Boss", runs[1].rect.left, runs[1].rect.top)},
        {META_RESTOREDC, params({-1})},
        {META_EOF, {}},
    };
    // Fatal on a mismatch, since the loop indexes both lists by the same number.
    ASSERT_EQ(want.size(), f.records.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(want[i].function, f.records[i].function) << "record " << i;
        // The font record is compared by field with the font the layout used, not with fixed
        // words. Height is word 0, weight word 4, and the face name starts at word 9.
        if (want[i].function == META_CREATEFONTINDIRECT) {
            const WMF_Record& r = f.records[i];
            EXPECT_EQ(lf.lfHeight, r.at(0));
            EXPECT_EQ(lf.lfWeight, r.at(4));
            EXPECT_EQ(0, r.slot);
            EXPECT_EQ(std::string(lf.lfFaceName), r.bytes(9, std::strlen(lf.lfFaceName)));
        } else {
            EXPECT_EQ(want[i].params, f.records[i].params) << "record " << i;
        }
    }
    // The list above holds one META_SETTEXTCOLOR for both texts, which is right just as long as
    // both runs have the same colour.
    EXPECT_EQ(runs[0].color & 0xFFFFFF, runs[1].color & 0xFFFFFF);
}

TEST_F(MetafileExport, TheClipboardExtentsInHundredthsOfAMillimetre)
{
    std::vector<BYTE> file;
    RECT e;
    ASSERT_EQ(0, WMF_PlaceableFile(tc.doc, true, &file, &e));
    // The extent includes the 40-unit margin: 720 units at 320 per inch are 2.25 inches, times
    // 2540 gives 5715. The height, 400 units, gives 3175.
    EXPECT_EQ(5715, WMF_HundredthsOfMm(e.right - e.left));
    EXPECT_EQ(3175, WMF_HundredthsOfMm(e.bottom - e.top));
    EXPECT_EQ(-5715, WMF_HundredthsOfMm(-720));
    EXPECT_EQ(0, WMF_HundredthsOfMm(0));
    EXPECT_EQ(WMF_PlaceableHeader(e), std::vector<BYTE>(file.begin(), file.begin() + WMF_PLACEABLE_BYTES));
}

TEST_F(MetafileExport, TheWholeChartTakesTheTextAboveAndBelowItsBoxes)
{
    ObjRef sub = tc.sub(box, TC_Box("Cy", "Sales"));
    OBJ_SetBounds(sub, RECT{400, 800, 900, 1000});
    FLD_MoveField(sub, 1, FPOS_ABOVE, 1, false);
    FLD_MoveField(sub, 2, FPOS_BELOW, 1, false);
    TEXT_MeasureBox(tc.doc, sub);
    int above = (int)OBJ_Get(sub, OF_textHeightAbove), below = (int)OBJ_Get(sub, OF_textHeightBelow);
    ASSERT_GT(above, 0);
    ASSERT_GT(below, 0);
    RECT r;
    // With true, the unmarked lower box is left out and the rectangle is the top box's own,
    // without the margin. With false, the lower box and the text below it set the bottom edge.
    ASSERT_TRUE(WMF_ObjectsRect(tc.doc, true, &r));
    EXPECT_EQ(160, r.top);
    EXPECT_EQ(480, r.bottom);
    ASSERT_TRUE(WMF_ObjectsRect(tc.doc, false, &r));
    EXPECT_EQ(1000 + below, r.bottom);
    // With only the lower box selected, the text above it sets the top.
    OBJ_Set(box, OF_selectedMark, 0);
    OBJ_Set(sub, OF_selectedMark, 1);
    ASSERT_TRUE(WMF_ObjectsRect(tc.doc, true, &r));
    EXPECT_EQ(800 - above, r.top);
    EXPECT_EQ(400, r.left);
    std::vector<BYTE> bits;
    RECT e;
    ASSERT_EQ(0, WMF_Build(tc.doc, false, &bits, &e));
    // WMF_Build returns the extent with the 40-unit margin, which WMF_ObjectsRect leaves out: 1000
    // + 40 + the height of the text below.
    EXPECT_EQ(1040 + below, e.bottom);
    WMF_File f;
    ASSERT_TRUE(WMF_Read(bits, &f)) << f.error;
    // Ann and Boss inside the top box, Cy above and Sales below the other.
    EXPECT_EQ(4u, WMF_Records(f, META_TEXTOUT).size());
}

TEST_F(MetafileExport, AMetafileOf64KilobytesIsRefusedAndNoFileIsWritten)
{
    // Boxes enough for the records to pass 64 KB.
    std::vector<ObjRef> many;
    for (int i = 0; i < 400; i++) {
        ObjRef b = tc.sub(box, TC_Box(("Somebody with a name " + std::to_string(i)).c_str(), "A title that is long"));
        OBJ_SetBounds(b, RECT{i * 10, 600, i * 10 + 300, 800});
        FLD_MoveField(b, 1, FPOS_INSIDE, 1, false);
        FLD_MoveField(b, 2, FPOS_INSIDE, 2, false);
        TEXT_MeasureBox(tc.doc, b);
        // Each box is marked, because the export below takes the selection. Clearing these marks
        // at the end is what brings the same chart under the limit again.
        OBJ_Set(b, OF_selectedMark, 1);
        many.push_back(b);
    }
    std::string path = dir + "/big.wmf";
    EXPECT_EQ(IDS_ERR_METAFILESIZE, CPY_Write(tc.doc, COPYTO_METAFILE, path, true));
    EXPECT_FALSE(FILE_Exists(path));
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the export is tried. The three bytes must outlive the refusal.
    std::ofstream(path, std::ios::binary) << "old";
    EXPECT_EQ(IDS_ERR_METAFILESIZE, WMF_WriteFile(tc.doc, path, true));
    std::vector<BYTE> kept;
    ASSERT_EQ(0, FILE_ReadAll(path, &kept));
    EXPECT_EQ(3u, kept.size());
    // The first box alone still goes.
    for (ObjRef b : many)
        OBJ_Set(b, OF_selectedMark, 0);
    EXPECT_EQ(0, WMF_WriteFile(tc.doc, path, true));
    ASSERT_EQ(0, FILE_ReadAll(path, &kept));
    EXPECT_LT(kept.size(), 1000u);
}
