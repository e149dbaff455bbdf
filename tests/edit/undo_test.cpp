// The undo journal on a running editor: Cut, Clear and the other kinds
// undone and redone, the menu texts, and failures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "doc/document.h"
#include "files/chartfile.h"
#include "edit/clipcmds.h"
#include "layout/updatepass.h"
#include "platform/memory.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "resources/ids.h"
#include "layout/connectors.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/selection.h"
#include "store/tree.h"
#include "store/undo.h"
#include "tests/edit/editfixture.h"
#include "tests/testmain/testenv.h"

namespace {

// Runs editing commands on a small staff chart and compares text snapshots of the document taken
// before the command, after it and after undoing it. The journal holds one step that works in both
// directions: IDM_UNDO takes the step back, and running it again redoes it, with the menu text
// moved by UNDO_REDO_OFFSET in between. A test calls buildStaff first, since the box references
// are null until then. Undo can bring deleted boxes back as new records, so after it the tests
// find boxes by id, by name or through the tree.
class UndoTest : public EditTest {
protected:
    // Top{Ann (assistant), Max{Sue, Sam, Mia (assistant)}, Bob}
    void buildStaff()
    {
        // A null manager puts the box under the top box, and true as the last argument makes it an
        // assistant. Counting the top box, the chart has seven boxes.
        ann = add(NULL_REF, "Ann", true);
        max = add(NULL_REF, "Max");
        sue = add(max, "Sue");
        sam = add(max, "Sam");
        mia = add(max, "Mia", true);
        bob = add(NULL_REF, "Bob");
        layout();
    }
    ObjRef ann = 0, max = 0, sue = 0, sam = 0, mia = 0, bob = 0;
};

TEST_F(UndoTest, CuttingAManagerAndUndoingRestoresTheWholeChart)
{
    buildStaff();
    std::string before = snapshot();
    select({max});
    ASSERT_TRUE(command(IDM_CUT));
    // Max alone goes, 7 - 1 = 6. His subordinates move up to the top box, and Mia stays an
    // assistant there.
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), 6);
    EXPECT_EQ(TREE_ManagerOf(sue), top());
    EXPECT_EQ(TREE_ManagerOf(mia), top());
    EXPECT_TRUE(TREE_IsAssistant(mia));
    EXPECT_EQ(undoText(), RES_String(IDS_UNDO_CUT));
    EXPECT_TRUE(undoEnabled());

    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(undoText(), RES_String(IDS_UNDO_CUT + UNDO_REDO_OFFSET));
    // Sue is looked up by her id, and the restored Max is reached through her, because the
    // reference in max belongs to the box that was cut.
    ObjRef back = DOC_FindById(doc, (DWORD)OBJ_Get(sue, OF_objectId));
    ASSERT_NE(back, NULL_REF);
    ObjRef newMax = TREE_ManagerOf(back);
    EXPECT_EQ(TREE_ManagerOf(newMax), top());
    // Assistants are counted apart from subordinates: Sue and Sam make 2, Mia makes 1. Levels
    // start at 1 for the top box, so Max is on 2 and Sue on 3.
    EXPECT_EQ(OBJ_Get(newMax, OF_subordinateCount), 2);
    EXPECT_EQ(OBJ_Get(newMax, OF_assistantCount), 1);
    EXPECT_EQ(OBJ_Get(newMax, OF_level), 2);
    EXPECT_EQ(OBJ_Get(back, OF_level), 3);
}

