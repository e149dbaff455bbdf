// Walking the chart with the keyboard: every key from every box of
// T{S (assistant), A{A1, A2}, B, C{C1}}, other tree shapes, and the keys in
// the running editor (selection, Shift, the icons following CurrentBox).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>

#include "edit/icons.h"
#include "edit/interaction.h"
#include "edit/keynav.h"
#include "platform/messages.h"
#include "platform/testdriver.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/edit/editfixture.h"
#include "tests/testchart/standardchart.h"

namespace {

// Reading order: T | S A B C | A1 A2 C1.
struct NavCase {
    // Looked up with byName().at(), which throws on an unknown name, so a misspelt box fails its
    // case instead of walking from a null box.
    const char* from;
    // A NAV_ value, passed to KEYNAV_Target and also used as the index into kMoveNames.
    int move;
    const char* to;   // "-" for none
};

// Indexed directly by NavCase::move, so the order has to follow the NAV_ values. A move without a
// name here would read past the end when a case is printed.
const char* kMoveNames[] = {"Up", "Down", "Next", "Previous", "First", "Last"};

// gtest finds this operator through the parameter's namespace and prints a failing case as "Next
// from C" rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const NavCase& c)
{
    return os << kMoveNames[c.move] << " from " << c.from;
}

class KeyWalk : public StandardChartTest, public ::testing::WithParamInterface<NavCase> {
protected:
    // Built anew on each call because the fixture's refs belong to the chart opened for the
    // running test. A static table would keep refs from an earlier one.
    std::map<std::string, ObjRef> byName() const
    {
        return {{"T", T}, {"S", S}, {"A", A}, {"A1", A1}, {"A2", A2}, {"B", B}, {"C", C}, {"C1", C1}};
    }
    // Searches byName() backwards. A null ref gives "-", the same mark NavCase::to uses for no
    // target. A box outside the chart gives "?", which no case expects, so it fails.
    std::string nameOf(ObjRef b) const
    {
        for (const auto& [n, r] : byName())
            if (r == b)
                return n;
        return b ? "?" : "-";
    }
};

TEST_P(KeyWalk, LeadsToTheBoxTheStepsGive)
{
    const NavCase& c = GetParam();
    ObjRef from = byName().at(c.from);
    // Names are compared instead of refs so that a failure reads as "A2" against "C1".
    EXPECT_EQ(nameOf(KEYNAV_Target(tc.doc, from, c.move)), c.to);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKeyFromEveryBox, KeyWalk,
    ::testing::Values(
        // Up: the manager; the top box has none.
        NavCase{"T", NAV_UP, "-"}, NavCase{"S", NAV_UP, "T"}, NavCase{"A", NAV_UP, "T"}, NavCase{"A1", NAV_UP, "A"},
        NavCase{"A2", NAV_UP, "A"}, NavCase{"B", NAV_UP, "T"}, NavCase{"C", NAV_UP, "T"}, NavCase{"C1", NAV_UP, "C"},
        // Down: the first child, else the box itself.
        NavCase{"T", NAV_DOWN, "S"}, NavCase{"S", NAV_DOWN, "S"}, NavCase{"A", NAV_DOWN, "A1"},
        NavCase{"A1", NAV_DOWN, "A1"}, NavCase{"A2", NAV_DOWN, "A2"}, NavCase{"B", NAV_DOWN, "B"},
        NavCase{"C", NAV_DOWN, "C1"}, NavCase{"C1", NAV_DOWN, "C1"},
        // Right and Tab: along the level, on to the next level, back to the top.
        NavCase{"T", NAV_NEXT, "S"}, NavCase{"S", NAV_NEXT, "A"}, NavCase{"A", NAV_NEXT, "B"},
        NavCase{"B", NAV_NEXT, "C"}, NavCase{"C", NAV_NEXT, "A1"}, NavCase{"A1", NAV_NEXT, "A2"},
        NavCase{"A2", NAV_NEXT, "C1"}, NavCase{"C1", NAV_NEXT, "T"},
        // Left and Shift+Tab: the same way back.
        NavCase{"T", NAV_PREVIOUS, "C1"}, NavCase{"S", NAV_PREVIOUS, "T"}, NavCase{"A", NAV_PREVIOUS, "S"},
        NavCase{"B", NAV_PREVIOUS, "A"}, NavCase{"C", NAV_PREVIOUS, "B"}, NavCase{"A1", NAV_PREVIOUS, "C"},
        NavCase{"A2", NAV_PREVIOUS, "A1"}, NavCase{"C1", NAV_PREVIOUS, "A2"},
        // Home and End.
        NavCase{"B", NAV_FIRST, "T"}, NavCase{"A1", NAV_FIRST, "T"}, NavCase{"T", NAV_LAST, "C1"},
        NavCase{"S", NAV_LAST, "C1"}));

TEST_F(StandardChartTest, WithNothingCurrentNoMoveHasATarget)
{
    for (int move : {NAV_UP, NAV_DOWN, NAV_NEXT, NAV_PREVIOUS})
        EXPECT_EQ(KEYNAV_Target(tc.doc, NULL_REF, move), NULL_REF) << move;
    // Going to the first box needs no starting point, so it is the way in when nothing is current.
    EXPECT_EQ(KEYNAV_Target(tc.doc, NULL_REF, NAV_FIRST), T);
}

TEST(KeyWalkShapes, RightPassesOverBranchesThatEndHigherAndLeftMirrorsIt)
{
    // T{A{A1}, B, C{C1{C11}}, D{D1}}: level 3 is A1 C1 D1, level 4 C11.
    TestChart tc;
    ASSERT_TRUE(tc.open(TC_LAYOUT_CHART));
    TC_Tree t = tc.tree("T{A{A1}, B, C{C1{C11}}, D{D1}}");
    // B has no children, so the next box on level 3 is found under C, two branches further on.
    EXPECT_EQ(KEYNAV_Target(tc.doc, t["A1"], NAV_NEXT), t["C1"]);
    // C1 has a child of its own, but the level is finished before the walk goes deeper.
    EXPECT_EQ(KEYNAV_Target(tc.doc, t["C1"], NAV_NEXT), t["D1"]);
    // D1 ends level 3. The walk goes on with the first box of level 4, which hangs under C and not
    // under D.
    EXPECT_EQ(KEYNAV_Target(tc.doc, t["D1"], NAV_NEXT), t["C11"]);
    EXPECT_EQ(KEYNAV_Target(tc.doc, t["C11"], NAV_NEXT), t["T"]);
    EXPECT_EQ(KEYNAV_Target(tc.doc, t["C11"], NAV_PREVIOUS), t["D1"]);
    EXPECT_EQ(KEYNAV_Target(tc.doc, t["D1"], NAV_PREVIOUS), t["C1"]);
    EXPECT_EQ(KEYNAV_Target(tc.doc, t["C1"], NAV_PREVIOUS), t["A1"]);
    // A1 begins its level, so stepping back leads to the last box of the level above.
    EXPECT_EQ(KEYNAV_Target(tc.doc, t["A1"], NAV_PREVIOUS), t["D"]);
    EXPECT_EQ(KEYNAV_Target(tc.doc, t["T"], NAV_PREVIOUS), t["C11"]);
    EXPECT_EQ(KEYNAV_Target(tc.doc, t["T"], NAV_LAST), t["C11"]);
    tc.close();
}

TEST(KeyWalkShapes, TheTopBoxAloneLeadsToItself)
{
    TestChart tc;
    ASSERT_TRUE(tc.open(TC_LAYOUT_CHART));
    ObjRef top = tc.top();
    // With one level holding one box, both directions wrap straight back to the start. Only Up has
    // nowhere to go and gives NULL_REF.
    EXPECT_EQ(KEYNAV_Target(tc.doc, top, NAV_NEXT), top);
    EXPECT_EQ(KEYNAV_Target(tc.doc, top, NAV_PREVIOUS), top);
    EXPECT_EQ(KEYNAV_Target(tc.doc, top, NAV_DOWN), top);
    EXPECT_EQ(KEYNAV_Target(tc.doc, top, NAV_UP), NULL_REF);
    EXPECT_EQ(KEYNAV_Target(tc.doc, top, NAV_LAST), top);
    tc.close();
}

// Walking Right from the top visits every box once before it is back, and
// Left walks the same round the other way, on trees of every shape.
TEST(KeyWalkShapes, RightAndLeftGoRoundEveryTreeOnceEachWay)
{
    // The fixed seed gives the same forty trees on every run, so a round number in a failure
    // message is enough to meet that tree again.
    std::mt19937 rng(20240607);
    for (int round = 0; round < 40; ++round) {
        TestChart tc;
        ASSERT_TRUE(tc.open(TC_LAYOUT_CHART));
        std::vector<ObjRef> boxes{tc.top()};
        int n = 2 + (int)(rng() % 30);
        for (int i = 1; i < n; ++i) {
            // The manager is drawn from the boxes made so far, so the result is always one
            // connected tree. Assistants can be drawn too and get boxes below them.
            ObjRef m = boxes[rng() % boxes.size()];
            boxes.push_back(rng() % 4 == 0 ? tc.assistant(m) : tc.sub(m));
        }
        std::vector<ObjRef> right{boxes[0]};
        // The limit of 2 * n steps ends a walk that circles without meeting the top box again.
        // Such a walk leaves more than n entries and fails the size check below.
        for (int i = 0; i < 2 * n; ++i) {
            ObjRef next = KEYNAV_Target(tc.doc, right.back(), NAV_NEXT);
            ASSERT_NE(next, NULL_REF);
            if (next == boxes[0])
                break;
            right.push_back(next);
        }
        // The size is enough to prove that no box came twice: as long as a step depends only on
        // the box it starts from, a repeated box would lead round the same loop and never back to
        // the top.
        EXPECT_EQ((int)right.size(), n) << "round " << round;
        if ((int)right.size() != n) {
            // On a failure the tree is written out by creation number, the top being 0. "3<1a"
            // means box 3 is an assistant under box 1, and the L value after it is the stored
            // level. The walk follows in the same numbers.
            std::map<ObjRef, int> idx;
            for (size_t i = 0; i < boxes.size(); ++i)
                idx[boxes[i]] = (int)i;
            std::string tree;
            for (size_t i = 1; i < boxes.size(); ++i)
                tree += std::to_string(i) + "<" + std::to_string(idx[TREE_ManagerOf(boxes[i])]) + (TREE_IsAssistant(boxes[i]) ? "a " : " ") + "L" + std::to_string(OBJ_Get(boxes[i], OF_level)) + " ";
            std::string walk;
            for (ObjRef b : right)
                walk += std::to_string(idx[b]) + " ";
            ADD_FAILURE() << tree << "\n" << walk;
        }
        std::vector<ObjRef> left{boxes[0]};
        for (int i = 0; i < 2 * n; ++i) {
            ObjRef prev = KEYNAV_Target(tc.doc, left.back(), NAV_PREVIOUS);
            ASSERT_NE(prev, NULL_REF);
            if (prev == boxes[0])
                break;
            left.push_back(prev);
        }
        // This has to stop the test, because the loop below indexes right by positions taken from
        // left.
        ASSERT_EQ(left.size(), right.size()) << "round " << round;
        // Both walks start at the top, so entry 0 is left out and the rest is reversed. With four
        // boxes, right 0 1 2 3 and left 0 3 2 1, left[1] is compared with right[3].
        for (size_t i = 1; i < left.size(); ++i)
            EXPECT_EQ(left[i], right[right.size() - i]) << "round " << round << " step " << i;
        tc.close();
    }
}

// The keys in the editor.
class KeyNavTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        buildFixture();
    }
    void press(UINT vk, WORD mods = 0)
    {
        // The message loop runs after the key is down and up again, so the checks see the state
        // once the messages are handled.
        key(WM_KEYDOWN, vk, mods);
        key(WM_KEYUP, vk, mods);
        runLoop();
    }
    // Joins the field 1 texts in the order the selection holds them, so "S,A,B" checks the order
    // as well as the members.
    std::string selection()
    {
        std::string s;
        for (int i = 0; i < SEL_Count(chart); ++i)
            s += (i ? "," : "") + FLD_Value(SEL_Item(chart, i), 1);
        return s;
    }
};

