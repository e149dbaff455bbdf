/*
 * Checks the lines that join a manager box to its group: the branch line leaving the manager, the
 * bars chained behind it and the stem line of a child. Most tests build a small chart, choose an
 * arrangement and run the update pass, because the positions and lines they read are results of
 * that pass; then they compare end points, attachments, hidden flags and bar counts. Others change
 * the tree or the arrangement, or damage the bar chain, and lay out or rebuild again to see which
 * lines go, hide or come back. After taking a box out of the tree they call LAY_RelayoutUpward
 * before the next pass.
 */
#include <gtest/gtest.h>

#include "layout/connectors.h"
#include "platform/memory.h"
#include "layout/frames.h"
#include "layout/lines.h"
#include "layout/updatepass.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/tree.h"
#include "tests/layout/positions.h"
#include "tests/testchart/testchart.h"

namespace {

// Each test gets a freshly opened chart. The three static lookups follow the links between
// records: box to branch line, line to next bar, box to stem line. Line references should be
// fetched again after a rebuild, which may have replaced a bar.
class ConnectorsTest : public ::testing::Test {
protected:
    TestChart fx;
    void SetUp() override { ASSERT_TRUE(fx.open(TC_LAYOUT_CHART)); }
    void TearDown() override { fx.close(); }
    int pass() { return LAY_UpdatePass(fx.doc, 0); }
    static ObjRef branch(ObjRef b) { return OBJ_Ref(b, OF_branchLine); }
    static ObjRef bar(ObjRef line) { return OBJ_Ref(line, OF_barLine); }
    static ObjRef stem(ObjRef b) { return OBJ_Ref(b, OF_stemLine); }
    // The RECT carries two points, not a normalized rectangle: left/top is the first point and
    // right/bottom the last, so a line drawn leftwards has left > right. The ASSERT on a missing
    // line leaves only this helper; the calling test goes on.
    static void expectRel(ObjRef line, int x1, int y1, int x2, int y2)
    {
        ASSERT_NE(line, NULL_REF);
        RECT r = FX_LineRel(line);
        EXPECT_EQ(r.left, x1);
        EXPECT_EQ(r.top, y1);
        EXPECT_EQ(r.right, x2);
        EXPECT_EQ(r.bottom, y2);
    }
    // Follows the barLine links from the branch line until a null one. It would not end on a chain
    // that loops, so call it only when the chain is intact.
    int barCount(ObjRef b)
    {
        int n = 0;
        for (ObjRef l = bar(branch(b)); l; l = bar(l))
            ++n;
        return n;
    }
};

TEST_F(ConnectorsTest, HorizontalRowBus)
{
    ObjRef m = fx.top({800, 400});
    // The row spans 600 + 80 + 400 + 80 + 600 = 1760 and is centred on the manager's middle at
    // 400, so it starts at 400 - 880 = -480. The box centres are then -180, 400 and 980, which are
    // the stems' x values and, for the outer two, the ends of the bar. The bar lies 80 below the
    // manager at 480, the boxes another 80 down at 560.
    ObjRef a = fx.sub(m, 600, 300), b = fx.sub(m, 400, 300), c = fx.sub(m, 600, 300);
    ASSERT_EQ(pass(), 0);
    expectRel(branch(m), 400, 400, 400, 480);
    ASSERT_EQ(barCount(m), 1);
    expectRel(bar(branch(m)), -180, 480, 980, 480);
    expectRel(stem(a), -180, 480, -180, 560);
    expectRel(stem(b), 400, 480, 400, 560);
    expectRel(stem(c), 980, 480, 980, 560);
    // A stem starts at the bar and ends at its box, and the branch line ends at the same bar, so
    // the attachments describe the whole path from manager to child.
    EXPECT_EQ(OBJ_Ref(stem(b), OF_startAttach), bar(branch(m)));
    EXPECT_EQ(OBJ_Ref(stem(b), OF_endAttach), b);
    EXPECT_EQ(OBJ_Ref(branch(m), OF_endAttach), bar(branch(m)));
    // Absolute points follow the manager's placePoint.
    POINT p = FX_Abs(m);
    RECT s = FX_Line(stem(a));
    EXPECT_EQ(s.left, p.x - 180);
    EXPECT_EQ(s.top, p.y + 480);
    EXPECT_EQ(s.bottom, p.y + 560);
    EXPECT_EQ(FX_Abs(a).y, p.y + 560);
}

TEST_F(ConnectorsTest, GroupOfOneHasAZeroLengthBar)
{
    ObjRef m = fx.top({800, 400});
    ObjRef a = fx.sub(m, 400, 300);
    ASSERT_EQ(pass(), 0);
    // With one child the bar's two ends coincide at the child's centre, 400. The bar still exists,
    // so the branch line and the stem have something to meet at, but it is hidden.
    expectRel(bar(branch(m)), 400, 480, 400, 480);
    EXPECT_TRUE(LINE_IsHidden(bar(branch(m))));
    expectRel(stem(a), 400, 480, 400, 560);
}

TEST_F(ConnectorsTest, StemPassesBetweenAssistantsToTheBus)
{
    ObjRef m = fx.top({800, 400});
    ObjRef a1 = fx.assistant(m, 400, 200), a2 = fx.assistant(m, 600, 100);
    fx.sub(m, 400, 300);
    fx.sub(m, 400, 300);
    ASSERT_EQ(pass(), 0);
    // Assistants at y 480; the shorter is 100 high: bus at 530.
    expectRel(stem(a1), 400, 530, 360, 530);
    // The assistants stand 40 either side of the branch line at x = 400, so their facing edges are
    // at 360 and 440. Both joins share one height, half the shorter box: 480 + 100 / 2 = 530.
    expectRel(stem(a2), 400, 530, 440, 530);
    // Subordinates at 480 + 200 + 80 + 80 = 840; the bus 80 above them.
    expectRel(branch(m), 400, 400, 400, 760);
    EXPECT_EQ(FX_LineRel(bar(branch(m))).top, 760);
}

TEST_F(ConnectorsTest, AssistantsOnlyEndTheStemAtTheirMiddle)
{
    ObjRef m = fx.top({800, 400});
    ObjRef a1 = fx.assistant(m, 400, 200);
    fx.assistant(m, 400, 300);
    ASSERT_EQ(pass(), 0);
    // No bar is needed without subordinates. The branch line stops at the assistants' join, half
    // the shorter height below their top: 480 + 200 / 2 = 580. It attaches to the last child's
    // stem instead of a bar.
    expectRel(branch(m), 400, 400, 400, 580);
    EXPECT_EQ(barCount(m), 0);
    EXPECT_EQ(OBJ_Ref(branch(m), OF_endAttach), stem(TREE_LastChild(m)));
    (void)a1;
}

TEST_F(ConnectorsTest, FourColumnsWithSixHaveTwoBuses)
{
    ObjRef m = fx.top({800, 400});
    fx.setArrangement(m, ARR_HORIZONTAL4);
    std::vector<ObjRef> s;
    for (int i = 0; i < 6; ++i)
        s.push_back(fx.sub(m, 400, 200));
    ASSERT_EQ(pass(), 0);
    ASSERT_EQ(barCount(m), 2);
    // Six boxes in four columns make rows of four and two, so s[0] and s[4] open the two rows.
    // Each bus runs 80 above its row, and the branch line continues past the first to the second.
    long y1 = FX_Rel(s[0]).y - 80, y2 = FX_Rel(s[4]).y - 80;
    EXPECT_EQ(FX_LineRel(bar(branch(m))).top, y1);
    EXPECT_EQ(FX_LineRel(bar(bar(branch(m)))).top, y2);
    expectRel(branch(m), 400, 400, 400, (int)y2);
    EXPECT_EQ(OBJ_Ref(branch(m), OF_endAttach), bar(bar(branch(m))));
    // Fewer subordinates delete the extra bar line.
    long objects = DOC_Get(fx.doc, DF_objectCount);
    ObjRef gone = s[5];
    TREE_Remove(fx.doc, gone);
    // The stem is read from the box's record, so it has to be fetched and freed before the box
    // itself is freed.
    ObjRef st = stem(gone);
    OBJ_Unlink(fx.doc, st);
    OBJ_Free(fx.doc, &st);
    OBJ_Free(fx.doc, &gone);
    // This box only leaves the tree and is not freed. The four that remain fill a single row, so
    // the second bar has to go.
    TREE_Remove(fx.doc, s[4]);
    LAY_RelayoutUpward(fx.doc, m);
    ASSERT_EQ(pass(), 0);
    EXPECT_EQ(barCount(m), 1);
    EXPECT_LT(DOC_Get(fx.doc, DF_objectCount), objects);
}

TEST_F(ConnectorsTest, VerticalColumnStemEndsAtLastMiddle)
{
    ObjRef m = fx.top({800, 400});
    fx.setArrangement(m, ARR_VERTICAL1);
    ObjRef a = fx.sub(m, 400, 200), b = fx.sub(m, 400, 100);
    ASSERT_EQ(pass(), 0);
    EXPECT_EQ(barCount(m), 0);
    long by = FX_Rel(b).y;
    // The branch line runs down at x = 40 beside the column and stops at the middle of the last
    // box, 100 / 2 = 50 below its top. The stems go sideways from there to the boxes' left edges
    // at 80, each at its own box's middle.
    expectRel(branch(m), 40, 400, 40, (int)(by + 50));
    expectRel(stem(a), 40, (int)(FX_Rel(a).y + 100), 80, (int)(FX_Rel(a).y + 100));
    expectRel(stem(b), 40, (int)(by + 50), 80, (int)(by + 50));
}

TEST_F(ConnectorsTest, StaggeredDropsStartAtOneBus)
{
    ObjRef m = fx.top({800, 400});
    fx.setArrangement(m, ARR_STAGGERED);
    ObjRef a = fx.sub(m, 400, 200), b = fx.sub(m, 400, 200), c = fx.sub(m, 400, 200);
    ASSERT_EQ(pass(), 0);
    long bus = FX_LineRel(bar(branch(m))).top;
    EXPECT_EQ(bus, 480);
    // All three drops leave the same bus and end at the top centre of their box, 200 in from the
    // left of a 400 wide box, however far down that box stands.
    for (ObjRef s : {a, b, c}) {
        RECT r = FX_LineRel(stem(s));
        EXPECT_EQ(r.top, bus);
        EXPECT_EQ(r.bottom, FX_Rel(s).y);
        EXPECT_EQ(r.left, FX_Rel(s).x + 200);
    }
    // b's drop passes between a and c.
    EXPECT_GT(FX_LineRel(stem(b)).left, FX_Rel(a).x + 400);
    EXPECT_LT(FX_LineRel(stem(b)).left, FX_Rel(c).x);
}

TEST_F(ConnectorsTest, FramedListDropsIntoItsFrameAndListRestoresLines)
{
    ObjRef m = fx.top({800, 400});
    ObjRef a = fx.sub(m, 400, 200), b = fx.sub(m, 400, 200);
    fx.setArrangement(m, ARR_FRAMEDLIST);
    ASSERT_EQ(pass(), 0);
    ObjRef frame = LAY_GroupFrameOf(fx.doc, m);
    ASSERT_NE(frame, NULL_REF);
    EXPECT_EQ(OBJ_Kind(frame), KIND_GROUPFRAME);
    EXPECT_EQ(OBJ_FrameMembers(frame), (std::vector<ObjRef>{a, b}));
    RECT fb = OBJ_Bounds(frame), ab = OBJ_Bounds(a);
    // The group frame surrounds its members with a margin of 40.
    EXPECT_EQ(fb.left, ab.left - 40);
    EXPECT_EQ(fb.top, ab.top - 40);
    EXPECT_TRUE(LINE_IsHidden(stem(a)));
    EXPECT_TRUE(LINE_IsHidden(stem(b)));
    // The frame has a stem line of its own, ending at the middle of its top edge. It stands in for
    // the members' stems, which are hidden but not deleted, so that List can show them again.
    ObjRef drop = stem(frame);
    ASSERT_NE(drop, NULL_REF);
    RECT d = FX_Line(drop);
    EXPECT_EQ(d.bottom, fb.top);
    EXPECT_EQ(d.left, (fb.left + fb.right) / 2);
    EXPECT_EQ(barCount(m), 1);
    // Back to List: the frame goes and the lines come from the stem at 40.
    fx.setArrangement(m, ARR_LIST);
    ASSERT_EQ(pass(), 0);
    EXPECT_EQ(LAY_GroupFrameOf(fx.doc, m), NULL_REF);
    EXPECT_EQ(barCount(m), 0);
    EXPECT_EQ(FX_LineRel(branch(m)).left, 40);
    RECT sa = FX_LineRel(stem(a));
    EXPECT_EQ(sa.left, 40);
    EXPECT_EQ(sa.right, FX_Rel(a).x);
    EXPECT_FALSE(LINE_IsHidden(stem(a)));
}

TEST_F(ConnectorsTest, UserFrameSurvivesEndOfFramedList)
{
    ObjRef m = fx.top({800, 400});
    ObjRef a = fx.sub(m, 400, 200);
    fx.setArrangement(m, ARR_FRAMEDLIST);
    ASSERT_EQ(pass(), 0);
    ObjRef user = NULL_REF;
    // A frame of the ordinary kind is made by hand around the same box as the group frame. Leaving
    // Framed List may remove only the group frame, even though both name the same member.
    ASSERT_EQ(OBJ_Create(fx.doc, KIND_FRAME, &user), 0);
    OBJ_Set(user, OF_objectId, DOC_Get(fx.doc, DF_nextObjectId));
    OBJ_Link(fx.doc, user);
    ASSERT_EQ(FRAME_SetMembers(user, {a}), 0);
    fx.setArrangement(m, ARR_HORIZONTAL);
    ASSERT_EQ(pass(), 0);
    EXPECT_EQ(LAY_GroupFrameOf(fx.doc, m), NULL_REF);
    bool userLeft = false;
    DOC_ForEachObject(fx.doc, [&](ObjRef o) {
        userLeft = userLeft || o == user;
        return true;
    });
    EXPECT_TRUE(userLeft);
    EXPECT_EQ(OBJ_FrameMembers(user), std::vector<ObjRef>{a});
}

TEST_F(ConnectorsTest, FramedListThatLosesItsLastMemberDropsItsFrame)
{
    ObjRef m = fx.top({800, 400});
    ObjRef a = fx.sub(m, 400, 200);
    fx.setArrangement(m, ARR_FRAMEDLIST);
    ASSERT_EQ(pass(), 0);
    ASSERT_NE(LAY_GroupFrameOf(fx.doc, m), NULL_REF);
    // These references are taken while the box still exists, because its lines are reached through
    // its record. The local name stem hides the fixture's lookup for the rest of this test.
    ObjRef stem = OBJ_Ref(a, OF_stemLine), br = OBJ_Ref(a, OF_branchLine);
    TREE_Remove(fx.doc, a);
    LINE_Delete(fx.doc, &stem);
    LINE_Delete(fx.doc, &br);
    OBJ_Free(fx.doc, &a);
    LAY_RelayoutUpward(fx.doc, m);
    // The frame would otherwise stay behind, naming the freed box, and keep
    // the chart's bounds at its stale place.
    ASSERT_EQ(pass(), 0);
    int groupFrames = 0;
    DOC_ForEachObject(fx.doc, [&](ObjRef o) {
        groupFrames += OBJ_Kind(o) == KIND_GROUPFRAME;
        return true;
    });
    EXPECT_EQ(groupFrames, 0);
    ObjRef again = fx.sub(m, 400, 200);
    LAY_RelayoutUpward(fx.doc, m);
    ASSERT_EQ(pass(), 0);
    ObjRef frame = LAY_GroupFrameOf(fx.doc, m);
    ASSERT_NE(frame, NULL_REF);
    EXPECT_EQ(OBJ_FrameMembers(frame), std::vector<ObjRef>{again});
}

TEST_F(ConnectorsTest, ChildlessManagerHidesItsBranch)
{
    ObjRef m = fx.top({800, 400});
    ObjRef a = fx.sub(m, 400, 200);
    ASSERT_EQ(pass(), 0);
    // The line is kept in a local so that the test can check the same object afterwards: a manager
    // without children hides its branch line and does not delete it.
    ObjRef br = branch(m);
    ASSERT_NE(br, NULL_REF);
    TREE_Remove(fx.doc, a);
    LAY_RelayoutUpward(fx.doc, m);
    ASSERT_EQ(pass(), 0);
    EXPECT_TRUE(LINE_IsHidden(br));
    EXPECT_EQ(barCount(m), 0);
}

TEST_F(ConnectorsTest, LineThatCannotBeMadeReportsNoMemory)
{
    ObjRef m = fx.top({800, 400});
    ObjRef a = fx.sub(m, 400, 200);
    ASSERT_EQ(pass(), 0);
    // The box is inserted by hand and no pass follows, so it has no stem yet and the rebuild below
    // must create one.
    ObjRef b = fx.box({400, 200});
    TREE_Insert(b, m, INSERT_SUBORDINATE);
    TREE_SetLevels(fx.doc, b);
    // Memory requests fail from the first one on until the call with 0 turns this off. It is
    // turned off before the checks, and the failed rebuild must leave the existing stem of a in
    // place.
    MEM_FailFrom(1);
    int err = LAY_RebuildConnectors(fx.doc, m);
    MEM_FailFrom(0);
    EXPECT_EQ(err, 3021);
    EXPECT_EQ(stem(b), NULL_REF);
    EXPECT_NE(stem(a), NULL_REF);
    // With memory back the group is joined again.
    EXPECT_EQ(LAY_RebuildConnectors(fx.doc, m), 0);
    EXPECT_NE(stem(b), NULL_REF);
    ASSERT_EQ(pass(), 0);
}

// Every style: each visible stem line leaves the line it hangs from and ends
// on its child's edge; hidden lines only where the style hides them.
class EveryStyleTest : public ConnectorsTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryStyleTest, JoinsEveryChild)
{
    const int style = GetParam();
    ObjRef m = fx.top({800, 400});
    fx.setArrangement(m, style);
    std::vector<ObjRef> kids{fx.assistant(m, 300, 150)};
    for (int i = 0; i < 5; ++i)
        kids.push_back(fx.sub(m, 300 + 40 * i, 150 + 20 * (i % 2)));
    // The sizes differ on purpose: widths grow from 300 to 460 and heights alternate between 150
    // and 170, so an end point computed from a neighbour's size would tend to miss the edge.
    ASSERT_EQ(pass(), 0) << "style " << style;
    for (ObjRef k : kids) {
        ObjRef s = stem(k);
        ASSERT_NE(s, NULL_REF) << "style " << style;
        bool hiddenByStyle = style == ARR_FRAMEDLIST && !TREE_IsAssistant(k);
        EXPECT_EQ(LINE_IsHidden(s), hiddenByStyle) << "style " << style;
        if (hiddenByStyle)
            continue;
        RECT l = FX_Line(s), b = OBJ_Bounds(k);
        // The line's last point is right/bottom. If its x is on a side edge, its y must lie
        // strictly between top and bottom; otherwise it must be on the top or bottom edge with x
        // strictly inside. Ending on a corner fails.
        bool onEdge = (l.right == b.left || l.right == b.right) ? (l.bottom > b.top && l.bottom < b.bottom)
                    : (l.bottom == b.top || l.bottom == b.bottom) && l.right > b.left && l.right < b.right;
        EXPECT_TRUE(onEdge) << "style " << style;
        ObjRef from = OBJ_Ref(s, OF_startAttach);
        ASSERT_NE(from, NULL_REF);
        // A Framed List's stem ends at its bus above the frame, which lies
        // 40 above the list; the assistants' joins can lie below that bus.
        if (style == ARR_FRAMEDLIST)
            continue;
        RECT f = FX_Line(from);
        // The parent line may run in either direction, hence min and max. The stem's first point,
        // left/top, may lie on either end of it.
        bool onLine = (l.left >= std::min(f.left, f.right) && l.left <= std::max(f.left, f.right) &&
                       l.top >= std::min(f.top, f.bottom) && l.top <= std::max(f.top, f.bottom));
        EXPECT_TRUE(onLine) << "style " << style;
    }
    int bars = barCount(m);
    // Five subordinates need one bar per row: three rows in two columns (2 + 2 + 1), two rows in
    // four columns (4 + 1). The assistant adds none, and the styles that hang children from the
    // branch line itself have no bar.
    int wantBars = style == ARR_HORIZONTAL || style == ARR_STAGGERED || style == ARR_FRAMEDLIST ? 1
                 : style == ARR_HORIZONTAL2 ? 3 : style == ARR_HORIZONTAL4 ? 2 : 0;
    EXPECT_EQ(bars, wantBars) << "style " << style;
}

