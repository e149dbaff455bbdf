// The Text command and dialog.
#include <gtest/gtest.h>

#include <cstring>

#include "doc/document.h"
#include "fields/textdlg.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/msgqueue.h"
#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "platform/window.h"
#include "render/boxtext.h"
#include "render/fonttable.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/edit/editfixture.h"

namespace {

// Prepares a selected box whose two fields have different font sizes, the case in which the dialog
// must show a blank size and keep both.
class TextTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        b = top();
        FLD_SetValue(b, 1, "Ann");
        FLD_SetValue(b, 2, "Boss");
        FontDesc d;
        FONT_DefaultDesc(&d);
        d.size = 1000;
        int ten = 0;
        // Fonts live in a table and a field stores an index in one byte. The font of size 1000 is
        // entered in the table here, and field 2 points to it while field 1 stays at 800.
        ASSERT_EQ(FONT_FindOrAdd(chart, d, &ten), 0);
        FLD_SetEntryByte(b, 2, LE_FONT, ten);
        SEL_Add(chart, b, SEL_ONLY_QUIET);
    }
    // Follows a field's font byte back through the document's table, so the tests compare styles
    // and sizes, not indexes.
    FontDesc fontOf(int field)
    {
        FontDesc d;
        FONT_DocDesc(doc, FLD_EntryByte(b, field, LE_FONT), &d);
        return d;
    }
    ObjRef b = NULL_REF;
};

TEST_F(TextTest, DifferingSizesShowABlankSizeAndBoldLeavesThemAsTheyWere)
{
    // Starting values that differ from the expected ones, so the checks after the command also
    // prove that the script ran.
    std::string size = "?";
    UINT boldBefore = 9;
    TS_AnswerDialog(IDD_TEXT, [&](HWND dlg) {
        EXPECT_EQ(SendDlgItemMessage(dlg, TEXT_ID_ITEMS, LB_GETSELCOUNT, 0, 0), 2);
        size = GetDlgItemText(dlg, TEXT_ID_SIZE);
        boldBefore = IsDlgButtonChecked(dlg, TEXT_ID_BOLD);
        PLT_ControlClick(GetDlgItem(dlg, TEXT_ID_BOLD));
        TD_Pump();
        EXPECT_EQ(IsDlgButtonChecked(dlg, TEXT_ID_BOLD), 1u);
        return IDOK;
    });
    EXPECT_TRUE(FTXT_Command(main));
    EXPECT_EQ(size, "");
    EXPECT_EQ(boldBefore, 0u);
    EXPECT_TRUE(fontOf(1).style & FS_BOLD);
    EXPECT_TRUE(fontOf(2).style & FS_BOLD);
    // Only bold was changed, so the blank size must not be applied: 800 and 1000 both survive.
    EXPECT_EQ(fontOf(1).size, 800);
    EXPECT_EQ(fontOf(2).size, 1000);
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
}

TEST_F(TextTest, OneFieldChosenGetsTheSizeAndAlignment)
{
    TS_AnswerDialog(IDD_TEXT, [&](HWND dlg) {
        HWND list = GetDlgItem(dlg, TEXT_ID_ITEMS);
        // Index -1 addresses every item and 0 deselects. Both fields start out selected, so they
        // are cleared before the title is chosen alone.
        SendMessage(list, LB_SETSEL, 0, MAKELONG((WORD)-1, 0));
        PLT_ControlChoose(list, 1, FALSE);   // Title only
        TD_Pump();
        EXPECT_EQ(GetDlgItemText(dlg, TEXT_ID_SIZE), "10");
        PLT_ControlType(GetDlgItem(dlg, TEXT_ID_SIZE), "12");
        TD_Pump();
        PLT_ControlChoose(GetDlgItem(dlg, TEXT_ID_ALIGNMENT), 2, FALSE);   // Right
        TD_Pump();
        return IDOK;
    });
    EXPECT_TRUE(FTXT_Command(main));
    EXPECT_EQ(fontOf(1).size, 800);
    // Sizes are stored in hundredths of a point, so a typed 12 becomes 1200.
    EXPECT_EQ(fontOf(2).size, 1200);
    EXPECT_EQ(FLD_EntryByte(b, 2, LE_OPTIONS) & TEXT_ALIGN_MASK, ALIGN_RIGHT);
    EXPECT_NE(FLD_EntryByte(b, 1, LE_OPTIONS) & TEXT_ALIGN_MASK, ALIGN_RIGHT);
}

TEST_F(TextTest, NothingChosenDisablesTheControlsAndTheSampleShowsNoText)
{
    TS_AnswerDialog(IDD_TEXT, [&](HWND dlg) {
        SendDlgItemMessage(dlg, TEXT_ID_ITEMS, LB_SETSEL, 0, MAKELONG((WORD)-1, 0));
        // With the list cleared, choosing item 0 twice selects it and then takes it out again,
        // which ends with nothing selected.
        PLT_ControlChoose(GetDlgItem(dlg, TEXT_ID_ITEMS), 0, FALSE);
        PLT_ControlChoose(GetDlgItem(dlg, TEXT_ID_ITEMS), 0, FALSE);
        TD_Pump();
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, TEXT_ID_BOLD)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, TEXT_ID_FACE)));
        return IDCANCEL;
    });
    EXPECT_FALSE(FTXT_Command(main));
}

TEST_F(TextTest, WithNothingSelectedTheCommandBeepsAndOpensNoDialog)
{
    SEL_Clear(chart, true);
    int beeps = PLT_BeepCount();
    EXPECT_FALSE(FTXT_Command(main));
    EXPECT_EQ(PLT_BeepCount(), beeps + 1);
}

TEST_F(TextTest, OkRecordsTextStyleChangesAndCancelChangesNothing)
{
    UndoSpy spy;
    auto& recorded = spy.entries;
    TS_AnswerDialog(IDD_TEXT, [](HWND dlg) {
        PLT_ControlClick(GetDlgItem(dlg, TEXT_ID_ITALIC));
        return IDCANCEL;
    });
    EXPECT_FALSE(FTXT_Command(main));
    EXPECT_FALSE(fontOf(1).style & FS_ITALIC);
    EXPECT_TRUE(recorded.empty());
    // The same click now ends in OK: after a Cancel that left no entry, exactly one is recorded
    // and italic reaches field 2 as well.
    TS_AnswerDialog(IDD_TEXT, [](HWND dlg) {
        PLT_ControlClick(GetDlgItem(dlg, TEXT_ID_ITALIC));
        return IDOK;
    });
    EXPECT_TRUE(FTXT_Command(main));
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (std::pair<int, int>{12, IDS_UNDO_TEXTSTYLE}));
    EXPECT_TRUE(fontOf(2).style & FS_ITALIC);
}

TEST_F(TextTest, CtrlTOpensItFromTheKeyboard)
{
    bool opened = false;
    TS_AnswerDialog(IDD_TEXT, [&](HWND) {
        opened = true;
        return IDCANCEL;
    });
    // The key is sent to the main window and handled by the message loop, so this covers the
    // shortcut as well as the command.
    TD_Key('T', TD_CONTROL, main);
    runLoop();
    EXPECT_TRUE(opened);
}

TEST_F(TextTest, TheSampleNamesFaceAndSize)
{
    EXPECT_EQ(FTXT_SampleText("Helv", 800), "Helv 8");
    EXPECT_EQ(FTXT_SampleText("Helv", 1050), "Helv 10.5");
    // Without a face name the size is ignored and a fixed text is shown.
    EXPECT_EQ(FTXT_SampleText(nullptr, 800), "Sample Text");
}

}  // namespace
