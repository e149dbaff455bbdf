/*
 * Checks where the text of a box or label lands and how large it is measured to be. Most tests
 * give the box's entries a zone, a line number and options, call layout(), and compare the
 * returned runs with positions worked out from the box; the same call refreshes the measured
 * heights and width stored in the box record. Free text takes another path: it is wrapped to a
 * width and height first, either directly or as part of laying out a label.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "render/boxtext.h"
#include "render/fonttable.h"
#include "store/fields.h"
#include "tests/render/oneboxtest.h"

namespace {

class BoxTextTest : public OneBoxTest {
protected:
    int lineH = 0;
    void SetUp() override
    {
        // The base SetUp has to run first, because the line height is read from the document it
        // opens.
        OneBoxTest::SetUp();
        lineH = FONT_LineHeight(tc.doc, 1);
    }
    int width(const char* s) { return TC_TextWidth(tc.doc, s); }
};

TEST_F(BoxTextTest, InsideBlockIsCentredVerticallyAndLinesAligned)
{
    tc.setLine(box, 1, FPOS_INSIDE, 1, ALIGN_LEFT);
    tc.setLine(box, 2, FPOS_INSIDE, 2, ALIGN_CENTER);
    std::vector<TextRun> runs = layout();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(OBJ_Get(box, OF_textHeightInside), 2 * lineH);
    EXPECT_EQ(OBJ_Get(box, OF_textWidth), width("Ann Smith"));
    // The box spans 2000 to 2400 and text keeps 40 from each edge, leaving 320 from 2040 on. With
    // a line height of 100, two lines would start at 2040 + (320 - 200) / 2 = 2100.
    int top = 2040 + (320 - 2 * lineH) / 2;
    EXPECT_EQ(runs[0].text, "Ann Smith");
    EXPECT_EQ(runs[0].rect.left, 1040);
    EXPECT_EQ(runs[0].rect.top, top);
    EXPECT_EQ(runs[0].rect.bottom, top + lineH);
    EXPECT_EQ(runs[0].zone, ZONE_INSIDE);
    EXPECT_EQ(runs[1].text, "Chief");
    EXPECT_EQ(runs[1].rect.left, (1040 + 1960) / 2 - width("Chief") / 2);
    EXPECT_EQ(runs[1].rect.top, top + lineH);
    // rect hugs the text, while line spans the whole width available to it.
    EXPECT_EQ(runs[1].line.left, 1040);
    EXPECT_EQ(runs[1].line.right, 1960);
}

TEST_F(BoxTextTest, RightAndJustifyWithTheFieldName)
{
    // Justify splits a line at its colon, the name going to the left edge and the value to the
    // right, so two lines give three runs. Alignment and option flags share one argument.
    tc.setLine(box, 1, FPOS_INSIDE, 1, (int)ALIGN_JUSTIFY | FOPT_SHOWNAME);
    tc.setLine(box, 2, FPOS_INSIDE, 2, ALIGN_RIGHT);
    std::vector<TextRun> runs = layout();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Name:");
    EXPECT_EQ(runs[0].rect.left, 1040);
    EXPECT_EQ(runs[1].text, "Ann Smith");
    EXPECT_EQ(runs[1].rect.right, 1960);
    EXPECT_EQ(runs[1].rect.top, runs[0].rect.top);
    EXPECT_EQ(runs[2].text, "Chief");
    EXPECT_EQ(runs[2].rect.right, 1960);
    // The name counts in the measured width.
    EXPECT_EQ(OBJ_Get(box, OF_textWidth), width("Name: Ann Smith"));
}

TEST_F(BoxTextTest, JustifyWithoutAColonDrawsLeftAligned)
{
    // The split needs text after the colon. "Ann:" and ":" have none and stay one run at the left,
    // while "Ann:x" splits even without a blank.
    for (const char* value : {"Ann Smith", "Ann:", ":", "Ann:x"}) {
        FLD_SetValue(box, 1, value);
        tc.setLine(box, 1, FPOS_INSIDE, 1, ALIGN_JUSTIFY);
        tc.setLine(box, 2, FPOS_HIDDEN, 1, ALIGN_LEFT);
        std::vector<TextRun> runs = layout();
        std::string v = value;
        if (v == "Ann:x") {
            ASSERT_EQ(runs.size(), 2u);
            EXPECT_EQ(runs[0].text, "Ann:");
            EXPECT_EQ(runs[1].text, "x");
            EXPECT_EQ(runs[1].rect.right, 1960);
            continue;
        }
        ASSERT_EQ(runs.size(), 1u) << value;
        EXPECT_EQ(runs[0].text, v);
        EXPECT_EQ(runs[0].rect.left, 1040);
    }
}

TEST_F(BoxTextTest, EmptyLinesKeepTheirHeightUnlessCompressed)
{
    FLD_SetValue(box, 1, "");
    tc.setLine(box, 1, FPOS_INSIDE, 1, ALIGN_LEFT);
    tc.setLine(box, 2, FPOS_INSIDE, 2, ALIGN_LEFT);
    std::vector<TextRun> runs = layout();
    ASSERT_EQ(runs.size(), 1u);
    // The empty line yields no run, yet its height still counts and pushes "Chief" into the second
    // place.
    EXPECT_EQ(OBJ_Get(box, OF_textHeightInside), 2 * lineH);
    int top = 2040 + (320 - 2 * lineH) / 2;
    EXPECT_EQ(runs[0].rect.top, top + lineH);

    tc.setLine(box, 1, FPOS_INSIDE, 1, (int)ALIGN_LEFT | FOPT_COMPRESS);
    runs = layout();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(OBJ_Get(box, OF_textHeightInside), lineH);
    EXPECT_EQ(runs[0].rect.top, 2040 + (320 - lineH) / 2);

    // An empty value with its name shown is still an empty line.
    tc.setLine(box, 1, FPOS_INSIDE, 1, (int)ALIGN_LEFT | FOPT_SHOWNAME | FOPT_COMPRESS);
    runs = layout();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "Chief");
}

TEST_F(BoxTextTest, SeparatorLinesAreTwentyHigh)
{
    tc.setLine(box, 1, FPOS_INSIDE, 1, ALIGN_LEFT);
    tc.setLine(box, 2, FPOS_INSIDE, 3, ALIGN_LEFT);
    ASSERT_EQ(FLD_AddEntry(tc.doc, box, FPOS_INSIDE, 2, ALIGN_LEFT, false), 0);
    std::vector<TextRun> runs = layout();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(OBJ_Get(box, OF_textHeightInside), 2 * lineH + 20);
    EXPECT_TRUE(runs[1].separator);
    EXPECT_EQ(runs[1].line.top, runs[0].rect.bottom);
    EXPECT_EQ(runs[1].line.bottom - runs[1].line.top, 20);
    EXPECT_EQ(runs[1].line.left, 1040);
    EXPECT_EQ(runs[1].line.right, 1960);
    EXPECT_EQ(runs[2].rect.top, runs[1].line.bottom);
}

TEST_F(BoxTextTest, TextAboveAndBelowTheBox)
{
    tc.setLine(box, 1, FPOS_ABOVE, 1, ALIGN_LEFT);
    tc.setLine(box, 2, FPOS_BELOW, 1, ALIGN_LEFT);
    std::vector<TextRun> runs = layout();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(OBJ_Get(box, OF_textHeightAbove), lineH);
    EXPECT_EQ(OBJ_Get(box, OF_textHeightBelow), lineH);
    // With no line inside, the inside height is 1 rather than 0.
    EXPECT_EQ(OBJ_Get(box, OF_textHeightInside), 1);
    EXPECT_EQ(runs[0].zone, ZONE_ABOVE);
    EXPECT_EQ(runs[0].rect.bottom, 2000 - 10);
    EXPECT_EQ(runs[1].zone, ZONE_BELOW);
    EXPECT_EQ(runs[1].rect.top, 2400 + 10);
    OBJ_Set(box, OF_shadow, 2);
    runs = layout();
    // The usual gap of 10 grows by the 16 that the shadow reaches below the box.
    EXPECT_EQ(runs[1].rect.top, 2400 + 26);
}

TEST_F(BoxTextTest, ListedBoxShowsItsFirstInsideLineLeftAligned)
{
    tc.setLine(box, 1, FPOS_INSIDE, 1, ALIGN_RIGHT);
    tc.setLine(box, 2, FPOS_INSIDE, 2, ALIGN_CENTER);
    OBJ_SetStyleBits(box, SF_LISTED, true);
    std::vector<TextRun> runs = layout();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "Ann Smith");
    // A listed box starts its text at its own left edge, without the inset of 40, and the stored
    // right alignment is ignored.
    EXPECT_EQ(runs[0].rect.left, 1000);
    EXPECT_EQ(runs[0].alignment, ALIGN_LEFT);
    // Entry 1 is now above the box, so the choice falls on the first inside line and not on the
    // first entry.
    tc.setLine(box, 1, FPOS_ABOVE, 1, ALIGN_LEFT);
    tc.setLine(box, 2, FPOS_INSIDE, 1, ALIGN_LEFT);
    runs = layout();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "Chief");
}

TEST_F(BoxTextTest, LinesTakeTheirFontAndColour)
{
    FontDesc d;
    FONT_DefaultDesc(&d);
    d.size = 2000;
    d.color = RGB(0, 0, 255);
    int big = 0;
    ASSERT_EQ(FONT_TableFindOrAdd(tc.fontTable(), d, &big), 0);
    tc.setLine(box, 1, FPOS_INSIDE, 1, ALIGN_LEFT, big);
    tc.setLine(box, 2, FPOS_INSIDE, 2, ALIGN_LEFT, 99);   // names no font
    std::vector<TextRun> runs = layout();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].font, big);
    EXPECT_EQ(runs[0].color, RGB(0, 0, 255));
    EXPECT_EQ(runs[0].rect.bottom - runs[0].rect.top, FONT_LineHeight(tc.doc, big));
    EXPECT_EQ(runs[1].font, 1);
    EXPECT_EQ(runs[1].color, RGB(0, 0, 0));
    EXPECT_EQ(OBJ_Get(box, OF_textHeightInside), FONT_LineHeight(tc.doc, big) + lineH);
}

TEST_F(BoxTextTest, MeasurementsOfVeryLongTextStayInTheRecordsRange)
{
    FontDesc d;
    FONT_DefaultDesc(&d);
    d.size = 7200;
    int big = 0;
    ASSERT_EQ(FONT_TableFindOrAdd(tc.fontTable(), d, &big), 0);
    std::string wide(256, 'W');
    // Confirms that the text really exceeds the largest signed 16-bit value; otherwise the limit
    // checked below would not be reached.
    ASSERT_GT(TC_TextWidth(tc.doc, wide.c_str(), big), 32767);
    FLD_SetValue(box, 1, wide.c_str());
    tc.setLine(box, 1, FPOS_INSIDE, 1, ALIGN_LEFT, big);
    TEXT_MeasureBox(tc.doc, box);
    EXPECT_EQ(OBJ_Get(box, OF_textWidth), 32767);
    EXPECT_EQ(OBJ_Get(box, OF_textHeightInside), FONT_LineHeight(tc.doc, big) + lineH);
}

class BreakTextTest : public BoxTextTest {
protected:
    // Breaks are offsets into the text, so each is cut out as a string here, and its reported
    // width is checked against a separate measurement of that piece.
    std::vector<std::string> lines(const std::string& text, int w, int h, bool unlimited = false,
                                   int* widest = nullptr)
    {
        std::vector<std::string> out;
        for (const TextBreak& b : TEXT_BreakText(tc.doc, 1, text.data(), (int)text.size(), w, h, unlimited, widest)) {
            std::string s = text.substr(b.start, b.length);
            EXPECT_EQ(b.width, width(s.c_str()));
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(BreakTextTest, WordsWrapAtTheWidth)
{
    int widest = 0;
    EXPECT_EQ(lines("Vice President Sales", width("Vice President"), 1000, false, &widest),
              (std::vector<std::string>{"Vice President", "Sales"}));
    EXPECT_EQ(widest, width("Vice President"));
    // A line that fits exactly is kept whole; one unit less moves "President" down. The blank at a
    // break belongs to neither line.
    EXPECT_EQ(lines("Vice President Sales", width("Vice President") - 1, 1000),
              (std::vector<std::string>{"Vice", "President", "Sales"}));
    // Blanks at the start are dropped but those between words stay. CR LF counts as one break, and
    // two in a row give an empty line.
    EXPECT_EQ(lines("  one\r\ntwo  three\r\n\r\nfour", 10000, 1000),
              (std::vector<std::string>{"one", "two  three", "", "four"}));
}

TEST_F(BreakTextTest, AWordWiderThanTheLineIsBroken)
{
    std::string word = "Extraordinary";
    int w = width("Extra");
    std::vector<std::string> got = lines(word, w, 1000);
    ASSERT_EQ(got.front(), "Extra");
    std::string joined;
    for (const std::string& s : got) {
        EXPECT_LE(width(s.c_str()), w);
        joined += s;
    }
    // Joining the pieces gives back the word, so breaking it neither loses characters nor adds a
    // hyphen.
    EXPECT_EQ(joined, word);
    // Narrower than any character: one character a line, never stuck.
    got = lines("abc de", 1, 0, true);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(BreakTextTest, NothingFitsInNoRoom)
{
    EXPECT_TRUE(lines("abc", 0, 1000).empty());
    EXPECT_TRUE(lines("abc", -50, 1000).empty());
    EXPECT_TRUE(lines("abc", 1000, lineH - 1).empty());
    EXPECT_TRUE(lines("", 1000, 1000).empty());
    EXPECT_EQ(lines("a b c d", width("a"), 2 * lineH).size(), 2u);
    // A line has to fit in full: a remainder one unit short of a line height adds nothing.
    EXPECT_EQ(lines("a b c d", width("a"), 2 * lineH + lineH - 1).size(), 2u);
    EXPECT_EQ(lines("a b c d", width("a"), 3 * lineH).size(), 3u);
}

TEST_F(BoxTextTest, LabelTextIsCentredAndWrapped)
{
    ObjRef label = tc.label("North region office", RECT{0, 0, 0, 0});
    int w = width("North region");
    // The insets take 40 from each side, so the room is exactly w wide. "North region" just fits
    // and "office" wraps.
    OBJ_SetBounds(label, RECT{100, 100, 100 + w + 80, 100 + 480});
    std::vector<TextRun> runs;
    TEXT_LayoutLabel(tc.doc, label, &runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "North region");
    EXPECT_EQ(runs[1].text, "office");
    int top = 140 + (400 - 2 * lineH) / 2;
    EXPECT_EQ(runs[0].rect.top, top);
    EXPECT_EQ(runs[1].rect.top, top + lineH);
    EXPECT_EQ(runs[0].rect.left, 140);
    EXPECT_EQ(runs[1].rect.left, 140 + (w - width("office")) / 2);
    EXPECT_EQ(runs[1].line.left, 140);
    EXPECT_EQ(runs[1].line.right, 140 + w);

    OBJ_Set(label, OF_styleFlags, (1 << 8) | 3);   // right aligned
    runs.clear();
    TEXT_LayoutLabel(tc.doc, label, &runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].rect.right, 140 + w);

    // A label lower than one character, or narrower than its insets, shows nothing.
    OBJ_SetBounds(label, RECT{100, 100, 100 + w + 80, 100 + 80 + lineH - 1});
    runs.clear();
    TEXT_LayoutLabel(tc.doc, label, &runs);
    EXPECT_TRUE(runs.empty());
    OBJ_SetBounds(label, RECT{100, 100, 150, 600});
    runs.clear();
    TEXT_LayoutLabel(tc.doc, label, &runs);
    EXPECT_TRUE(runs.empty());
}

}  // namespace
