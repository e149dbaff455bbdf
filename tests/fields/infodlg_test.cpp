// Enter Information: lines, scrolling, keys, View Information, storing back.
#include <gtest/gtest.h>

#include <string>

#include "doc/document.h"
#include "edit/interaction.h"
#include "edit/routes.h"
#include "fields/infodlg.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/memory.h"
#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/edit/editfixture.h"

namespace {

// Gives the tests one box with values in fields 1 and 2, and runs the modal dialog from a script.
// Checks inside the script see the open dialog; checks after run see what was stored.
class InfoTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        b = top();
        FLD_SetValue(b, 1, "Ann");
        FLD_SetValue(b, 2, "Boss");
    }
    void fields(int n)
    {
        // Adds fields up to n and removes none. Each new name takes the next number, so a chart
        // with two fields gets "Field 3" next.
        while (FLD_Count(doc) < n)
            FLD_Add(doc, ("Field " + std::to_string(FLD_Count(doc) + 1)).c_str());
    }
    // Runs Enter Information for the box with a script; answers its result.
    int run(std::function<int(HWND)> script, int flags = 0)
    {
        // The answer is queued first because INFO_EnterInformation runs the dialog before it
        // returns. Its result is the change level: 0, 1 or 2 in the tests below.
        TS_AnswerDialog(IDD_ENTERINFO, std::move(script));
        return INFO_EnterInformation(main, chart, b, flags);
    }
    HWND edit(HWND dlg, int line) { return GetDlgItem(dlg, INFO_ID_EDIT + line); }
    // Reads the control's own style bit, so the answer does not depend on whether the dialog
    // around it is visible.
    bool shown(HWND w) { return (GetWindowStyle(w) & WS_VISIBLE) != 0; }
    ObjRef b = NULL_REF;
};

TEST_F(InfoTest, FourFieldsShowFourLinesAndNoScrollBar)
{
    fields(4);
    int visible = 0;
    bool scroll = true;
    std::string label;
    run([&](HWND dlg) {
        for (int i = 0; i < INFO_LINES; ++i)
            visible += shown(edit(dlg, i));
        scroll = shown(GetDlgItem(dlg, INFO_ID_SCROLL));
        label = GetDlgItemText(dlg, INFO_ID_LABEL + 2);
        return IDCANCEL;
    });
    EXPECT_EQ(visible, 4);
    EXPECT_FALSE(scroll);
    EXPECT_EQ(label, "Field 3:");
}

TEST_F(InfoTest, TwelveFieldsShowTenLinesAndScrollOneToThree)
{
    fields(12);
    int visible = 0;
    DWORD range = 0;
    run([&](HWND dlg) {
        for (int i = 0; i < INFO_LINES; ++i)
            visible += shown(edit(dlg, i));
        EXPECT_TRUE(shown(GetDlgItem(dlg, INFO_ID_SCROLL)));
        // The low word is the minimum and the high word the maximum. Twelve fields on ten lines
        // leave 12 - 10 + 1 = 3 places for the first visible field, so the range is 1 to 3.
        range = (DWORD)SendDlgItemMessage(dlg, INFO_ID_SCROLL, SBM_GETRANGE, 0, 0);
        return IDCANCEL;
    });
    EXPECT_EQ(visible, 10);
    EXPECT_EQ(LOWORD(range), 1);
    EXPECT_EQ(HIWORD(range), 3);
}

TEST_F(InfoTest, TypingInLineTenThenDownScrollsByOneAndKeepsTheText)
{
    fields(12);
    // Field 11 starts just below the ten visible lines, so its value can appear only through
    // scrolling.
    FLD_SetValue(b, 11, "eleven");
    DOC_Set(doc, DF_changeLevel, 0);
    int level = run([&](HWND dlg) {
        HWND last = edit(dlg, 9);
        SetFocus(last);
        PLT_ControlType(last, "typed ten");
        // Down on the last line moves the fields, not the focus: the position goes from 1 to 2,
        // line index 9 now shows field 11, and the text typed for field 10 moves up to index 8.
        TD_Key(VK_DOWN, 0, last);
        TD_Pump();
        EXPECT_EQ(SendDlgItemMessage(dlg, INFO_ID_SCROLL, SBM_GETPOS, 0, 0), 2);
        EXPECT_EQ(GetWindowText(last), "eleven");
        EXPECT_EQ(GetWindowText(edit(dlg, 8)), "typed ten");
        EXPECT_EQ(GetDlgItemText(dlg, INFO_ID_LABEL + 9), "Field 11:");
        EXPECT_EQ(GetFocus(), last);
        return IDOK;
    });
    EXPECT_EQ(level, 1);
    EXPECT_EQ(FLD_Value(b, 10), "typed ten");
    EXPECT_EQ(FLD_Value(b, 11), "eleven");
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 1);
}

