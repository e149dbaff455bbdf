// The undo journal's own records, with the higher layers stood in for by
// small fakes: what each kind keeps, the text pairs, and failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory.h"
#include "platform/window.h"
#include "store/objects.h"
#include "store/selection.h"
#include "store/undo.h"
#include "tests/testchart/testchart.h"
#include "tests/testmain/testclass.h"

namespace {

struct Seen {
    HWND chart = 0;
    bool failCopy = false;
    int copies = 0;
    std::vector<std::pair<int, bool>> menu;
    std::vector<std::pair<int, bool>> messages;
};
// Global because the hooks are lambdas without captures. SetUp resets it, so nothing recorded
// carries over to the next test.
Seen g_seen;

class UndoJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store.open(TC_RECORDS_CHART));
        TEST_EnsureClass("UndoJournalChartClass", TEST_PlainProc, 0, 0xFFFFFFFF, 20);
        chart = CreateWindow("UndoJournalChartClass", "", WS_CHILD, 0, 0, 10, 10, store.owner, 1);
        // The document's reference goes into the window's extra bytes at offset 0, where code that
        // has only the window can find it.
        SetWindowLong(chart, 0, (LONG)store.doc.bits());
        ASSERT_TRUE(SEL_Create(chart));
        g_seen = Seen{};
        g_seen.chart = chart;
        saved = UNDO_GetHooks();
        UNDO_Hooks h;
        h.chartWindow = [] { return g_seen.chart; };
        h.serialize = [](HWND, int, bool, HGLOBAL* out) {
            // The fake answers 0 with a block in out, or 3021 with a null handle when failCopy is
            // set or the allocation fails.
            ++g_seen.copies;
            *out = g_seen.failCopy ? 0 : GlobalAlloc(GHND, 16);
            return *out ? 0 : 3021;
        };
        h.setMenuText = [](int text, bool enabled) { g_seen.menu.push_back({text, enabled}); };
        h.showMessage = [](int id, bool beep) { g_seen.messages.push_back({id, beep}); };
        UNDO_SetHooks(h);
        b1 = store.boxRecord(1);
        b2 = store.boxRecord(2);
        b3 = store.boxRecord(3);
        // b2 becomes the child of b1, with its sibling link leading back up; b3 stays outside the
        // tree.
        OBJ_SetRef(b2, OF_siblingLink, b1);
        OBJ_SetRef(b1, OF_firstChild, b2);
    }
    void TearDown() override
    {
        // The journal lets go of its blocks while the test's hooks, the window and the store are
        // still there.
        UNDO_Record(UNDO_FREE, 0);
        UNDO_SetHooks(saved);
        SEL_Free(chart);
        DestroyWindow(chart);
        store.close();
    }
    TestChart store;
    HWND chart = 0;
    UNDO_Hooks saved;
    ObjRef b1 = 0, b2 = 0, b3 = 0;
};

