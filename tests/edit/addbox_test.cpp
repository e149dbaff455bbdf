// Adding boxes through the add-box icons on T{S (assistant), A{A1, A2}, B, C{C1}}.
#include <gtest/gtest.h>

#include "doc/document.h"
#include "edit/addbox.h"
#include "edit/chartdc.h"
#include "edit/icons.h"
#include "edit/interaction.h"
#include "platform/dialog.h"
#include "platform/memory.h"
#include "platform/msgbox.h"
#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"
#include "tests/edit/editfixture.h"

namespace {

// The expected text uses the notation of shape(): a star marks an assistant and braces hold a
// box's children in order. N1, N2 and N3 are the new boxes in the order they were made.
struct PlaceCase {
    const char* target;
    int icon;
    int count;
    const char* expected;
};

// GoogleTest finds this operator through the parameter's namespace and prints a failing case with
// it. Otherwise it would dump the bytes of the structure.
std::ostream& operator<<(std::ostream& os, const PlaceCase& c)
{
    return os << c.target << " icon " << c.icon << " x" << c.count;
}

class TreePlaces : public EditTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(TreePlaces, IconPutsTheNewBoxesInPlace)
{
    const PlaceCase& c = GetParam();
    buildFixture();
    ASSERT_EQ(shape(), "T{S*,A{A1,A2},B,C{C1}}");
    ObjRef x = box(c.target);
    clickBox(x);
    ASSERT_EQ(EDIT_State().currentBox, x);
    // Read before anything is added: new boxes take their ids from this counter, so ids from here
    // on tell them from the fixture's boxes when they are named.
    DWORD firstNew = (DWORD)DOC_Get(doc, DF_nextObjectId);
    if (c.count == 1) {
        // The dialog answer has to be queued before the click, because a single add opens Enter
        // Information while the click is still being handled.
        answerInfo(nullptr);
        clickIcon(c.icon);
    } else {
        // Clicks with Shift held are merely counted. The boxes are made when Shift goes up, and no
        // Enter Information dialog appears for them, which the journal check confirms.
        for (int i = 0; i < c.count; ++i)
            clickIcon(c.icon, MK_SHIFT);
        EXPECT_TRUE(TS_Journal().empty() || TS_Journal().back().number != IDD_ENTERINFO);
        TD_KeyUp(VK_SHIFT, 0, main);
        TD_Pump();
    }
    nameNewBoxes(firstNew);
    EXPECT_EQ(shape(), c.expected);
    EXPECT_EQ(EDIT_State().multiAddState, MULTI_OFF);
    // Counts agree with the lists and every level is its manager's plus one.
    TreeWalk w;
    TREE_WalkBegin(&w, doc, top(), WALK_PRE);
    ObjRef m;
    // The walk hands back the manager along with the box, and a null manager marks the top box,
    // whose level is 1. Stored counts are kept apart from the child lists, so an insertion that
    // updates one but not the other is caught here.
    for (ObjRef b = TREE_WalkNext(&w, &m); b; b = TREE_WalkNext(&w, &m)) {
        EXPECT_EQ(OBJ_Get(b, OF_subordinateCount), TREE_CountChildren(b, CHILD_SUBORDINATES)) << FLD_Value(b, 1);
        EXPECT_EQ(OBJ_Get(b, OF_assistantCount), TREE_CountChildren(b, CHILD_ASSISTANTS)) << FLD_Value(b, 1);
        EXPECT_EQ(OBJ_Get(b, OF_level), m ? OBJ_Get(m, OF_level) + 1 : 1) << FLD_Value(b, 1);
    }
    EXPECT_GE(DOC_Get(doc, DF_changeLevel), 1);
}

// Repeats give: LeftPeer the first made leftmost, RightPeer the last made
// nearest X, NewManager a chain with the first made on top, MiddleManager a
// chain with the last made under X, Subordinate and Assistant in the order made.
INSTANTIATE_TEST_SUITE_P(
    EveryIcon, TreePlaces,
    ::testing::Values(PlaceCase{"B", ICON_LEFTPEER, 1, "T{S*,A{A1,A2},N1,B,C{C1}}"},
                      PlaceCase{"B", ICON_LEFTPEER, 3, "T{S*,A{A1,A2},N1,N2,N3,B,C{C1}}"},
                      PlaceCase{"S", ICON_LEFTPEER, 1, "T{N1*,S*,A{A1,A2},B,C{C1}}"},
                      PlaceCase{"B", ICON_RIGHTPEER, 1, "T{S*,A{A1,A2},B,N1,C{C1}}"},
                      PlaceCase{"B", ICON_RIGHTPEER, 3, "T{S*,A{A1,A2},B,N3,N2,N1,C{C1}}"},
                      PlaceCase{"C", ICON_RIGHTPEER, 1, "T{S*,A{A1,A2},B,C{C1},N1}"},
                      PlaceCase{"B", ICON_NEWMANAGER, 1, "T{S*,A{A1,A2},N1{B},C{C1}}"},
                      PlaceCase{"B", ICON_NEWMANAGER, 3, "T{S*,A{A1,A2},N1{N2{N3{B}}},C{C1}}"},
                      PlaceCase{"S", ICON_NEWMANAGER, 1, "T{N1{S*},A{A1,A2},B,C{C1}}"},
                      PlaceCase{"A", ICON_MIDDLEMANAGER, 1, "T{S*,A{N1{A1,A2}},B,C{C1}}"},
                      PlaceCase{"A", ICON_MIDDLEMANAGER, 3, "T{S*,A{N3{N2{N1{A1,A2}}}},B,C{C1}}"},
                      PlaceCase{"T", ICON_MIDDLEMANAGER, 1, "T{N1{S*,A{A1,A2},B,C{C1}}}"},
                      PlaceCase{"A", ICON_SUBORDINATE, 1, "T{S*,A{A1,A2,N1},B,C{C1}}"},
                      PlaceCase{"A", ICON_SUBORDINATE, 3, "T{S*,A{A1,A2,N1,N2,N3},B,C{C1}}"},
                      PlaceCase{"T", ICON_SUBORDINATE, 1, "T{S*,A{A1,A2},B,C{C1},N1}"},
                      PlaceCase{"T", ICON_ASSISTANT, 1, "T{S*,N1*,A{A1,A2},B,C{C1}}"},
                      PlaceCase{"B", ICON_ASSISTANT, 1, "T{S*,A{A1,A2},B{N1*},C{C1}}"},
                      PlaceCase{"C", ICON_ASSISTANT, 3, "T{S*,A{A1,A2},B,C{N1*,N2*,N3*,C1}}"}));

TEST_F(EditTest, NewManagerOnAnAssistantMakesASubordinateWithOneAssistant)
{
    buildFixture();
    clickBox(box("S"));
    answerInfo("N");
    clickIcon(ICON_NEWMANAGER);
    ObjRef n = box("N");
    ASSERT_NE(n, NULL_REF);
    EXPECT_FALSE(TREE_IsAssistant(n));
    // The new manager takes S's place but not its role. The top box goes from one assistant and
    // three subordinates to none and four, while S stays an assistant, now under N.
    EXPECT_EQ(OBJ_Get(top(), OF_assistantCount), 0);
    EXPECT_EQ(OBJ_Get(top(), OF_subordinateCount), 4);
    EXPECT_EQ(OBJ_Get(n, OF_assistantCount), 1);
    EXPECT_EQ(OBJ_Get(n, OF_subordinateCount), 0);
    EXPECT_TRUE(TREE_IsAssistant(box("S")));
}

TEST_F(EditTest, MiddleManagerTakesOverTwoAssistantsAndThreeSubordinates)
{
    buildFixture();
    ObjRef b = box("B");
    addAt(b, ICON_ASSISTANT, "B1");
    addAt(b, ICON_ASSISTANT, "B2");
    addAt(b, ICON_SUBORDINATE, "B3");
    addAt(b, ICON_SUBORDINATE, "B4");
    addAt(b, ICON_SUBORDINATE, "B5");
    CHART_RecomputeAll(chart);
    clickBox(b);
    answerInfo("N");
    clickIcon(ICON_MIDDLEMANAGER);
    ObjRef n = box("N");
    // The new box takes over both kinds of children with their roles kept: two assistants and
    // three subordinates. B is left with N as its one subordinate.
    EXPECT_EQ(OBJ_Get(n, OF_assistantCount), 2);
    EXPECT_EQ(OBJ_Get(n, OF_subordinateCount), 3);
    EXPECT_EQ(OBJ_Get(b, OF_assistantCount), 0);
    EXPECT_EQ(OBJ_Get(b, OF_subordinateCount), 1);
}

TEST_F(EditTest, TopBoxOffersSubordinateAssistantAndMiddleManagerWithChildren)
{
    clickBox(top());
    // A reference to the live state, so the reads after later clicks see new values. The childless
    // rectangle below is copied for that very reason: the second click on the top box replaces it.
    const InteractionState& s = EDIT_State();
    EXPECT_TRUE(s.iconsShown);
    // A top box has no manager, so there is no place beside or above it. A middle manager needs
    // children to stand over, and its icon is offered once A has been added.
    for (int i : {ICON_LEFTPEER, ICON_RIGHTPEER, ICON_NEWMANAGER, ICON_MIDDLEMANAGER})
        EXPECT_FALSE(ICON_Offered(i)) << i;
    EXPECT_TRUE(ICON_Offered(ICON_SUBORDINATE));
    EXPECT_TRUE(ICON_Offered(ICON_ASSISTANT));
    RECT childless = s.iconRects[ICON_SUBORDINATE];
    addAt(top(), ICON_SUBORDINATE, "A");
    CHART_RecomputeAll(chart);
    TD_Pump();
    clickBox(top());
    EXPECT_TRUE(ICON_Offered(ICON_MIDDLEMANAGER));
    EXPECT_FALSE(ICON_Offered(ICON_LEFTPEER));
    // Without children the Subordinate icon sits h - gy pixels higher.
    RECT withChild = s.iconRects[ICON_SUBORDINATE];
    int h = withChild.bottom - withChild.top;
    // Takes the difference of two converted points so that the scroll origin cancels out and the
    // pixel height of 16 chart units remains.
    int gy = MOUSE_ChartToPixel(chart, POINT{0, 16}).y - MOUSE_ChartToPixel(chart, POINT{0, 0}).y;
    EXPECT_EQ(withChild.top - childless.top, h - gy);
}

TEST_F(EditTest, CountedClicksShowTheCountAndOneUndoEntryAddsThemAll)
{
    buildFixture();
    UndoSpy spy;
    auto& recorded = spy.entries;
    clickBox(box("A"));
    clickIcon(ICON_SUBORDINATE, MK_SHIFT);
    EXPECT_EQ(status(), "Adding multiple boxes: 1 box");
    clickIcon(ICON_SUBORDINATE, MK_SHIFT);
    clickIcon(ICON_SUBORDINATE, MK_SHIFT);
    EXPECT_EQ(status(), "Adding multiple boxes: 3 boxes");
    EXPECT_EQ(OBJ_Get(box("A"), OF_subordinateCount), 2);   // nothing added yet
    TD_KeyUp(VK_SHIFT, 0, main);
    TD_Pump();
    // A had two subordinates, and the three counted clicks add theirs together at the release of
    // Shift, making five. The new boxes end up selected, and the spy sees a single entry for the
    // whole group.
    EXPECT_EQ(OBJ_Get(box("A"), OF_subordinateCount), 5);
    EXPECT_EQ(SEL_Count(chart), 3);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (std::pair<int, int>{4, IDS_UNDO_MULTIBOXADD}));
    EXPECT_EQ(status(), "");
}

