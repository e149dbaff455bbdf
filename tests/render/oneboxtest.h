#pragma once
// A text chart whose top box "Ann Smith" / "Chief" stands at 1000,2000 -
// 2000,2400, for the box text layout and drawing tests.
#include <gtest/gtest.h>

#include <vector>

#include "render/boxtext.h"
#include "tests/testchart/testchart.h"

class OneBoxTest : public ::testing::Test {
protected:
    TestChart tc;
    ObjRef box = NULL_REF;
    void SetUp() override
    {
        ASSERT_TRUE(tc.open(TC_TEXT_CHART));
        box = tc.top({"Ann Smith", "Chief"});
        OBJ_SetBounds(box, RECT{1000, 2000, 2000, 2400});
    }
    void TearDown() override { tc.close(); }
    // The box measured and laid out again.
    std::vector<TextRun> layout()
    {
        TEXT_MeasureBox(tc.doc, box);
        std::vector<TextRun> runs;
        TEXT_LayoutBox(tc.doc, box, &runs);
        return runs;
    }
};