TEST_F(UndoTest, UndoRedoUndoKeepsEveryIdUniqueAndEachStateWhole)
{
    buildStaff();
    std::string before = snapshot();
    // Max and one of his own subordinates go together, so undo must restore Sam under a manager
    // that is itself being restored.
    select({max, sam});
    ASSERT_TRUE(command(IDM_CUT));
    std::string cut = snapshot();
    ASSERT_TRUE(EDT_IdsUnique(doc));
    ASSERT_TRUE(command(IDM_UNDO));
    // Objects return under their old ids, so one left behind by the step would show up here as a
    // duplicate.
    EXPECT_TRUE(EDT_IdsUnique(doc));
    EXPECT_EQ(snapshot(), before);
    ASSERT_TRUE(command(IDM_UNDO));   // redo the cut
    EXPECT_TRUE(EDT_IdsUnique(doc));
    EXPECT_EQ(snapshot(), cut);
    EXPECT_EQ(undoText(), RES_String(IDS_UNDO_CUT));
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_TRUE(EDT_IdsUnique(doc));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(UndoTest, ClearTakesAttachedLinesAlongAndUndoBringsThemBack)
{
    buildStaff();
    ObjRef label = tc.label("Note", RECT{100, 3000, 100 + 480, 3000 + 160});
    tc.line(KIND_ATTACHEDLINE, {{300, 3000}, {400, 2000}}, label, bob);
    // The lines are built directly, not by an editing command, so the attachment flags at both
    // ends are set by hand.
    OBJ_Set(label, OF_hasAttachments, 1);
    OBJ_Set(bob, OF_hasAttachments, 1);
    tc.line(KIND_AUXLINE, {{0, 0}, {10, 10}}, sue, bob);
    layout();
    std::string before = snapshot();
    long objects = DOC_Get(doc, DF_objectCount);
    select({bob});
    ASSERT_TRUE(command(IDM_CLEAR));
    // The box with its stem and branch lines, and both lines ending on it.
    EXPECT_EQ(DOC_Get(doc, DF_objectCount), objects - 5);
    // The label was not selected and stays, but it has lost its one attached line, so its flag
    // must be cleared too.
    EXPECT_EQ(OBJ_Get(label, OF_hasAttachments), 0);
    EXPECT_EQ(undoText(), RES_String(IDS_UNDO_CLEAR));
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(snapshot(), before);
}

// Max's group in two columns needs two bar lines for three subordinates and
// one for two: the bar the layout drops after a cut comes back with its id.
TEST_F(UndoTest, BarLinesTheLayoutDroppedComeBackWithTheirIds)
{
    buildStaff();
    ObjRef sid = add(max, "Sid");
    // The arrangement is kept four bits up in the style flags. The old value is masked out first,
    // or its bits would mix with the new ones.
    OBJ_Set(max, OF_styleFlags, (OBJ_Style(max) & ~SF_OWNARRANGEMENT) | (ARR_HORIZONTAL2 << 4));
    layout();
    ObjRef branch = OBJ_Ref(max, OF_branchLine);
    // Bar lines form a chain through OF_barLine: the branch line points to the first bar, and that
    // bar to the second.
    ObjRef bar1 = OBJ_Ref(branch, OF_barLine);
    ASSERT_NE(bar1, NULL_REF);
    ASSERT_NE(OBJ_Ref(bar1, OF_barLine), NULL_REF);
    // The id is noted while the bar exists, since its reference is of no use once the layout has
    // dropped the record.
    DWORD secondBar = (DWORD)OBJ_Get(OBJ_Ref(bar1, OF_barLine), OF_objectId);
    std::string before = snapshot();
    // Without Sid the group is down to Sue and Sam, which need one bar. Mia is an assistant and
    // does not count.
    select({sid});
    ASSERT_TRUE(command(IDM_CUT));
    EXPECT_EQ(OBJ_Ref(bar1, OF_barLine), NULL_REF);
    EXPECT_EQ(DOC_FindById(doc, secondBar), NULL_REF);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_NE(DOC_FindById(doc, secondBar), NULL_REF);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(UndoTest, TheTopBoxStaysUnlessOneBoxIsLeftToTakeItsPlace)
{
    buildStaff();
    select({top()});
    // Removing the top box alone would leave several boxes to take its place, so Clear and Cut
    // refuse. Copy removes nothing and still works.
    EXPECT_FALSE(command(IDM_CLEAR));
    EXPECT_FALSE(command(IDM_CUT));
    EXPECT_TRUE(command(IDM_COPY));
    ASSERT_EQ(SEL_SelectClass(chart, doc, SELCLASS_ALL), 1);
    // With everything selected Clear does run, but it leaves one box, so the chart still has a
    // top.
    ASSERT_TRUE(command(IDM_CLEAR));
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), 1);
    EXPECT_EQ(DOC_Get(doc, DF_objectCount), 3);
    EXPECT_NE(top(), NULL_REF);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), 7);

    // With everything but Bob selected, Bob becomes the top box. (The boxes
    // came back as new records.)
    std::string before = snapshot();
    // Bob is not selected and keeps his record through Clear, so this reference can be compared
    // with the new top box.
    ObjRef b = box("Bob");
    select({top(), box("Ann"), box("Max"), box("Sue"), box("Sam"), box("Mia")});
    ASSERT_TRUE(command(IDM_CLEAR));
    EXPECT_EQ(top(), b);
    EXPECT_EQ(OBJ_Get(b, OF_level), 1);
    EXPECT_EQ(TREE_ManagerOf(b), NULL_REF);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(snapshot(), before);
}

