// The Select menu on T{S (assistant), A{A1, A2}, B, C{C1}}, and Select Levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "doc/document.h"
#include "edit/selectcmds.h"
#include "platform/dialog.h"
#include "platform/testscript.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/edit/editfixture.h"

namespace {

// Runs the Select menu's commands on a small chart and compares the resulting selection with one
// worked out separately. A test sets a starting selection, calls choose(), then reads the result
// either through boxes(), which gives only box names, or through selected(), which also holds
// lines. The expected lines come from walking the document or a manager's connectors, with hidden
// connectors left out. Tests of Select Levels queue their dialog answer before choose(), because
// the command opens the dialog.
class SelectCommandTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        buildFixture();
    }
    // Names of the selected boxes, sorted.
    std::string boxes()
    {
        std::vector<std::string> names;
        for (int i = 0; i < SEL_Count(chart); ++i)
            if (OBJ_Kind(SEL_Item(chart, i)) == KIND_BOX)
                names.push_back(FLD_Value(SEL_Item(chart, i), 1));
        // Sorting makes the text independent of the order in which a command selects the boxes.
        std::sort(names.begin(), names.end());
        std::string s;
        for (const std::string& n : names)
            s += (s.empty() ? "" : " ") + n;
        return s;
    }
    std::set<ObjRef> selected()
    {
        std::set<ObjRef> s;
        for (int i = 0; i < SEL_Count(chart); ++i)
            s.insert(SEL_Item(chart, i));
        return s;
    }
    // Every object of the ring that passes the test and is no hidden connector line.
    template <typename Pred>
    std::set<ObjRef> objects(Pred pred)
    {
        std::set<ObjRef> s;
        DOC_ForEachObject(doc, [&](ObjRef o) {
            if (pred(o) && !SEL_IsHiddenConnector(o))
                s.insert(o);
            return true;
        });
        return s;
    }
    // The connector lines of a manager's work group.
    std::set<ObjRef> groupLines(ObjRef manager)
    {
        std::set<ObjRef> s;
        ObjRef branch = OBJ_Ref(manager, OF_branchLine);
        // The walk starts at the manager's branch line and follows the bar links to the end; a
        // manager without a branch line skips the loop. The set keeps a line that is reached twice
        // only once.
        for (ObjRef l = branch; l; l = OBJ_Ref(l, OF_barLine))
            s.insert(l);
        // Each child's stem belongs to the group too, but hangs on the child and not on the chain
        // of bars.
        for (ObjRef c : TC_Children(manager))
            s.insert(OBJ_Ref(c, OF_stemLine));
        std::set<ObjRef> shown;
        for (ObjRef l : s)
            if (!SEL_IsHiddenConnector(l))
                shown.insert(l);
        return shown;
    }
    // A failed assertion here leaves only this helper, so the calling test still goes on to its
    // own checks.
    void choose(int id) { ASSERT_TRUE(command(id)) << id; }
};

struct ClassCase {
    int command;
    const char* boxes;   // the boxes selected afterwards
};

class SelectClassTest : public SelectCommandTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(SelectClassTest, ClearsThenSelectsTheClass)
{
    // B starts out selected, so a class without B, such as the managers, also shows that the
    // command clears the old selection.
    select({box("B")});
    choose(GetParam().command);
    EXPECT_EQ(boxes(), GetParam().boxes);
}

// Line commands expect an empty text because boxes() names only boxes; it still proves that B was
// deselected. The assistant S counts as a non-manager as well.
INSTANTIATE_TEST_SUITE_P(Classes, SelectClassTest,
                         ::testing::Values(ClassCase{IDM_SELECTALL, "A A1 A2 B C C1 S T"},
                                           ClassCase{IDM_SELECTALLBOXES, "A A1 A2 B C C1 S T"},
                                           ClassCase{IDM_SELECTALLMANAGERS, "A C T"},
                                           ClassCase{IDM_SELECTALLNONMANAGERS, "A1 A2 B C1 S"},
                                           ClassCase{IDM_SELECTALLASSISTANTS, "S"},
                                           ClassCase{IDM_SELECTALLLINES, ""},
                                           ClassCase{IDM_SELECTALLDIRECTLINES, ""},
                                           ClassCase{IDM_SELECTALLAUXLINES, ""}));

