/*
 * Checks which route is chosen between two boxes, how routes are scored, and how existing lines
 * are routed again or follow objects that moved. Each test opens a new layout chart, puts boxes at
 * fixed bounds, calls the layout code and compares points with plain coordinates. The routing
 * calls are given the document, so a box counts as an obstacle once it has been created, even if
 * the test keeps no reference to it. The line tests read points back from the stored line object.
 * FollowTest reuses the same chart setup but writes points and attachments itself, so following is
 * tested apart from routing.
 */
#include <gtest/gtest.h>

#include "layout/lines.h"
#include "layout/routing.h"
#include "layout/updatepass.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/tree.h"
#include "tests/layout/positions.h"
#include "tests/testchart/testchart.h"

namespace {

class RoutingTest : public ::testing::Test {
protected:
    TestChart fx;
    void SetUp() override { ASSERT_TRUE(fx.open(TC_LAYOUT_CHART)); }
    void TearDown() override { fx.close(); }
    // The bounds are written directly and no layout pass runs after it, so the box stays at
    // exactly these coordinates.
    ObjRef at(int l, int t, int r, int b)
    {
        ObjRef x = fx.box({r - l, b - t});
        OBJ_SetBounds(x, RECT{l, t, r, b});
        return x;
    }
    // The router fills a fixed buffer and returns the number of points; just that many are copied,
    // so a count of 0 gives an empty vector.
    std::vector<POINT> route(ObjRef a, ObjRef b)
    {
        POINT pts[ROUTE_MAX_POINTS];
        int n = LAY_RouteBetween(fx.doc, a, b, pts);
        return std::vector<POINT>(pts, pts + n);
    }
    // The size check comes first because a failed ASSERT leaves this helper before the loop could
    // index past the shorter list.
    static void expectPoints(const std::vector<POINT>& got, const std::vector<POINT>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, want[i].x) << "point " << i;
            EXPECT_EQ(got[i].y, want[i].y) << "point " << i;
        }
    }
};

TEST_F(RoutingTest, SideBySideIsOneHorizontalSegmentAtTheShorterMiddle)
{
    // Box a is 200 high with its middle at 100, b is 300 high with its middle at 150; the line
    // takes 100.
    ObjRef a = at(0, 0, 400, 200), b = at(600, 0, 1000, 300);
    expectPoints(route(a, b), {{400, 100}, {600, 100}});
    // From the other end the points run the other way.
    expectPoints(route(b, a), {{600, 100}, {400, 100}});
}

TEST_F(RoutingTest, AboveEachOtherIsOneVerticalSegmentAtTheNarrowerMiddle)
{
    ObjRef a = at(0, 0, 400, 200), b = at(100, 600, 300, 800);
    expectPoints(route(a, b), {{200, 200}, {200, 600}});
}

TEST_F(RoutingTest, ABoxInBetweenIsGoneAround)
{
    ObjRef a = at(0, 0, 400, 200);
    // This box spans y 400 to 600, right across the straight way from 200 to 800.
    at(0, 400, 400, 600);
    ObjRef b = at(0, 800, 400, 1000);
    std::vector<POINT> straight{{200, 200}, {200, 800}};
    // A lower score is better: the straight line through the middle box gets 10, the way around
    // gets 0 and is the one chosen.
    EXPECT_EQ(LAY_RouteScore(fx.doc, a, b, straight.data(), 2), 10);
    std::vector<POINT> r = route(a, b);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(LAY_RouteScore(fx.doc, a, b, r.data(), 4), 0);
    EXPECT_EQ(r[1].x, -40);   // the channel left of the boxes
    EXPECT_EQ(r[0].x, 0);
    EXPECT_EQ(r[3].x, 0);
}

TEST_F(RoutingTest, DiagonalBoxesTakeAnLShape)
{
    ObjRef a = at(0, 0, 400, 200), b = at(800, 600, 1200, 800);
    std::vector<POINT> r = route(a, b);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].x, 400);                 // leaves A's right side
    EXPECT_EQ(r[2].y, 600);                 // enters B's top
    // The corner takes its y from the start and its x from the end, so the first segment is
    // horizontal and the second vertical.
    EXPECT_EQ(r[1].x, r[2].x);
    EXPECT_EQ(r[1].y, r[0].y);
}

