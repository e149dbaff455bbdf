// The selection list: marks kept in step, growth, class queries, select by class.
#include <gtest/gtest.h>

#include <vector>
#include "platform/memory.h"
#include "platform/window.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/testchart/testchart.h"

namespace {

// A window with the chart window's 20 extra bytes.
HWND makeChartWindow()
{
    WNDCLASS wc;
    // Registration happens once per process: SetUp comes here for each test, and a class that is
    // already known is left as it is.
    if (!GetClassInfo("SelectionTestChartClass", &wc)) {
        wc.lpfnWndProc = DefWindowProc;
        wc.cbWndExtra = 20;
        wc.lpszClassName = "SelectionTestChartClass";
        RegisterClass(wc);
    }
    return CreateWindow("SelectionTestChartClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0);
}

class SelectionTest : public ::testing::Test {
protected:
    TestChart fx;
    HWND chart = 0;
    DWORD nextId = 1;
    int statusCalls = 0, menuCalls = 0;
    // The hooks are lambdas without captures, so they reach the running test's counters through
    // this pointer. SetUp fills it before the hooks are installed.
    static SelectionTest* current;

    void SetUp() override
    {
        ASSERT_TRUE(fx.open(TC_RECORDS_CHART));
        chart = makeChartWindow();
        ASSERT_EQ(SEL_Create(chart), 1);
        current = this;
        SEL_Hooks hooks;
        hooks.statusChanged = [](HWND) { ++current->statusCalls; };
        hooks.menusChanged = [](HWND) { ++current->menuCalls; };
        SEL_SetHooks(hooks);
    }
    // Disarms the allocation failure first, in case an assertion ended a test while one was armed.
    // The default hooks go back before the list is freed, and the chart closes last, so the
    // records outlive the list that refers to them.
    void TearDown() override
    {
        MEM_FailNth(0);
        SEL_SetHooks(SEL_Hooks());
        SEL_Free(chart);
        DestroyWindow(chart);
        fx.close();
    }

    ObjRef add(int kind) { return fx.record(kind, nextId++); }
    // A line with `points` points (more than two get a morePoints block).
    ObjRef addLine(int kind, int points)
    {
        ObjRef l = add(kind);
        OBJ_Set(l, OF_pointCount, points);
        if (points > 2) {
            BlockRef block = NULL_REF;
            // The size is five for each point after the first: a line of 4 points asks for 15.
            HEAP_Alloc(&block, (points - 1) * 5);
            OBJ_SetBlock(l, OF_morePoints, block);
        }
        return l;
    }
    std::vector<ObjRef> listed() const
    {
        std::vector<ObjRef> v;
        for (int i = 0; i < SEL_Count(chart); ++i)
            v.push_back(SEL_Item(chart, i));
        return v;
    }
};
SelectionTest* SelectionTest::current = nullptr;

// The list keeps the order of adding, not of creation. Adding b again still answers 1 though no
// entry is made: the answer tells that the object is selected, not that the list grew.
TEST_F(SelectionTest, AddKeepsOrderAndMarksAndAddsOnce)
{
    ObjRef a = add(KIND_BOX), b = add(KIND_LABEL);
    ASSERT_EQ(SEL_Add(chart, b, SEL_ADD), 1);
    ASSERT_EQ(SEL_Add(chart, a, SEL_ADD), 1);
    ASSERT_EQ(SEL_Add(chart, b, SEL_ADD), 1);
    EXPECT_EQ(listed(), (std::vector<ObjRef>{b, a}));
    EXPECT_TRUE(SEL_IsSelected(a));
    EXPECT_EQ(OBJ_Get(b, OF_selectedMark), 1);
    EXPECT_EQ(menuCalls, 0);

    // SEL_ONLY drops the other entries and their marks, even when the object is listed already.
    // The menu hook, quiet during the plain adds, runs here.
    ASSERT_EQ(SEL_Add(chart, a, SEL_ONLY), 1);
    EXPECT_EQ(listed(), (std::vector<ObjRef>{a}));
    EXPECT_FALSE(SEL_IsSelected(b));
    EXPECT_GT(menuCalls, 0);

    SEL_Remove(chart, a);
    EXPECT_EQ(SEL_Count(chart), 0);
    EXPECT_FALSE(SEL_IsSelected(a));
}

TEST_F(SelectionTest, GrowsBySixteenAndShrinksWhenCleared)
{
    std::vector<ObjRef> objs;
    for (int i = 0; i < 33; ++i)
        objs.push_back(add(KIND_BOX));
    for (int i = 0; i < 16; ++i)
        SEL_Add(chart, objs[i], SEL_ADD);
    EXPECT_EQ(SEL_Capacity(chart), 16);
    // The 17th entry is the first that does not fit, and the capacity goes from 16 to 32 in one
    // step.
    SEL_Add(chart, objs[16], SEL_ADD);
    EXPECT_EQ(SEL_Capacity(chart), 32);
    for (int i = 17; i < 32; ++i)
        SEL_Add(chart, objs[i], SEL_ADD);
    EXPECT_EQ(SEL_Capacity(chart), 32);

    // A list that cannot grow refuses the object and stays as it was.
    MEM_FailNth(1);
    // All 32 places are taken, so the 33rd object needs a larger block, and that request is the
    // one made to fail.
    EXPECT_EQ(SEL_Add(chart, objs[32], SEL_ADD), 0);
    MEM_FailNth(0);
    EXPECT_EQ(SEL_Count(chart), 32);
    EXPECT_FALSE(SEL_IsSelected(objs[32]));

    // Removing from the middle moves the rest up.
    SEL_Remove(chart, objs[3]);
    EXPECT_EQ(SEL_Item(chart, 3), objs[4]);
    EXPECT_EQ(SEL_Count(chart), 31);

    // Clearing gives back the extra room but not the first 16 places. The loop also covers objs[3]
    // and objs[32], which are not listed any more and must have no mark either.
    SEL_Clear(chart);
    EXPECT_EQ(SEL_Count(chart), 0);
    EXPECT_EQ(SEL_Capacity(chart), 16);
    for (ObjRef o : objs)
        EXPECT_FALSE(SEL_IsSelected(o));
}

// SEL_IsSelected goes by the object's own mark, not by the list, so it still answers true with a
// count of 0. A caller that passes false has to deal with the marks itself.
TEST_F(SelectionTest, ClearWithoutResetLeavesTheMarks)
{
    ObjRef a = add(KIND_BOX);
    SEL_Add(chart, a, SEL_ADD);
    SEL_Clear(chart, false);
    EXPECT_EQ(SEL_Count(chart), 0);
    EXPECT_TRUE(SEL_IsSelected(a));
}

// A line stays selected as long as one of its vertex flags is left. Here points 2 to 4 are
// flagged: 3 goes, then 2, and the line is still marked; taking 4 drops both entry and mark.
TEST_F(SelectionTest, RemovingOneVertexKeepsTheLineListedAndMarked)
{
    ObjRef line = addLine(KIND_ATTACHEDLINE, 4);
    ObjRef box = add(KIND_BOX);
    ASSERT_EQ(SEL_Add(chart, line, SEL_ADD), 1);
    SEL_SetAllPointFlags(line, true);
    SEL_Add(chart, box, SEL_ADD);

    SEL_Remove(chart, line, 3);
    EXPECT_FALSE(SEL_PointSelected(line, 3));
    EXPECT_TRUE(SEL_PointSelected(line, 2));
    EXPECT_EQ(SEL_Count(chart), 2);
    EXPECT_TRUE(SEL_IsSelected(line));
    // Adding it again does not list it twice.
    SEL_Add(chart, line, SEL_ADD);
    EXPECT_EQ(SEL_Count(chart), 2);

    SEL_Remove(chart, line, 2);
    EXPECT_TRUE(SEL_IsSelected(line));
    SEL_Remove(chart, line, 4);
    EXPECT_FALSE(SEL_IsSelected(line));
    EXPECT_EQ(listed(), (std::vector<ObjRef>{box}));
}

TEST_F(SelectionTest, ClassFlagsAndKindQueries)
{
    struct {
        int kind;
        WORD flags;
    } cases[] = {
        {KIND_BOX, CF_SHAPED | CF_BOX},       {KIND_LABEL, CF_SHAPED | CF_LABEL},
        {KIND_FRAME, CF_SHAPED | CF_FRAME},   {KIND_GROUPFRAME, CF_SHAPED | CF_GROUPFRAME},
        {KIND_PICTURE, CF_SHAPED},            {KIND_AUXLINE, CF_LINE | CF_AUXLINE},
        {KIND_ATTACHEDLINE, CF_AUXLINE},      {KIND_STEMLINE, CF_LINE | CF_CONNECTOR},
        {KIND_BARLINE, CF_LINE | CF_CONNECTOR},
    };
    WORD all = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(SEL_ClassFlagsOfKind(c.kind), c.flags) << c.kind;
        all |= c.flags;
    }

    ObjRef label = add(KIND_LABEL), box = add(KIND_BOX), stem = add(KIND_STEMLINE);
    ObjRef aux = add(KIND_AUXLINE);
    // aux hangs on box at its start while free is attached to nothing, which sets the two apart in
    // SEL_CountsByGroup.
    OBJ_SetRef(aux, OF_startAttach, box);
    ObjRef free = add(KIND_ATTACHEDLINE);
    for (ObjRef o : {label, box, stem, aux, free})
        SEL_Add(chart, o, SEL_ADD);
    EXPECT_EQ(SEL_ClassFlags(chart), CF_SHAPED | CF_LABEL | CF_BOX | CF_LINE | CF_CONNECTOR | CF_AUXLINE);
    EXPECT_EQ(SEL_CountByKind(chart, CLASS_SHAPED), 2);
    EXPECT_EQ(SEL_CountByKind(chart, CLASS_LINES), 3);
    EXPECT_EQ(SEL_CountByKind(chart, CLASS_CONNECTORS), 1);
    EXPECT_EQ(SEL_CountByKind(chart, KIND_ATTACHEDLINE), 1);
    // The first of a kind is the first in selection order: label was added before box.
    EXPECT_EQ(SEL_FirstOfKind(chart, CLASS_SHAPED), label);
    EXPECT_EQ(SEL_FirstOfKind(chart, CLASS_LINES), stem);
    EXPECT_EQ(SEL_FirstOfKind(chart, KIND_FRAME), NULL_REF);
    int shaped, labels, lines;
    // The label is counted apart from the other shaped object here, though CLASS_SHAPED counted
    // both. All three lines go into lines, but the answer leaves out the attached aux: 3 against
    // 2.
    EXPECT_EQ(SEL_CountsByGroup(chart, &shaped, &labels, &lines), 2);   // stem and the free line
    EXPECT_EQ(shaped, 1);
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(lines, 3);
    EXPECT_FALSE(SEL_SingleShaped(chart));
    SEL_Add(chart, box, SEL_ONLY);
    EXPECT_TRUE(SEL_SingleShaped(chart));
}

TEST_F(SelectionTest, SelectClassWalksTheRing)
{
    ObjRef top = add(KIND_BOX), sub = add(KIND_BOX), asst = add(KIND_BOX);
    OBJ_SetRef(top, OF_firstChild, asst);
    OBJ_SetStyleBits(asst, SF_ISASSISTANT, true);
    ObjRef shown = add(KIND_STEMLINE), hidden = add(KIND_BRANCHLINE);
    // The offset gives shown a length. hidden keeps the end it was created with, and no class
    // below picks it up, not even SELCLASS_ALL.
    OBJ_SetPoint(shown, OF_endOffset, POINT{0, 80});
    ObjRef poly = addLine(KIND_ATTACHEDLINE, 3);
    ObjRef label = add(KIND_LABEL);
    (void)hidden;

    // Each expected list is in order of creation, which is the order of the ring. Only top has a
    // first child, so it is the one manager.
    struct {
        int cls;
        std::vector<ObjRef> expected;
    } cases[] = {
        {SELCLASS_ALL, {top, sub, asst, shown, poly, label}},
        {SELCLASS_BOXES, {top, sub, asst}},
        {SELCLASS_MANAGERS, {top}},
        {SELCLASS_NONMANAGERS, {sub, asst}},
        {SELCLASS_ASSISTANTS, {asst}},
        {SELCLASS_LINES, {shown, poly}},
        {SELCLASS_CONNECTORS, {shown}},
        {SELCLASS_AUXLINES, {poly}},
    };
    for (const auto& c : cases) {
        SEL_Clear(chart);
        ASSERT_EQ(SEL_SelectClass(chart, fx.doc, c.cls), 1);
        EXPECT_EQ(listed(), c.expected) << "class " << c.cls;
    }
    // The last case selected poly as a whole, which flags its points too; clearing must take those
    // flags away with the mark.
    EXPECT_TRUE(SEL_PointSelected(poly, 2));
    EXPECT_TRUE(SEL_PointSelected(poly, 3));
    SEL_Clear(chart);
    EXPECT_FALSE(SEL_PointSelected(poly, 2));
}

TEST_F(SelectionTest, SelectClassThatCannotGrowKeepsWhatItAdded)
{
    std::vector<ObjRef> objs;
    for (int i = 0; i < 20; ++i)
        objs.push_back(add(KIND_BOX));
    MEM_FailNth(1);   // the growth to 32 entries
    EXPECT_EQ(SEL_SelectClass(chart, fx.doc, SELCLASS_BOXES), 0);
    MEM_FailNth(0);
    // The 17th box needs the growth that fails. The 16 before it stay listed and marked, and the
    // other four get no mark.
    EXPECT_EQ(listed(), std::vector<ObjRef>(objs.begin(), objs.begin() + 16));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(SEL_IsSelected(objs[(size_t)i]), i < 16) << i;
    // The second run starts with 16 entries and ends with all 20 in ring order, none of them
    // twice.
    EXPECT_EQ(SEL_SelectClass(chart, fx.doc, SELCLASS_BOXES), 1);
    EXPECT_EQ(listed(), objs);
}

} // namespace
