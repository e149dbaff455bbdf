// Fit to the chart extent: imported charts too large for the pages are
// narrowed from the leaves up until they fit, every box kept in its place in
// the tree; a chart no arrangement can fit is refused as before.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "doc/document.h"
#include "files/outline.h"
#include "layout/fit.h"
#include "layout/limits.h"
#include "layout/pagegrid.h"
#include "layout/placement.h"
#include "layout/updatepass.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/tree.h"
#include "tests/testchart/organization.h"
#include "tests/testchart/testchart.h"
#include "tests/testmain/testenv.h"

namespace {

class Fit : public ::testing::Test {
protected:
    TestChart tc;
    ObjRef doc = NULL_REF;

    void SetUp() override
    {
        RES_UseEditorResources();
        ASSERT_TRUE(tc.openForImport());
        doc = tc.doc;
    }
    void TearDown() override { tc.close(); }

    // Imports the outline and lays it out as Open does: 0 or the pass's message.
    int importAndLayOut(const std::string& outline)
    {
        static int serial = 0;
        std::string path = TEST_MakeDir("fit" + std::to_string(++serial)) + "/in.txt";
        std::ofstream(path, std::ios::binary) << outline;
        EXPECT_EQ(OUTL_ImportChart(tc.chart, path).status, OUTL_IMPORTED);
        return LAY_AutomaticRedraw(doc);
    }
    // Every box with its manager, whether it assists, and its place among its co-workers.
    using Place = std::tuple<std::string, std::string, bool, int>;
    std::vector<Place> places()
    {
        std::vector<Place> out;
        TreeWalk w;
        TREE_WalkBegin(&w, doc, DOC_Ref(doc, DF_topBox), WALK_PRE);
        ObjRef m = NULL_REF;
        for (ObjRef b = TREE_WalkNext(&w, &m); b; b = TREE_WalkNext(&w, &m)) {
            int index = 0;
            for (ObjRef p = TREE_PreviousOf(b); p; p = TREE_PreviousOf(p))
                index++;
            out.emplace_back(FLD_Value(b, 1), m ? FLD_Value(m, 1) : "", TREE_IsAssistant(b), index);
        }
        return out;
    }
    void expectWithinTheExtent()
    {
        RECT r;
        ASSERT_TRUE(LAY_ChartBounds(doc, &r));
        EXPECT_LE((long)r.right - r.left, PAGE_ExtentWidth(doc));
        EXPECT_LE((long)r.bottom - r.top, PAGE_ExtentHeight(doc));
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, PAGE_ExtentWidth(doc));
        EXPECT_LE(r.bottom, PAGE_ExtentHeight(doc));
    }
    int countStyle(int arrangement)
    {
        int n = 0;
        TreeWalk w;
        TREE_WalkBegin(&w, doc, DOC_Ref(doc, DF_topBox), WALK_PRE);
        for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w))
            n += TREE_HasSubordinates(b) && ((OBJ_Style(b) & SF_OWNARRANGEMENT) >> 4) == arrangement;
        return n;
    }
};

class SeededOrganizations : public Fit, public ::testing::WithParamInterface<unsigned> {};

TEST_P(SeededOrganizations, ThreeThousandBoxesFitWithEveryBoxInItsPlace)
{
    std::vector<TC_Person> org = TC_Organization(3000, GetParam());
    ASSERT_EQ(importAndLayOut(TC_OrganizationOutline(org)), IDS_ERR_CHARTSIZE);
    std::vector<Place> before = places();
    ASSERT_EQ(before.size(), 3000u);

    LAY_FitResult r;
    ASSERT_EQ(LAY_FitToExtent(doc, &r), 0);
    EXPECT_TRUE(r.fits);
    EXPECT_EQ(places(), before);
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), 3000);
    expectWithinTheExtent();
    // The groups of leaves are lists; the managers above took columns.
    EXPECT_EQ(countStyle(ARR_LIST), r.listGroups);
    EXPECT_GT(r.listGroups, 300);
    EXPECT_GT(r.columnGroups, 0);
    EXPECT_GE(r.levels, 1);
    // The pass that ends every edit finds it as it is.
    EXPECT_EQ(LAY_UpdatePass(doc, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Fit, SeededOrganizations, ::testing::Values(1u, 7u, 11u, 2026u));

TEST_F(Fit, OneWideGroupOfLeavesBecomesAListAndNothingElseChanges)
{
    // 158 reports of one manager: too wide for ten pages across.
    std::string outline = "\"Name\",\"Title\"\n\"Top\",\"Boss\"\n";
    for (int i = 0; i < 158; i++)
        outline += "\t\"P" + std::to_string(i) + "\",\"Staff\"\n";
    ASSERT_EQ(importAndLayOut(outline), IDS_ERR_CHARTSIZE);
    std::vector<Place> before = places();
    LAY_FitResult r;
    ASSERT_EQ(LAY_FitToExtent(doc, &r), 0);
    EXPECT_TRUE(r.fits);
    EXPECT_EQ(r.listGroups, 1);
    EXPECT_EQ(r.columnGroups, 0);
    EXPECT_EQ(r.levels, 0);
    EXPECT_EQ(places(), before);
    expectWithinTheExtent();
}

TEST_F(Fit, AChartTooHighForAnyArrangementIsRefusedWithItsBoxes)
{
    // A chain 200 levels deep: columns only make it higher.
    std::string outline = "\"Name\",\"Title\"\n\"L0\",\"x\"\n";
    for (int i = 1; i < 200; i++)
        outline += std::string((size_t)i, '\t') + "\"L" + std::to_string(i) + "\",\"x\"\n";
    ASSERT_EQ(importAndLayOut(outline), IDS_ERR_CHARTSIZE);
    std::vector<Place> before = places();
    LAY_FitResult r;
    EXPECT_EQ(LAY_FitToExtent(doc, &r), IDS_ERR_CHARTSIZE);
    EXPECT_FALSE(r.fits);
    EXPECT_EQ(places(), before);
}

TEST_F(Fit, TheExtentSizeIsTheTopBoxBranchOverThePageGrid)
{
    ASSERT_EQ(importAndLayOut("\"Name\",\"Title\"\n\"Top\",\"Boss\"\n\t\"A\",\"x\"\n"), 0);
    ObjRef top = DOC_Ref(doc, DF_topBox);
    double w = 0, h = 0;
    LAY_ExtentSize(doc, &w, &h);
    EXPECT_DOUBLE_EQ(w, (double)(OBJ_Get(top, OF_branchLeft) + OBJ_Get(top, OF_branchRight) + 2 * PLACE_SHADOW) /
                            PAGE_ExtentWidth(doc));
    EXPECT_DOUBLE_EQ(h, (double)(OBJ_Get(top, OF_branchBottom) + 2 * PLACE_SHADOW) / PAGE_ExtentHeight(doc));
    EXPECT_LT(w, 1);
}

}  // namespace
