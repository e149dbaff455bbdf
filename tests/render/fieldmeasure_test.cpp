// Measuring a box's field lines: empty, compressed, named and unknown lines.
#include <gtest/gtest.h>

#include <vector>
#include "render/fieldmeasure.h"
#include "store/fields.h"
#include "tests/testchart/testchart.h"

namespace {

struct Entry {
    int position, line;
};

class FieldMeasureTest : public ::testing::Test {
protected:
    TestChart tc;
    ObjRef doc = NULL_REF;
    // One box for each layout tried below, so a layout set on one does not disturb the others.
    std::vector<ObjRef> boxes;

    void SetUp() override
    {
        ASSERT_TRUE(tc.open(TC_TEXT_CHART));
        doc = tc.doc;
        boxes.push_back(tc.top());
        for (int i = 1; i < 3; ++i)
            boxes.push_back(tc.sub(boxes[0]));
    }
    void TearDown() override { tc.close(); }

    // The reset makes as many entries as the list has, and the loop then fills them; entry numbers
    // start at 1. A failed ASSERT leaves this helper but not the calling test.
    void setLayout(ObjRef box, const std::vector<Entry>& e)
    {
        ASSERT_EQ(FLD_ResetLayout(doc, box, (int)e.size()), 0);
        for (size_t i = 0; i < e.size(); ++i)
            tc.setLine(box, (int)i + 1, e[i].position, e[i].line, FOPT_DEFAULT);
    }
};

TEST_F(FieldMeasureTest, MeasuringEmptyCompressedAndUnknownLines)
{
    ObjRef b = boxes[0];
    setLayout(b, {{FPOS_INSIDE, 1}, {FPOS_INSIDE, 2}});
    SIZE sz;
    ASSERT_EQ(TEXT_MeasureLine(doc, b, FPOS_INSIDE, 1, nullptr, &sz), 0);
    EXPECT_EQ(sz.cx, 0);
    EXPECT_GT(sz.cy, 0);
    int lineHeight = sz.cy;

    FLD_SetEntryByte(b, 1, LE_OPTIONS, FOPT_DEFAULT | FOPT_COMPRESS);
    // Compression wins over the sample text: an empty compressed line measures 0 by 0 even when a
    // sample is passed.
    ASSERT_EQ(TEXT_MeasureLine(doc, b, FPOS_INSIDE, 1, "abcdefghijkl", &sz), 0);
    EXPECT_EQ(sz.cx, 0);
    EXPECT_EQ(sz.cy, 0);

    SIZE sample;
    // Without compression the sample stands in for the empty value, which gives the line a width.
    ASSERT_EQ(TEXT_MeasureLine(doc, b, FPOS_INSIDE, 2, "abcdefghijkl", &sample), 0);
    EXPECT_GT(sample.cx, 0);

    // The name goes before a value.
    FLD_SetValue(b, 2, "abcdefghijkl");
    FLD_SetEntryByte(b, 2, LE_OPTIONS, FOPT_DEFAULT | FOPT_SHOWNAME);
    SIZE named;
    ASSERT_EQ(TEXT_MeasureLine(doc, b, FPOS_INSIDE, 2, nullptr, &named), 0);
    // The value now equals the sample text, so the extra width comes from the name.
    EXPECT_GT(named.cx, sample.cx);

    ASSERT_EQ(FLD_AddEntry(doc, b, FPOS_BELOW, 1, FOPT_DEFAULT, false), 0);
    ASSERT_EQ(TEXT_MeasureLine(doc, b, FPOS_BELOW, 1, nullptr, &sz), 0);
    EXPECT_EQ(sz.cx, 0);
    EXPECT_EQ(sz.cy, FLD_UNKNOWN_HEIGHT);
    // A position that holds no entry is an error, not a line of zero size.
    EXPECT_EQ(TEXT_MeasureLine(doc, b, FPOS_ABOVE, 1, nullptr, &sz), FLD_ERR_ARGUMENT);

    FLD_TextMetrics m = TEXT_BoxMetrics(doc, b);
    EXPECT_EQ(m.heightInside, lineHeight);   // compressed empty line 1 adds nothing
    EXPECT_EQ(m.heightBelow, FLD_UNKNOWN_HEIGHT);
    EXPECT_EQ(m.heightAbove, 0);
    EXPECT_EQ(m.width, named.cx);   // the widest line

    // Every line empty: the width is the sample text's.
    setLayout(boxes[1], {{FPOS_INSIDE, 1}, {FPOS_INSIDE, 2}});
    FLD_TextMetrics e = TEXT_BoxMetrics(doc, boxes[1]);
    EXPECT_EQ(e.width, sample.cx);
    EXPECT_EQ(e.heightInside, 2 * lineHeight);
    // No visible line at all: the minimum of 1.
    setLayout(boxes[2], {{FPOS_HIDDEN, 1}, {FPOS_HIDDEN, 2}});
    FLD_TextMetrics h = TEXT_BoxMetrics(doc, boxes[2]);
    EXPECT_EQ(h.width, 1);
    // The minimum applies to the inside height; above the first box, where no line stood either,
    // the height was 0.
    EXPECT_EQ(h.heightInside, 1);
}

} // namespace
