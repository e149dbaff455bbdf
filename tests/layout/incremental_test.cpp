/*
 * Applies seeded random edits to a chart and checks that the update pass after an edit leaves the
 * same geometry as a full redraw. A step draws one edit, changes the tree and asks for relayout of
 * the branches it touched, runs LAY_UpdatePass, takes a text snapshot, then runs
 * LAY_AutomaticRedraw on the same document and compares. The redrawn chart is the starting point
 * of the next step, so edits pile up within a run. The first suite gives boxes fixed sizes; the
 * second measures them from their text. Both share the fixture's chart, generator and last edit,
 * which failure messages quote.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <algorithm>
#include "layout/connectors.h"
#include "layout/frames.h"
#include "layout/lines.h"
#include "layout/sizing.h"
#include "layout/updatepass.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/tree.h"
#include "tests/layout/positions.h"
#include "tests/testchart/testchart.h"

namespace {

// Everything the layout computes, as text: boxes in pre-order with their
// offsets, positions, sizes, extents and styles, and their connector lines.
std::string snapshot(ObjRef doc)
{
    std::ostringstream out;
    TreeWalk w;
    TREE_WalkBegin(&w, doc, DOC_Ref(doc, DF_topBox), WALK_PRE);
    auto line = [&](const char* name, ObjRef l) {
        if (!l)
            return;
        RECT r = FX_Line(l), q = FX_LineRel(l);
        // A line shrunk to a single point counts as hidden, and its coordinates are left out of
        // the text: two layouts that park a hidden line at different points still compare equal. A
        // missing line prints nothing at all, so missing and hidden do differ.
        bool hidden = r.left == r.right && r.top == r.bottom;
        out << " " << name;
        if (hidden)
            out << "(hidden)";
        else
            out << "(" << r.left << "," << r.top << "-" << r.right << "," << r.bottom << "|" << q.left
                << "," << q.top << "-" << q.right << "," << q.bottom << ")";
    };
    for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w)) {
        POINT rel = FX_Rel(b), abs = FX_Abs(b);
        RECT e = FX_Ext(b), r = OBJ_Bounds(b);
        out << OBJ_Get(b, OF_objectId) << ": rel " << rel.x << "," << rel.y << " at " << abs.x << ","
            << abs.y << " size " << r.right - r.left << "x" << r.bottom - r.top << " ext " << e.left << "," << e.right << "," << e.bottom << " style "
            << OBJ_Style(b);
        line("stem", OBJ_Ref(b, OF_stemLine));
        ObjRef br = OBJ_Ref(b, OF_branchLine);
        line("branch", br);
        // Bars form a chain: the branch line's OF_barLine names the first and a bar's own
        // OF_barLine names the next, until a null reference. A box without a branch line has no
        // bars to print.
        for (ObjRef bar = br ? OBJ_Ref(br, OF_barLine) : 0; bar; bar = OBJ_Ref(bar, OF_barLine))
            line("bar", bar);
        out << "\n";
    }
    // Group frames come from a second walk over the document's objects, and their text follows the
    // order of that walk. Plain KIND_FRAME frames are not part of the snapshot, so a difference in
    // those goes unnoticed here.
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_GROUPFRAME) {
            RECT r = OBJ_Bounds(o);
            out << "frame " << r.left << "," << r.top << "," << r.right << "," << r.bottom << "\n";
        }
        return true;
    });
    return out.str();
}

class IncrementalTest : public ::testing::Test {
protected:
    TestChart fx;
    std::mt19937 rng;
    void SetUp() override { ASSERT_TRUE(fx.open(chartKind())); }
    // SetUp asks for the kind after the fixture is fully constructed, so an override in a derived
    // fixture takes effect. A call from the base constructor would not reach it.
    virtual TC_Kind chartKind() const { return TC_LAYOUT_CHART; }
    void TearDown() override { fx.close(); }

    // Gives 0 to n - 1; n must be above zero, or the remainder divides by zero. The unsigned cast
    // keeps the arithmetic unsigned: a draw of 17 with n = 4 gives 1.
    int pick(int n) { return (int)(rng() % (unsigned)n); }
    // The list holds references as of now, top box first. An edit may free a box, so the tests
    // build a new list before the next edit instead of keeping one.
    std::vector<ObjRef> boxes()
    {
        std::vector<ObjRef> v;
        TreeWalk w;
        TREE_WalkBegin(&w, fx.doc, DOC_Ref(fx.doc, DF_topBox), WALK_PRE);
        for (ObjRef b = TREE_WalkNext(&w); b; b = TREE_WalkNext(&w))
            v.push_back(b);
        return v;
    }
    // The box leaves every member list; frames left empty go.
    void leaveFrames(ObjRef b)
    {
        // Empty frames are only noted during the walk and freed after it, so the set of objects
        // does not change under DOC_ForEachObject. A frame that had no members to begin with is
        // collected too.
        std::vector<ObjRef> empty;
        DOC_ForEachObject(fx.doc, [&](ObjRef o) {
            int k = OBJ_Kind(o);
            if (k == KIND_FRAME || k == KIND_GROUPFRAME) {
                std::vector<ObjRef> members = OBJ_FrameMembers(o);
                members.erase(std::remove(members.begin(), members.end(), b), members.end());
                FRAME_SetMembers(o, members);
                if (members.empty())
                    empty.push_back(o);
            }
            return true;
        });
        for (ObjRef f : empty) {
            // The frame's stem is reachable only through the frame here, so it is read and deleted
            // before the frame is unlinked and freed.
            ObjRef stem = OBJ_Ref(f, OF_stemLine);
            LINE_Delete(fx.doc, &stem);
            OBJ_Unlink(fx.doc, f);
            OBJ_Free(fx.doc, &f);
        }
    }
    void deleteBox(ObjRef b)
    {
        // Manager and first child are read while b is still in the tree, because the relayouts at
        // the end start from them after b is gone. b must not be the top box; the callers check
        // that.
        ObjRef m = TREE_ManagerOf(b);
        ObjRef first = OBJ_Ref(b, OF_firstChild);
        // What deleting a box does to frames: its own work-group frame goes,
        // it leaves every member list, and frames left empty go.
        WORD st = OBJ_Style(b);
        if ((st & SF_ARRANGEMENT) == ARR_FRAMEDLIST && !(st & SF_LISTED))
            LAY_DeleteGroupFrame(fx.doc, b);
        leaveFrames(b);
        // A failed ASSERT leaves only this helper, not the test that called it. The macro also
        // needs a function returning void, which is why the editing helpers return nothing.
        ASSERT_TRUE(TREE_Remove(fx.doc, b));
        // The line references live in b, so they are copied out before b is freed. The bars go
        // before the branch line, since their chain starts there.
        ObjRef stem = OBJ_Ref(b, OF_stemLine), branch = OBJ_Ref(b, OF_branchLine);
        LAY_DeleteBarChain(fx.doc, branch);
        LINE_Delete(fx.doc, &stem);
        LINE_Delete(fx.doc, &branch);
        OBJ_Free(fx.doc, &b);
        // The children of b move up into its place, so their levels change: one at level 3 under a
        // deleted box at level 2 ends at level 2. Levels are set from the manager down before any
        // relayout.
        TREE_SetLevels(fx.doc, m);
        if (first)
            LAY_RelayoutUpward(fx.doc, first);
        LAY_RelayoutUpward(fx.doc, m);
    }
    // A box moved to another place, the way moving boxes does it: the box
    // leaves its place (its children take it) and every member list, and
    // comes back with no children beside the target or under it.
    void moveBox(ObjRef b, ObjRef target)
    {
        static const int ways[] = {INSERT_BEFORE, INSERT_AFTER, INSERT_SUBORDINATE, INSERT_ASSISTANT};
        int how = ways[pick(4)];
        // The top box has no co-workers, so a place before or after it turns into one under it.
        // The comparison relies on INSERT_BEFORE and INSERT_AFTER being the lowest values in the
        // table.
        if (target == DOC_Ref(fx.doc, DF_topBox) && how <= INSERT_AFTER)
            how = INSERT_SUBORDINATE;
        ObjRef m = TREE_ManagerOf(b);
        ObjRef first = OBJ_Ref(b, OF_firstChild);
        WORD st = OBJ_Style(b);
        if ((st & SF_ARRANGEMENT) == ARR_FRAMEDLIST && !(st & SF_LISTED))
            LAY_DeleteGroupFrame(fx.doc, b);
        leaveFrames(b);
        ASSERT_TRUE(TREE_Remove(fx.doc, b));
        // The children stay behind in the old place, so b drops its link to them and both counts
        // before it is inserted again. The assistant bit goes too, as the new place decides
        // whether b assists.
        OBJ_SetRef(b, OF_firstChild, NULL_REF);
        OBJ_Set(b, OF_subordinateCount, 0);
        OBJ_Set(b, OF_assistantCount, 0);
        OBJ_SetStyleBits(b, SF_ISASSISTANT, false);
        OBJ_Link(fx.doc, b);
        ASSERT_TRUE(TREE_Insert(b, target, how));
        // Two parts of the tree have changed, the old place and the new one. Levels are set in
        // both before the relayouts, which then run from the old children, the old manager and b
        // itself.
        TREE_SetLevels(fx.doc, m);
        TREE_SetLevels(fx.doc, b);
        if (first)
            LAY_RelayoutUpward(fx.doc, first);
        LAY_RelayoutUpward(fx.doc, m);
        LAY_RelayoutUpward(fx.doc, b);
    }
    // Any box but the top box moves, to a place at any other box.
    bool movable(ObjRef b, ObjRef target) { return b != DOC_Ref(fx.doc, DF_topBox) && b != target; }
    // One random edit, laid out the way an editing command lays it out.
    std::string lastEdit;
    void edit(const std::vector<ObjRef>& all)
    {
        ObjRef top = DOC_Ref(fx.doc, DF_topBox);
        ObjRef ref = all[(std::size_t)pick((int)all.size())];
        int kind = pick(11);
        // Widths run from 200 to 560 and heights from 100 to 300, in steps of 40. Both are drawn
        // even for kinds that don't use them, so removing these draws would change the sequence of
        // edits for a seed.
        int w = 200 + 40 * pick(10), h = 100 + 40 * pick(6);
        lastEdit = "kind " + std::to_string(kind) + " ref " + std::to_string(OBJ_Get(ref, OF_objectId));
        // Kinds 0 to 5 serve directly as INSERT_ values, so this range depends on how those are
        // numbered. At the top box, values up to INSERT_MANAGER become INSERT_SUBORDINATE, which
        // keeps the top box at the top.
        if (kind <= 5) {
            int how = kind;
            if (ref == top && how <= INSERT_MANAGER)
                how = INSERT_SUBORDINATE;
            ObjRef b = fx.box({w, h});
            ASSERT_TRUE(TREE_Insert(b, ref, how));
            // With INSERT_MANAGER the new box stands above ref and pushes it a level down, so the
            // numbering has to start at the new box.
            TREE_SetLevels(fx.doc, how == INSERT_MANAGER ? b : ref);
            if (how == INSERT_BETWEEN)
                LAY_RelayoutUpward(fx.doc, b);
            else if (how == INSERT_MANAGER)
                LAY_RelayoutUpward(fx.doc, ref);
            LAY_RelayoutUpward(fx.doc, b);
        } else if (kind == 6 && ref != top) {
            deleteBox(ref);
        } else if (kind == 7) {
            fx.setArrangement(ref, pick(9));
        } else if (kind == 10) {
            ObjRef target = all[(std::size_t)pick((int)all.size())];
            if (movable(ref, target))
                moveBox(ref, target);
        } else if (kind == 8) {
            // Only the size matters here; the corner at 0,0 is a placeholder until the layout puts
            // the box in position.
            OBJ_SetBounds(ref, RECT{0, 0, w, h});
            LAY_RelayoutUpward(fx.doc, ref);
        } else {
            // Kind 9 lands here, and so does kind 6 when it draws the top box, which is not
            // deleted.
            OBJ_SetStyleBits(ref, SF_MINIMIZEBRANCH, !OBJ_HasStyle(ref, SF_MINIMIZEBRANCH));
            LAY_RelayoutUpward(fx.doc, ref);
        }
    }
};

class RandomEditsTest : public IncrementalTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomEditsTest, MatchAutomaticRedraw)
{
    const unsigned seed = GetParam();
    rng.seed(seed);
    // Wide paper so that random charts stay within the page grid.
    DOC_Set(fx.doc, DF_pageWidth, 16000);
    DOC_Set(fx.doc, DF_pageHeight, 16000);
    fx.top({600, 300});
    ASSERT_EQ(LAY_AutomaticRedraw(fx.doc), 0);
    for (int step = 0; step < 150; ++step) {
        edit(boxes());
        int incremental = LAY_UpdatePass(fx.doc, 0);
        // Both layouts write to the same document, so this text must be taken before the full
        // redraw overwrites what the pass produced.
        std::string after = snapshot(fx.doc);
        int full = LAY_AutomaticRedraw(fx.doc);
        EXPECT_EQ(incremental, 0) << "seed " << seed << " step " << step;
        ASSERT_EQ(incremental, full) << "seed " << seed << " step " << step;
        std::string fullSnap = snapshot(fx.doc);
        ASSERT_EQ(after, fullSnap) << "seed " << seed << " step " << step << ": " << lastEdit;
        // A pass with nothing changed changes nothing.
        ASSERT_EQ(LAY_UpdatePass(fx.doc, 0), 0);
        ASSERT_EQ(snapshot(fx.doc), fullSnap) << "seed " << seed << " step " << step;
    }
    // Guards against an empty success: the run starts with one box, and a chart that never grew
    // would compare equal without testing much.
    EXPECT_GT(DOC_Get(fx.doc, DF_boxCount), 20);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditsTest, ::testing::Values(20261222u, 5u, 6u, 27u, 41u, 77u, 1234u, 90210u));

// Boxes with text, sized by the chart's rules: adds, removals, a style
// change, text and field changes, each measured and laid out as the editor
// does it.
class RandomTextEditsTest : public IncrementalTest, public ::testing::WithParamInterface<unsigned> {
protected:
    TC_Kind chartKind() const override { return TC_FULL_CHART; }
    std::string text()
    {
        static const char* const words[] = {"Ada", "Marsh", "Vice President", "of", "Engineering", "Lead", "X"};
        std::string t;
        // The word count is drawn once, when the loop starts, and gives one to four words. A blank
        // goes before each word but the first, so there is none at either end.
        for (int i = 0, n = 1 + pick(4); i < n; ++i)
            t += std::string(i ? " " : "") + words[pick(7)];
        return t;
    }
    void textEdit(const std::vector<ObjRef>& all)
    {
        ObjRef top = DOC_Ref(fx.doc, DF_topBox);
        ObjRef ref = all[(std::size_t)pick((int)all.size())];
        int kind = pick(10);
        lastEdit = "kind " + std::to_string(kind) + " ref " + std::to_string(OBJ_Get(ref, OF_objectId));
        switch (kind) {
        case 0:
        case 1:
        case 2: {
            static const int hows[] = {INSERT_AFTER, INSERT_SUBORDINATE, INSERT_ASSISTANT};
            // Kind doubles as the index into hows. Only kind 0, a co-worker, needs replacing at
            // the top box; subordinates and assistants can go under it.
            int how = ref == top && kind == 0 ? INSERT_SUBORDINATE : hows[kind];
            ObjRef b = fx.box(TC_Box(text().c_str(), text().c_str()));
            ASSERT_TRUE(TREE_Insert(b, ref, how));
            TREE_SetLevels(fx.doc, b);
            // The size must be known before the relayout, which spaces the boxes by it.
            SIZE_MeasureBox(fx.doc, b);
            LAY_RelayoutUpward(fx.doc, b);
            break;
        }
        case 3:
            // With three boxes or fewer, or with the top box drawn, nothing is deleted and the
            // step compares an unedited chart.
            if (ref != top && all.size() > 3)
                deleteBox(ref);
            break;
        case 4:
            OBJ_SetStyleBits(ref, SF_MINIMIZEBRANCH, !OBJ_HasStyle(ref, SF_MINIMIZEBRANCH));
            LAY_RelayoutUpward(fx.doc, ref);
            break;
        case 5:
        case 6:
            // Kind 5 changes field 1 and kind 6 field 2. Unlike the insertion above, this case
            // measures the box without a relayout call and goes straight on to the pass.
            ASSERT_EQ(FLD_SetValue(ref, kind == 5 ? 1 : 2, text().c_str()), 0);
            SIZE_MeasureBox(fx.doc, ref);
            break;
        case 7:
            // The title goes inside, above or below the box.
            FLD_SetEntryByte(ref, 2, LE_POSITION, FPOS_INSIDE + pick(3));
            SIZE_MeasureBox(fx.doc, ref);
            break;
        case 8:
            // Arrange Work Group: the own arrangement, then the pass.
            fx.setArrangement(ref, pick(9));
            break;
        default: {
            ObjRef target = all[(std::size_t)pick((int)all.size())];
            if (movable(ref, target))
                moveBox(ref, target);
            break;
        }
        }
    }
};

TEST_P(RandomTextEditsTest, MatchAutomaticRedraw)
{
    const unsigned seed = GetParam();
    rng.seed(seed);
    DOC_Set(fx.doc, DF_pageWidth, 16000);
    DOC_Set(fx.doc, DF_pageHeight, 16000);
    fx.top(TC_Box("Top", "President"));
    ASSERT_EQ(LAY_AutomaticRedraw(fx.doc), 0);
    for (int step = 0; step < 120; ++step) {
        textEdit(boxes());
        int incremental = LAY_UpdatePass(fx.doc, 0);
        std::string after = snapshot(fx.doc);
        int full = LAY_AutomaticRedraw(fx.doc);
        ASSERT_EQ(incremental, full) << "seed " << seed << " step " << step << ": " << lastEdit;
        // Charts here may be refused, as long as both layouts answer with the same code. Their
        // geometry is then not compared, and the next edit works on the chart as it stands.
        if (full)
            continue;
        std::string fullSnap = snapshot(fx.doc);
        ASSERT_EQ(after, fullSnap) << "seed " << seed << " step " << step << ": " << lastEdit;
        ASSERT_EQ(LAY_UpdatePass(fx.doc, 0), 0);
        ASSERT_EQ(snapshot(fx.doc), fullSnap) << "seed " << seed << " step " << step;
    }
    EXPECT_GT(DOC_Get(fx.doc, DF_boxCount), 15);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomTextEditsTest, ::testing::Values(3u, 8u, 21u, 64u, 20261225u));

} // namespace