TEST_F(SelectCommandTest, LineClassesTakeTheirLinesAndNoHiddenConnector)
{
    ObjRef aux = tc.line(KIND_AUXLINE, {{0, 0}, {300, 400}}, box("A1"), box("C1"));
    // This line is fixed to a box at its first end only and has three points, unlike the two-point
    // line above that joins two boxes.
    ObjRef attached = tc.line(KIND_ATTACHEDLINE, {{5, 6}, {70, 80}, {90, 100}}, box("B"), NULL_REF);
    auto isConnector = [](ObjRef o) { return KIND_IsConnector(OBJ_Kind(o)); };
    choose(IDM_SELECTALLDIRECTLINES);
    EXPECT_EQ(selected(), objects(isConnector));
    choose(IDM_SELECTALLAUXLINES);
    EXPECT_EQ(selected(), (std::set<ObjRef>{aux, attached}));
    // Selecting a line must select its points as well; numbers 2 and 3 are checked on the
    // three-point line.
    EXPECT_TRUE(SEL_PointSelected(attached, 2));
    EXPECT_TRUE(SEL_PointSelected(attached, 3));
    choose(IDM_SELECTALLLINES);
    EXPECT_EQ(selected(), objects([](ObjRef o) { return KIND_IsLine(OBJ_Kind(o)); }));
    choose(IDM_SELECTALL);
    EXPECT_EQ(selected(), objects([](ObjRef) { return true; }));
    int hidden = 0;
    // This asks each object directly whether it is selected, whereas selected() reads the chart's
    // selection list.
    DOC_ForEachObject(doc, [&](ObjRef o) {
        hidden += SEL_IsHiddenConnector(o) && SEL_IsSelected(o);
        return true;
    });
    EXPECT_EQ(hidden, 0);
}

TEST_F(SelectCommandTest, WorkGroupAddsTheChildrenAndTheGroupsLines)
{
    ObjRef a = box("A");
    // B has no children, so it stays selected but adds nothing of its own; all the new objects
    // come from A.
    select({a, box("B")});
    choose(IDM_SELECTWORKGROUP);
    EXPECT_EQ(boxes(), "A A1 A2 B");
    std::set<ObjRef> expect = groupLines(a);
    expect.insert({a, box("A1"), box("A2"), box("B")});
    EXPECT_EQ(selected(), expect);
    // Without this check an empty group would make the comparison above pass without testing a
    // single line.
    EXPECT_FALSE(groupLines(a).empty());
}

TEST_F(SelectCommandTest, WorkGroupOfABoxWithoutChildrenAddsNothing)
{
    select({box("B")});
    choose(IDM_SELECTWORKGROUP);
    EXPECT_EQ(selected(), (std::set<ObjRef>{box("B")}));
}

TEST_F(SelectCommandTest, BranchOfTheTopBoxSelectsEveryBoxAndConnectorLine)
{
    select({top()});
    choose(IDM_SELECTBRANCH);
    EXPECT_EQ(boxes(), "A A1 A2 B C C1 S T");
    std::set<ObjRef> expect;
    // T, A and C are all the managers of the chart, so their groups together hold every shown
    // connector.
    for (const char* m : {"T", "A", "C"})
        for (ObjRef l : groupLines(box(m)))
            expect.insert(l);
    for (const char* b : {"T", "S", "A", "A1", "A2", "B", "C", "C1"})
        expect.insert(box(b));
    EXPECT_EQ(selected(), expect);
}

TEST_F(SelectCommandTest, BranchOfOneManagerStaysInItsBranch)
{
    select({box("C")});
    choose(IDM_SELECTBRANCH);
    EXPECT_EQ(boxes(), "C C1");
}

TEST_F(SelectCommandTest, CoWorkersOfAnAssistantAreTheAssistants)
{
    select({box("S")});
    choose(IDM_SELECTCOWORKERS);
    // S is the only assistant under T, so its co-workers are S alone, and A, B and C are left out.
    // The last case shows the reverse: B brings A and C but not S.
    EXPECT_EQ(boxes(), "S");
    select({box("A1")});
    choose(IDM_SELECTCOWORKERS);
    EXPECT_EQ(boxes(), "A1 A2");
    select({box("B")});
    choose(IDM_SELECTCOWORKERS);
    EXPECT_EQ(boxes(), "A B C");
}

TEST_F(SelectCommandTest, ManagerAddsEachSelectedBoxsManager)
{
    // A1 adds A and C1 adds C, while T has no manager and adds nothing. The boxes selected before
    // stay selected.
    select({box("A1"), box("C1"), top()});
    choose(IDM_SELECTMANAGER);
    EXPECT_EQ(boxes(), "A A1 C C1 T");
}

TEST_F(SelectCommandTest, BoxCommandsAreGrayedWithoutABox)
{
    // With nothing selected these items are grayed, and command() returns false for a grayed item.
    SEL_Clear(chart, true);
    for (int id : {IDM_SELECTBRANCH, IDM_SELECTWORKGROUP, IDM_SELECTCOWORKERS, IDM_SELECTMANAGER})
        EXPECT_FALSE(command(id)) << id;
}

// ---- Select Levels ----

struct LevelsCase {
    const char* from;
    const char* through;
    const char* boxes;
};