TEST_F(EditTest, AnotherIconCancelsTheCountAndShiftReleaseAddsNothing)
{
    buildFixture();
    clickBox(box("A"));
    long before = DOC_Get(doc, DF_boxCount);
    clickIcon(ICON_SUBORDINATE, MK_SHIFT);
    clickIcon(ICON_ASSISTANT, MK_SHIFT);
    EXPECT_EQ(status(), "Adding multiple boxes: cancelled");
    // The cancelled state lasts while Shift stays down. Its release then returns the state to
    // MULTI_OFF and clears the status text without adding a box.
    EXPECT_EQ(EDIT_State().multiAddState, MULTI_CANCELLED);
    TD_KeyUp(VK_SHIFT, 0, main);
    TD_Pump();
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), before);
    EXPECT_EQ(EDIT_State().multiAddState, MULTI_OFF);
    EXPECT_EQ(status(), "");
}

TEST_F(EditTest, OneAddRecordsBoxAddAfterEnterInformationWithoutAnEntryOfItsOwn)
{
    buildFixture();
    UndoSpy spy;
    auto& recorded = spy.entries;
    clickBox(box("B"));
    // Starts as true so that the test also fails if the dialog handler is not run at all.
    bool capturedDuringDialog = true;
    TS_AnswerDialog(IDD_ENTERINFO, [&](HWND dlg) {
        // Mouse capture must be given up before the modal dialog opens, or mouse input would keep
        // going to the chart window. Both the window system's capture and the editor's own flag
        // are looked at.
        capturedDuringDialog = GetCapture() != 0 || EDIT_State().captured;
        // The text typed into this control becomes the new box's name, by which the box is looked
        // up after the click returns.
        PLT_ControlType(GetDlgItem(dlg, 256), "New Person");
        return IDOK;
    });
    clickIcon(ICON_SUBORDINATE);
    EXPECT_FALSE(capturedDuringDialog);
    ObjRef n = box("New Person");
    ASSERT_NE(n, NULL_REF);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (std::pair<int, int>{4, IDS_UNDO_BOXADD}));
    EXPECT_EQ(EDIT_State().currentBox, n);
    EXPECT_EQ(SEL_Count(chart), 1);
    EXPECT_EQ(SEL_Item(chart, 0), n);
    EXPECT_FALSE(EDIT_State().captured);
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(EditTest, CancelledEnterInformationLeavesChartJournalAndLevelAsTheyWere)
{
    buildFixture();
    // Set to zero after the fixture is built, so that a change left behind by the cancelled add
    // can be told from changes made before it.
    DOC_Set(doc, DF_changeLevel, 0);
    UndoSpy spy;
    std::string before = shape();
    long objects = DOC_Get(doc, DF_objectCount);
    clickBox(box("B"));
    answerInfo("Never", IDCANCEL);
    clickIcon(ICON_SUBORDINATE);
    EXPECT_EQ(shape(), before);
    // The tree text would not show an object that was made but left out of the tree, so the object
    // count is compared as well.
    EXPECT_EQ(DOC_Get(doc, DF_objectCount), objects);
    EXPECT_TRUE(spy.entries.empty());
    EXPECT_FALSE(undoEnabled());
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 0);
    EXPECT_EQ(EDIT_State().currentBox, box("B"));
    EXPECT_TRUE(EDIT_State().iconsShown);
}