TEST_F(RoutingTest, ScoresBelowTheDeductionAreRejected)
{
    ObjRef a = at(0, 0, 400, 200), b = at(600, 0, 1000, 300);
    ObjRef label = NULL_REF;
    ASSERT_EQ(OBJ_Create(fx.doc, KIND_LABEL, &label), 0);
    OBJ_SetBounds(label, RECT{0, 600, 400, 800});
    // A bent route from a label to a box touches one box only: 10 < 20.
    std::vector<POINT> bent{{400, 700}, {800, 700}, {800, 300}};
    // -1 means the route is rejected, unlike 0, which is a valid score.
    EXPECT_EQ(LAY_RouteScore(fx.doc, label, b, bent.data(), 3), -1);
    // A single segment touching only one box takes 10 off.
    std::vector<POINT> one{{400, 100}, {600, 100}};
    EXPECT_EQ(LAY_RouteScore(fx.doc, a, b, one.data(), 2), 0);
    OBJ_Free(fx.doc, &label);
}

TEST_F(RoutingTest, RoutedLineIsMadeAndRoutedAgain)
{
    ObjRef a = at(0, 0, 400, 200), b = at(600, 0, 1000, 300);
    ObjRef line = NULL_REF;
    ASSERT_EQ(LAY_CreateRoutedLine(fx.doc, a, b, &line), 0);
    ASSERT_NE(line, NULL_REF);
    EXPECT_EQ(OBJ_Kind(line), KIND_AUXLINE);
    EXPECT_EQ(OBJ_Ref(line, OF_startAttach), a);
    EXPECT_EQ(OBJ_Ref(line, OF_endAttach), b);
    RECT lb = OBJ_Bounds(line);
    EXPECT_EQ(lb.left, 400);
    EXPECT_EQ(lb.right, 600);
    // b moves below a: the next routing gives a vertical line.
    OBJ_SetBounds(b, RECT{100, 600, 300, 800});
    // Rerouting is given just the document, so it depends on the two attachments stored in the
    // line to find the boxes.
    ASSERT_EQ(LAY_RerouteLines(fx.doc), 0);
    expectPoints(OBJ_LinePoints(line), {{200, 200}, {200, 600}});
    // A box too small for any attachment has no route: the line keeps its points.
    OBJ_SetBounds(b, RECT{100, 600, 150, 650});
    ASSERT_EQ(LAY_RerouteLines(fx.doc), 0);
    expectPoints(OBJ_LinePoints(line), {{200, 200}, {200, 600}});
    // And a new line between them is not made.
    ObjRef none(5u);
    EXPECT_EQ(LAY_CreateRoutedLine(fx.doc, a, b, &none), 0);
    EXPECT_EQ(none, NULL_REF);
}

TEST_F(RoutingTest, BentRouteKeepsItsPointBlock)
{
    ObjRef a = at(0, 0, 400, 200), b = at(800, 600, 1200, 800);
    ObjRef line = NULL_REF;
    ASSERT_EQ(LAY_CreateRoutedLine(fx.doc, a, b, &line), 0);
    // First and last point have fields of their own; the corner needs the extra block, which must
    // go when the line is straight again.
    EXPECT_EQ(OBJ_Get(line, OF_pointCount), 3);
    EXPECT_NE(OBJ_Block(line, OF_morePoints), NULL_REF);
    OBJ_SetBounds(b, RECT{600, 0, 1000, 300});
    ASSERT_EQ(LAY_RerouteLines(fx.doc), 0);
    EXPECT_EQ(OBJ_Get(line, OF_pointCount), 2);
    EXPECT_EQ(OBJ_Block(line, OF_morePoints), NULL_REF);
}

class FollowTest : public RoutingTest {
protected:
    // Pass NULL_REF for an end that hangs free. The checks are EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    ObjRef polyline(ObjRef start, ObjRef end, std::vector<POINT> pts)
    {
        ObjRef l = NULL_REF;
        EXPECT_EQ(LINE_Create(fx.doc, KIND_ATTACHEDLINE, NULL_REF, &l), 0);
        OBJ_SetRef(l, OF_startAttach, start);
        OBJ_SetRef(l, OF_endAttach, end);
        EXPECT_EQ(OBJ_SetLinePoints(l, pts), 0);
        return l;
    }
};

