// Style templates: the selection's common style with its marks, and applying
// only the fields a template does not mark.
#include <gtest/gtest.h>

#include <vector>

#include "layout/updatepass.h"
#include "render/linedraw.h"
#include "render/styletemplate.h"
#include "store/heap.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/testchart/testchart.h"

namespace {

// Tests the round trip of a style template over the small chart T{A{A1, A2}, B}. Objects are
// selected, collect() gathers their common style into st.record, the test changes fields there as
// a dialog would, and STYLE_ApplyTemplate writes the result back to the selection. A field on
// which the objects differ holds a mark, and a mark left standing leaves the objects' own values
// alone. The class passed to collect() decides which selected objects and which fields take part.
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);

class StyleTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tc.open(TC_FULL_CHART));
        ASSERT_TRUE(SEL_Create(tc.chart));
        t = tc.tree("T{A{A1, A2}, B}");
        // The redraw pass runs before a test starts, so the bounds that the size tests read come
        // from a finished layout.
        ASSERT_EQ(LAY_AutomaticRedraw(tc.doc), 0);
    }
    void TearDown() override
    {
        // The template is freed while the chart is still open. It may be unused or already freed
        // by the test, so STYLE_FreeTemplate has to accept both.
        STYLE_FreeTemplate(&st);
        SEL_Free(tc.chart);
        tc.close();
    }
    // Replaces the selection. A failed ASSERT in this helper or in collect() ends the helper, not
    // the test that called it.
    void select(const std::vector<ObjRef>& objects)
    {
        SEL_Clear(tc.chart, true);
        for (ObjRef o : objects)
            ASSERT_TRUE(SEL_Add(tc.chart, o, SEL_ADD));
    }
    void collect(int cls)
    {
        // A test may collect more than once; the record of the previous template is released
        // before st is filled anew.
        STYLE_FreeTemplate(&st);
        ASSERT_EQ(STYLE_CollectTemplate(tc.chart, cls, &st), 0);
    }
    // The template's record is an ordinary object record, read and written with the same field
    // calls as a box or line.
    long tmpl(ObjField f, int index = 0) { return OBJ_Get(st.record, f, index); }
    ObjRef stem(const char* box) { return OBJ_Ref(t[box], OF_stemLine); }
    ObjRef branch(const char* box) { return OBJ_Ref(t[box], OF_branchLine); }

    TestChart tc;
    TC_Tree t;
    StyleTemplate st;
};

TEST_F(StyleTemplateTest, DifferentFillsAreMarkedAndLeftAloneByABorderChange)
{
    OBJ_Set(t["A1"], OF_fillColor, (long)RED);
    OBJ_Set(t["A2"], OF_fillColor, (long)BLUE);
    select({t["A1"], t["A2"]});
    collect(STYLE_CLASS_SHAPED);
    EXPECT_EQ(st.count, 2);
    EXPECT_EQ(st.boxes, 2);
    // Red against blue gives the mark, while the equal borders come through as a plain value.
    EXPECT_EQ((DWORD)tmpl(OF_fillColor), STYLE_MARK_COLOR);
    EXPECT_EQ(tmpl(OF_outerBorder), 0x00);   // both solid hairline
    // Writing one field makes that field a chosen value; the fill keeps its mark, so red and blue
    // must survive the apply.
    OBJ_Set(st.record, OF_outerBorder, 0x04);
    STYLE_ApplyTemplate(tc.chart, st);
    EXPECT_EQ((COLORREF)OBJ_Get(t["A1"], OF_fillColor), RED);
    EXPECT_EQ((COLORREF)OBJ_Get(t["A2"], OF_fillColor), BLUE);
    EXPECT_EQ(OBJ_Get(t["A1"], OF_outerBorder), 0x04);
    EXPECT_EQ(OBJ_Get(t["A2"], OF_outerBorder), 0x04);
}

