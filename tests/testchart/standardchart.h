#pragma once
// The chart tests of editing share: a top box T with an assistant S and three
// subordinates A, B and C; A has A1 and A2, C has C1. Boxes with their lines in
// a chart window, laid out, each box's name its first value.
#include <gtest/gtest.h>

#include "tests/testchart/testchart.h"

constexpr char TC_STANDARD_TREE[] = "T{S (assistant), A{A1, A2}, B, C{C1}}";

class StandardChartTest : public ::testing::Test {
protected:
    TestChart tc;
    ObjRef T = NULL_REF, S = NULL_REF, A = NULL_REF, A1 = NULL_REF, A2 = NULL_REF, B = NULL_REF, C = NULL_REF,
           C1 = NULL_REF;
    void SetUp() override;
    void TearDown() override { tc.close(); }
};