// Range leaves out its end value, so the + 1 is what brings Framed List in.
INSTANTIATE_TEST_SUITE_P(Styles, EveryStyleTest, ::testing::Range((int)ARR_HORIZONTAL, (int)ARR_FRAMEDLIST + 1));

} // namespace

// A damaged chain (a stem line linked as the next bar, a bar naming itself,
// another manager's bar) is cut there: only the manager's own bars go, and
// the lines that named a deleted bar forget it.
TEST_F(ConnectorsTest, DeletingABarChainFreesOnlyTheManagersOwnBars)
{
    ObjRef m = fx.top(800, 400);
    ObjRef a = fx.sub(m, 400, 200), b = fx.sub(m, 400, 200);
    // This gives a deeper manager a bar of its own, which serves as the foreign bar in the cases
    // below.
    ObjRef other = fx.sub(a, 400, 200);
    fx.sub(other, 400, 200);
    ASSERT_EQ(pass(), 0);
    ObjRef own = bar(branch(m));
    ASSERT_NE(own, NULL_REF);
    ObjRef foreign = bar(branch(other));
    ASSERT_NE(foreign, NULL_REF);
    ASSERT_EQ(OBJ_Ref(stem(a), OF_startAttach), own);
    ASSERT_EQ(OBJ_Ref(branch(m), OF_endAttach), own);

    struct Case {
        const char* what;
        ObjRef next;  // null: the bar itself
    } cases[] = {{"stem line", stem(b)}, {"itself", NULL_REF}, {"another manager's bar", foreign},
                 {"branch line", branch(a)}};
    for (const Case& c : cases) {
        ObjRef first = bar(branch(m));
        // The previous case deleted the bar, so the group is joined again before the chain is
        // damaged anew. The first case still finds the bar made by the pass.
        if (!first) {
            ASSERT_EQ(0, LAY_RebuildConnectors(fx.doc, m)) << c.what;
            first = bar(branch(m));
        }
        OBJ_SetRef(first, OF_barLine, c.next ? c.next : first);
        long objects = DOC_Get(fx.doc, DF_objectCount);
        LAY_DeleteBarChain(fx.doc, branch(m));
        // Exactly one object may go, the manager's own bar, whatever its next link named. The
        // wrongly linked line must keep its kind, and the other manager must still reach its bar.
        EXPECT_EQ(objects - 1, DOC_Get(fx.doc, DF_objectCount)) << c.what;
        EXPECT_EQ(NULL_REF, bar(branch(m))) << c.what;
        EXPECT_EQ(NULL_REF, OBJ_Ref(stem(a), OF_startAttach)) << c.what;
        EXPECT_EQ(NULL_REF, OBJ_Ref(branch(m), OF_endAttach)) << c.what;
        EXPECT_EQ(KIND_STEMLINE, OBJ_Kind(stem(b))) << c.what;
        EXPECT_EQ(KIND_BRANCHLINE, OBJ_Kind(branch(a))) << c.what;
        EXPECT_EQ(KIND_BARLINE, OBJ_Kind(foreign)) << c.what;
        EXPECT_EQ(bar(branch(other)), foreign) << c.what;
    }
    ASSERT_EQ(0, LAY_RebuildConnectors(fx.doc, m));
    EXPECT_EQ(barCount(m), 1);
    EXPECT_EQ(OBJ_Ref(stem(a), OF_startAttach), bar(branch(m)));
}