TEST_F(EditTest, AltKeysAddAtTheIconsAndShiftCountsThem)
{
    buildFixture();
    clickBox(box("C"));
    answerInfo("K1");
    // Alt+Insert stands for the Subordinate icon and, further down, Alt+PageDown for the Assistant
    // icon. As with the mouse, a single add asks for information and a count with Shift held does
    // not.
    TD_Key(VK_INSERT, TD_ALT, main);
    TD_Pump();
    EXPECT_EQ(shape(), "T{S*,A{A1,A2},B,C{C1,K1}}");
    clickBox(box("B"));
    DWORD firstNew = (DWORD)DOC_Get(doc, DF_nextObjectId);
    // The top bit of the key state stands for Alt here. It is combined with MK_SHIFT so that every
    // message carries the keys held at that moment.
    const WORD alt = 0x8000, altShift = 0x8000 | MK_SHIFT;
    key(WM_SYSKEYDOWN, VK_MENU, alt);
    key(WM_SYSKEYDOWN, VK_SHIFT, altShift);
    for (int i = 0; i < 2; ++i) {
        key(WM_SYSKEYDOWN, VK_NEXT, altShift);
        key(WM_SYSKEYUP, VK_NEXT, altShift);
    }
    TD_Pump();
    EXPECT_EQ(status(), "Adding multiple boxes: 2 boxes");
    // Shift goes up while Alt is still held, and this ends the count and adds the two assistants.
    // Letting Alt go afterwards has nothing left to do.
    key(WM_SYSKEYUP, VK_SHIFT, alt);
    key(WM_SYSKEYUP, VK_MENU, 0);
    TD_Pump();
    nameNewBoxes(firstNew);
    EXPECT_EQ(shape(), "T{S*,A{A1,A2},B{N1*,N2*},C{C1,K1}}");
    // Releasing Alt before Shift cancels a count; Shift's release then adds nothing.
    clickBox(box("A"));
    long boxes = DOC_Get(doc, DF_boxCount);
    key(WM_SYSKEYDOWN, VK_MENU, alt);
    key(WM_SYSKEYDOWN, VK_SHIFT, altShift);
    key(WM_SYSKEYDOWN, VK_INSERT, altShift);
    key(WM_SYSKEYUP, VK_INSERT, altShift);
    key(WM_SYSKEYUP, VK_MENU, MK_SHIFT);
    TD_Pump();
    EXPECT_EQ(EDIT_State().multiAddState, MULTI_CANCELLED);
    EXPECT_EQ(status(), "Adding multiple boxes: cancelled");
    // With Alt already up, Windows reports the release of Shift as WM_KEYUP and no longer as
    // WM_SYSKEYUP, so the count has to be closed from that message too.
    key(WM_KEYUP, VK_SHIFT, 0);
    TD_Pump();
    EXPECT_EQ(EDIT_State().multiAddState, MULTI_OFF);
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), boxes);
}