TEST(UndoTexts, EachUndoTextPairsWithItsRedoText)
{
    // A text pairs with the one 50 higher, and back: 4621 gives 4671 and 4671 gives 4621. Numbers
    // just outside the two ranges, such as 4600, 4622, 4650 and 4672, have no partner and give 0.
    const int cases[][2] = {
        {4600, 0},    {4601, 4651}, {4605, 4655}, {4621, 4671}, {4651, 4601},
        {4671, 4621}, {4622, 0},    {4650, 0},    {4672, 0},    {3021, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UNDO_CounterText(c[0]), c[1]) << c[0];
}

struct KindKeeps {
    int kind;
    int entries;   // -1: one per box
    bool copy;
    bool snapshot;
};

class JournalKinds : public UndoJournal, public ::testing::WithParamInterface<KindKeeps> {};

TEST_P(JournalKinds, KeepWhatTheirUndoNeeds)
{
    KindKeeps k = GetParam();
    SEL_Add(chart, b3, SEL_ADD);
    SEL_Add(chart, b2, SEL_ADD);
    ASSERT_EQ(UNDO_Record(k.kind, 4613), 1);
    EXPECT_EQ(UNDO_Kind(), k.kind);
    // An entry for each box means the three made in SetUp, with b1 among them though it is not
    // selected.
    EXPECT_EQ(UNDO_EntryCount(), k.entries < 0 ? 3 : k.entries);
    EXPECT_EQ(UNDO_HasCopy(), k.copy);
    EXPECT_EQ(UNDO_HasSnapshot(), k.snapshot);
    EXPECT_EQ(UNDO_ChartWindow(), chart);
    EXPECT_EQ(UNDO_HeaderCounter(), 4663);
    ASSERT_FALSE(g_seen.menu.empty());
    // Even UNDO_NOTHING sets the menu text, but leaves the item disabled.
    EXPECT_EQ(g_seen.menu.back(), std::make_pair(4613, k.kind != UNDO_NOTHING));
    EXPECT_TRUE(g_seen.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, JournalKinds,
    ::testing::Values(KindKeeps{UNDO_NOTHING, 0, false, false}, KindKeeps{UNDO_FRAMEDRAW, 2, false, true},
                      KindKeeps{UNDO_BOXADD, 2, false, true}, KindKeeps{UNDO_PASTE, 2, false, true},
                      KindKeeps{UNDO_CUT, -1, true, true}, KindKeeps{UNDO_CLEAR, -1, true, true},
                      KindKeeps{UNDO_CHANGE, -1, true, true}, KindKeeps{UNDO_TEXTONLY, 0, false, true},
                      KindKeeps{UNDO_BOXMOVE, -1, true, true}, KindKeeps{UNDO_FORMAT, -1, true, true}));

TEST_F(UndoJournal, ACopyThatCannotBeMadeResetsTheJournalWithABeep)
{
    SEL_Add(chart, b2, SEL_ADD);
    // A good record comes first, so that there is something to lose: the failed one must not leave
    // this one behind as undoable.
    ASSERT_EQ(UNDO_Record(UNDO_CHANGE, 4609), 1);
    g_seen.failCopy = true;
    EXPECT_EQ(UNDO_Record(UNDO_CUT, 4607), 0);
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
    EXPECT_FALSE(UNDO_HasCopy());
    EXPECT_FALSE(UNDO_HasSnapshot());
    EXPECT_EQ(g_seen.menu.back(), std::make_pair(4600, false));
    ASSERT_EQ(g_seen.messages.size(), 1u);
    EXPECT_EQ(g_seen.messages[0], std::make_pair(3037, true));
}

TEST_F(UndoJournal, EveryBlockThatCannotBeHadResetsTheJournal)
{
    SEL_Add(chart, b2, SEL_ADD);
    // Makes the first, second and third allocation fail in turn. Each try must end with an empty
    // journal and exactly one message, wherever it broke off.
    for (int n = 1; n <= 3; ++n) {
        g_seen.messages.clear();
        MEM_FailNth(n);
        int ok = UNDO_Record(UNDO_CLEAR, 4608);
        MEM_FailNth(0);
        EXPECT_EQ(ok, 0) << n;
        EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING) << n;
        EXPECT_EQ(g_seen.messages.size(), 1u) << n;
    }
    // The same call succeeds once nothing fails, so the resets left the journal usable.
    EXPECT_EQ(UNDO_Record(UNDO_CLEAR, 4608), 1);
}

TEST_F(UndoJournal, FreeingLeavesNothing)
{
    // Counted before the selection changes, so the final comparison also shows that adding b1 left
    // no block of its own.
    size_t blocks = MEM_LiveBlocks();
    SEL_Add(chart, b1, SEL_ADD);
    ASSERT_EQ(UNDO_Record(UNDO_CHANGE, 4613), 1);
    EXPECT_GT(MEM_LiveBlocks(), blocks);
    UNDO_Record(UNDO_FREE, 0);
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
    EXPECT_FALSE(UNDO_HasCopy());
    EXPECT_FALSE(UNDO_HasSnapshot());
    EXPECT_EQ(MEM_LiveBlocks(), blocks);
}

}  // namespace