TEST_F(StyleTemplateTest, APenByteIsMarkedAndAppliedPartByPart)
{
    OBJ_Set(t["A1"], OF_outerBorder, 0x00);   // solid hairline
    // The low five bits hold the thickness and the bits above them the style: 0x29 is 1 << 5 for
    // dashed plus 9.
    OBJ_Set(t["A2"], OF_outerBorder, 0x29);   // dashed 2 pt
    OBJ_Set(t["A1"], OF_shadow, 1);
    OBJ_Set(t["A2"], OF_shadow, 2);
    select({t["A1"], t["A2"]});
    collect(STYLE_CLASS_SHAPED);
    EXPECT_EQ(STYLE_PenStylePart((int)tmpl(OF_outerBorder)), STYLE_MARK_PEN_STYLE);
    EXPECT_EQ(STYLE_PenWidthPart((int)tmpl(OF_outerBorder)), STYLE_MARK_PEN_WIDTH);
    EXPECT_EQ(tmpl(OF_shadow), STYLE_MARK_BYTE);
    EXPECT_FALSE(STYLE_PenKnown((int)tmpl(OF_outerBorder)));
    // Only the thickness chosen: each keeps its style.
    OBJ_Set(st.record, OF_outerBorder, STYLE_PenByte(STYLE_MARK_PEN_STYLE, 13));
    STYLE_ApplyTemplate(tc.chart, st);
    // Thickness 13 is 0x0D. The solid box gets 0x0D and the dashed one 0x20 + 0x0D = 0x2D, while
    // the shadows keep their marks and so stay 1 and 2.
    EXPECT_EQ(OBJ_Get(t["A1"], OF_outerBorder), 0x0D);
    EXPECT_EQ(OBJ_Get(t["A2"], OF_outerBorder), 0x2D);
    EXPECT_EQ(OBJ_Get(t["A1"], OF_shadow), 1);
    EXPECT_EQ(OBJ_Get(t["A2"], OF_shadow), 2);
}

TEST_F(StyleTemplateTest, BoxFieldsAreMarkedWhereTheBoxesDiffer)
{
    OBJ_Set(t["A"], OF_spacing, 160, SP_HSPACING);
    OBJ_SetStyleBits(t["A"], SF_AUTOWIDTH, false);
    OBJ_SetStyleBits(t["A"], SF_MINIMIZEBRANCH, true);
    OBJ_SetStyleBits(t["B"], SF_MINIMIZEBRANCH, true);
    tc.setArrangement(t["B"], ARR_VERTICAL2);
    RECT a = OBJ_Bounds(t["A"]), b = OBJ_Bounds(t["B"]);
    // B gets A's height but is 40 units wider, so that just one of the two dimensions differs.
    OBJ_SetBounds(t["B"], RECT{b.left, b.top, b.left + (a.right - a.left) + 40, b.top + (a.bottom - a.top)});
    select({t["A"], t["B"]});
    collect(STYLE_CLASS_BOXES);
    EXPECT_EQ(tmpl(OF_spacing, SP_HSPACING), STYLE_MARK_SPACING);
    EXPECT_EQ(tmpl(OF_spacing, SP_VSPACING), 80);
    EXPECT_EQ((tmpl(OF_styleFlags) & SF_OWNARRANGEMENT) >> 4, STYLE_MARK_ARRANGEMENT);
    RECT tb = OBJ_Bounds(st.record);
    // A differing width has no mark value of its own; it shows as a rectangle of zero width.
    EXPECT_EQ(tb.right, tb.left);                          // widths differ
    EXPECT_EQ(tb.bottom - tb.top, a.bottom - a.top);       // heights agree
    EXPECT_EQ(st.autoWidth, STYLE_DIFFER);
    EXPECT_EQ(st.autoHeight, STYLE_ON);
    EXPECT_EQ(st.minimizeBranch, STYLE_ON);
}

TEST_F(StyleTemplateTest, ABoxTakesItsNewSizeKeepingItsTopLeft)
{
    select({t["A1"], t["A2"]});
    collect(STYLE_CLASS_SHAPED);
    RECT before1 = OBJ_Bounds(t["A1"]), before2 = OBJ_Bounds(t["A2"]);
    RECT tb = OBJ_Bounds(st.record);
    // The new width is counted from the record's left edge, so it comes out as 640 whether or not
    // the collected widths agreed. Automatic width is switched off along with it, and automatic
    // height must stay on.
    tb.right = tb.left + 640;
    OBJ_SetBounds(st.record, tb);
    st.autoWidth = STYLE_OFF;
    STYLE_ApplyTemplate(tc.chart, st);
    RECT after1 = OBJ_Bounds(t["A1"]), after2 = OBJ_Bounds(t["A2"]);
    EXPECT_EQ(after1.left, before1.left);
    EXPECT_EQ(after1.top, before1.top);
    EXPECT_EQ(after1.right - after1.left, 640);
    EXPECT_EQ(after2.right - after2.left, 640);
    EXPECT_EQ(after2.bottom, before2.bottom);
    EXPECT_FALSE(OBJ_HasStyle(t["A1"], SF_AUTOWIDTH));
    EXPECT_TRUE(OBJ_HasStyle(t["A1"], SF_AUTOHEIGHT));
}