// People let go of Alt a moment before the arrow key as often as after it.
TEST_F(EditTest, AltLetGoBeforeTheKeyStillAddsTheBox)
{
    buildFixture();
    clickBox(box("C"));
    answerInfo("K1");
    const WORD alt = 0x8000;
    key(WM_SYSKEYDOWN, VK_MENU, alt);
    key(WM_SYSKEYDOWN, VK_INSERT, alt);
    // Once Alt is up, the release of Insert arrives as WM_KEYUP. The add therefore has to depend
    // on how the key went down: pressed with Alt it adds a box, pressed without Alt it does not.
    key(WM_SYSKEYUP, VK_MENU, 0);
    key(WM_KEYUP, VK_INSERT, 0);
    TD_Pump();
    EXPECT_EQ(shape(), "T{S*,A{A1,A2},B,C{C1,K1}}");
    // A key pressed without Alt adds nothing when it is let go.
    long boxes = DOC_Get(doc, DF_boxCount);
    key(WM_KEYDOWN, VK_INSERT, 0);
    key(WM_KEYUP, VK_INSERT, 0);
    TD_Pump();
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), boxes);
}

TEST_F(EditTest, ProtectedChartGreysTheIconsAndAddsNothing)
{
    buildFixture();
    DOC_Set(doc, DF_protectedFlag, 1);
    long before = DOC_Get(doc, DF_boxCount);
    clickBox(box("B"));
    EXPECT_TRUE(EDIT_State().iconsShown);
    // A protected chart still shows its icons, but a point two pixels inside one hits nothing. The
    // click and the Alt key after it check that both ways of adding are closed.
    EXPECT_EQ(ICON_AtPoint(chart, POINT{(EDIT_State().iconRects[ICON_SUBORDINATE].left + 2),
                                        EDIT_State().iconRects[ICON_SUBORDINATE].top + 2}),
              ICON_NONE);
    clickIcon(ICON_SUBORDINATE);
    TD_Key(VK_INSERT, TD_ALT, main);
    TD_Pump();
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), before);
}