TEST_F(InfoTest, TabAndShiftTabWalkTheLinesAndLeaveAtTheEnds)
{
    fields(12);
    run([&](HWND dlg) {
        SetFocus(edit(dlg, 0));
        TD_Key(VK_TAB, TD_SHIFT, edit(dlg, 0));
        TD_Pump();
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDCANCEL));
        SetFocus(edit(dlg, 0));
        TD_Key(VK_TAB, 0, edit(dlg, 0));
        TD_Pump();
        EXPECT_EQ(GetFocus(), edit(dlg, 1));
        // Ctrl+End scrolls to position 3, which puts field 12 on the last line; Tab from there has
        // no further field and goes on to the picture name.
        TD_Key(VK_END, TD_CONTROL, edit(dlg, 1));
        TD_Pump();
        EXPECT_EQ(GetFocus(), edit(dlg, 9));
        EXPECT_EQ(SendDlgItemMessage(dlg, INFO_ID_SCROLL, SBM_GETPOS, 0, 0), 3);
        TD_Key(VK_TAB, 0, edit(dlg, 9));
        TD_Pump();
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, INFO_ID_PICTURENAME));
        SetFocus(edit(dlg, 9));
        TD_Key(VK_PRIOR, 0, edit(dlg, 9));
        TD_Pump();
        EXPECT_EQ(SendDlgItemMessage(dlg, INFO_ID_SCROLL, SBM_GETPOS, 0, 0), 1);
        TD_Key(VK_HOME, TD_CONTROL, edit(dlg, 9));
        TD_Pump();
        EXPECT_EQ(GetFocus(), edit(dlg, 0));
        return IDCANCEL;
    });
}

TEST_F(InfoTest, ProtectedChartShowsViewInformationReadOnly)
{
    DOC_Set(doc, DF_protectedFlag, 1);
    std::string caption;
    bool okEnabled = true;
    DWORD style = 0;
    std::string line;
    int level = run([&](HWND dlg) {
        // The status line is read while the dialog is open, since it is empty again once the
        // dialog has closed.
        line = status();
        caption = GetWindowText(dlg);
        okEnabled = IsWindowEnabled(GetDlgItem(dlg, IDOK)) != 0;
        style = GetWindowStyle(edit(dlg, 0));
        // Enter chooses OK, which acts as Cancel.
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        return IDCANCEL;
    });
    EXPECT_EQ(caption, "View Information");
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(FLD_Value(b, 1), "Ann");
    EXPECT_EQ(line, "View Information; for HELP, press [F1]");
    EXPECT_EQ(status(), "");
}

TEST_F(InfoTest, AValueOf256IsKeptAndThe257thCannotBeTyped)
{
    std::string full(256, 'x');
    run([&](HWND dlg) {
        // The typed text is 257 characters long; the final y is refused and the 256 before it are
        // stored.
        PLT_ControlType(edit(dlg, 1), full + "y");
        EXPECT_EQ(GetWindowText(edit(dlg, 1)).size(), 256u);
        return IDOK;
    });
    EXPECT_EQ(FLD_Value(b, 2), full);
}

TEST_F(InfoTest, AnUntouchedLongerValueIsNeverCut)
{
    // Field 2 holds 300 characters, more than a line lets the user type, and only field 1 is
    // edited. Storing back must leave the untouched field whole, not write a version cut to 256.
    std::string longer(300, 'L');
    FLD_SetValue(b, 2, longer.c_str());
    run([&](HWND dlg) {
        PLT_ControlType(edit(dlg, 0), "Anne");
        return IDOK;
    });
    EXPECT_EQ(FLD_Value(b, 1), "Anne");
    EXPECT_EQ(FLD_Value(b, 2), longer);
}

