// The manual drawing tools on T{S (assistant), A{A1, A2}, B, C{C1}}: frames,
// labels and Label Text Entry, lines (routed, attached, free, constrained,
// too long, cancelled), and the Pointer's moves, resizes and vertex drags,
// each with its undo entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/mapping.h"
#include "edit/feedback.h"
#include "edit/frametool.h"
#include "edit/interaction.h"
#include "edit/labeltext.h"
#include "edit/linetool.h"
#include "edit/movesel.h"
#include "edit/resize.h"
#include "edit/statusbar.h"
#include "edit/toolstate.h"
#include "layout/frames.h"
#include "layout/lines.h"
#include "layout/pagegrid.h"
#include "platform/gdi.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "platform/timer.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"
#include "tests/edit/editfixture.h"

namespace {

// Drives the drawing tools through real window messages. The helpers take points in chart units,
// turn them into pixels and pump the message queue, so a check placed right after a gesture sees
// its finished result. Dialogs and messages have to be answered in advance, before the gesture
// that raises them.
class DrawTest : public EditTest {
protected:
    // The order matters: building the chart and switching the manual tools on come first, then the
    // undo entry and change level are cleared. Tests can therefore read UNDO_NOTHING and level 0
    // as "this gesture changed nothing".
    void SetUp() override
    {
        EditTest::SetUp();
        buildFixture();
        ASSERT_TRUE(command(IDM_MANUALTOOLS));
        UNDO_Reset();
        DOC_Set(doc, DF_changeLevel, 0);
    }
    void tool(int t) { EDIT_SelectTool(t); }
    // A chart point is rounded to a whole pixel on its way to the window, so the tool may see a
    // point a few units off the one given here. That is why many checks on placed points allow a
    // small tolerance.
    void mouse(UINT msg, POINT chartPt, WPARAM keys = 0)
    {
        POINT px = pixelOf(chartPt);
        TD_Mouse(chart, msg, px.x, px.y, keys);
        TD_Pump();
    }
    void press(POINT p, WPARAM keys = 0) { mouse(WM_LBUTTONDOWN, p, MK_LBUTTON | keys); }
    // Unlike press, this passes the keys on as they are. With 0 it moves the pointer with the
    // button up, as between the clicks of a line.
    void moveTo(POINT p, WPARAM keys = MK_LBUTTON) { mouse(WM_MOUSEMOVE, p, keys); }
    void release(POINT p, WPARAM keys = 0) { mouse(WM_LBUTTONUP, p, keys); }
    // A click that is never taken for a double click.
    void click(POINT p, WPARAM keys = 0)
    {
        press(p, keys);
        release(p, keys);
        // Keeps this click apart from the next press. A test that wants a double click calls press
        // and release itself, without the wait.
        TD_Wait(600);
    }
    // The stop halfway gives the tool a move before the final one, so the drag is under way when
    // the pointer reaches its end point.
    void drag(POINT from, POINT to, WPARAM keys = 0)
    {
        press(from, keys);
        moveTo(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, MK_LBUTTON | keys);
        moveTo(to, MK_LBUTTON | keys);
        release(to, keys);
    }
    POINT centre(ObjRef o)
    {
        RECT r = OBJ_Bounds(o);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Empty chart space in the window, below every box.
    POINT space(int dx = 0, int dy = 0)
    {
        RECT v = MAP_VisibleChartRect(chart);
        long below = 0;
        for (const char* n : {"A1", "A2", "C1", "B", "S"})
            below = std::max<long>(below, OBJ_Bounds(box(n)).bottom);
        return POINT{(int)(v.left + 300 + dx), (int)(below + 300 + dy)};
    }
    // The chart's objects as text, without the document record.
    std::string objects()
    {
        std::string s = snapshot();
        return s.substr(s.find('\n') + 1);
    }
    std::vector<ObjRef> ofKind(int kind)
    {
        std::vector<ObjRef> out;
        DOC_ForEachObject(doc, [&](ObjRef o) {
            if (OBJ_Kind(o) == kind)
                out.push_back(o);
            return true;
        });
        return out;
    }
    // Must be called before the click that opens the dialog, because the handler runs while that
    // click is still being processed. The text is copied into the handler, which may run after the
    // caller's pointer has gone. Passing IDCANCEL still types the text first.
    void answerLabel(const char* text, int button = IDOK)
    {
        std::string typed = text;
        TS_AnswerDialog(IDD_LABELTEXT, [typed, button](HWND dlg) {
            PLT_ControlType(GetDlgItem(dlg, LABELTEXT_ID_EDIT), typed);
            return button;
        });
    }
};

// Plain minimum and maximum of the edges. Unlike the Windows UnionRect, it also counts a rectangle
// without width or height.
RECT unite(const RECT& a, const RECT& b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// ---- Frames ----

TEST_F(DrawTest, AFrameAroundTwoBoxesIs40UnitsLargerThanTheirUnion)
{
    tool(TOOL_FRAME);
    ObjRef a1 = box("A1"), a2 = box("A2");
    RECT u = unite(FRAME_BoxTextRect(a1), FRAME_BoxTextRect(a2));
    // The drag only has to enclose both boxes. It runs 30 units outside their union, yet the frame
    // comes out 40 units outside, so the frame's size comes from its members and not from the
    // dragged rectangle.
    drag(POINT{u.left - 30, u.top - 30}, POINT{u.right + 30, u.bottom + 30});
    std::vector<ObjRef> frames = ofKind(KIND_FRAME);
    ASSERT_EQ(frames.size(), 1u);
    RECT f = OBJ_Bounds(frames[0]);
    EXPECT_EQ(f.left, u.left - 40);
    EXPECT_EQ(f.top, u.top - 40);
    EXPECT_EQ(f.right, u.right + 40);
    EXPECT_EQ(f.bottom, u.bottom + 40);
    EXPECT_EQ(OBJ_FrameMembers(frames[0]), (std::vector<ObjRef>{a1, a2}));
    EXPECT_EQ(SEL_Count(chart), 1);
    EXPECT_TRUE(SEL_IsSelected(frames[0]));
    EXPECT_EQ(UNDO_MenuText(), IDS_UNDO_FRAMEDRAW);
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
    EXPECT_EQ(EDIT_State().dragMode, DRAG_IDLE);
    EXPECT_FALSE(EDIT_State().captured);
    // One undo has to take the frame away again, which shows that creating it was recorded as a
    // single step.
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_TRUE(ofKind(KIND_FRAME).empty());
}

TEST_F(DrawTest, AFrameAroundEmptySpaceMakesNothingAndLeavesUndoAndLevelAsTheyWere)
{
    tool(TOOL_FRAME);
    std::string before = snapshot();
    drag(space(), space(400, 300));
    // The whole snapshot is compared, document record included, so a change to the document's own
    // fields would show up as well as a stray object.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 0);
}

TEST_F(DrawTest, AFrameThatWouldMakeTheChartTooWideIsTakenOutAndTheUndoEntryReset)
{
    // C moved right until the chart is 20 units narrower than its extent:
    // a frame 40 units around C no longer fits.
    RECT all;
    ASSERT_TRUE(PAGE_AllObjectsBounds(doc, &all));
    long extent = PAGE_ExtentWidth(doc);
    SEL_Add(chart, box("C"), SEL_ONLY_QUIET);
    ASSERT_EQ(MOVESEL_Apply(chart, extent - (all.right - all.left) - 20, 0), 0);
    ASSERT_TRUE(PAGE_AllObjectsBounds(doc, &all));
    // Holds only if C already formed the chart's right edge, since then the chart's width grows by
    // exactly the distance moved. It leaves 20 units of room, while a frame needs 40 on that side.
    ASSERT_EQ(all.right - all.left, extent - 20);
    SEL_Clear(chart, true);
    // The move above left its own undo entry and change level. Both are cleared so that the checks
    // at the end speak about the rejected frame alone.
    UNDO_Reset();
    DOC_Set(doc, DF_changeLevel, 0);
    long objects = DOC_Get(doc, DF_objectCount);
    // Counted before the call and compared after it, so that drawing objects left behind on the
    // failing path are noticed.
    int gdi = PLT_GdiObjectCount();
    // Queued first because the call below does not return until its message has been answered.
    // That no answer is pending afterwards proves the message really appeared.
    TS_AnswerMessage(IDS_ERR_CHARTSIZE, IDOK);
    RECT c = OBJ_Bounds(box("C"));
    ObjRef made = NULL_REF;
    EXPECT_EQ(FRAMETOOL_CreateFromRect(chart, RECT{c.left - 100, c.top - 100, c.right + 100, c.bottom + 100}, &made),
              FRAME_TOO_BIG);
    EXPECT_EQ(TS_PendingAnswers(), 0);
    EXPECT_EQ(made, NULL_REF);
    EXPECT_TRUE(ofKind(KIND_FRAME).empty());
    EXPECT_EQ(DOC_Get(doc, DF_objectCount), objects);
    EXPECT_EQ(SEL_Count(chart), 0);
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 0);
    EXPECT_EQ(PLT_GdiObjectCount(), gdi);
}

TEST_F(DrawTest, AMovedFrameTakesItsMembersAlong)
{
    tool(TOOL_FRAME);
    ObjRef a1 = box("A1"), a2 = box("A2");
    RECT u = unite(FRAME_BoxTextRect(a1), FRAME_BoxTextRect(a2));
    drag(POINT{u.left - 30, u.top - 30}, POINT{u.right + 30, u.bottom + 30});
    ObjRef frame = ofKind(KIND_FRAME).at(0);
    tool(TOOL_POINTER);
    RECT f = OBJ_Bounds(frame);
    RECT r1 = OBJ_Bounds(a1), r2 = OBJ_Bounds(a2);
    // The move acts on the selection, and a newly drawn frame is the only selected object. The
    // boxes therefore move because they are the frame's members, not because they are selected.
    ASSERT_EQ(MOVESEL_Apply(chart, 0, 160), 0);
    EXPECT_EQ(OBJ_Bounds(a1).top, r1.top + 160);
    EXPECT_EQ(OBJ_Bounds(a2).top, r2.top + 160);
    EXPECT_EQ(OBJ_Bounds(frame).top, f.top + 160);
    EXPECT_EQ(DOC_Get(doc, DF_toolChange), 1);
    EXPECT_EQ(UNDO_MenuText(), IDS_UNDO_MOVE);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(OBJ_Bounds(a1).top, r1.top);
    EXPECT_EQ(OBJ_Bounds(frame).top, f.top);
}

TEST_F(DrawTest, AFrameShowsHandlesButIsNotResized)
{
    ObjRef frame = tc.frame(KIND_FRAME, {box("B")});
    FRAME_Fit(frame);
    tool(TOOL_POINTER);
    SEL_Add(chart, frame, SEL_ONLY);
    RECT f = OBJ_Bounds(frame);
    // Starts on the top left corner, where a box or label would begin a resize. For a frame the
    // drag must end with width and height as they were.
    drag(POINT{f.left, f.top}, POINT{f.left - 100, f.top - 100});
    EXPECT_EQ(EDIT_State().dragMode, DRAG_IDLE);
    RECT after = OBJ_Bounds(frame);
    EXPECT_EQ(after.right - after.left, f.right - f.left);
    EXPECT_EQ(after.bottom - after.top, f.bottom - f.top);
}

// ---- Labels ----

TEST_F(DrawTest, ALabelIsPlacedWhereTheSquareWasWithItsText)
{
    tool(TOOL_LABEL);
    POINT at = space(600, 200);
    // The text is asked for during the release further down, so the answer has to be waiting
    // before the gesture gets that far.
    answerLabel("Hello");
    press(at);
    EXPECT_EQ(EDIT_State().dragMode, DRAG_LABELPLACE);
    EXPECT_EQ(PLT_CursorId(GetCursor()), IDC_DRAG);
    RECT square = EDIT_State().trackRect;
    EXPECT_EQ(square.right - square.left, 480);
    EXPECT_EQ(square.bottom - square.top, 480);
    // The tracked square follows the pointer, so its centre ends 100 units right of and 60 below
    // the press. The label is then centred there and shrinks from the 480 unit square to the size
    // of its text.
    moveTo(POINT{at.x + 100, at.y + 60});
    release(POINT{at.x + 100, at.y + 60});
    std::vector<ObjRef> labels = ofKind(KIND_LABEL);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(LABELTEXT_Text(labels[0]), "Hello");
    RECT r = OBJ_Bounds(labels[0]);
    // Sized to its text about the square's centre.
    EXPECT_NEAR((r.left + r.right) / 2, at.x + 100, 2);
    EXPECT_NEAR((r.top + r.bottom) / 2, at.y + 60, 2);
    EXPECT_LT(r.right - r.left, 480);
    EXPECT_TRUE(SEL_IsSelected(labels[0]));
    EXPECT_EQ(EDIT_State().hitObject, labels[0]);
    EXPECT_EQ(UNDO_MenuText(), IDS_UNDO_LABELADD);
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
    EXPECT_FALSE(EDIT_State().captured);
    EXPECT_EQ(PLT_CursorId(GetCursor()), IDC_LABELTOOL);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_TRUE(ofKind(KIND_LABEL).empty());
}

TEST_F(DrawTest, ACancelledLabelTextEntryPlacesNoLabel)
{
    tool(TOOL_LABEL);
    std::string before = snapshot();
    // Text is typed before Cancel, so the test also covers that what was entered is thrown away
    // and no empty label stays behind.
    answerLabel("Gone", IDCANCEL);
    click(space());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
}

TEST_F(DrawTest, EnterInformationOnALabelEditsItsTextAsOneUndoStep)
{
    ObjRef label = tc.label("Old text", RECT{200, 3000, 680, 3480});
    tool(TOOL_POINTER);
    SEL_Add(chart, label, SEL_ONLY);
    // The handler runs inside the command below. It first checks that the dialog opened with the
    // stored text, and only then replaces it.
    TS_AnswerDialog(IDD_LABELTEXT, [](HWND dlg) {
        EXPECT_EQ(GetDlgItemText(dlg, LABELTEXT_ID_EDIT), "Old text");
        SetDlgItemText(dlg, LABELTEXT_ID_EDIT, "New text");
        return IDOK;
    });
    ASSERT_TRUE(command(IDM_ENTERINFO));
    EXPECT_EQ(LABELTEXT_Text(label), "New text");
    EXPECT_EQ(UNDO_MenuText(), IDS_UNDO_INFORMATION);
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(LABELTEXT_Text(ofKind(KIND_LABEL).at(0)), "Old text");
}

TEST_F(DrawTest, AnEmptyLabelTextLeavesNoTextBlock)
{
    ObjRef label = tc.label("Some text", RECT{200, 3000, 680, 3480});
    ASSERT_EQ(LABELTEXT_Store(label, ""), 0);
    EXPECT_EQ(OBJ_Block(label, OF_textRef), NULL_REF);
    EXPECT_EQ(OBJ_Get(label, OF_textLength), 0);
    // The empty text before this dropped the text block, so this call has to make a new one rather
    // than reuse or grow an old one.
    ASSERT_EQ(LABELTEXT_Store(label, "Longer than before"), 0);
    EXPECT_EQ(LABELTEXT_Text(label), "Longer than before");
    // The stored length includes the terminating zero: 18 characters give 19. An empty text is the
    // exception and stores 0, not 1, because it has no block at all.
    EXPECT_EQ(OBJ_Get(label, OF_textLength), (long)sizeof("Longer than before"));
}

// ---- Lines ----

TEST_F(DrawTest, OneClickFromBoxToBoxMakesARoutedLineBetweenThem)
{
    tool(TOOL_LINE);
    ObjRef a = box("A1"), b = box("C1");
    click(centre(a));
    EXPECT_EQ(EDIT_State().dragMode, DRAG_LINEDRAW);
    EXPECT_EQ(STAT_ShownText(), RES_String(IDS_STATUS_LINEDRAW));
    // The button is up here. A line stays in progress between clicks, so the drag mode and the
    // mouse capture have to outlast each release.
    moveTo(centre(b), 0);
    click(centre(b));
    // A line drawn straight from box to box with no click between becomes a KIND_AUXLINE. Clicks
    // in empty space on the way make a KIND_ATTACHEDLINE instead, as the next test shows.
    std::vector<ObjRef> lines = ofKind(KIND_AUXLINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(OBJ_Ref(lines[0], OF_startAttach), a);
    EXPECT_EQ(OBJ_Ref(lines[0], OF_endAttach), b);
    EXPECT_TRUE(SEL_IsSelected(lines[0]));
    EXPECT_EQ(UNDO_MenuText(), IDS_UNDO_LINEDRAW);
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
    EXPECT_EQ(EDIT_State().dragMode, DRAG_IDLE);
    EXPECT_EQ(EDIT_State().line.count, 0);
    EXPECT_FALSE(EDIT_State().captured);
    EXPECT_NE(STAT_ShownText(), RES_String(IDS_STATUS_LINEDRAW));
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_TRUE(ofKind(KIND_AUXLINE).empty());
}

TEST_F(DrawTest, ClicksBetweenTwoBoxesMakeAnAttachedLineThroughThem)
{
    tool(TOOL_LINE);
    ObjRef a = box("B"), b = box("C1");
    POINT p1 = space(), p2 = space(300, 0);
    click(centre(a));
    click(p1);
    click(p2);
    // Taken just before the click that ends the line, so the comparison below catches a shift of
    // the chart caused by finishing it.
    RECT was = OBJ_Bounds(a);
    click(centre(b));
    std::vector<ObjRef> lines = ofKind(KIND_ATTACHEDLINE);
    ASSERT_EQ(lines.size(), 1u);
    std::vector<POINT> pts = OBJ_LinePoints(lines[0]);
    // Two ends and two clicks between them. The inner points are compared with the clicks, within
    // 4 units because each click went through a whole pixel.
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_NEAR(pts[1].x, p1.x, 4);
    EXPECT_NEAR(pts[2].x, p2.x, 4);
    // The chart keeps its place under the line.
    EXPECT_EQ(OBJ_Bounds(a).left, was.left);
    EXPECT_EQ(OBJ_Ref(lines[0], OF_startAttach), a);
    EXPECT_EQ(OBJ_Ref(lines[0], OF_endAttach), b);
    EXPECT_EQ(OBJ_Get(a, OF_hasAttachments), 1);
    EXPECT_EQ(OBJ_Get(b, OF_hasAttachments), 1);
    EXPECT_TRUE(SEL_IsSelected(lines[0]));
    EXPECT_TRUE(SEL_PointSelected(lines[0], 2));   // the first segment marked
}

TEST_F(DrawTest, ALineEndedOnItsStartBoxMakesNothingButIsRecorded)
{
    tool(TOOL_LINE);
    ObjRef a = box("B");
    click(centre(a));
    click(space());
    click(centre(a));
    EXPECT_TRUE(ofKind(KIND_ATTACHEDLINE).empty());
    EXPECT_TRUE(ofKind(KIND_AUXLINE).empty());
    // The gesture ran to its end, so it leaves an undo entry although no line was made. This
    // differs from a cancelled line, after which the undo kind is still UNDO_NOTHING.
    EXPECT_EQ(UNDO_MenuText(), IDS_UNDO_LINEDRAW);
    EXPECT_EQ(EDIT_State().dragMode, DRAG_IDLE);
}

TEST_F(DrawTest, ADoubleClickEndsAFreeLineAttachedAtItsStartOnly)
{
    tool(TOOL_LINE);
    ObjRef a = box("B");
    click(centre(a));
    click(space());
    POINT end = space(200, 200);
    // Sends what Windows sends for a double click: press, release, double click, release, with no
    // wait between. The first press already adds the end point and the double click only finishes
    // the line, so the result has three points and not four.
    press(end);
    release(end);
    mouse(WM_LBUTTONDBLCLK, end, MK_LBUTTON);
    release(end);
    std::vector<ObjRef> lines = ofKind(KIND_ATTACHEDLINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(OBJ_Ref(lines[0], OF_startAttach), a);
    EXPECT_EQ(OBJ_Ref(lines[0], OF_endAttach), NULL_REF);
    EXPECT_EQ(OBJ_LinePoints(lines[0]).size(), 3u);
    EXPECT_EQ(EDIT_State().line.count, 0);
}

TEST_F(DrawTest, ADoubleClickWithNoLineBeingDrawnDoesNothing)
{
    tool(TOOL_LINE);
    std::string before = snapshot();
    mouse(WM_LBUTTONDBLCLK, space(), MK_LBUTTON);
    release(space());
    TD_Wait(600);
    // The double click started nothing; the press that follows starts a line.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(EDIT_State().dragMode, DRAG_IDLE);
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
}

TEST_F(DrawTest, The65thPointWithoutAnEndObjectDropsTheWholeLine)
{
    tool(TOOL_LINE);
    std::string before = snapshot();
    // Answers the message that the 65th point brings up. The count of pending answers after the
    // loop shows that it did appear.
    TS_AnswerMessage(IDS_ERR_LINESEGMENTS, IDOK);
    for (int i = 0; i < 65; ++i)
        click(space((i % 8) * 40, (i / 8) * 40));
    EXPECT_EQ(TS_PendingAnswers(), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(EDIT_State().dragMode, DRAG_IDLE);
    EXPECT_EQ(EDIT_State().line.count, 0);
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
}

TEST_F(DrawTest, ShiftConstrainsASegmentToHorizontalVerticalOrDiagonal)
{
    // The longer of the two offsets is kept. The shorter one becomes 0 when it is small beside it,
    // or takes the same length with its own sign: (30, 10) gives (30, 0), while (20, -30) gives
    // (30, -30). No movement stays no movement.
    struct Case {
        POINT offset, expected;
    } cases[] = {
        {{30, 10}, {30, 0}},   {{30, 20}, {30, 30}},  {{10, 30}, {0, 30}},   {{-30, 20}, {-30, 30}},
        {{-30, -10}, {-30, 0}}, {{20, -30}, {30, -30}}, {{0, 0}, {0, 0}},      {{-5, 40}, {0, 40}},
    };
    POINT last{1000, 1000};
    for (const Case& c : cases) {
        // Called directly and not through the mouse, since rounding to pixels would spoil offsets
        // as small as 5 units.
        POINT p = LINETOOL_Constrain(last, POINT{last.x + c.offset.x, last.y + c.offset.y});
        EXPECT_EQ(p.x - last.x, c.expected.x) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(p.y - last.y, c.expected.y) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(DrawTest, EscapeACommandOrAToolChangeCancelsTheLine)
{
    tool(TOOL_LINE);
    std::string before = snapshot();
    click(space());
    click(space(200, 0));
    key(WM_KEYDOWN, VK_ESCAPE, 0);
    runLoop();
    EXPECT_EQ(EDIT_State().dragMode, DRAG_IDLE);
    EXPECT_EQ(snapshot(), before);
    click(space());
    // Any selection change aside, running a command while a line is open must drop the line and
    // give up the mouse capture.
    ASSERT_TRUE(command(IDM_SELECTALL));
    EXPECT_EQ(EDIT_State().dragMode, DRAG_IDLE);
    EXPECT_FALSE(EDIT_State().captured);
    click(space());
    // Makes sure a line really is in progress, otherwise the idle state after the tool change
    // would prove nothing.
    ASSERT_EQ(EDIT_State().dragMode, DRAG_LINEDRAW);
    tool(TOOL_FRAME);
    EXPECT_EQ(EDIT_State().dragMode, DRAG_IDLE);
    EXPECT_EQ(EDIT_State().captureDC, (HDC)0);
    EXPECT_TRUE(EDIT_State().line.ready);
    // Covers all three ways of cancelling together: neither Escape, the command nor the tool
    // change left an undo entry.
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
}

TEST_F(DrawTest, APastedPictureIsNoObjectForALinesEnds)
{
    ObjRef picture = tc.picture();
    // Set 400 units below the usual empty point. The picture reaches 240 units up from here, so
    // its top is still 160 units below space(), and the plain click there falls outside it.
    POINT at = space(0, 400);
    RECT pr{at.x - 240, at.y - 240, at.x + 240, at.y + 240};
    OBJ_SetBounds(picture, pr);
    EXPECT_FALSE(LINETOOL_EndKind(KIND_PICTURE));
    EXPECT_FALSE(LINETOOL_EndKind(KIND_FRAME));
    EXPECT_FALSE(LINETOOL_EndKind(KIND_AUXLINE));
    EXPECT_FALSE(LINETOOL_EndKind(KIND_STEMLINE));
    tool(TOOL_LINE);
    click(at);
    EXPECT_EQ(EDIT_State().line.start, NULL_REF);
    click(space());
    // Ending on it does not end the line either.
    click(POINT{at.x + 40, at.y});
    EXPECT_EQ(EDIT_State().dragMode, DRAG_LINEDRAW);
    // The clicks on the picture count as ordinary points: one on it, one beside it and one on it
    // again make three.
    EXPECT_EQ(EDIT_State().line.count, 3);
    // The line is still open at this point, so it is cancelled here to keep the gesture from
    // outlasting the test.
    LINETOOL_Cancel(chart);
}

// ---- Pointer: moves ----

TEST_F(DrawTest, APressAndReleaseInAMultipleSelectionLeavesOnlyThatObject)
{
    tool(TOOL_POINTER);
    ObjRef a = box("A1"), b = box("A2");
    select({a, b});
    POINT c = centre(a);
    // A press on a selected object must leave the whole selection alone at first, because it may
    // be the start of moving all of it. Only the release, with the move still pending, decides
    // that it was a click and narrows the selection.
    press(c);
    EXPECT_EQ(EDIT_State().dragMode, DRAG_MOVESELECTION);
    ASSERT_TRUE(EDIT_State().move.pending);
    // A move of 2 units either way does not start the drag (a pixel is more
    // than 3 units at Actual Size: the gesture gets the chart points).
    POINT p = EDIT_State().move.press;
    MOVESEL_Drag(chart, WM_MOUSEMOVE, MK_LBUTTON, POINT{p.x + 2, p.y + 2});
    MOVESEL_Drag(chart, WM_MOUSEMOVE, MK_LBUTTON, POINT{p.x - 2, p.y - 2});
    EXPECT_TRUE(EDIT_State().move.pending);
    release(c);
    EXPECT_EQ(SEL_Count(chart), 1);
    EXPECT_TRUE(SEL_IsSelected(a));
    EXPECT_EQ(EDIT_State().dragMode, DRAG_IDLE);
    EXPECT_FALSE(EDIT_State().captured);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(EDIT_State().captureDC, (HDC)0);
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
}

TEST_F(DrawTest, APressOnAPartOfASelectionMadeByClicksAlsoLeavesOnlyThatObject)
{
    tool(TOOL_POINTER);
    ObjRef a = box("A1"), b = box("A2");
    click(centre(a));
    click(centre(b), MK_SHIFT);
    ASSERT_EQ(SEL_Count(chart), 2);
    click(centre(a));
    EXPECT_EQ(SEL_Count(chart), 1);
    EXPECT_TRUE(SEL_IsSelected(a));
}

TEST_F(DrawTest, TheTimerStartsAPendingMove)
{
    tool(TOOL_POINTER);
    ObjRef b = box("B");
    POINT c = centre(b);
    press(c);
    ASSERT_TRUE(EDIT_State().move.pending);
    // The pointer stays still, so only the timer can end the pending state. The drag then takes
    // its device context and cursor, and the release must give the context back even though
    // nothing was moved.
    TD_Wait(PENDINGMOVE_MS);
    EXPECT_FALSE(EDIT_State().move.pending);
    EXPECT_NE(EDIT_State().captureDC, (HDC)0);
    EXPECT_EQ(PLT_CursorId(GetCursor()), IDC_DRAG);
    release(c);
    EXPECT_EQ(EDIT_State().dragMode, DRAG_IDLE);
    EXPECT_EQ(EDIT_State().captureDC, (HDC)0);
}

TEST_F(DrawTest, ADraggedBoxKeepsItsNewPlaceAndItsAttachedLineFollows)
{
    ObjRef b = box("B"), c1 = box("C1");
    RECT rb = OBJ_Bounds(b), rc = OBJ_Bounds(c1);
    // Starts just inside B's lower left corner, runs 400 units below B, across to C1's column and
    // up into C1. Each end lies 20 units inside its box.
    std::vector<POINT> pts{POINT{rb.left + 20, rb.bottom - 20}, POINT{rb.left + 20, rb.bottom + 400},
                           POINT{rc.left + 20, rb.bottom + 400}, POINT{rc.left + 20, rc.top + 20}};
    ObjRef line = NULL_REF;
    ASSERT_EQ(LINETOOL_CreateAttached(chart, pts, b, 0, c1, 0, &line), 0);
    tool(TOOL_POINTER);
    FEED_Hide(chart);
    // With nothing selected, the press picks up B alone. The line then has to follow through its
    // attachment and not as a selected object.
    SEL_Clear(chart, true);
    std::string before = objects();
    POINT c = centre(b);
    drag(c, POINT{c.x + 200, c.y + 120});
    RECT now = OBJ_Bounds(b);
    EXPECT_EQ(now.left, rb.left + 200);
    EXPECT_EQ(now.top, rb.top + 120);
    EXPECT_EQ(OBJ_Bounds(c1).left, rc.left);
    std::vector<POINT> after = OBJ_LinePoints(line);
    // Only the end attached to B moves. The start goes from rb.left + 20 to rb.left + 220 while
    // the next vertex keeps its x, so the first segment, upright before, becomes slanted.
    EXPECT_EQ(after.front().x, pts.front().x + 200);
    EXPECT_EQ(after.front().y, pts.front().y + 120);
    EXPECT_EQ(after.back().x, pts.back().x);
    EXPECT_EQ(after[1].x, pts[1].x);
    EXPECT_EQ(DOC_Get(doc, DF_toolChange), 1);
    EXPECT_EQ(UNDO_MenuText(), IDS_UNDO_MOVE);
    EXPECT_EQ(EDIT_State().currentBox, NULL_REF);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(objects(), before);
}

TEST_F(DrawTest, ALineSelectedWithItsBoxMovesWhole)
{
    ObjRef b = box("B");
    RECT rb = OBJ_Bounds(b);
    std::vector<POINT> pts{POINT{rb.left + 20, rb.bottom - 20}, POINT{rb.left + 20, rb.bottom + 400},
                           POINT{rb.left + 400, rb.bottom + 400}};
    ObjRef line = NULL_REF;
    ASSERT_EQ(LINETOOL_CreateAttached(chart, pts, b, 0, NULL_REF, 0, &line), 0);
    tool(TOOL_POINTER);
    select({b, line});
    ASSERT_EQ(MOVESEL_Apply(chart, 80, 40), 0);
    std::vector<POINT> after = OBJ_LinePoints(line);
    // Every point moves by the same amount, the inner and free ones included. When only the box is
    // moved, as in the test before, just the attached end goes along.
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_EQ(after[i].x, pts[i].x + 80) << i;
        EXPECT_EQ(after[i].y, pts[i].y + 40) << i;
    }
}

TEST_F(DrawTest, AMovedLabelTakesTheEndsOfItsLinesAlong)
{
    ObjRef label = tc.label("Note", RECT{200, 3000, 680, 3480});
    ObjRef b = box("B");
    RECT rb = OBJ_Bounds(b);
    // The start is the middle of the label's top edge, (200 + 680) / 2 = 440 at y 3000. The move
    // by (160, -80) takes it to (600, 2920), while the end on B stays.
    std::vector<POINT> pts{POINT{440, 3000}, POINT{rb.left + 20, rb.bottom - 20}};
    ObjRef line = NULL_REF;
    ASSERT_EQ(LINETOOL_CreateAttached(chart, pts, label, 0, b, 0, &line), 0);
    tool(TOOL_POINTER);
    SEL_Add(chart, label, SEL_ONLY);
    ASSERT_EQ(MOVESEL_Apply(chart, 160, -80), 0);
    EXPECT_EQ(OBJ_Bounds(label).left, 360);
    EXPECT_EQ(OBJ_Bounds(label).top, 2920);
    std::vector<POINT> after = OBJ_LinePoints(line);
    EXPECT_EQ(after.front().x, 600);
    EXPECT_EQ(after.front().y, 2920);
    EXPECT_EQ(after.back().x, pts.back().x);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(OBJ_Bounds(ofKind(KIND_LABEL).at(0)).left, 200);
    EXPECT_EQ(OBJ_LinePoints(ofKind(KIND_ATTACHEDLINE).at(0)).front().x, 440);
}

TEST_F(DrawTest, ALabelIsResizedByItsHandleAboutItsCentreAndUndone)
{
    POINT at = space(600, 200);
    ObjRef label = tc.label("Resized", RECT{at.x - 240, at.y - 240, at.x + 240, at.y + 240});
    tool(TOOL_POINTER);
    SEL_Add(chart, label, SEL_ONLY);
    RECT r = OBJ_Bounds(label);
    press(POINT{r.right, r.bottom});
    ASSERT_EQ(EDIT_State().dragMode, DRAG_RESIZE);
    EXPECT_EQ(PLT_CursorId(GetCursor()), IDC_RESIZENWSE);
    moveTo(POINT{r.right + 60, r.bottom - 90});
    release(POINT{r.right + 60, r.bottom - 90});
    RECT now = OBJ_Bounds(label);
    // The centre stays put, so each pointer unit counts twice: 60 to the right adds 120 to the
    // width and 90 upwards takes 180 off the height, giving about 600 by 300. A pixel's rounding
    // is doubled too, hence the wider tolerance.
    EXPECT_NEAR(now.right - now.left, 480 + 120, 8);
    EXPECT_NEAR(now.bottom - now.top, 480 - 180, 8);
    EXPECT_NEAR((now.left + now.right) / 2, at.x, 4);
    EXPECT_EQ(UNDO_MenuText(), IDS_UNDO_RESIZE);
    ASSERT_TRUE(command(IDM_UNDO));
    now = OBJ_Bounds(ofKind(KIND_LABEL).at(0));
    EXPECT_TRUE(EqualRect(&now, &r));
}

// ---- Pointer: resizing ----

TEST_F(DrawTest, TheTopLeftHandleWidensAboutTheCentreAndStopsAtTheMinimum)
{
    tool(TOOL_POINTER);
    // The top box, moved down first: a box under a manager may not rise
    // above its floor, nor the chart above its top.
    ObjRef b = top();
    clickBox(b);
    ASSERT_TRUE(SEL_IsSelected(b));
    ASSERT_EQ(MOVESEL_Apply(chart, 0, 200), 0);
    UNDO_Reset();
    RECT r = OBJ_Bounds(b);
    // The resize below lifts the top edge by 20 units, so there has to be room above the box for
    // it.
    ASSERT_GE(r.top, 40);
    POINT tl{r.left, r.top};
    press(tl);
    ASSERT_EQ(EDIT_State().dragMode, DRAG_RESIZE);
    EXPECT_EQ(PLT_CursorId(GetCursor()), IDC_RESIZENWSE);
    moveTo(POINT{tl.x - 20, tl.y - 20});
    RECT o = EDIT_State().resize.outline;
    EXPECT_EQ(o.right - o.left, (r.right - r.left) + 40);
    EXPECT_EQ(o.bottom - o.top, (r.bottom - r.top) + 40);
    // Compares the sum of the edges instead of the centre, which shows an unchanged middle without
    // the rounding of a division.
    EXPECT_EQ(o.left + o.right, r.left + r.right);
    release(POINT{tl.x - 20, tl.y - 20});
    RECT now = OBJ_Bounds(b);
    EXPECT_EQ(now.right - now.left, (r.right - r.left) + 40);
    EXPECT_EQ(now.bottom - now.top, (r.bottom - r.top) + 40);
    // A size set by hand takes both automatic sizes off the box, here because the corner handle
    // changed width and height together.
    EXPECT_FALSE(OBJ_HasStyle(b, SF_AUTOWIDTH));
    EXPECT_FALSE(OBJ_HasStyle(b, SF_AUTOHEIGHT));
    EXPECT_EQ(UNDO_MenuText(), IDS_UNDO_RESIZE);
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
    ASSERT_TRUE(command(IDM_UNDO));
    now = OBJ_Bounds(top());
    EXPECT_EQ(now.right - now.left, r.right - r.left);
}

TEST_F(DrawTest, ShrinkingBelowTheTextAndItsMarginsKeepsTheLastSizeThatFitted)
{
    SIZE min{(int)OBJ_Get(box("B"), OF_textWidth) + 80, (int)OBJ_Get(box("B"), OF_textHeightInside) + 80};
    // Starts 20 units above the minimum on both axes. Each step of 8 moves two opposite edges and
    // takes off 16, so the first step leaves 4 to spare. The second would end at 12 below the
    // minimum, and the rectangle comes back unchanged.
    RECT o{0, 0, min.cx + 20, min.cy + 20};
    RECT r = RESIZE_Track(o, 1, 8, 8, min);
    EXPECT_EQ(r.right - r.left, min.cx + 4);
    r = RESIZE_Track(r, 1, 8, 8, min);
    EXPECT_EQ(r.right - r.left, min.cx + 4);   // 12 would be below the minimum
    EXPECT_EQ(r.bottom - r.top, min.cy + 4);
    // Each handle moves its edges and the opposite ones the other way.
    struct Case {
        int handle;
        RECT expected;
    } cases[] = {
        {2, {0, 10, 400, 290}}, {3, {-10, 10, 410, 290}}, {4, {10, 0, 390, 300}},  {5, {-10, 0, 410, 300}},
        {6, {10, -10, 390, 310}}, {7, {0, -10, 400, 310}}, {8, {-10, -10, 410, 310}},
    };
    for (const Case& c : cases) {
        RECT t = RESIZE_Track(RECT{0, 0, 400, 300}, c.handle, 10, 10, SIZE{80, 80});
        EXPECT_TRUE(EqualRect(&t, &c.expected)) << "handle " << c.handle << ": " << t.left << "," << t.top << ","
                                               << t.right << "," << t.bottom;
    }
    EXPECT_EQ(RESIZE_CursorOf(2), IDC_RESIZENS);
    EXPECT_EQ(RESIZE_CursorOf(3), IDC_RESIZENESW);
    EXPECT_EQ(RESIZE_CursorOf(5), IDC_RESIZEWE);
}

TEST_F(DrawTest, TheShiftGroupResizeSkipsMembersOfNoExtentOnAnAxis)
{
    ObjRef label = tc.label("L", RECT{200, 3000, 680, 3480});
    std::vector<POINT> flat{POINT{200, 3600}, POINT{1000, 3600}};
    ObjRef line = NULL_REF;
    ASSERT_EQ(LINETOOL_CreateAttached(chart, flat, NULL_REF, 0, NULL_REF, 0, &line), 0);
    select({label, line});
    RECT group = MOVESEL_SelectionRect(chart, false, true);
    EXPECT_EQ(group.left, 200);
    EXPECT_EQ(group.bottom, 3600);
    SIZE min = RESIZE_GroupMinimum(chart, group);
    // The label alone bounds the height (80 of its 480 of the group's 600);
    // the flat line has no height to divide by.
    EXPECT_EQ(min.cy, 100);
    EXPECT_GT(min.cx, 0);
    // The group is 800 units wide and becomes 1600, so distances from its left edge double. The
    // label's right edge goes from 680 to 200 + 480 * 2 = 1160 and the line's end from 1000 to
    // 1800. The height is unchanged, so the flat line stays at 3600.
    ASSERT_EQ(RESIZE_Apply(chart, group, RECT{200, 3000, 1800, 3600}, false), 0);
    EXPECT_EQ(OBJ_Bounds(label).right, 1160);
    EXPECT_EQ(OBJ_LinePoints(line).back().x, 1800);
    EXPECT_EQ(OBJ_LinePoints(line).back().y, 3600);
}

// ---- Pointer: vertices ----

TEST_F(DrawTest, AFourPointLinesVerticesAreDraggedAndUndone)
{
    ObjRef b = box("B");
    RECT rb = OBJ_Bounds(b);
    POINT s = space(600);
    std::vector<POINT> pts{POINT{rb.left + 20, rb.bottom - 20}, s, POINT{s.x + 400, s.y},
                           POINT{s.x + 400, s.y + 400}};
    ObjRef line = NULL_REF;
    ASSERT_EQ(LINETOOL_CreateAttached(chart, pts, b, 0, NULL_REF, 0, &line), 0);
    tool(TOOL_POINTER);
    SEL_Add(chart, line, SEL_ONLY);
    UNDO_Reset();
    DOC_Set(doc, DF_changeLevel, 0);
    std::string before = snapshot();
    // An inner vertex.
    press(pts[1]);
    // The point that is pressed chooses the gesture: an inner vertex, a free end and an end
    // attached to an object each have their own drag mode. All three are tried in turn on this one
    // line.
    ASSERT_EQ(EDIT_State().dragMode, DRAG_VERTEXDRAG);
    moveTo(POINT{pts[1].x - 200, pts[1].y + 120});
    release(POINT{pts[1].x - 200, pts[1].y + 120});
    std::vector<POINT> now = OBJ_LinePoints(line);
    EXPECT_NEAR(now[1].x, pts[1].x - 200, 4);
    EXPECT_NEAR(now[1].y, pts[1].y + 120, 4);
    EXPECT_EQ(UNDO_MenuText(), IDS_UNDO_MOVE);
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
    EXPECT_EQ(EDIT_State().dragMode, DRAG_IDLE);
    // The free end.
    press(pts[3]);
    ASSERT_EQ(EDIT_State().dragMode, DRAG_FREEENDDRAG);
    moveTo(POINT{pts[3].x + 160, pts[3].y + 160});
    release(POINT{pts[3].x + 160, pts[3].y + 160});
    now = OBJ_LinePoints(line);
    EXPECT_NEAR(now[3].x, pts[3].x + 160, 4);
    // The attached end slides along the box's outline only.
    press(pts[0]);
    ASSERT_EQ(EDIT_State().dragMode, DRAG_ATTACHEDENDDRAG);
    // The first move puts the end on the bottom side and the second leaves the outline. The last
    // place that was on the outline is kept, so y is exactly the box's bottom.
    moveTo(POINT{rb.left + 120, rb.bottom});
    moveTo(POINT{rb.left + 120, rb.bottom + 600});   // off the outline: the end stays
    release(POINT{rb.left + 120, rb.bottom + 600});
    now = OBJ_LinePoints(line);
    // On the bottom side, within the line hit tolerance (10 units) of the pointer.
    EXPECT_NEAR(now[0].x, rb.left + 120, 12);
    EXPECT_EQ(now[0].y, rb.bottom);
    EXPECT_EQ(OBJ_Ref(line, OF_startAttach), b);
    // Undone step by step: the last drag first.
    ASSERT_TRUE(command(IDM_UNDO));
    // A single undo takes back only the drag of the attached end, from about rb.left + 120 to
    // rb.left + 20, and must hit the old place exactly.
    EXPECT_NEAR(OBJ_LinePoints(line)[0].x, pts[0].x, 0);
}

TEST_F(DrawTest, ALineEndingOnALineFollowsItsVertexDrag)
{
    POINT s = space();
    std::vector<POINT> base{s, POINT{s.x + 800, s.y}};
    ObjRef first = NULL_REF, second = NULL_REF;
    ASSERT_EQ(LINETOOL_CreateAttached(chart, base, NULL_REF, 0, NULL_REF, 0, &first), 0);
    // The second line ends 400 units along the first one's 800, at its midpoint. The end is stored
    // as a ratio on that line, so it can be worked out again when the line changes.
    std::vector<POINT> onIt{POINT{s.x + 200, s.y + 600}, POINT{s.x + 400, s.y}};
    ASSERT_EQ(LINETOOL_CreateAttached(chart, onIt, NULL_REF, 0, first, 1, &second), 0);
    EXPECT_EQ(OBJ_Get(second, OF_endRatio, 0), 1);
    EXPECT_EQ(OBJ_Get(second, OF_endRatio, 1), 100);
    tool(TOOL_POINTER);
    SEL_Add(chart, first, SEL_ONLY);
    press(base[1]);
    ASSERT_EQ(EDIT_State().dragMode, DRAG_FREEENDDRAG);
    moveTo(POINT{s.x + 800, s.y + 400});
    release(POINT{s.x + 800, s.y + 400});
    POINT end = OBJ_LinePoints(second).back();
    POINT newEnd = OBJ_LinePoints(first).back();
    // Uses the first line's actual new end, since the drag was rounded to pixels. With the end
    // near (s.x + 800, s.y + 400), the attached end should be near (s.x + 400, s.y + 200), still
    // halfway.
    EXPECT_NEAR(end.x, (s.x + newEnd.x) / 2, 2);
    EXPECT_NEAR(end.y, (s.y + newEnd.y) / 2, 2);
}

}  // namespace