TEST_F(EditTest, ManualChangesAreAskedAboutAndNoAddsNothing)
{
    buildFixture();
    DOC_Set(doc, DF_toolChange, 1);
    long before = DOC_Get(doc, DF_boxCount);
    clickBox(box("B"));
    // No leaves the manual-change flag set, so the same question comes up at the next attempt. Yes
    // clears the flag and goes on to Enter Information, which is why that second attempt queues
    // two answers.
    TS_AnswerMessage(IDS_ERR_MANUALCHANGES, IDNO);
    clickIcon(ICON_SUBORDINATE);
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), before);
    EXPECT_EQ(DOC_Get(doc, DF_toolChange), 1);
    TS_AnswerMessage(IDS_ERR_MANUALCHANGES, IDYES);
    answerInfo("Y");
    clickIcon(ICON_SUBORDINATE);
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), before + 1);
    EXPECT_EQ(DOC_Get(doc, DF_toolChange), 0);
}

TEST_F(EditTest, FramedListMembersJoinTheWorkGroupFrame)
{
    buildFixture();
    ObjRef a = box("A");
    OBJ_SetStyleBits(a, SF_OWNARRANGEMENT, false);
    // The wanted arrangement is written four bits up in the style flags, while the assertion below
    // reads the unshifted SF_ARRANGEMENT bits after the recompute. The test goes on only if the
    // framed list has taken effect there.
    OBJ_Set(a, OF_styleFlags, OBJ_Style(a) | (ARR_FRAMEDLIST << 4));
    CHART_RecomputeAll(chart);
    TD_Pump();
    ASSERT_EQ(OBJ_Style(a) & SF_ARRANGEMENT, ARR_FRAMEDLIST);
    clickBox(a);
    answerInfo("A3");
    clickIcon(ICON_SUBORDINATE);
    ObjRef n = box("A3");
    ASSERT_NE(n, NULL_REF);
    EXPECT_TRUE(OBJ_HasStyle(n, SF_LISTED));
    bool framed = false;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_GROUPFRAME && TREE_FrameEncloses(o, n))
            framed = true;
        // Returning false ends the walk over the objects, so it stops at the first group frame
        // that encloses the new box.
        return !framed;
    });
    EXPECT_TRUE(framed);
}