TEST_F(KeyNavTest, ArrowsMoveTheCurrentBoxWithItsIcons)
{
    // Both are reset, since the selection and the current box are kept separately and the first
    // key must find neither.
    SEL_Clear(chart, true);
    EDIT_State().currentBox = NULL_REF;
    // KEYNAV_Target gives no target for NAV_NEXT from a null box, so choosing the top box here is
    // the editor's own step.
    press(VK_RIGHT);
    EXPECT_EQ(selection(), "T");   // nothing current: the top box
    EXPECT_EQ(EDIT_State().currentBox, top());
    press(VK_DOWN);
    EXPECT_EQ(selection(), "S");
    press(VK_RIGHT);
    press(VK_RIGHT);
    EXPECT_EQ(selection(), "B");
    EXPECT_TRUE(EDIT_State().iconsShown);
    EXPECT_EQ(EDIT_State().iconBox, box("B"));
    press(VK_UP);
    EXPECT_EQ(selection(), "T");
    // The top box has no target for Up. The selection must stay as it is and not become empty.
    press(VK_UP);
    EXPECT_EQ(selection(), "T");
    press(VK_END);
    EXPECT_EQ(selection(), "C1");
    press(VK_HOME);
    EXPECT_EQ(selection(), "T");
}

TEST_F(KeyNavTest, ShiftArrowExtendsTheSelectionAndShiftTabMovesBackWithout)
{
    clickBox(box("S"));
    // Each step starts from the box reached last, so two presses add A and then B, and B ends up
    // current.
    press(VK_RIGHT, MK_SHIFT);
    press(VK_RIGHT, MK_SHIFT);
    EXPECT_EQ(selection(), "S,A,B");
    EXPECT_EQ(EDIT_State().currentBox, box("B"));
    EXPECT_EQ(EDIT_State().iconBox, box("B"));
    // With Tab, Shift only turns the direction round. The three selected boxes give way to A
    // alone, the box before B.
    press(VK_TAB, MK_SHIFT);
    EXPECT_EQ(selection(), "A");
    press(VK_TAB);
    EXPECT_EQ(selection(), "B");
    press(VK_LEFT);
    EXPECT_EQ(selection(), "A");
}

}  // namespace