TEST_F(FollowTest, LinesFollowTheirObjectsOnce)
{
    ObjRef a = at(0, 0, 400, 200), b = at(600, 0, 1000, 300);
    ObjRef both = polyline(a, b, {{400, 100}, {500, 100}, {600, 100}});
    ObjRef one = polyline(a, NULL_REF, {{200, 200}, {200, 500}});
    // Both objects of the first line move, yet it shifts by one step: x 400 becomes 410, not 420,
    // and the middle point goes along.
    ASSERT_EQ(LAY_FollowAttachments(fx.doc, {{a, 10, 20}, {b, 10, 20}}), 0);
    expectPoints(OBJ_LinePoints(both), {{410, 120}, {510, 120}, {610, 120}});
    expectPoints(OBJ_LinePoints(one), {{210, 220}, {200, 500}});
    EXPECT_EQ(OBJ_Bounds(both).left, 410);
    // Only one end's object moves: only that end follows.
    ASSERT_EQ(LAY_FollowAttachments(fx.doc, {{b, 0, 50}}), 0);
    expectPoints(OBJ_LinePoints(both), {{410, 120}, {510, 120}, {610, 170}});
}

TEST_F(FollowTest, EndsOnLinesAreDerivedAndClamped)
{
    ObjRef a = at(0, 0, 400, 200), b = at(600, 0, 1000, 300);
    ObjRef base = polyline(a, b, {{400, 100}, {600, 100}});
    ObjRef hung = polyline(base, NULL_REF, {{500, 100}, {500, 400}});
    // Index 0 holds the segment number, index 1 the fraction in 200ths: 100 is halfway from x 400
    // to 600, so 500, and y is 100 + 40.
    OBJ_Set(hung, OF_startRatio, 1, 0);
    OBJ_Set(hung, OF_startRatio, 100, 1);
    ASSERT_EQ(LAY_FollowAttachments(fx.doc, {{a, 0, 40}, {b, 0, 40}}), 0);
    expectPoints(OBJ_LinePoints(hung), {{500, 140}, {500, 400}});
    // A segment number beyond the line and a fraction over 200 are clamped.
    OBJ_Set(hung, OF_startRatio, 9, 0);
    OBJ_Set(hung, OF_startRatio, 250, 1);
    ASSERT_EQ(LAY_FollowAttachments(fx.doc, {{a, 0, 10}, {b, 0, 10}}), 0);
    expectPoints(OBJ_LinePoints(hung), {{600, 150}, {500, 400}});
    POINT p = LAY_PointOnLine(base, 0, 0);
    EXPECT_EQ(p.x, 400);
}

TEST_F(FollowTest, ThePassMovesLinesOfMovedBoxes)
{
    ObjRef t = fx.top({800, 400});
    ObjRef s = fx.sub(t, 400, 200);
    // This first pass settles the positions, so the later difference comes from the changed
    // alignment.
    ASSERT_EQ(LAY_UpdatePass(fx.doc, 0), 0);
    POINT ts = FX_Abs(t), ss = FX_Abs(s);
    ObjRef l = polyline(t, s, {{ts.x, ts.y}, {ss.x, ss.y}});
    // Set by hand, since polyline() writes just the line's own fields.
    OBJ_Set(t, OF_hasAttachments, 1);
    OBJ_Set(s, OF_hasAttachments, 1);
    DOC_Set(fx.doc, DF_chartAlignment, 0);
    ASSERT_EQ(LAY_UpdatePass(fx.doc, 0), 0);
    POINT dt = FX_Abs(t);
    long dx = dt.x - ts.x, dy = dt.y - ts.y;
    // Without a real move the comparison below would pass even if the lines were never touched.
    ASSERT_NE(dx, 0);
    expectPoints(OBJ_LinePoints(l), {{(int)(ts.x + dx), (int)(ts.y + dy)}, {(int)(ss.x + dx), (int)(ss.y + dy)}});
}

} // namespace