TEST_F(EditTest, CountTexts)
{
    EXPECT_EQ(ADD_CountText(1), "Adding multiple boxes: 1 box");
    EXPECT_EQ(ADD_CountText(3), "Adding multiple boxes: 3 boxes");
}

}  // namespace

namespace {

TEST_F(EditTest, AnAddIsUndoneAndRedoneAsOneStep)
{
    buildFixture();
    std::string before = shape();
    clickBox(box("B"));
    answerInfo("Dora");
    clickIcon(ICON_SUBORDINATE);
    EXPECT_EQ(shape(), "T{S*,A{A1,A2},B{Dora},C{C1}}");
    EXPECT_EQ(undoText(), "&Undo Box Add\tAlt+Bksp");
    EXPECT_TRUE(undoEnabled());
    // One command serves both ways: the first use takes the add back and the menu text turns to
    // Redo, and the second puts the box in again.
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(shape(), before);
    EXPECT_EQ(undoText(), "Redo (&u) Box Add\tAlt+Bksp");
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(shape(), "T{S*,A{A1,A2},B{Dora},C{C1}}");
    EXPECT_TRUE(EDT_IdsUnique(doc));
}

TEST_F(EditTest, CountedBoxesAreOneMultipleBoxAddStep)
{
    buildFixture();
    std::string before = shape();
    clickBox(box("C"));
    for (int i = 0; i < 3; ++i)
        clickIcon(ICON_ASSISTANT, MK_SHIFT);
    // The three clicks leave nothing to undo until this release adds the boxes, and one undo then
    // removes them together.
    TD_KeyUp(VK_SHIFT, 0, main);
    TD_Pump();
    EXPECT_EQ(undoText(), "&Undo Multiple Box Add\tAlt+Bksp");
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(shape(), before);
}

TEST_F(EditTest, AnAddBeyondTheMaximumChartSizeIsTakenBackAtOnce)
{
    FLD_SetValue(top(), 1, "T");
    // Nine sized subordinates of 3200 units in one row fill the width nearly.
    for (int i = 0; i < 9; ++i) {
        ObjRef b = add(top(), "W" + std::to_string(i));
        // Automatic width is turned off so that the layout keeps the 3200 units set below. Nine
        // such boxes take 28800 units before any gaps, which leaves little room for a tenth.
        OBJ_SetStyleBits(b, SF_AUTOWIDTH, false);
        RECT r = OBJ_Bounds(b);
        OBJ_SetBounds(b, RECT{r.left, r.top, r.left + 3200, r.bottom});
    }
    layout();
    TD_Pump();
    std::string before = shape();
    long objects = DOC_Get(doc, DF_objectCount);
    clickBox(box("W8"));
    answerInfo("Too many");
    TS_AnswerMessage(IDS_ERR_CHARTSIZE, IDOK);
    clickIcon(ICON_RIGHTPEER);
    // No answer left over shows that the size message really appeared. The add was made, found too
    // large and removed, so neither an extra object nor an undo step may remain.
    EXPECT_EQ(TS_PendingAnswers(), 0);
    EXPECT_EQ(shape(), before);
    EXPECT_EQ(DOC_Get(doc, DF_objectCount), objects);
    EXPECT_FALSE(undoEnabled());
    EXPECT_TRUE(EDT_IdsUnique(doc));
}

}  // namespace

