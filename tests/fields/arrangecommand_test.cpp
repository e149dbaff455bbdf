// The Box menu's Arrange Fields and Define Fields on the running editor:
// several boxes arranged at once, the undo entry, Undo and Redo.
#include <gtest/gtest.h>

#include "doc/document.h"
#include "fields/arrangefields.h"
#include "fields/definefields.h"
#include "fields/fieldlist.h"
#include "layout/updatepass.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/resource.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "shell/startup.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/fields/editorfixture.h"
#include "tests/testchart/snapshot.h"

namespace {

// Runs two Box menu commands end to end, with a script standing in for the user inside each
// dialog. A test that opens a dialog queues its script with TS_AnswerDialog first and only then
// issues the command, because the dialog runs inside that call. Chart snapshots taken before and
// after show what changed, and the undo text shows what was recorded. titleAbove is the shared
// drag, and its IDOK return lets it serve as a whole script by itself.
class FieldCommands : public EditorTest {
protected:
    // Title dragged from inside the box to above it.
    static int titleAbove(HWND dlg)
    {
        HWND inside = ARRF_ListWindow(dlg, ARRF_INSIDE), above = ARRF_ListWindow(dlg, ARRF_ABOVE);
        // Gap 1 is the top edge of the second line, Title, so half a line further down hits that
        // line itself.
        int y = FLST_GapY(inside, 1) + FLST_LineHeight(inside) / 2;
        TD_Mouse(inside, WM_LBUTTONDOWN, 20, y, MK_LBUTTON);
        TD_Mouse(above, WM_MOUSEMOVE, 20, 2, MK_LBUTTON);
        TD_Mouse(above, WM_LBUTTONUP, 20, 2, 0);
        TD_Pump();
        return IDOK;
    }
};

}  // namespace

TEST_F(FieldCommands, ArrangeFieldsChangesEverySelectedBoxAndUndoesAsOne)
{
    select({a, b});
    std::string before = TC_Snapshot(doc);
    // Cleared so that the level of 2 read further down comes from the command.
    DOC_Set(doc, DF_changeLevel, 0);
    TS_AnswerDialog(IDD_ARRANGEFIELDS, titleAbove);
    ASSERT_TRUE(command(IDM_ARRANGEFIELDS));
    for (ObjRef box : {a, b}) {
        EXPECT_EQ(FPOS_ABOVE, FLD_EntryByte(box, 2, LE_POSITION));
        EXPECT_GT(OBJ_Get(box, OF_textHeightAbove), 0);
    }
    // The box top was not selected, so its Title stays inside.
    EXPECT_EQ(FPOS_INSIDE, FLD_EntryByte(top, 2, LE_POSITION));
    EXPECT_EQ(2, DOC_Get(doc, DF_changeLevel));
    EXPECT_EQ(RES_String(IDS_UNDO_FIELDARRANGING), undoText());
    std::string after = TC_Snapshot(doc);
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(before, TC_Snapshot(doc));
    EXPECT_EQ(RES_String(IDS_REDO_FIELDARRANGING), undoText());
    // The same command now redoes, because the first Undo turned the entry into its reverse.
    ASSERT_TRUE(command(IDM_UNDO));
    EXPECT_EQ(after, TC_Snapshot(doc));
}

TEST_F(FieldCommands, CancelLeavesEveryBoxAsItWas)
{
    select({a, b});
    std::string before = TC_Snapshot(doc);
    TS_AnswerDialog(IDD_ARRANGEFIELDS, [](HWND dlg) {
        // The IDOK from the drag is dropped; the script ends the dialog with IDCANCEL after the
        // lines have already moved.
        titleAbove(dlg);
        return IDCANCEL;
    });
    command(IDM_ARRANGEFIELDS);
    EXPECT_EQ(before, TC_Snapshot(doc));
    EXPECT_EQ(RES_String(IDS_UNDO_NOTHING), undoText());
}

TEST_F(FieldCommands, ArrangeFieldsWithoutABoxSelectedOnlyBeeps)
{
    SEL_Clear(chart, true);
    std::string before = TC_Snapshot(doc);
    size_t shown = TS_Journal().size();
    EXPECT_EQ(0, ARRF_Command(main));
    EXPECT_EQ(before, TC_Snapshot(doc));
    EXPECT_EQ(shown, TS_Journal().size());   // no dialog
}

TEST_F(FieldCommands, DefineFieldsFromTheBoxMenu)
{
    TS_AnswerDialog(IDD_DEFINEFIELDS, [](HWND dlg) {
        PLT_ControlType(GetDlgItem(dlg, DEFF_ID_NAME), "Phone");
        TD_Pump();
        SendMessage(dlg, WM_COMMAND, DEFF_ID_ADD, 0);
        TD_Pump();
        return IDOK;
    });
    ASSERT_TRUE(command(IDM_DEFINEFIELDS));
    EXPECT_EQ(3, FLD_Count(doc));
    EXPECT_EQ("Phone", FLD_Name(doc, 3));
    // Adding a field extends the stored values to three and leaves the first one alone.
    EXPECT_EQ("Bo", FLD_Value(a, 1));
    EXPECT_EQ(3, FLD_ValueCount(a));
}