TEST_F(StyleTemplateTest, ALabelsFontIsNeverWrittenOver)
{
    ObjRef label = tc.label("Note", RECT{0, 3000, 480, 3200});
    // A label keeps its font in the field where a box keeps its style bits, so storing the box
    // switches in a label would damage the font number.
    OBJ_Set(label, OF_styleFlags, 0x0102);   // font 1 in the high byte
    OBJ_SetStyleBits(t["B"], SF_AUTOWIDTH | SF_AUTOHEIGHT, false);
    select({label, t["B"]});
    collect(STYLE_CLASS_SHAPED);
    EXPECT_EQ(st.count, 2);
    // Both objects count as shaped, but one of them is a box, and the automatic size switches go
    // to that one.
    EXPECT_EQ(st.boxes, 1);
    st.autoWidth = st.autoHeight = st.minimizeBranch = STYLE_ON;
    OBJ_Set(st.record, OF_fillPattern, 7);
    STYLE_ApplyTemplate(tc.chart, st);
    EXPECT_EQ(OBJ_Get(label, OF_styleFlags), 0x0102);
    EXPECT_EQ(OBJ_Get(label, OF_fillPattern), 7);
    EXPECT_TRUE(OBJ_HasStyle(t["B"], SF_AUTOWIDTH));
    EXPECT_TRUE(OBJ_HasStyle(t["B"], SF_AUTOHEIGHT));
    // Minimize Space Between Branches belongs to the spacing template only.
    EXPECT_FALSE(OBJ_HasStyle(t["B"], SF_MINIMIZEBRANCH));
}

TEST_F(StyleTemplateTest, AnArrangementIsAppliedToEveryBoxOfABoxTemplate)
{
    select({t["A"], t["B"]});
    collect(STYLE_CLASS_BOXES);
    // The arrangement sits in the style flags from bit 4 upwards, hence the shift here and when it
    // is read back.
    OBJ_Set(st.record, OF_styleFlags, ARR_LIST << 4);
    st.minimizeBranch = STYLE_ON;
    STYLE_ApplyTemplate(tc.chart, st);
    for (const char* name : {"A", "B"}) {
        EXPECT_EQ((OBJ_Style(t[name]) & SF_OWNARRANGEMENT) >> 4, ARR_LIST) << name;
        EXPECT_TRUE(OBJ_HasStyle(t[name], SF_MINIMIZEBRANCH)) << name;
    }
    // T was not selected and keeps its own arrangement.
    EXPECT_EQ((OBJ_Style(t["T"]) & SF_OWNARRANGEMENT) >> 4, ARR_HORIZONTAL);
}

TEST_F(StyleTemplateTest, ConnectorsTakeTheirArrowsAcrossTheWorkGroup)
{
    ObjRef bar = tc.barLine(t["A"]);
    ASSERT_NE(bar, NULL_REF);
    // One branch line and one stem are enough for both arrows to be carried, so neither field
    // comes back flagged.
    select({branch("A"), stem("A1")});
    collect(STYLE_CLASS_LINES);
    EXPECT_FALSE(OBJ_Get(st.record, OF_startArrow) & STYLE_ARROW_NOT_CARRIED);
    EXPECT_FALSE(OBJ_Get(st.record, OF_endArrow) & STYLE_ARROW_NOT_CARRIED);
    // The high digit is the size and the low digit the shape: 0x23 is size 2 of shape 3.
    OBJ_Set(st.record, OF_startArrow, 0x23);   // large filled triangle
    OBJ_Set(st.record, OF_endArrow, 0x15);     // medium long triangle
    STYLE_ApplyTemplate(tc.chart, st);
    // The start arrow reaches the whole group under A, including the bar and A2's stem, which were
    // not selected. The end arrow stays with the selected stem and the branch line.
    for (ObjRef l : {branch("A"), bar, stem("A1"), stem("A2")})
        EXPECT_EQ(OBJ_Get(l, OF_startArrow), 0x23);
    EXPECT_EQ(OBJ_Get(stem("A1"), OF_endArrow), 0x15);
    EXPECT_EQ(OBJ_Get(branch("A"), OF_endArrow), 0x15);
    EXPECT_EQ(OBJ_Get(stem("A2"), OF_endArrow), 0);    // not selected, not the manager's branch line
    EXPECT_EQ(OBJ_Get(stem("B"), OF_startArrow), 0);   // another group
}

