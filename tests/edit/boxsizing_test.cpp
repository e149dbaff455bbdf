// Automatic Box Sizing and Automatic Redraw.
#include <gtest/gtest.h>

#include <string>

#include "doc/document.h"
#include "edit/boxsizing.h"
#include "edit/interaction.h"
#include "layout/updatepass.h"
#include "platform/dialog.h"
#include "platform/paint.h"
#include "platform/testscript.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/undo.h"
#include "tests/edit/editfixture.h"

namespace {

// Tests the box sizing dialog and the Automatic Redraw command through the editor's own menu
// commands. Each test queues its scripted answers first, then runs the command, then reads the
// rules word, the undo state and the change level. The answers must be queued before the command
// because the dialog or message is answered while the command runs. SetUp builds the fixture
// chart, whose rules word starts as 0x8181.
class BoxSizingTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        buildFixtureWithUndo();
    }
    // The cast keeps the low 16 bits, so a word with its top bit set, such as 0x8181, compares
    // equal to the unsigned constant.
    WORD rules() { return (WORD)DOC_Get(doc, DF_sizingRules); }
    static int width(ObjRef b) { return (int)(OBJ_Bounds(b).right - OBJ_Bounds(b).left); }
};

TEST_F(BoxSizingTest, TheDialogShowsTheRulesWord)
{
    // The low byte holds the width rule and the high byte the height rule; in each, bit 0x80 is
    // the managers' check box. So 0x0083 reads as width 3 with managers on, height 0 with managers
    // off.
    struct Shown {
        WORD rules;
        int width, height;
        bool managerWidths, managerHeights;
    };
    for (Shown s : {Shown{0x8181, 1, 1, true, true}, Shown{0x0302, 2, 3, false, false}, Shown{0x0083, 3, 0, true, false}}) {
        DOC_Set(doc, DF_sizingRules, s.rules);
        Shown seen{};
        TS_AnswerDialog(IDD_AUTOBOXSIZING, [&](HWND dlg) {
            for (int i = 0; i < 4; ++i) {
                if (IsDlgButtonChecked(dlg, SIZING_ID_WIDTH + i))
                    seen.width = i;
                if (IsDlgButtonChecked(dlg, SIZING_ID_HEIGHT + i))
                    seen.height = i;
            }
            seen.managerWidths = IsDlgButtonChecked(dlg, SIZING_ID_MANAGERWIDTH) != 0;
            seen.managerHeights = IsDlgButtonChecked(dlg, SIZING_ID_MANAGERHEIGHT) != 0;
            return IDCANCEL;
        });
        ASSERT_TRUE(command(IDM_AUTOBOXSIZING));
        EXPECT_EQ(seen.width, s.width) << s.rules;
        EXPECT_EQ(seen.height, s.height) << s.rules;
        EXPECT_EQ(seen.managerWidths, s.managerWidths) << s.rules;
        EXPECT_EQ(seen.managerHeights, s.managerHeights) << s.rules;
        EXPECT_EQ(rules(), s.rules);   // Cancel changes nothing
    }
    // None of the three cancelled rounds may touch the undo state or mark the document as changed.
    EXPECT_EQ(UNDO_Kind(), UNDO_CLEAR);
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 0);
}

TEST_F(BoxSizingTest, NewRulesLayTheChartOutAndResetTheJournal)
{
    ObjRef a1 = box("A1"), a2 = box("A2");
    FLD_SetValue(a1, 1, "A much longer name than the others");
    layout();
    // This holds before the new rules apply, so the later difference in width can only come from
    // Fit To Text.
    ASSERT_EQ(width(a1), width(a2));   // equal within levels
    TS_AnswerDialog(IDD_AUTOBOXSIZING, [](HWND dlg) {
        SendMessage(dlg, WM_COMMAND, SIZING_ID_WIDTH + 3, 0);      // Fit To Text
        SendMessage(dlg, WM_COMMAND, SIZING_ID_HEIGHT + 0, 0);     // Equal Throughout Chart
        // Sending the command toggles the box, which 0x8181 had on. The height byte goes from 0x81
        // to 0x00 while the width byte keeps its 0x80 and becomes 0x83.
        SendMessage(dlg, WM_COMMAND, SIZING_ID_MANAGERHEIGHT, 0);  // off
        return IDOK;
    });
    ASSERT_TRUE(command(IDM_AUTOBOXSIZING));
    EXPECT_EQ(rules(), 0x0083);
    EXPECT_GT(width(a1), width(a2));
    EXPECT_EQ(UNDO_Kind(), UNDO_NOTHING);
    EXPECT_EQ(undoText(), "Nothing to &Undo\tAlt+Bksp");
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
}