// A move by hand: the moved box and the boxes under it change places, the
// managers' extents follow; undo gives everything back, redo the move.
TEST_F(UndoTest, UndoingAMoveRestoresEveryBoxAlsoThoseMovedIndirectly)
{
    buildStaff();
    std::string before = snapshot();
    select({max});
    // The step is recorded before the offset changes, so that the journal holds the old place to
    // go back to.
    ASSERT_EQ(UNDO_Record(UNDO_CHANGE, IDS_UNDO_MOVE), 1);
    POINT rel = OBJ_Point(max, OF_relOffset);
    // Max moves 640 right and 320 down. The offsets are relative, so the boxes under him move
    // along without being changed themselves.
    OBJ_SetPoint(max, OF_relOffset, POINT{rel.x + 640, rel.y + 320});
    LAY_UpdateBranchExtents(doc, max);
    LAY_RebuildConnectors(doc, top());
    // The skipped steps leave the offset set by hand standing, as the check below on the moved
    // snapshot needs.
    ASSERT_EQ(CHART_UpdatePass(chart, PASS_SKIP_PROPAGATE | PASS_SKIP_SIZING | PASS_SKIP_COMPACTION), 0);
    std::string moved = snapshot();
    // If the move had changed nothing, the comparisons after undo and redo would prove nothing.
    ASSERT_NE(moved, before);

    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(undoText(), RES_String(IDS_UNDO_MOVE + UNDO_REDO_OFFSET));
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(snapshot(), moved);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(UndoTest, AFailedUndoResetsTheJournal)
{
    buildStaff();
    select({max});
    ASSERT_TRUE(command(IDM_CUT));
    std::string cut = snapshot();
    // Queues the reply to the memory message before the failure raises it. The pending count of 0
    // further down shows that the message did appear.
    TS_AnswerMessage(IDS_ERR_MEMORY, IDOK);
    // Makes the first allocation from here on fail. Passing 0 after the call turns this off again,
    // so the snapshots below are not affected.
    MEM_FailNth(1);
    EXPECT_EQ(UNDO_Undo(main, true), 0);
    MEM_FailNth(0);
    EXPECT_EQ(TS_PendingAnswers(), 0);
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
    EXPECT_EQ(undoText(), RES_String(IDS_UNDO_NOTHING));
    EXPECT_FALSE(undoEnabled());
    // The failed undo must leave the chart as the cut left it, with nothing half restored.
    EXPECT_EQ(snapshot(), cut);
    // With the journal empty UNDO_Undo reports success and changes nothing, whereas the menu
    // command returns false in that state.
    EXPECT_EQ(UNDO_Undo(main, true), 1);
    EXPECT_EQ(snapshot(), cut);
    EXPECT_TRUE(EDT_IdsUnique(doc));
}

TEST_F(UndoTest, NewResetsTheJournal)
{
    buildStaff();
    select({bob});
    ASSERT_EQ(UNDO_Record(UNDO_CHANGE, IDS_UNDO_SHADOWFILLBORDER), 1);
    EXPECT_TRUE(undoEnabled());
    ASSERT_TRUE(command(IDM_NEW));
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
    EXPECT_EQ(undoText(), RES_String(IDS_UNDO_NOTHING));
    EXPECT_FALSE(undoEnabled());
}

// Every journal kind with each of its texts: the undo text, then the redo
// text after undoing, and the undo text again after redoing.
struct KindCase {
    int kind;
    int text;
};

// Builds on UndoTest, so each pair of kind and text gets a fresh staff chart and journal.
class UndoKinds : public UndoTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(UndoKinds, TheUndoItemReadsTheUndoTextThenTheRedoText)
{
    KindCase k = GetParam();
    buildStaff();
    long boxes = DOC_Get(doc, DF_boxCount);
    // Sam has nobody under him, so deleting or restoring him changes the box count by exactly one.
    select({sam});
    // Nothing is edited after the record, so what changes from here on is the work of the journal
    // alone.
    ASSERT_EQ(UNDO_Record(k.kind, k.text), 1);
    EXPECT_EQ(UNDO_Kind(), k.kind);
    EXPECT_EQ(undoText(), RES_String(k.text));
    EXPECT_TRUE(undoEnabled());
    // The counter holds the text that the next undo or redo will bring up, the opposite of the one
    // in the menu now.
    EXPECT_EQ(UNDO_HeaderCounter(), k.text + UNDO_REDO_OFFSET);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(undoText(), RES_String(k.text + UNDO_REDO_OFFSET));
    EXPECT_TRUE(undoEnabled());
    EXPECT_EQ(UNDO_HeaderCounter(), k.text);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(undoText(), RES_String(k.text));
    EXPECT_TRUE(EDT_IdsUnique(doc));
    // Undoing an addition deletes Sam and redoing it brings him back;
    // undoing a deletion brings him back (he was never gone) and redoing it
    // deletes him.
    bool addition = k.kind >= UNDO_FRAMEDRAW && k.kind <= UNDO_PASTE;
    bool deletion = k.kind == UNDO_CUT || k.kind == UNDO_CLEAR;
    // At this point the step has been undone and redone: a redone deletion leaves 7 - 1 = 6 boxes,
    // the other kinds 7.
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), deletion ? boxes - 1 : boxes);
    // Undone once more, an addition takes Sam away and a deletion gives him back.
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(DOC_Get(doc, DF_boxCount), addition ? boxes - 1 : boxes);
}