TEST_F(StyleTemplateTest, AnArrowNoSelectedLineCarriesIsNeverStored)
{
    select({stem("A1"), stem("A2")});
    collect(STYLE_CLASS_LINES);
    EXPECT_EQ(OBJ_Get(st.record, OF_startArrow), STYLE_ARROW_NOT_CARRIED);
    EXPECT_FALSE(STYLE_ArrowKnown((int)OBJ_Get(st.record, OF_startArrow)));
    // Even with a shape and size set beside it, the flag must keep the arrow from being stored.
    // The colour in the same template still goes through.
    OBJ_Set(st.record, OF_startArrow, STYLE_ARROW_NOT_CARRIED | 0x12);
    OBJ_Set(st.record, OF_lineColor, (long)RED);
    STYLE_ApplyTemplate(tc.chart, st);
    for (const char* name : {"A1", "A2"}) {
        EXPECT_EQ(OBJ_Get(stem(name), OF_startArrow), 0) << name;
        EXPECT_EQ((COLORREF)OBJ_Get(stem(name), OF_lineColor), RED) << name;
    }
    EXPECT_EQ(OBJ_Get(branch("A"), OF_startArrow), 0);
}

TEST_F(StyleTemplateTest, LinesWithoutAGroupAreSkipped)
{
    // The top box's stem (no manager) and a branch line without children.
    select({stem("T"), branch("B")});
    collect(STYLE_CLASS_LINES);
    OBJ_Set(st.record, OF_lineColor, (long)BLUE);
    OBJ_Set(st.record, OF_linePen, 0x09);
    STYLE_ApplyTemplate(tc.chart, st);
    for (ObjRef l : {stem("T"), branch("B")}) {
        EXPECT_NE((COLORREF)OBJ_Get(l, OF_lineColor), BLUE);
        EXPECT_NE(OBJ_Get(l, OF_linePen), 0x09);
    }
}

TEST_F(StyleTemplateTest, AnAuxiliaryLineTakesBothArrowsItself)
{
    ObjRef aux = tc.line(KIND_AUXLINE, {POINT{0, 3000}, POINT{900, 3000}}, NULL_REF, NULL_REF);
    ObjRef other = tc.line(KIND_AUXLINE, {POINT{0, 3400}, POINT{900, 3400}}, NULL_REF, NULL_REF);
    OBJ_Set(aux, OF_endArrow, 0x01);
    OBJ_Set(other, OF_endArrow, 0x22);
    select({aux, other});
    collect(STYLE_CLASS_LINES);
    EXPECT_EQ(OBJ_Get(st.record, OF_startArrow), 0);
    // Ends 0x01 and 0x22 differ in shape (1, 2) and in size (0, 2), so both halves are marked
    // separately.
    EXPECT_EQ(OBJ_Get(st.record, OF_endArrow), STYLE_MARK_ARROW_SHAPE | (STYLE_MARK_ARROW_SIZE << 4));
    // Only the size chosen for the end arrows: each keeps its shape.
    OBJ_Set(st.record, OF_endArrow, STYLE_MARK_ARROW_SHAPE | (1 << 4));
    OBJ_Set(st.record, OF_startArrow, 0x07);
    STYLE_ApplyTemplate(tc.chart, st);
    // Size 1 joins the kept shapes: 1 gives 0x11 and 2 gives 0x12.
    EXPECT_EQ(OBJ_Get(aux, OF_endArrow), 0x11);
    EXPECT_EQ(OBJ_Get(other, OF_endArrow), 0x12);
    EXPECT_EQ(OBJ_Get(aux, OF_startArrow), 0x07);
    EXPECT_EQ(OBJ_Get(other, OF_startArrow), 0x07);
}

TEST_F(StyleTemplateTest, NothingOfTheClassSelectedCollectsNothing)
{
    select({t["A"]});
    collect(STYLE_CLASS_LINES);
    EXPECT_EQ(st.count, 0);
    // An empty collection still succeeds and yields a record that can be read, with its arrow
    // flagged as not carried.
    EXPECT_EQ(OBJ_Get(st.record, OF_startArrow), STYLE_ARROW_NOT_CARRIED);
    STYLE_FreeTemplate(&st);
    EXPECT_EQ(st.record, NULL_REF);
}

}  // namespace