class SelectLevelsTest : public SelectCommandTest, public ::testing::WithParamInterface<LevelsCase> {};

TEST_P(SelectLevelsTest, SelectsTheBoxesOfTheRangeOnly)
{
    // The label is selected along with B to show that the command also drops objects that are not
    // boxes.
    select({box("B"), tc.label("x", RECT{0, 0, 100, 50})});
    std::string count;
    TS_AnswerDialog(IDD_SELECTLEVELS, [&](HWND dlg) {
        count = GetDlgItemText(dlg, LEVELS_ID_COUNT);
        SetDlgItemText(dlg, LEVELS_ID_FROM, GetParam().from);
        SetDlgItemText(dlg, LEVELS_ID_THROUGH, GetParam().through);
        return IDOK;
    });
    choose(IDM_SELECTLEVELS);
    EXPECT_EQ(count, "(Levels in Chart: 3)");
    EXPECT_EQ(boxes(), GetParam().boxes);
    // Equal counts mean that only boxes are selected, so neither the label nor a connector line
    // came along.
    EXPECT_EQ(SEL_Count(chart), SEL_CountByKind(chart, KIND_BOX));
}

// Text without a leading digit reads as 0. So "2" with an empty end is a range from 2 to 0 and
// selects nothing, while "x" to "2" takes levels 1 and 2. An end beyond the chart, such as 99999,
// simply takes all levels from the start on.
INSTANTIATE_TEST_SUITE_P(Ranges, SelectLevelsTest,
                         ::testing::Values(LevelsCase{"2", "3", "A A1 A2 B C C1 S"},
                                           LevelsCase{"1", "1", "T"}, LevelsCase{"3", "99999", "A1 A2 C1"},
                                           LevelsCase{"2", "", ""}, LevelsCase{"3", "2", ""},
                                           LevelsCase{"0", "1", "T"}, LevelsCase{"x", "2", "A B C S T"}));

TEST_F(SelectCommandTest, LevelsOfferTheSelectedBoxesRangeOrTheWholeChart)
{
    SelectLevels all = EDIT_LevelsToOffer(chart);
    EXPECT_EQ(all.from, 1);
    EXPECT_EQ(all.through, 3);
    EXPECT_EQ(all.count, 3);
    // A is on level 2 and C1 on level 3, so the offer narrows to 2 through 3 while the count stays
    // that of the whole chart.
    select({box("A"), box("C1")});
    SelectLevels some = EDIT_LevelsToOffer(chart);
    EXPECT_EQ(some.from, 2);
    EXPECT_EQ(some.through, 3);
    EXPECT_EQ(some.count, 3);
    std::string from, through;
    TS_AnswerDialog(IDD_SELECTLEVELS, [&](HWND dlg) {
        // The texts are read before anything is typed, so they are what the command filled in from
        // the offered range.
        from = GetDlgItemText(dlg, LEVELS_ID_FROM);
        through = GetDlgItemText(dlg, LEVELS_ID_THROUGH);
        return IDCANCEL;
    });
    choose(IDM_SELECTLEVELS);
    EXPECT_EQ(from, "2");
    EXPECT_EQ(through, "3");
    EXPECT_EQ(boxes(), "A C1");   // Cancel keeps the selection
}

struct ParseCase {
    const char* text;
    int value;
};

class LevelParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LevelParseTest, ReadsUpToFiveLeadingDigits)
{
    // Reading stops at the first character that is no digit or after five digits: "7b" gives 7 and
    // "123456" gives 12345. A minus sign is no digit, so "-2" gives 0.
    EXPECT_EQ(EDIT_ParseLevel(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, LevelParseTest,
                         ::testing::Values(ParseCase{"", 0}, ParseCase{"3", 3}, ParseCase{"12", 12},
                                           ParseCase{"12345", 12345}, ParseCase{"123456", 12345},
                                           ParseCase{"7b", 7}, ParseCase{"x1", 0}, ParseCase{"-2", 0},
                                           ParseCase{"007", 7}));

}  // namespace

namespace {

TEST_F(SelectCommandTest, LevelsAfterClickingABoxAndTakingItsBranch)
{
    // A real click makes the selection here, where the other tests set it directly.
    clickBox(box("A"));
    choose(IDM_SELECTBRANCH);
    TS_AnswerDialog(IDD_SELECTLEVELS, [](HWND dlg) {
        // Only the start is typed. A's branch covers levels 2 and 3, so the end keeps its offered
        // 3 and the range is level 3 alone. C1 is selected although it is outside A's branch,
        // because the range applies to the whole chart.
        SetDlgItemText(dlg, LEVELS_ID_FROM, "3");
        return IDOK;
    });
    choose(IDM_SELECTLEVELS);
    EXPECT_EQ(boxes(), "A1 A2 C1");
}

}  // namespace