TEST_F(BoxSizingTest, RulesThatOverflowTheChartAreTakenBack)
{
    // Both bytes are 3, so each box fits its own text and the long name widens just one box.
    DOC_Set(doc, DF_sizingRules, 0x0303);
    for (int i = 0; i < 30; ++i)
        add(box("C"), "c" + std::to_string(i));
    add(box("C"), std::string(60, 'W'));
    layout();
    // Zero shows that the chart fits under the old rules, so the error further down is due to the
    // new ones.
    ASSERT_EQ(CHART_UpdatePass(chart, PASS_SKIP_PROPAGATE), 0);
    std::string before = snapshot();
    TS_AnswerMessage(IDS_ERR_CHARTSIZE, IDOK);
    TS_AnswerDialog(IDD_AUTOBOXSIZING, [](HWND dlg) {
        // Equal widths would stretch all the boxes to that of the sixty W's, which is more than
        // the chart can hold.
        SendMessage(dlg, WM_COMMAND, SIZING_ID_WIDTH, 0);   // Equal Throughout Chart
        return IDOK;
    });
    ASSERT_TRUE(command(IDM_AUTOBOXSIZING));
    EXPECT_EQ(TS_PendingAnswers(), 0);
    EXPECT_EQ(rules(), 0x0303);
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
    // The change level stays at 2 although the rules are taken back. The snapshot includes it, so
    // it is cleared before comparing.
    DOC_Set(doc, DF_changeLevel, 0);
    EXPECT_TRUE(snapshot() == before);   // every box as it was
}

TEST_F(BoxSizingTest, NoToTheManualChangesQuestionKeepsTheRules)
{
    DOC_Set(doc, DF_toolChange, 1);
    TS_AnswerDialog(IDD_AUTOBOXSIZING, [](HWND dlg) {
        SendMessage(dlg, WM_COMMAND, SIZING_ID_WIDTH + 2, 0);
        return IDOK;
    });
    // The question comes after the dialog is closed with OK, and No drops the rule just chosen.
    TS_AnswerMessage(IDS_ERR_MANUALCHANGES, IDNO);
    ASSERT_TRUE(command(IDM_AUTOBOXSIZING));
    EXPECT_EQ(rules(), 0x8181);
    EXPECT_EQ(UNDO_Kind(), UNDO_CLEAR);
}

// ---- Automatic Redraw ----

TEST_F(BoxSizingTest, AutomaticRedrawRemovesManualChangesAndCanBeUndone)
{
    ObjRef a = box("A");
    RECT r = OBJ_Bounds(a);
    OffsetRect(&r, 500, 300);
    OBJ_SetBounds(a, r);
    POINT rel = OBJ_Point(a, OF_relOffset);
    // The bounds and the relative offset move by the same amount, so the box is displaced
    // consistently, as by a manual change.
    OBJ_SetPoint(a, OF_relOffset, POINT{rel.x + 500, rel.y + 300});
    DOC_Set(doc, DF_toolChange, 1);
    std::string moved = snapshot();
    TS_AnswerMessage(IDS_ERR_MANUALCHANGES, IDYES);
    ASSERT_TRUE(command(IDM_AUTOREDRAW));
    EXPECT_EQ(TS_PendingAnswers(), 0);
    EXPECT_FALSE(snapshot() == moved);
    // r already holds the moved position, so 500 less is where the layout had put the box.
    EXPECT_EQ(OBJ_Bounds(a).left, r.left - 500);
    EXPECT_EQ(undoText(), "&Undo Automatic Redraw\tAlt+Bksp");
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(OBJ_Bounds(a).left, r.left);
    EXPECT_EQ(undoText(), "Redo (&u) Automatic Redraw\tAlt+Bksp");
}

TEST_F(BoxSizingTest, AutomaticRedrawOfAnOutlineKeepsItsChangeLevel)
{
    DOC_Set(doc, DF_fileFormat, FORMAT_OUTLINE);
    ASSERT_TRUE(command(IDM_AUTOREDRAW));
    // An outline document stays at level 0 where a chart goes to 2, yet the redraw can still be
    // undone.
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 0);
    EXPECT_EQ(undoText(), "&Undo Automatic Redraw\tAlt+Bksp");
}

}  // namespace