TEST_F(InfoTest, APictureNameRaisesTheChangeLevelToTwo)
{
    DOC_Set(doc, DF_changeLevel, 0);
    int level = run([&](HWND dlg) {
        PLT_ControlType(GetDlgItem(dlg, INFO_ID_PICTURENAME), "/tmp/ann.bmp");
        CheckDlgButton(dlg, INFO_ID_SHOWPICTURE, 1);
        return IDOK;
    });
    // A text change alone gives level 1, as in the scrolling test; a picture name gives 2.
    EXPECT_EQ(level, 2);
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
    EXPECT_EQ(OBJ_Get(b, OF_showFlags) & 1, 1);
    BlockRef name = OBJ_Block(b, OF_pictureName);
    ASSERT_NE(name, NULL_REF);
    EXPECT_STREQ((const char*)HEAP_View(name), "/tmp/ann.bmp");
    // Twelve characters and the terminating zero make 13.
    EXPECT_EQ(OBJ_Get(b, OF_pictureNameLength), 13);
    // Emptied, the name's block goes.
    run([&](HWND dlg) {
        SetWindowText(GetDlgItem(dlg, INFO_ID_PICTURENAME), "x");
        PLT_ControlType(GetDlgItem(dlg, INFO_ID_PICTURENAME), "");
        return IDOK;
    });
    EXPECT_EQ(OBJ_Block(b, OF_pictureName), NULL_REF);
    EXPECT_EQ(OBJ_Get(b, OF_pictureNameLength), 0);
}

TEST_F(InfoTest, OkRecordsInformationEnteringAndANewBoxRecordsNothing)
{
    UndoSpy spy;
    auto& recorded = spy.entries;
    // The script edits nothing, yet OK still records one entry; Cancel and the INFO_NEW_BOX run
    // leave the count at one.
    run([](HWND) { return IDOK; });
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (std::pair<int, int>{12, IDS_UNDO_INFORMATION}));
    run([](HWND) { return IDCANCEL; });
    EXPECT_EQ(recorded.size(), 1u);
    run([](HWND) { return IDOK; }, INFO_NEW_BOX);
    EXPECT_EQ(recorded.size(), 1u);
}

TEST_F(InfoTest, TheMenuCommandOpensItForTheCurrentBox)
{
    clickBox(b);
    answerInfo("From the menu");
    TD_Command(main, IDM_ENTERINFO);
    TD_Pump();
    EXPECT_EQ(FLD_Value(b, 1), "From the menu");
    answerInfo("From Enter");
    TD_Key(VK_RETURN, 0, main);
    runLoop();
    EXPECT_EQ(FLD_Value(b, 1), "From Enter");
}

TEST(InfoLabel, ALabelTooWideLosesCharactersFromItsEnd)
{
    // At 10 units a character, "Depar:" is 6 x 10 = 60 and just fits. The colon counts towards the
    // width but is kept even at width 0.
    auto measure = [](const std::string& s) { return (int)s.size() * 10; };
    EXPECT_EQ(INFO_FitLabel("Name", 100, measure), "Name:");
    EXPECT_EQ(INFO_FitLabel("Department", 60, measure), "Depar:");
    EXPECT_EQ(INFO_FitLabel("Department", 0, measure), ":");
}

}  // namespace

namespace {

TEST_F(InfoTest, InformationEnteringIsUndoneWithTheValuesItReplaced)
{
    SEL_Add(chart, b, SEL_ONLY_QUIET);
    run([&](HWND dlg) {
        PLT_ControlType(edit(dlg, 1), "Chief");
        return IDOK;
    });
    EXPECT_EQ(FLD_Value(b, 2), "Chief");
    EXPECT_EQ(undoText(), "&Undo Information Entering\tAlt+Bksp");
    ASSERT_TRUE(command(IDM_UNDO));
    // The box is looked up again instead of using b, so the checks do not rely on undo keeping the
    // same object.
    ObjRef t = top();
    EXPECT_EQ(FLD_Value(t, 2), "Boss");
    EXPECT_EQ(FLD_Value(t, 1), "Ann");
}

}  // namespace

namespace {

TEST_F(InfoTest, NoMemoryForTheWorkingBlockSaysSoAndOpensNothing)
{
    TS_AnswerMessage(IDS_ERR_MEMORY, IDOK);
    // The first allocation after this fails; passing 0 afterwards ends the simulated shortage.
    MEM_FailNth(1);
    EXPECT_EQ(INFO_EnterInformation(main, chart, b, 0), 0);
    MEM_FailNth(0);
    // No answer left means the memory message was shown; the journal then proves the dialog was
    // not.
    EXPECT_EQ(TS_PendingAnswers(), 0);
    for (const TS_Entry& e : TS_Journal())
        EXPECT_NE(e.number, IDD_ENTERINFO);
    EXPECT_EQ(FLD_Value(b, 1), "Ann");
}

}  // namespace