// Several texts share one kind, such as the many under UNDO_CHANGE, because the kind decides how a
// step is undone and the text decides what the menu says.
INSTANTIATE_TEST_SUITE_P(
    EveryText, UndoKinds,
    ::testing::Values(KindCase{UNDO_FRAMEDRAW, IDS_UNDO_FRAMEDRAW}, KindCase{UNDO_LINEDRAW, IDS_UNDO_LINEDRAW},
                      KindCase{UNDO_LABELADD, IDS_UNDO_LABELADD}, KindCase{UNDO_BOXADD, IDS_UNDO_BOXADD},
                      KindCase{UNDO_BOXADD, IDS_UNDO_MULTIBOXADD}, KindCase{UNDO_PASTE, IDS_UNDO_PASTE},
                      KindCase{UNDO_CUT, IDS_UNDO_CUT}, KindCase{UNDO_CLEAR, IDS_UNDO_CLEAR},
                      KindCase{UNDO_CHANGE, IDS_UNDO_SHADOWFILLBORDER}, KindCase{UNDO_CHANGE, IDS_UNDO_LINEARROW},
                      KindCase{UNDO_FORMAT, IDS_UNDO_TEXTSTYLE}, KindCase{UNDO_FORMAT, IDS_UNDO_INFORMATION},
                      KindCase{UNDO_CHANGE, IDS_UNDO_MOVE}, KindCase{UNDO_CHANGE, IDS_UNDO_RESIZE},
                      KindCase{UNDO_BOXMOVE, IDS_UNDO_BOXMOVE}, KindCase{UNDO_CHANGE, IDS_UNDO_WORKGROUP},
                      KindCase{UNDO_CHANGE, IDS_UNDO_BOXSPACING}, KindCase{UNDO_CHANGE, IDS_UNDO_BOXSIZE},
                      KindCase{UNDO_CHANGE, IDS_UNDO_FIELDARRANGING}, KindCase{UNDO_TEXTONLY, IDS_UNDO_AUTOREDRAW},
                      KindCase{UNDO_FORMAT, IDS_UNDO_FORMATPASTE}));

TEST_F(UndoTest, NothingToUndoIsGrayed)
{
    UNDO_Reset();
    // Spelled out instead of read with RES_String, so the resource itself is checked. The
    // ampersand marks the underlined letter and the tab sets off the shortcut.
    EXPECT_EQ(undoText(), "Nothing to &Undo\tAlt+Bksp");
    EXPECT_FALSE(undoEnabled());
    EXPECT_FALSE(command(IDM_UNDO));
    // An empty journal counts as 0, which is neither an undo text nor a redo text.
    EXPECT_EQ(UNDO_HeaderCounter(), 0);
}

}  // namespace

namespace {

// Compares saved files instead of snapshots, so a difference that shows only in what is written to
// disk is caught too.
TEST_F(UndoTest, ACutUndoneAndSavedDumpsAsTheChartBeforeTheCut)
{
    buildStaff();
    tc.label("Draft", RECT{100, 2800, 100 + 480, 2800 + 160});
    tc.line(KIND_AUXLINE, {{0, 0}, {10, 10}}, sue, bob);
    layout();
    std::string dir = TEST_MakeDir("cutundo");
    ASSERT_EQ(CHF_WriteChart(doc, dir + "/before.qln"), 0);
    // Max has people under him and Bob has a line ending on him, so the undo has to restore both
    // the tree and a drawn line.
    select({max, bob});
    ASSERT_TRUE(command(IDM_CUT));
    ASSERT_TRUE(command(IDM_UNDO));
    ASSERT_EQ(CHF_WriteChart(doc, dir + "/after.qln"), 0);
    std::string before = EDT_QlntoolDump(dir + "/before.qln");
    // Two empty dumps would also be equal, so the first must be seen to hold boxes before the
    // comparison counts.
    EXPECT_NE(before.find("box id="), std::string::npos);
    EXPECT_EQ(EDT_QlntoolDump(dir + "/after.qln"), before);
}

}  // namespace
