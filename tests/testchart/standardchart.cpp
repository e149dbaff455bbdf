/*
 * Opens a full chart, builds the shared tree, looks up its boxes by name and requires the first
 * layout to return 0.
 */
#include "tests/testchart/standardchart.h"

#include "layout/updatepass.h"

void StandardChartTest::SetUp()
{
    ASSERT_TRUE(tc.open(TC_FULL_CHART));
    TC_Tree t = tc.tree(TC_STANDARD_TREE);
    T = t["T"], S = t["S"], A = t["A"], A1 = t["A1"], A2 = t["A2"], B = t["B"], C = t["C"], C1 = t["C1"];
    ASSERT_EQ(LAY_AutomaticRedraw(tc.doc), 0);
}
