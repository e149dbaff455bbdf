#pragma once
// A text chart whose top box "Ann Smith" / "Chief" stands at 1000,2000 -
// 2000,2400, for the box text layout and drawing tests.
#include <gtest/gtest.h>

#include <vector>

#include "render/boxtext.h"
#include "tests/render/textchart.h"

class OneBoxTest : public ::testing::Test {
protected:
    TextChart tc;
    ObjRef box = NULL_REF;
    void SetUp() override
    {
        tc.open();
        box = tc.addBox(NULL_REF, "Ann Smith", "Chief");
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
