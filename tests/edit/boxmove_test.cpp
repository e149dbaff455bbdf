// Moving boxes onto another box's add-box icons, and pasting copied boxes at
// an icon, on T{S (assistant), A{A1, A2}, B, C{C1}}.
#include <gtest/gtest.h>

#include <vector>

#include "doc/document.h"
#include "files/chartfile.h"
#include "files/clipitem.h"
#include "files/clipstream.h"
#include "edit/boxmove.h"
#include "edit/pasteengine.h"
#include "edit/icons.h"
#include "edit/interaction.h"
#include "edit/toolstate.h"
#include "layout/frames.h"
#include "layout/lines.h"
#include "layout/placement.h"
#include "platform/cursor.h"
#include "platform/memory.h"
#include "platform/dialog.h"
#include "edit/statusbar.h"
#include "platform/msgqueue.h"
#include "platform/resource.h"
#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "platform/timer.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"
#include "store/undo.h"
#include "tests/edit/editfixture.h"
#include "tests/testmain/testenv.h"

namespace {

class BoxMoveTest : public EditTest {
protected:
    // The base class must set up the chart first, since the fixture tree is built into it.
    void SetUp() override
    {
        EditTest::SetUp();
        buildFixture();
    }
    // Reads the live icon rectangles, so the result is good only while the icons of the wanted box
    // are showing.
    POINT iconCentre(int icon)
    {
        const RECT& r = EDIT_State().iconRects[icon];
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // A press on `from`, a drag out of its icons onto `onto`, a rest there
    // until its icons show.
    void dragOnto(ObjRef from, ObjRef onto)
    {
        // Both points are worked out before the button goes down, so nothing the drag does to the
        // view can change where it is aimed.
        POINT p = centreOf(from), q = centreOf(onto);
        TD_Mouse(chart, WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        TD_Pump();
        TD_Mouse(chart, WM_MOUSEMOVE, q.x, q.y, MK_LBUTTON);
        TD_Pump();
        // Icons appear over the target after the pointer has rested for HOVER_MS. Without this
        // wait a drop would find no icon to land on.
        TD_Wait(HOVER_MS);
    }
    // ... then released over icon k.
    void drop(int icon)
    {
        ASSERT_TRUE(EDIT_State().iconsShown);
        const RECT& r = EDIT_State().iconRects[icon];
        // An icon that is not offered has an empty rectangle. An ASSERT in a helper ends just the
        // helper, so the test itself runs on to its own checks after a failure here.
        ASSERT_LT(r.left, r.right) << "icon " << icon << " not offered";
        POINT k = iconCentre(icon);
        TD_Mouse(chart, WM_MOUSEMOVE, k.x, k.y, MK_LBUTTON);
        TD_Pump();
        TD_Mouse(chart, WM_LBUTTONUP, k.x, k.y, 0);
        TD_Pump();
    }
    void move(const std::vector<const char*>& names, const char* onto, int icon)
    {
        std::vector<ObjRef> boxes;
        for (const char* n : names)
            boxes.push_back(box(n));
        // A single box needs no selection beforehand, as the press on it is enough. Several are
        // selected first, and dragging the first one named takes the others along.
        if (boxes.size() > 1)
            select(boxes);
        dragOnto(boxes[0], box(onto));
        drop(icon);
    }
    // The chart as text but for the document's next-id counter, which an
    // undo leaves where it got to.
    std::string chartText()
    {
        long next = DOC_Get(doc, DF_nextObjectId);
        // The counter is set to zero just for the snapshot and then put back. Left at zero, it
        // would hand out ids that boxes in the chart already have.
        DOC_Set(doc, DF_nextObjectId, 0);
        std::string text = snapshot();
        DOC_Set(doc, DF_nextObjectId, next);
        return text;
    }
    // Walks the tree from the top box and compares the stored counts and levels with the actual
    // lists, because a move has to correct them both where a box leaves and where it arrives.
    void expectCountsAndLevels()
    {
        TreeWalk w;
        TREE_WalkBegin(&w, doc, top(), WALK_PRE);
        ObjRef m;
        for (ObjRef b = TREE_WalkNext(&w, &m); b; b = TREE_WalkNext(&w, &m)) {
            EXPECT_EQ(OBJ_Get(b, OF_subordinateCount), TREE_CountChildren(b, CHILD_SUBORDINATES)) << FLD_Value(b, 1);
            EXPECT_EQ(OBJ_Get(b, OF_assistantCount), TREE_CountChildren(b, CHILD_ASSISTANTS)) << FLD_Value(b, 1);
            EXPECT_EQ(OBJ_Get(b, OF_level), m ? OBJ_Get(m, OF_level) + 1 : 1) << FLD_Value(b, 1);
        }
    }
};

// Names refer to boxes of the fixture. The order of the moved names matters, since the first is
// the one the pointer grabs.
struct MoveCase {
    std::vector<const char*> moved;   // the first is the one dragged
    const char* onto;
    int icon;
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const MoveCase& c)
{
    return os << c.moved[0] << (c.moved.size() > 1 ? "+" : "") << " onto " << c.onto << " icon " << c.icon;
}

class MovePlaces : public BoxMoveTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovePlaces, TheSelectedBoxesGoToTheIconsPlace)
{
    const MoveCase& c = GetParam();
    std::vector<DWORD> ids;
    for (const char* n : c.moved)
        ids.push_back((DWORD)OBJ_Get(box(n), OF_objectId));
    move(c.moved, c.onto, c.icon);
    EXPECT_EQ(shape(), c.expected);
    expectCountsAndLevels();
    EXPECT_TRUE(EDT_IdsUnique(doc));
    // The moved boxes keep their ids.
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ((DWORD)OBJ_Get(box(c.moved[i]), OF_objectId), ids[i]) << c.moved[i];
    // The undo label tells a move from an add, and the flags below show that the drag has let go
    // of both its mode and the mouse.
    EXPECT_EQ(UNDO_MenuText(), IDS_UNDO_BOXMOVE);
    EXPECT_FALSE(EDIT_State().moveBoxesMode);
    EXPECT_FALSE(EDIT_State().captured);
    EXPECT_GE(DOC_Get(doc, DF_changeLevel), 1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPlace, MovePlaces,
    ::testing::Values(MoveCase{{"B"}, "C", ICON_SUBORDINATE, "T{S*,A{A1,A2},C{C1,B}}"},
                      MoveCase{{"B"}, "A1", ICON_LEFTPEER, "T{S*,A{B,A1,A2},C{C1}}"},
                      MoveCase{{"B"}, "A2", ICON_RIGHTPEER, "T{S*,A{A1,A2,B},C{C1}}"},
                      MoveCase{{"C1"}, "A", ICON_NEWMANAGER, "T{S*,C1{A{A1,A2}},B,C}"},
                      MoveCase{{"B"}, "A", ICON_MIDDLEMANAGER, "T{S*,A{B{A1,A2}},C{C1}}"},
                      MoveCase{{"B"}, "C", ICON_ASSISTANT, "T{S*,A{A1,A2},C{B*,C1}}"},
                      // An assistant dropped as a subordinate is a subordinate.
                      MoveCase{{"S"}, "B", ICON_SUBORDINATE, "T{A{A1,A2},B{S},C{C1}}"},
                      // Beside an assistant a box takes the assistant's role.
                      MoveCase{{"B"}, "S", ICON_RIGHTPEER, "T{S*,B*,A{A1,A2},C{C1}}"},
                      MoveCase{{"A1"}, "S", ICON_LEFTPEER, "T{A1*,S*,A{A2},B,C{C1}}"},
                      // A manager moved alone leaves its reports in its place.
                      MoveCase{{"A"}, "C", ICON_SUBORDINATE, "T{S*,A1,A2,B,C{C1,A}}"},
                      // With its branch selected the branch goes along.
                      MoveCase{{"A", "A1", "A2"}, "C1", ICON_SUBORDINATE, "T{S*,B,C{C1{A{A1,A2}}}}"},
                      // Two co-workers keep their order to the right of the target.
                      MoveCase{{"A1", "A2"}, "B", ICON_RIGHTPEER, "T{S*,A,B,A1,A2,C{C1}}"},
                      MoveCase{{"A1", "A2"}, "B", ICON_LEFTPEER, "T{S*,A,A1,A2,B,C{C1}}"},
                      // Into the branch the box came from.
                      MoveCase{{"A"}, "A2", ICON_SUBORDINATE, "T{S*,A1,A2{A},B,C{C1}}"}));

TEST_F(BoxMoveTest, UndoingAMoveGivesBackTheChartExactlyAndRedoMovesAgain)
{
    std::string before = chartText();
    move({"A", "A1", "A2"}, "C1", ICON_SUBORDINATE);
    std::string after = chartText();
    // Guards the comparison that follows: had the move done nothing, an undo that did nothing
    // would pass as well.
    ASSERT_NE(after, before);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(chartText(), before);
    EXPECT_EQ(shape(), "T{S*,A{A1,A2},B,C{C1}}");
    // A second use of the command redoes the move. The redone chart is compared by tree shape,
    // while the undone one had to match in its full text.
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(shape(), "T{S*,B,C{C1{A{A1,A2}}}}");
    EXPECT_TRUE(EDT_IdsUnique(doc));
}

TEST_F(BoxMoveTest, AMoveUndoneAndSavedDumpsAsTheChartBeforeTheMove)
{
    std::string dir = TEST_MakeDir("boxmoveundo");
    ASSERT_EQ(CHF_WriteChart(doc, dir + "/before.qln"), 0);
    move({"A"}, "C1", ICON_ASSISTANT);
    ASSERT_EQ(shape(), "T{S*,A1,A2,B,C{C1{A*}}}");
    ASSERT_TRUE(command(IDM_UNDO));
    ASSERT_EQ(CHF_WriteChart(doc, dir + "/after.qln"), 0);
    std::string before = EDT_QlntoolDump(dir + "/before.qln");
    // Makes sure that the dump lists boxes at all. Two empty dumps would be equal and prove
    // nothing.
    EXPECT_NE(before.find("box id="), std::string::npos);
    EXPECT_EQ(EDT_QlntoolDump(dir + "/after.qln"), before);
}

TEST_F(BoxMoveTest, LinesAndFramesNamingAMovedBoxNameItAfterwards)
{
    ObjRef b = box("B"), c1 = box("C1");
    ObjRef frame = tc.frame(KIND_FRAME, {b, box("C")});
    layout();
    RECT rb = OBJ_Bounds(b), rc = OBJ_Bounds(c1);
    // Both ends sit 10 units inside the corner of the box they are attached to. That offset is
    // easy to recognise when the start is measured again after the move.
    ObjRef line = tc.line(KIND_ATTACHEDLINE, {POINT{rb.left + 10, rb.top + 10}, POINT{rc.left + 10, rc.top + 10}}, b, c1);
    OBJ_RecomputeLineBounds(line);
    // The test builds the line directly, so it also sets the flag on both boxes that says
    // something is attached to them.
    OBJ_Set(b, OF_hasAttachments, 1);
    OBJ_Set(c1, OF_hasAttachments, 1);
    std::string before = chartText();
    move({"B"}, "A2", ICON_SUBORDINATE);
    ASSERT_EQ(shape(), "T{S*,A{A1,A2{B}},C{C1}}");
    // The box is looked up again by name instead of reusing the earlier reference, so the checks
    // hold whether or not the move gave it a new record.
    ObjRef moved = box("B");
    EXPECT_EQ(OBJ_Ref(line, OF_startAttach), moved);
    EXPECT_EQ(OBJ_Get(moved, OF_hasAttachments), 1);
    // The line's start followed the box to its new place.
    RECT now = OBJ_Bounds(moved);
    POINT start = OBJ_LinePoints(line).front();
    EXPECT_EQ(start.x - now.left, 10);
    EXPECT_EQ(start.y - now.top, 10);
    std::vector<ObjRef> members = OBJ_FrameMembers(frame);
    ASSERT_EQ(members.size(), 2u);
    // The moved box also keeps its position in the frame's member list, ahead of C.
    EXPECT_EQ(members[0], moved);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(chartText(), before);
}

TEST_F(BoxMoveTest, AMoveIntoAFramedListJoinsItsWorkGroupFrame)
{
    tc.setArrangement(box("C"), ARR_FRAMEDLIST);
    layout();
    ObjRef frame = LAY_GroupFrameOf(doc, box("C"));
    ASSERT_NE(frame, NULL_REF);
    move({"B"}, "C", ICON_SUBORDINATE);
    EXPECT_EQ(shape(), "T{S*,A{A1,A2},C{C1,B}}");
    // The frame is fetched again after the move, as the layout may have replaced the earlier one.
    // The same is done once the box has left, when the frame must still exist for C1 without
    // enclosing B.
    frame = LAY_GroupFrameOf(doc, box("C"));
    ASSERT_NE(frame, NULL_REF);
    EXPECT_TRUE(TREE_FrameEncloses(frame, box("B")));
    EXPECT_TRUE(OBJ_HasStyle(box("B"), SF_LISTED));
    // And out of it again.
    move({"B"}, "A", ICON_SUBORDINATE);
    EXPECT_EQ(shape(), "T{S*,A{A1,A2,B},C{C1}}");
    frame = LAY_GroupFrameOf(doc, box("C"));
    ASSERT_NE(frame, NULL_REF);
    EXPECT_FALSE(TREE_FrameEncloses(frame, box("B")));
    EXPECT_FALSE(OBJ_HasStyle(box("B"), SF_LISTED));
}

TEST_F(BoxMoveTest, Resting100msOverAnotherBoxShowsItsIconsWithoutTheOneBoxPlaces)
{
    select({box("A1"), box("A2"), box("B")});
    POINT p = centreOf(box("A1")), q = centreOf(box("C1"));
    TD_Mouse(chart, WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    TD_Mouse(chart, WM_MOUSEMOVE, q.x, q.y, MK_LBUTTON);
    TD_Pump();
    EXPECT_TRUE(EDIT_State().moveBoxesMode);
    EXPECT_EQ(PLT_CursorId(GetCursor()), IDC_MOVEBOXES);
    EXPECT_EQ(STAT_ShownText(), RES_String(IDS_STATUS_MOVEBOXES));
    EXPECT_FALSE(EDIT_State().iconsShown);
    // Stops 10 ms short of the hover time to show that the icons are not early. The next 10 ms
    // complete the wait.
    TD_Wait(HOVER_MS - 10);
    EXPECT_FALSE(EDIT_State().iconsShown);
    TD_Wait(10);
    ASSERT_TRUE(EDIT_State().iconsShown);
    EXPECT_EQ(EDIT_State().currentBox, box("C1"));
    // Three boxes are being moved, so the two manager icons are not offered, while Subordinate can
    // take several.
    EXPECT_FALSE(ICON_Offered(ICON_NEWMANAGER));
    EXPECT_FALSE(ICON_Offered(ICON_MIDDLEMANAGER));
    EXPECT_TRUE(ICON_Offered(ICON_SUBORDINATE));
    // Resting over a selected box shows nothing there.
    POINT b = centreOf(box("B"));
    TD_Mouse(chart, WM_MOUSEMOVE, b.x, b.y, MK_LBUTTON);
    TD_Wait(HOVER_MS);
    // B is part of the selection being moved, so it cannot be a target, and C1 stays the current
    // box although the pointer has left it.
    EXPECT_EQ(EDIT_State().currentBox, box("C1"));
    // Released off every icon and zone, nothing moves.
    std::string before = shape();
    // The button goes up over B, where there is no icon to drop on. The order of the tree must
    // stay as it was, and mode, capture, cursor and status text must all be given back.
    TD_Mouse(chart, WM_LBUTTONUP, b.x, b.y, 0);
    TD_Pump();
    EXPECT_EQ(shape(), before);
    EXPECT_FALSE(EDIT_State().moveBoxesMode);
    EXPECT_FALSE(EDIT_State().captured);
    EXPECT_EQ(PLT_CursorId(GetCursor()), IDC_ARROW);
    EXPECT_NE(STAT_ShownText(), RES_String(IDS_STATUS_MOVEBOXES));
}

TEST_F(BoxMoveTest, ReleasedOverItsOwnIconsABoxAddsANewOneInstead)
{
    ObjRef b = box("B");
    clickBox(b);
    POINT p = centreOf(b);
    POINT k = iconCentre(ICON_SUBORDINATE);
    answerInfo("N");
    // The pointer goes from the box straight to one of its own icons, which are already showing
    // after the click. Since it is released over the same box's icon, the gesture counts as a
    // click on that icon and opens Enter Information.
    TD_Mouse(chart, WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    TD_Mouse(chart, WM_MOUSEMOVE, k.x, k.y, MK_LBUTTON);
    TD_Mouse(chart, WM_LBUTTONUP, k.x, k.y, 0);
    TD_Pump();
    EXPECT_EQ(shape(), "T{S*,A{A1,A2},B{N},C{C1}}");
    EXPECT_EQ(UNDO_MenuText(), IDS_UNDO_BOXADD);
}

TEST_F(BoxMoveTest, AMoveOfTheTopBoxIsRefusedWithABeep)
{
    select({top(), box("B")});
    std::string before = snapshot();
    int beeps = PLT_BeepCount();
    POINT p = centreOf(top()), q = centreOf(box("C1"));
    TD_Mouse(chart, WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    TD_Mouse(chart, WM_MOUSEMOVE, q.x, q.y, MK_LBUTTON);
    // A further movement in the same drag must not beep again, so the count checked below is
    // exactly one higher.
    TD_Mouse(chart, WM_MOUSEMOVE, q.x + 1, q.y, MK_LBUTTON);
    TD_Wait(HOVER_MS);
    EXPECT_EQ(PLT_BeepCount(), beeps + 1);
    EXPECT_FALSE(EDIT_State().moveBoxesMode);
    EXPECT_FALSE(EDIT_State().iconsShown);
    TD_Mouse(chart, WM_LBUTTONUP, q.x, q.y, 0);
    TD_Pump();
    EXPECT_EQ(snapshot(), before);
    // The refused drag still ends in an ordinary release, after which the editor must not hold the
    // mouse.
    EXPECT_FALSE(EDIT_State().captured);
}

TEST_F(BoxMoveTest, AProtectedChartKeepsItsBoxes)
{
    DOC_Set(doc, DF_protectedFlag, 1);
    std::string before = snapshot();
    int beeps = PLT_BeepCount();
    POINT p = centreOf(box("B")), q = centreOf(box("C1"));
    TD_Mouse(chart, WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    TD_Mouse(chart, WM_MOUSEMOVE, q.x, q.y, MK_LBUTTON);
    TD_Wait(HOVER_MS);
    EXPECT_FALSE(EDIT_State().moveBoxesMode);
    EXPECT_FALSE(EDIT_State().iconsShown);
    TD_Mouse(chart, WM_LBUTTONUP, q.x, q.y, 0);
    TD_Pump();
    EXPECT_EQ(snapshot(), before);
    // Unlike a drag of the top box, a drag on a protected chart is ignored without a beep.
    EXPECT_EQ(PLT_BeepCount(), beeps);
    DOC_Set(doc, DF_protectedFlag, 0);
}

TEST_F(BoxMoveTest, NoToTheManualChangesQuestionMovesNothing)
{
    DOC_Set(doc, DF_toolChange, 1);
    std::string before = snapshot();
    TS_AnswerMessage(IDS_ERR_MANUALCHANGES, IDNO);
    move({"B"}, "C", ICON_SUBORDINATE);
    EXPECT_EQ(snapshot(), before);
    // The queued answer has been used, so the question was really asked and the unchanged chart is
    // the result of answering No.
    EXPECT_EQ(TS_PendingAnswers(), 0);
}

// Paste of boxes: the Paste command waits, a box is picked, an icon clicked.
class PasteBoxesTest : public BoxMoveTest {
protected:
    // Goes through the selection and the Copy command as a user would. Names are resolved before
    // the boxes are selected together.
    void copy(const std::vector<const char*>& names)
    {
        std::vector<ObjRef> boxes;
        for (const char* n : names)
            boxes.push_back(box(n));
        select(boxes);
        ASSERT_TRUE(command(IDM_COPY));
    }
};

TEST_F(PasteBoxesTest, CopiedBoxesArePastedUnderTheChosenBoxWithFreshIds)
{
    copy({"A", "A1", "A2"});
    // Taken after the copy, so the comparison after the undo covers the paste alone.
    std::string before = chartText();
    std::vector<DWORD> idsBefore = EDT_Ids(doc);
    ASSERT_TRUE(command(IDM_PASTE));
    EXPECT_TRUE(EDIT_State().pasteMode);
    EXPECT_EQ(PLT_CursorId(EDIT_ToolCursor()), IDC_PASTEBOXES);
    EXPECT_EQ(STAT_ShownText(), RES_String(IDS_STATUS_PASTE));
    clickBox(box("B"));
    // Clicking a box chooses where to paste but pastes nothing yet. The mode ends when one of that
    // box's icons is clicked.
    EXPECT_TRUE(EDIT_State().pasteMode);
    EXPECT_EQ(EDIT_State().currentBox, box("B"));
    EXPECT_FALSE(ICON_Offered(ICON_NEWMANAGER));   // three objects to place
    DWORD firstNew = (DWORD)DOC_Get(doc, DF_nextObjectId);
    clickIcon(ICON_SUBORDINATE);
    EXPECT_FALSE(EDIT_State().pasteMode);
    EXPECT_EQ(shape(), "T{S*,A{A1,A2},B{A{A1,A2}},C{C1}}");
    EXPECT_TRUE(EDT_IdsUnique(doc));
    ObjRef pasted = OBJ_Ref(box("B"), OF_firstChild);
    // B had no children, so its first child is the root of the pasted branch. An id not below the
    // counter's earlier value shows that the copy got a fresh one instead of sharing that of the
    // original A.
    EXPECT_GE((DWORD)OBJ_Get(pasted, OF_objectId), firstNew);
    EXPECT_EQ(EDIT_State().currentBox, pasted);
    EXPECT_EQ(UNDO_MenuText(), IDS_UNDO_PASTE);
    EXPECT_EQ(SEL_Count(chart), 3);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(chartText(), before);
    // Undo must bring back the list of ids as well as the text, so no pasted object may be left
    // behind outside the tree.
    EXPECT_EQ(EDT_Ids(doc), idsBefore);
}

TEST_F(PasteBoxesTest, APastedAssistantIsARegularBoxUnlessPlacedAsAnAssistant)
{
    copy({"S"});
    ASSERT_TRUE(command(IDM_PASTE));
    clickBox(box("B"));
    ASSERT_TRUE(ICON_Offered(ICON_NEWMANAGER));   // one object to place
    clickIcon(ICON_SUBORDINATE);
    EXPECT_EQ(shape(), "T{S*,A{A1,A2},B{S},C{C1}}");
    // The clipboard still holds S after the first paste, so the second needs no new copy. The role
    // comes from the icon: S is a subordinate under B and an assistant under C.
    ASSERT_TRUE(command(IDM_PASTE));
    clickBox(box("C"));
    clickIcon(ICON_ASSISTANT);
    EXPECT_EQ(shape(), "T{S*,A{A1,A2},B{S},C{S*,C1}}");
}

TEST_F(PasteBoxesTest, BoxesWhoseLinksMakeNoTreeAreNotPasted)
{
    ObjRef a = box("A"), a1 = box("A1");
    select({a, a1});
    HGLOBAL item = 0;
    // Serialises and parses the selection without the Paste command, so that a link in the block
    // can be altered before it reaches PASTE_Build.
    ASSERT_EQ(CLIP_SerializeSelection(chart, &item, CLIP_MODE_CLIPBOARD, 0), 0);
    CLIP_Stream block;
    ASSERT_EQ(CLIP_ParseBlock(item, &block), 0);
    GlobalFree(item);
    ASSERT_EQ(block.entries.size(), 2u);
    // A1 names A as its first child: a circle.
    CLIP_PutIdRef(block.entries[1].rec, OF_firstChild, (DWORD)OBJ_Get(a, OF_objectId));
    long objects = DOC_Get(doc, DF_objectCount);
    PASTE_Result r;
    EXPECT_EQ(PASTE_Build(chart, block, box("B"), ICON_SUBORDINATE, false, &r), IDS_ERR_CLIPBOARDEMPTY);
    // The block must be refused before anything is added to the chart: no result entries, no extra
    // objects and the same tree.
    EXPECT_TRUE(r.made.empty());
    EXPECT_EQ(DOC_Get(doc, DF_objectCount), objects);
    EXPECT_EQ(shape(), "T{S*,A{A1,A2},B,C{C1}}");
    EXPECT_TRUE(EDT_IdsUnique(doc));
}

TEST_F(PasteBoxesTest, EscapeLeavesPasteModeWithTheToolCursorAndTheStandardStatus)
{
    copy({"B"});
    ASSERT_TRUE(command(IDM_PASTE));
    ASSERT_TRUE(EDIT_State().pasteMode);
    key(WM_KEYDOWN, VK_ESCAPE, 0);
    runLoop();
    EXPECT_FALSE(EDIT_State().pasteMode);
    EXPECT_EQ(PLT_CursorId(GetCursor()), IDC_ARROW);
    EXPECT_EQ(status(), "");
    // The standard status may show other text, so the check is that the paste prompt has gone, not
    // that the line is blank.
    EXPECT_NE(STAT_ShownText(), RES_String(IDS_STATUS_PASTE));
}

TEST_F(PasteBoxesTest, ACommandOrAPressOnEmptySpaceLeavesPasteMode)
{
    copy({"B"});
    ASSERT_TRUE(command(IDM_PASTE));
    // Another command ends the mode even though nothing was pasted. The clipboard is untouched, so
    // Paste can be started again for the second half.
    ASSERT_TRUE(command(IDM_SELECTALL));
    EXPECT_FALSE(EDIT_State().pasteMode);
    ASSERT_TRUE(command(IDM_PASTE));
    ASSERT_TRUE(EDIT_State().pasteMode);
    RECT r = OBJ_Bounds(box("C1"));
    // Aims 600 units right of and below C1's far corner, on empty space, where a press chooses no
    // box and so gives up the paste.
    clickAt(pixelOf(POINT{r.right + 600, r.bottom + 600}));
    EXPECT_FALSE(EDIT_State().pasteMode);
}

}  // namespace
