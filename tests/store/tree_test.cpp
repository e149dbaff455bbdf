/*
 * Checks the tree of boxes: inserting, removing, counting, marking and repairing it, and the walks
 * over it. TreeTest opens a chart for each test and has helpers to place a top box, insert below
 * it and collect a walk; GroupTest starts from a manager with five children, and RandomTreeTest
 * compares walks with plain recursion. Children form a list whose last member has the last-sibling
 * bit and links back to the manager, and several tests damage just that. Inserts need a reference
 * box, so top() comes before insert().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>
#include "store/objects.h"
#include "store/records.h"
#include "store/tree.h"
#include "tests/testchart/testchart.h"

namespace {

class TreeTest : public ::testing::Test {
protected:
    TestChart fx;
    DWORD nextId = 1;
    void SetUp() override { ASSERT_TRUE(fx.open(TC_RECORDS_CHART)); }
    void TearDown() override { fx.close(); }

    // The new box is in the document's ring at once, but has no place in the tree until top() or
    // an insert gives it one.
    ObjRef box() { return fx.boxRecord(nextId++); }
    // The top box is a list of one: it has the last-sibling bit though no manager stands behind
    // it. The document must name it in DF_topBox.
    ObjRef top()
    {
        ObjRef t = box();
        OBJ_SetStyleBits(t, SF_LASTSIBLING, true);
        OBJ_Set(t, OF_level, 1);
        DOC_SetRef(fx.doc, DF_topBox, t);
        return t;
    }
    // A refused insert fails the test but the box is returned all the same. Tests that expect a
    // refusal call TREE_Insert themselves.
    ObjRef insert(ObjRef ref, int how)
    {
        ObjRef b = box();
        EXPECT_TRUE(TREE_Insert(b, ref, how));
        return b;
    }
    // Collects the boxes in the order visited, until the walk gives a null reference. managers
    // gets one entry for each box, so managers[i] belongs to the i-th box returned.
    std::vector<ObjRef> walk(ObjRef start, int order, std::vector<ObjRef>* managers = nullptr)
    {
        std::vector<ObjRef> v;
        TreeWalk w;
        TREE_WalkBegin(&w, fx.doc, start, order);
        ObjRef m;
        for (ObjRef b = TREE_WalkNext(&w, &m); b; b = TREE_WalkNext(&w, &m)) {
            v.push_back(b);
            if (managers)
                managers->push_back(m);
        }
        return v;
    }
    long count(ObjRef b, ObjField f) { return OBJ_Get(b, f); }
};

// Manager with two assistants and three subordinates.
struct Group {
    ObjRef m, a1, a2, s1, s2, s3;
};

TEST_F(TreeTest, TopBoxAlone)
{
    ObjRef t = top();
    EXPECT_EQ(TREE_ManagerOf(t), NULL_REF);
    EXPECT_TRUE(TC_Children(t, CHILD_ALL).empty());
    // Each order includes the box it starts from, so a lone box gives a walk of one.
    for (int order : {WALK_GROUP, WALK_POST, WALK_PRE})
        EXPECT_EQ(walk(t, order), std::vector<ObjRef>{t});
    // Ways that need a manager refuse the top box.
    for (int how : {INSERT_BEFORE, INSERT_AFTER, INSERT_MANAGER}) {
        ObjRef b = box();
        EXPECT_FALSE(TREE_Insert(b, t, how));
    }
    EXPECT_FALSE(TREE_Remove(fx.doc, t));
}

// The indexed lookup answers what TREE_ManagerOf answers, for every box
// of a tree; children linked after a known child keep the list's order.
TEST_F(TreeTest, IndexedManagersAndChildrenLinkedAfterAKnownChild)
{
    ObjRef t = top();
    std::vector<ObjRef> boxes{t};
    ObjRef firstSub = box();
    ASSERT_TRUE(TREE_InsertChildAfter(firstSub, t, NULL_REF, false));
    ObjRef asst = box();
    // With no child named to follow, the new box goes to the head: asst is linked second but ends
    // up before firstSub. secondSub names firstSub and lands behind it.
    ASSERT_TRUE(TREE_InsertChildAfter(asst, t, NULL_REF, true));
    ObjRef secondSub = box();
    ASSERT_TRUE(TREE_InsertChildAfter(secondSub, t, firstSub, false));
    EXPECT_EQ(TC_Children(t, CHILD_ALL), (std::vector<ObjRef>{asst, firstSub, secondSub}));
    EXPECT_EQ(count(t, OF_subordinateCount), 2);
    EXPECT_EQ(count(t, OF_assistantCount), 1);
    EXPECT_TRUE(TREE_IsAssistant(asst));
    EXPECT_FALSE(TREE_InsertChildAfter(box(), NULL_REF, NULL_REF, false));
    // Each of the three children gets a subordinate, an assistant and another subordinate, nine
    // boxes more, which makes 13 with the top box.
    for (ObjRef m : {firstSub, secondSub, asst})
        for (int i = 0; i < 3; ++i)
            insert(m, i == 1 ? INSERT_ASSISTANT : INSERT_SUBORDINATE);
    // One index serves the whole loop, so an answer must hold whatever was looked up before it.
    // The walk includes the top box, for which both lookups have to agree on no manager.
    TREE_ManagerIndex index;
    for (ObjRef b : walk(t, WALK_POST))
        EXPECT_EQ(TREE_IndexedManagerOf(&index, b), TREE_ManagerOf(b));
    EXPECT_EQ(TREE_IndexedManagerOf(&index, NULL_REF), NULL_REF);
}

class GroupTest : public TreeTest {
protected:
    Group g;
    // The base SetUp opens the chart and has to run first. Assistants and subordinates are
    // inserted in turn, s1, a1, s2, a2, s3, so the list order a1, a2, s1, s2, s3 can come only
    // from the insert rules.
    void SetUp() override
    {
        TreeTest::SetUp();
        g.m = top();
        g.s1 = insert(g.m, INSERT_SUBORDINATE);
        g.a1 = insert(g.m, INSERT_ASSISTANT);
        g.s2 = insert(g.m, INSERT_SUBORDINATE);
        g.a2 = insert(g.m, INSERT_ASSISTANT);
        g.s3 = insert(g.m, INSERT_SUBORDINATE);
    }
};

TEST_F(GroupTest, ListHoldsAssistantsFirstThenSubordinates)
{
    EXPECT_EQ(TC_Children(g.m, CHILD_ALL), (std::vector<ObjRef>{g.a1, g.a2, g.s1, g.s2, g.s3}));
    EXPECT_EQ(TC_Children(g.m, CHILD_ASSISTANTS), (std::vector<ObjRef>{g.a1, g.a2}));
    EXPECT_EQ(TC_Children(g.m, CHILD_SUBORDINATES), (std::vector<ObjRef>{g.s1, g.s2, g.s3}));
    EXPECT_EQ(count(g.m, OF_assistantCount), 2);
    EXPECT_EQ(count(g.m, OF_subordinateCount), 3);
    EXPECT_TRUE(TREE_IsLastSibling(g.s3));
    // The last sibling link leads up to the manager, so following the list from any child ends
    // there.
    EXPECT_EQ(OBJ_Ref(g.s3, OF_siblingLink), g.m);
    for (ObjRef c : {g.a1, g.a2, g.s1, g.s2}) {
        EXPECT_FALSE(TREE_IsLastSibling(c));
        EXPECT_EQ(TREE_ManagerOf(c), g.m);
    }
    // The first child has no sibling before it, and its previous box is the manager, whose
    // first-child link points to it.
    EXPECT_EQ(TREE_PreviousOf(g.a1), g.m);
    EXPECT_EQ(TREE_PreviousOf(g.s1), g.a2);
    EXPECT_EQ(TREE_LastChild(g.m), g.s3);
    EXPECT_EQ(TREE_LastAssistant(g.m), g.a2);
    EXPECT_EQ(TREE_LastSubordinate(g.m), g.s3);
    EXPECT_TRUE(TREE_HasAssistants(g.m) && TREE_HasSubordinates(g.m) && TREE_HasChildren(g.m));
    EXPECT_FALSE(TREE_HasChildren(g.s1));
    EXPECT_EQ(TREE_LastAssistant(g.s1), NULL_REF);
}

// a3 goes between a2 and s1. As subordinates follow it, the last-sibling bit must stay where it
// was.
TEST_F(GroupTest, NewAssistantGoesAfterTheLastAssistant)
{
    ObjRef a3 = insert(g.m, INSERT_ASSISTANT);
    EXPECT_EQ(TC_Children(g.m, CHILD_ALL), (std::vector<ObjRef>{g.a1, g.a2, a3, g.s1, g.s2, g.s3}));
    EXPECT_TRUE(TREE_IsAssistant(a3));
    EXPECT_FALSE(TREE_IsLastSibling(a3));
    EXPECT_EQ(count(g.m, OF_assistantCount), 3);
}

// A box inserted beside another becomes an assistant or a subordinate as that one is: three
// subordinates gain two, two assistants gain one. Inserting after s3 also has to move the
// last-sibling bit to the new box.
TEST_F(GroupTest, CoWorkerWaysTakeTheReferenceClass)
{
    ObjRef before = insert(g.s1, INSERT_BEFORE);
    ObjRef after = insert(g.s3, INSERT_AFTER);
    ObjRef asst = insert(g.a1, INSERT_AFTER);
    EXPECT_EQ(TC_Children(g.m, CHILD_ALL),
              (std::vector<ObjRef>{g.a1, asst, g.a2, before, g.s1, g.s2, g.s3, after}));
    EXPECT_FALSE(TREE_IsAssistant(before));
    EXPECT_TRUE(TREE_IsAssistant(asst));
    EXPECT_TRUE(TREE_IsLastSibling(after));
    EXPECT_FALSE(TREE_IsLastSibling(g.s3));
    EXPECT_EQ(count(g.m, OF_subordinateCount), 5);
    EXPECT_EQ(count(g.m, OF_assistantCount), 3);
    // Nothing stands before a1, so the manager's first-child link itself must change to the new
    // box.
    ObjRef first = insert(g.a1, INSERT_BEFORE);
    EXPECT_EQ(OBJ_Ref(g.m, OF_firstChild), first);
}

TEST_F(GroupTest, NewManagerAboveAnAssistant)
{
    // n takes a2's place in the list as a subordinate, and a2 moves below it, still an assistant.
    // The manager's counts go from 2 and 3 to 1 and 4.
    ObjRef n = insert(g.a2, INSERT_MANAGER);
    EXPECT_EQ(TREE_ManagerOf(n), g.m);
    EXPECT_FALSE(TREE_IsAssistant(n));
    EXPECT_EQ(count(n, OF_assistantCount), 1);
    EXPECT_EQ(count(n, OF_subordinateCount), 0);
    EXPECT_EQ(TC_Children(n, CHILD_ALL), std::vector<ObjRef>{g.a2});
    EXPECT_TRUE(TREE_IsAssistant(g.a2));
    EXPECT_TRUE(TREE_IsLastSibling(g.a2));
    EXPECT_EQ(count(g.m, OF_assistantCount), 1);
    EXPECT_EQ(count(g.m, OF_subordinateCount), 4);
    // The subordinate n now sits before s1..s3 among the assistants' places;
    // the last subordinate is still found by the assistant bit.
    EXPECT_EQ(TC_Children(g.m, CHILD_ALL), (std::vector<ObjRef>{g.a1, n, g.s1, g.s2, g.s3}));
    EXPECT_EQ(TREE_LastSubordinate(g.m), g.s3);
    ObjRef lastSub = insert(g.m, INSERT_SUBORDINATE);
    EXPECT_TRUE(TREE_IsLastSibling(lastSub));
}

TEST_F(GroupTest, LastSubordinateIgnoresListOrder)
{
    // An assistant placed after the subordinates by a co-worker insert.
    ObjRef late = box();
    ASSERT_TRUE(TREE_Insert(late, g.s3, INSERT_AFTER));
    // late came in as a subordinate, like s3 beside it. Setting the bit by hand leaves the
    // manager's stored counts behind, so a recount must follow.
    OBJ_SetStyleBits(late, SF_ISASSISTANT, true);
    TREE_Recount(g.m);
    EXPECT_EQ(TREE_LastSubordinate(g.m), g.s3);
    EXPECT_EQ(TREE_LastAssistant(g.m), late);
    // s4 goes behind s3, the last subordinate, and not behind late, the last in the list. late
    // therefore keeps the last-sibling bit, and s4 must not get one.
    ObjRef s4 = insert(g.m, INSERT_SUBORDINATE);
    EXPECT_EQ(TC_Children(g.m, CHILD_SUBORDINATES), (std::vector<ObjRef>{g.s1, g.s2, g.s3, s4}));
    EXPECT_TRUE(TREE_IsLastSibling(late));
    EXPECT_FALSE(TREE_IsLastSibling(s4));
    EXPECT_EQ(TREE_ManagerOf(s4), g.m);
}

// n takes the whole list, assistants included, and is left as the manager's only child. The link
// of s3 that led back to g.m must now lead to n, or the children would still find their old
// manager.
TEST_F(GroupTest, InsertBetweenTakesOverAllChildren)
{
    ObjRef n = insert(g.m, INSERT_BETWEEN);
    EXPECT_EQ(TC_Children(g.m, CHILD_ALL), std::vector<ObjRef>{n});
    EXPECT_EQ(count(g.m, OF_subordinateCount), 1);
    EXPECT_EQ(count(g.m, OF_assistantCount), 0);
    EXPECT_EQ(count(n, OF_subordinateCount), 3);
    EXPECT_EQ(count(n, OF_assistantCount), 2);
    EXPECT_EQ(TREE_ManagerOf(g.s3), n);
    EXPECT_TRUE(TREE_IsLastSibling(n));
    EXPECT_EQ(TREE_ManagerOf(n), g.m);
}

TEST_F(GroupTest, RemovalSplicesChildrenIntoPlace)
{
    ObjRef c1 = insert(g.s2, INSERT_SUBORDINATE);
    ObjRef c2 = insert(g.s2, INSERT_SUBORDINATE);
    ObjRef c3 = insert(g.s2, INSERT_ASSISTANT);
    long objects = DOC_Get(fx.doc, DF_objectCount);
    ASSERT_TRUE(TREE_Remove(fx.doc, g.s2));
    // The children of s2 stand where it stood, in their own order: 5 children less one plus three
    // make 7. c3 keeps its assistant bit although it now follows the subordinate s1.
    EXPECT_EQ(TC_Children(g.m, CHILD_ALL), (std::vector<ObjRef>{g.a1, g.a2, g.s1, c3, c1, c2, g.s3}));
    EXPECT_EQ(count(g.m, OF_subordinateCount) + count(g.m, OF_assistantCount), 5 + 2);
    EXPECT_TRUE(TREE_IsAssistant(c3));
    EXPECT_EQ(DOC_Get(fx.doc, DF_objectCount), objects - 1);
    // Removing the last child with children: its last child becomes last.
    ObjRef d = insert(g.s3, INSERT_SUBORDINATE);
    // s3 was last, so d inherits both the last-sibling bit and the link back to g.m.
    ASSERT_TRUE(TREE_Remove(fx.doc, g.s3));
    EXPECT_TRUE(TREE_IsLastSibling(d));
    EXPECT_EQ(TREE_ManagerOf(d), g.m);
    // TREE_Remove takes the box out of the tree and the object count but leaves its record
    // allocated, so it is freed separately. OBJ_Free gets the address of a copy.
    ObjRef freed = g.s2;
    OBJ_Free(fx.doc, &freed);
}

// Each removal touches a different link: the first child moves the manager's first-child link, the
// last one hands its bit and back link to s2, and an only child leaves the manager with a null
// link and a count of 0.
TEST_F(GroupTest, RemovingLeavesAndOnlyChild)
{
    ASSERT_TRUE(TREE_Remove(fx.doc, g.a1));
    EXPECT_EQ(OBJ_Ref(g.m, OF_firstChild), g.a2);
    ASSERT_TRUE(TREE_Remove(fx.doc, g.s3));
    EXPECT_TRUE(TREE_IsLastSibling(g.s2));
    EXPECT_EQ(OBJ_Ref(g.s2, OF_siblingLink), g.m);
    ObjRef only = insert(g.s1, INSERT_SUBORDINATE);
    ASSERT_TRUE(TREE_Remove(fx.doc, only));
    EXPECT_EQ(OBJ_Ref(g.s1, OF_firstChild), NULL_REF);
    EXPECT_EQ(count(g.s1, OF_subordinateCount), 0);
}

TEST_F(GroupTest, LevelsRecountAndRepair)
{
    ObjRef deep = insert(g.s2, INSERT_SUBORDINATE);
    TREE_SetLevels(fx.doc, g.m);
    EXPECT_EQ(count(g.m, OF_level), 1);
    EXPECT_EQ(count(g.a1, OF_level), 2);
    EXPECT_EQ(count(deep, OF_level), 3);
    // A wrong count is planted; TREE_Recount must count the list again and not adjust the 9.
    OBJ_Set(g.m, OF_subordinateCount, 9);
    TREE_Recount(g.m);
    EXPECT_EQ(count(g.m, OF_subordinateCount), 3);
    // Damaged lastSibling bits come back from the sibling links.
    OBJ_SetStyleBits(g.s3, SF_LASTSIBLING, false);
    // The true end has lost its bit and s1 in the middle gains one, so a missing and a false bit
    // are both tried. The sibling links stay whole, as the repair depends on them.
    OBJ_SetStyleBits(g.s1, SF_LASTSIBLING, true);
    TREE_RepairLastSibling(fx.doc);
    EXPECT_TRUE(TREE_IsLastSibling(g.s3));
    EXPECT_FALSE(TREE_IsLastSibling(g.s1));
    EXPECT_TRUE(TREE_IsLastSibling(deep));
    EXPECT_TRUE(TREE_IsLastSibling(g.m));
}

TEST_F(GroupTest, NearestSelectedAncestor)
{
    ObjRef deep = insert(g.s2, INSERT_SUBORDINATE);
    EXPECT_EQ(TREE_NearestSelectedAncestor(deep), NULL_REF);
    OBJ_Set(g.m, OF_selectedMark, 1);
    EXPECT_EQ(TREE_NearestSelectedAncestor(deep), g.m);
    OBJ_Set(g.s2, OF_selectedMark, 1);
    EXPECT_EQ(TREE_NearestSelectedAncestor(deep), g.s2);
    // The search begins at the manager, so a box's own mark does not count.
    EXPECT_EQ(TREE_NearestSelectedAncestor(g.m), NULL_REF);
}

// One end inside the branch is enough to mark a line: line runs from s1 outside to deep inside.
// other joins s1 and s3, both outside, and stays unmarked.
TEST_F(GroupTest, MarkBranchMarksLinesAndFrames)
{
    ObjRef deep = insert(g.s2, INSERT_SUBORDINATE);
    ObjRef line = fx.record(KIND_AUXLINE, nextId++);
    OBJ_SetRef(line, OF_startAttach, g.s1);
    OBJ_SetRef(line, OF_endAttach, deep);
    ObjRef other = fx.record(KIND_AUXLINE, nextId++);
    OBJ_SetRef(other, OF_startAttach, g.s1);
    OBJ_SetRef(other, OF_endAttach, g.s3);
    TREE_MarkBranch(fx.doc, g.s2);
    EXPECT_EQ(count(g.s2, OF_workMark), 1);
    EXPECT_EQ(count(deep, OF_workMark), 1);
    EXPECT_EQ(count(g.s1, OF_workMark), 0);
    EXPECT_EQ(count(line, OF_workMark), 1);
    EXPECT_EQ(count(other, OF_workMark), 0);
    TREE_ClearMarks(fx.doc);
    EXPECT_EQ(count(g.s2, OF_workMark), 0);
    EXPECT_EQ(count(line, OF_workMark), 0);
}

// The ring gives records in order of creation and ignores the tree, so the label comes between two
// boxes. A class of -1 lets every kind through.
TEST_F(TreeTest, RingWalkByClass)
{
    ObjRef t = top();
    ObjRef l = fx.record(KIND_LABEL, nextId++);
    ObjRef s = insert(t, INSERT_SUBORDINATE);
    ObjRef line = fx.record(KIND_AUXLINE, nextId++);
    std::vector<ObjRef> got;
    TreeWalk w;
    TREE_WalkRing(&w, fx.doc, CLASS_SHAPED);
    for (ObjRef o = TREE_WalkNext(&w); o; o = TREE_WalkNext(&w))
        got.push_back(o);
    EXPECT_EQ(got, (std::vector<ObjRef>{t, l, s}));
    TREE_WalkRing(&w, fx.doc, -1);
    got.clear();
    for (ObjRef o = TREE_WalkNext(&w); o; o = TREE_WalkNext(&w))
        got.push_back(o);
    EXPECT_EQ(got, (std::vector<ObjRef>{t, l, s, line}));
}

// Recursive references of the three orders.
void groupRef(ObjRef m, std::vector<ObjRef>& out, const std::function<std::vector<ObjRef>(ObjRef)>& kids)
{
    std::vector<ObjRef> k = kids(m);
    out.insert(out.end(), k.begin(), k.end());
    for (ObjRef c : k)
        groupRef(c, out, kids);
}

// A manager follows its whole branch: the same tree gives d, c, a, e, b, m.
void postRef(ObjRef m, std::vector<ObjRef>& out, const std::function<std::vector<ObjRef>(ObjRef)>& kids)
{
    for (ObjRef c : kids(m))
        postRef(c, out, kids);
    out.push_back(m);
}

void preRef(ObjRef m, std::vector<ObjRef>& out, const std::function<std::vector<ObjRef>(ObjRef)>& kids)
{
    out.push_back(m);
    for (ObjRef c : kids(m))
        preRef(c, out, kids);
}

// Forty random trees, each from a seed of its own.
class RandomTreeTest : public TreeTest, public ::testing::WithParamInterface<int> {};

TEST_P(RandomTreeTest, WalksMatchRecursiveReferences)
{
    const int round = GetParam();
    // The seed depends on the round alone, so a failing round builds the same tree when run by
    // itself.
    std::mt19937 rng(1234 + round);
    ObjRef t = top();
    std::vector<ObjRef> boxes{t};
    int n = 1 + (int)(rng() % 60);
    for (int i = 0; i < n; ++i) {
        ObjRef ref = boxes[rng() % boxes.size()];
        int how = (int)(rng() % 6);
        // The top box refuses the ways that need a manager. The comparison relies on those having
        // the lowest values, up to INSERT_MANAGER.
        if (ref == t && how <= INSERT_MANAGER)
            how = INSERT_SUBORDINATE;
        boxes.push_back(insert(ref, how));
    }
    auto kids = [&](ObjRef m) { return TC_Children(m, CHILD_ALL); };
    // Walk every box's branch, the top's and some inner ones.
    for (ObjRef start : {t, boxes[boxes.size() / 2], boxes.back()}) {
        std::vector<ObjRef> g{start}, p, q;
        groupRef(start, g, kids);
        postRef(start, p, kids);
        preRef(start, q, kids);
        std::vector<ObjRef> managers;
        EXPECT_EQ(walk(start, WALK_GROUP, &managers), g) << "round " << round;
        std::vector<ObjRef> postManagers, preManagers;
        EXPECT_EQ(walk(start, WALK_POST, &postManagers), p) << "round " << round;
        EXPECT_EQ(walk(start, WALK_PRE, &preManagers), q) << "round " << round;
        // The manager given along with each box must be the one its links lead to. For the
        // starting box that is a manager outside the branch walked, or none for the top box.
        for (std::size_t i = 0; i < managers.size(); ++i) {
            EXPECT_EQ(managers[i], TREE_ManagerOf(g[i]));
            EXPECT_EQ(postManagers[i], TREE_ManagerOf(p[i]));
            EXPECT_EQ(preManagers[i], TREE_ManagerOf(q[i]));
        }
    }
    EXPECT_EQ(walk(t, WALK_GROUP).size(), boxes.size());
}

INSTANTIATE_TEST_SUITE_P(Rounds, RandomTreeTest, ::testing::Range(0, 40));

TEST_F(TreeTest, DamagedLinksEndTheWalks)
{
    ObjRef t = top();
    ObjRef a = insert(t, INSERT_SUBORDINATE);
    ObjRef b = insert(t, INSERT_SUBORDINATE);
    // A cycle: b leads back to a and nobody is last.
    OBJ_SetStyleBits(b, SF_LASTSIBLING, false);
    OBJ_SetRef(b, OF_siblingLink, a);
    for (int order : {WALK_GROUP, WALK_POST, WALK_PRE})
        EXPECT_LE(walk(t, order).size(), (std::size_t)DOC_Get(fx.doc, DF_boxCount) + 1);
    // No child has the last-sibling bit now, so the list never leads to a manager; the lookup has
    // to give up with a null reference instead of going round.
    EXPECT_EQ(TREE_ManagerOf(a), NULL_REF);
    // A child pointing at itself.
    OBJ_SetRef(a, OF_firstChild, a);
    for (int order : {WALK_GROUP, WALK_POST, WALK_PRE})
        EXPECT_LE(walk(t, order).size(), (std::size_t)DOC_Get(fx.doc, DF_boxCount) + 1);
}

TEST_F(GroupTest, ReadingOrderGoesLevelByLevelInListOrder)
{
    ObjRef x = insert(g.s1, INSERT_SUBORDINATE);
    ObjRef y = insert(g.a2, INSERT_SUBORDINATE);
    ObjRef z = insert(g.s3, INSERT_ASSISTANT);
    ObjRef deep = insert(y, INSERT_SUBORDINATE);
    // Within a level, boxes follow the order of their managers: y under a2, x under s1, z under
    // s3. WALK_GROUP would put deep straight after y; here it waits until its whole level is
    // reached.
    EXPECT_EQ(TREE_ReadingOrder(fx.doc),
              (std::vector<ObjRef>{g.m, g.a1, g.a2, g.s1, g.s2, g.s3, y, x, z, deep}));
}

TEST_F(GroupTest, ReadingOrderEndsOnALoopAndNeverRepeatsABox)
{
    // s3 names s1 as its next sibling instead of ending the list: a loop.
    OBJ_SetStyleBits(g.s3, SF_LASTSIBLING, false);
    OBJ_SetRef(g.s3, OF_siblingLink, g.s1);
    std::vector<ObjRef> order = TREE_ReadingOrder(fx.doc);
    EXPECT_LE(order.size(), (std::size_t)DOC_Get(fx.doc, DF_boxCount) + 1);
    // Sorting a copy brings equal references together, so finding no equal neighbours proves that
    // no box came twice. order itself stays unsorted for the check of its first box.
    std::vector<ObjRef> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(order.front(), g.m);
}

// No top box was set, so there is nothing to start from.
TEST_F(TreeTest, ReadingOrderOfAnEmptyChartIsEmpty)
{
    EXPECT_TRUE(TREE_ReadingOrder(fx.doc).empty());
}

} // namespace
