// Drawing box and label text: runs drawn where the layout puts them, the
// background of each zone, greeking as bars.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dcrecord.h"
#include "render/boxtext.h"
#include "render/textdraw.h"
#include "render/fonttable.h"
#include "store/fields.h"
#include "tests/render/oneboxtest.h"

namespace {

// Compares what the drawing routine puts out with the runs that the layout computes for the same
// object. Most tests draw into a recording device context and read back its text and fill calls;
// the last one draws real pixels through a scaled mapping. A test sets the field lines first, then
// calls layout(), which measures the box again, and draws after that.
constexpr COLORREF RED = RGB(255, 0, 0);

class TextDrawTest : public OneBoxTest {
protected:
    HDC rec = 0;
    void SetUp() override
    {
        // The base fixture creates the box, so it must run before the fill colour can be set.
        OneBoxTest::SetUp();
        OBJ_Set(box, OF_fillColor, (long)RED);
        rec = PLT_CreateRecordingDC();
    }
    void TearDown() override
    {
        DeleteDC(rec);
        OneBoxTest::TearDown();
    }
    std::vector<DC_Record> ops(DC_RecordOp op) { return PLT_RecordedOps(rec, op); }
};

TEST_F(TextDrawTest, EachZoneIsDrawnWhereTheLayoutPutsIt)
{
    for (int zone : {FPOS_ABOVE, FPOS_INSIDE, FPOS_BELOW}) {
        // Without clearing, the calls of earlier zones would still be there and the count of one
        // text would fail on the second pass.
        PLT_ClearRecordedCalls(rec);
        tc.setLine(box, 1, zone, 1, ALIGN_CENTER);
        // The second field is hidden so that exactly one run is laid out and drawn.
        tc.setLine(box, 2, FPOS_HIDDEN, 1, ALIGN_LEFT);
        std::vector<TextRun> expect = layout();
        ASSERT_EQ(expect.size(), 1u);
        TEXT_DrawObjectText(rec, tc.doc, box, true, 0);
        std::vector<DC_Record> text = ops(DCR_TEXTOUT);
        ASSERT_EQ(text.size(), 1u) << zone;
        EXPECT_EQ(text[0].text, "Ann Smith");
        EXPECT_EQ(text[0].points[0].x, expect[0].rect.left);
        EXPECT_EQ(text[0].points[0].y, expect[0].rect.top);
        if (zone == FPOS_ABOVE) {
            EXPECT_LT(text[0].points[0].y, 2000);
        }
        if (zone == FPOS_BELOW) {
            EXPECT_GE(text[0].points[0].y, 2400);
        }
        // Inside: transparent over the fill colour; above and below opaque.
        EXPECT_EQ(text[0].bkMode, zone == FPOS_INSIDE ? TRANSPARENT : OPAQUE) << zone;
        if (zone == FPOS_INSIDE) {
            EXPECT_EQ(text[0].bkColor, RED);
        }
        EXPECT_EQ(text[0].textColor, (COLORREF)FONT_DocColor(tc.doc, 1));
        EXPECT_NE(text[0].font, 0);
    }
}

TEST_F(TextDrawTest, GreekingDrawsABarForEveryRunAndNoText)
{
    tc.setLine(box, 1, FPOS_INSIDE, 1, ALIGN_LEFT);
    tc.setLine(box, 2, FPOS_BELOW, 1, ALIGN_RIGHT);
    std::vector<TextRun> expect = layout();
    ASSERT_EQ(expect.size(), 2u);
    // With false for the flag that the other tests pass as true, the runs come out as filled bars
    // covering their full rectangles.
    TEXT_DrawObjectText(rec, tc.doc, box, false, 0);
    EXPECT_TRUE(ops(DCR_TEXTOUT).empty());
    std::vector<DC_Record> bars = ops(DCR_FILLRECT);
    ASSERT_EQ(bars.size(), 2u);
    for (size_t i = 0; i < 2; i++) {
        EXPECT_EQ(bars[i].rect.left, expect[i].rect.left);
        EXPECT_EQ(bars[i].rect.right, expect[i].rect.right);
        EXPECT_EQ(bars[i].rect.top, expect[i].rect.top);
        EXPECT_EQ(bars[i].rect.bottom, expect[i].rect.bottom);
        EXPECT_NE(bars[i].brush.lbStyle, BS_NULL);
    }
}

TEST_F(TextDrawTest, AListedBoxDrawsOnlyItsFirstInsideLine)
{
    tc.setLine(box, 1, FPOS_INSIDE, 1, ALIGN_CENTER);
    tc.setLine(box, 2, FPOS_INSIDE, 2, ALIGN_CENTER);
    OBJ_SetStyleBits(box, SF_LISTED, true);
    // Called for its measuring; the runs it returns are not needed.
    layout();
    TEXT_DrawObjectText(rec, tc.doc, box, true, 0);
    std::vector<DC_Record> text = ops(DCR_TEXTOUT);
    ASSERT_EQ(text.size(), 1u);
    // 1000 is the left edge of the box, although the line itself asks for centring.
    EXPECT_EQ(text[0].points[0].x, 1000);   // no inset, left aligned
}

TEST_F(TextDrawTest, LabelLinesAreClippedToTheirBoxes)
{
    // At 330 units wide the text has to break, which gives the several lines tested below.
    ObjRef label = tc.label("One two three four five six", RECT{0, 0, 330, 800});
    std::vector<TextRun> expect;
    TEXT_LayoutLabel(tc.doc, label, &expect);
    ASSERT_GT(expect.size(), 1u);
    TEXT_DrawObjectText(rec, tc.doc, label, true, TEXT_PAINT_OPAQUE);
    std::vector<DC_Record> text = ops(DCR_TEXTOUT);
    ASSERT_EQ(text.size(), expect.size());
    for (size_t i = 0; i < text.size(); i++) {
        EXPECT_TRUE(text[i].options & ETO_CLIPPED);
        EXPECT_EQ(text[i].rect.top, expect[i].line.top);
        EXPECT_EQ(text[i].bkMode, OPAQUE);
    }
    EXPECT_EQ(GetBkMode(rec), OPAQUE);
}

TEST_F(TextDrawTest, TextOnPixelsLandsInsideTheBox)
{
    tc.setLine(box, 1, FPOS_INSIDE, 1, ALIGN_CENTER);
    tc.setLine(box, 2, FPOS_HIDDEN, 1, ALIGN_LEFT);
    layout();
    HDC dc = PLT_CreateImageDC(400, 400, 96);
    SetMapMode(dc, MM_ANISOTROPIC);
    // 320 units become 96 pixels, a factor of 0.3. The extents come after the mapping mode because
    // GDI ignores them under MM_TEXT.
    SetWindowExt(dc, 320, 320);
    SetViewportExt(dc, 96, 96);
    // With this origin the box's left edge 1000 lands at 100 * 0.3 = 30 and its right edge 2000 at
    // 1100 * 0.3 = 330; top and bottom land at 30 and 150.
    SetWindowOrg(dc, 900, 1900);
    TEXT_DrawObjectText(dc, tc.doc, box, true, 0);
    // GetPixel takes logical coordinates, so mode and origin are reset to make x and y plain
    // pixels.
    SetMapMode(dc, MM_TEXT);
    SetWindowOrg(dc, 0, 0);
    int inside = 0, outside = 0;
    for (int y = 0; y < 400; y++)
        for (int x = 0; x < 400; x++) {
            if (GetPixel(dc, x, y) == RGB(255, 255, 255))
                continue;
            bool in = x >= 30 && x < 330 && y >= 30 && y < 150;   // the box, 100..1100 by 100..500
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
    DeleteDC(dc);
}

}  // namespace