namespace {

TEST_F(EditTest, ANewChartsTopBoxIsTheCurrentBoxWithItsIcons)
{
    EXPECT_EQ(EDIT_State().currentBox, top());
    // The current box is set as soon as the chart exists, but its icons are checked after the
    // waiting messages have been handled.
    TD_Pump();
    EXPECT_TRUE(EDIT_State().iconsShown);
    EXPECT_TRUE(ICON_Offered(ICON_SUBORDINATE));
}

TEST_F(EditTest, NoMemoryForTheNewBoxSaysSoAndAddsNothing)
{
    buildFixture();
    clickBox(box("B"));
    std::string before = shape();
    long objects = DOC_Get(doc, DF_objectCount);
    TS_AnswerMessage(IDS_ERR_MEMORY, IDOK);
    const RECT& r = EDIT_State().iconRects[ICON_SUBORDINATE];
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The press and the release are sent separately, unlike in clickIcon, so that memory starts to
    // fail between them. The failure then hits the add made on release and not the handling of the
    // press.
    TD_Mouse(chart, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    TD_Pump();
    MEM_FailFrom(1);
    TD_Mouse(chart, WM_LBUTTONUP, at.x, at.y, 0);
    TD_Pump();
    // Ends the simulated failure before the checks. The unused-answer check then shows that the
    // memory message was given, and the flag that the mouse was let go despite the failed add.
    MEM_FailNth(0);
    EXPECT_EQ(TS_PendingAnswers(), 0);
    EXPECT_EQ(shape(), before);
    EXPECT_EQ(DOC_Get(doc, DF_objectCount), objects);
    EXPECT_FALSE(EDIT_State().captured);
}

TEST_F(EditTest, ShowingTheToolsPicksThePointerAndHidingThemGoesBackToTheIcons)
{
    buildFixture();
    clickBox(box("B"));
    ASSERT_TRUE(command(IDM_MANUALTOOLS));
    EXPECT_EQ(EDIT_State().currentTool, TOOL_POINTER);
    EXPECT_FALSE(EDIT_State().iconsShown);
    EXPECT_EQ(EDIT_State().currentBox, box("B"));
    // The same command hides the tools again. The pointer is kept as the previous tool, and the
    // icons return for B, which stayed the current box throughout.
    ASSERT_TRUE(command(IDM_MANUALTOOLS));
    EXPECT_EQ(EDIT_State().currentTool, TOOL_NONE);
    EXPECT_EQ(EDIT_State().previousTool, TOOL_POINTER);
    EXPECT_TRUE(EDIT_State().iconsShown);
}

}  // namespace
