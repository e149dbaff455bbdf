// Define Fields: the working list, applying it with the values kept in the
// right boxes, the dialog's button states and questions, Rename Field.
#include <gtest/gtest.h>

#include "doc/document.h"
#include "fields/definefields.h"
#include "layout/updatepass.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/records.h"
#include "tests/fields/fieldsfixture.h"

namespace {

// Tests Define Fields at two levels: directly on the working list, and through the dialog with
// scripted input. DEFF_Begin copies the chart's field names, edits change only that copy, and
// DEFF_Apply carries them out on the chart, which is why Cancel can leave the chart alone. In
// dialog tests the answers to the nested dialogs and questions are queued before run, which
// returns 1 when the changes were applied and 0 when they were not. Every box starts with a
// distinct Title value, so a value that ends up in the wrong box or field shows.
class DefineFields : public FieldsTest {
protected:
    void SetUp() override
    {
        FieldsTest::SetUp();
        for (ObjRef b : {T, S, A, A1, A2, B, C, C1})
            FLD_SetValue(b, 2, ("title of " + FLD_Value(b, 1)).c_str());
    }
    static bool enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }
    static std::vector<int> selected(HWND dlg)
    {
        std::vector<int> out;
        // LB_GETSEL gives a negative result on error, so only results above zero count as
        // selected.
        for (int i = 0, n = (int)SendDlgItemMessage(dlg, DEFF_ID_LIST, LB_GETCOUNT, 0, 0); i < n; ++i)
            if (SendDlgItemMessage(dlg, DEFF_ID_LIST, LB_GETSEL, (WPARAM)i, 0) > 0)
                out.push_back(i);
        return out;
    }
    static std::vector<std::string> lines(HWND dlg)
    {
        std::vector<std::string> out;
        for (int i = 0, n = (int)SendDlgItemMessage(dlg, DEFF_ID_LIST, LB_GETCOUNT, 0, 0); i < n; ++i)
            out.push_back(SendDlgItemMessageGetText(dlg, DEFF_ID_LIST, LB_GETTEXT, (WPARAM)i));
        return out;
    }
    static void type(HWND dlg, const std::string& text)
    {
        PLT_ControlType(GetDlgItem(dlg, DEFF_ID_NAME), text);
        // Pumping lets the dialog react to the new text before the script looks at its buttons.
        TD_Pump();
    }
    static void choose(HWND dlg, int line)
    {
        // Choosing another line adds to the selection, so choosing 0 and then 1 leaves both
        // selected.
        PLT_ControlChoose(GetDlgItem(dlg, DEFF_ID_LIST), line, FALSE);
        TD_Pump();
    }
    static void press(HWND dlg, int id)
    {
        // The command goes straight to the dialog even when the button is disabled, so the dialog
        // must do its own checking.
        SendMessage(dlg, WM_COMMAND, (WPARAM)id, MAKELONG(GetDlgItem(dlg, id), BN_CLICKED));
        TD_Pump();
    }
    int run() { return DEFF_Run(tc.owner, tc.chart, nullptr); }
};

}  // namespace

TEST_F(DefineFields, AddedRenamedAndDeletedFieldsKeepEveryValueInItsBox)
{
    DEFF_Work w;
    DEFF_Begin(&w, tc.doc);
    EXPECT_EQ(2, w.chartFields);
    EXPECT_EQ("-Name", DEFF_LineText(w, 0));
    // The blanks around the name are trimmed, and the result is the index of the new entry, 2
    // after the chart's own two.
    int phone = DEFF_Add(&w, "  Phone ");
    ASSERT_EQ(2, phone);
    // The leading mark is "-" for a field with values and a blank for one without; a new field has
    // none.
    EXPECT_EQ(" Phone", DEFF_LineText(w, phone));
    ASSERT_EQ(0, DEFF_Rename(&w, 1, "Role"));
    EXPECT_EQ("-Role", DEFF_LineText(w, 1));   // the marker of its old line
    DEFF_Delete(&w, 0);
    EXPECT_TRUE(DEFF_RenamesOrDeletes(w));
    // Cleared so that the 1 read at the end comes from applying the changes.
    DOC_Set(tc.doc, DF_changeLevel, 0);
    ASSERT_EQ(0, DEFF_Apply(&w, tc.chart, nullptr));
    EXPECT_EQ((std::vector<std::string>{"Role", "Phone"}), fieldNames());
    for (ObjRef b : {T, A1, C1}) {
        EXPECT_EQ(2, FLD_ValueCount(b));
        // With Name gone, the renamed Title becomes field 1 and brings its values along; Phone is
        // field 2, empty and hidden.
        EXPECT_EQ(0u, FLD_Value(b, 1).find("title of "));
        EXPECT_EQ("", FLD_Value(b, 2));
        EXPECT_EQ(FPOS_HIDDEN, FLD_EntryByte(b, 2, LE_POSITION));
    }
    EXPECT_EQ("title of A1", FLD_Value(A1, 1));
    EXPECT_EQ(1, DOC_Get(tc.doc, DF_changeLevel));
}

TEST_F(DefineFields, TheObserverHearsOfEachFieldAddedAndDeleted)
{
    struct Heard {
        std::vector<int> added, deleted;
    } heard;
    DEFF_Observer obs;
    obs.context = &heard;
    // The callbacks capture nothing and reach the recording lists through the context pointer.
    obs.added = [](void* c, int f) { static_cast<Heard*>(c)->added.push_back(f); };
    obs.deleted = [](void* c, int f) { static_cast<Heard*>(c)->deleted.push_back(f); };
    DEFF_Work w;
    DEFF_Begin(&w, tc.doc);
    DEFF_Add(&w, "Phone");
    DEFF_Add(&w, "Room");
    DEFF_Delete(&w, 0);
    DEFF_Delete(&w, 1);
    ASSERT_EQ(0, DEFF_Apply(&w, tc.chart, &obs));
    // The numbers 3 and 4 show that both old fields were still there when the new ones were added.
    EXPECT_EQ((std::vector<int>{3, 4}), heard.added);
    // Deletion runs from the highest number down, so the fields still to go keep their numbers.
    // The other way round, Title would have become field 1 and been reported as 1.
    EXPECT_EQ((std::vector<int>{2, 1}), heard.deleted);
    EXPECT_EQ((std::vector<std::string>{"Phone", "Room"}), fieldNames());
}

TEST_F(DefineFields, AnAddedNameTakenBackLeavesTheChartAsItWas)
{
    DEFF_Work w;
    DEFF_Begin(&w, tc.doc);
    int room = DEFF_Add(&w, "Room");
    // Deleting an entry that was only added cancels it: its index stays usable, but it is no
    // longer listed, found by name or counted as a deletion.
    DEFF_Delete(&w, room);
    EXPECT_FALSE(DEFF_Listed(w, room));
    EXPECT_EQ(-1, DEFF_FindListed(w, "room"));
    EXPECT_FALSE(DEFF_RenamesOrDeletes(w));
    ASSERT_EQ(0, DEFF_Apply(&w, tc.chart, nullptr));
    EXPECT_EQ((std::vector<std::string>{"Name", "Title"}), fieldNames());
}

TEST_F(DefineFields, NamesAreComparedWithoutRegardToCaseAndLimited)
{
    DEFF_Work w;
    DEFF_Begin(&w, tc.doc);
    EXPECT_EQ(1, DEFF_FindListed(w, "TITLE"));
    // Even a field's own name in other case is refused as being in use.
    EXPECT_EQ(IDS_ERR_FIELDINUSE, DEFF_Rename(&w, 1, "TITLE"));
    EXPECT_EQ(IDS_ERR_FIELDINUSE, DEFF_Rename(&w, 1, "name"));
    // Add returns -1 for a name in use, for blanks only and for a name over 32 characters; exactly
    // 32 is accepted.
    EXPECT_EQ(-1, DEFF_Add(&w, "title"));
    EXPECT_EQ(-1, DEFF_Add(&w, "   "));
    EXPECT_EQ(-1, DEFF_Add(&w, std::string(33, 'x')));
    EXPECT_GE(DEFF_Add(&w, std::string(32, 'x')), 0);
    // Starting at the present count makes the loop stop exactly at the limit, so the add after it
    // fails because the list is full and not because of its name.
    for (int i = DEFF_ListedCount(w); i < DEFF_MAX_NAMES; ++i)
        ASSERT_GE(DEFF_Add(&w, "F" + std::to_string(i)), 0);
    EXPECT_EQ(-1, DEFF_Add(&w, "One more"));
    // A renamed added entry stays added.
    ASSERT_EQ(0, DEFF_Rename(&w, 2, "Xs"));
    // Entry 2 is the 32-character name added above. Marking it as renamed would be wrong, because
    // the chart has no such field yet.
    EXPECT_EQ(DEFF_ADDED, w.entries[2].state);
}

TEST_F(DefineFields, AChartGrownTooLargeGivesTheRenamedFieldsTheirOldNames)
{
    // Sixty co-workers showing their field name: a long name makes the row too wide.
    for (ObjRef b : {T, S, A, A1, A2, B, C, C1})
        FLD_SetEntryByte(b, 1, LE_OPTIONS, FOPT_SHOWNAME | 2);
    for (int i = 0; i < 60; ++i) {
        ObjRef b = tc.sub(B, TC_Box(("P" + std::to_string(i)).c_str()));
        FLD_MoveField(b, 1, FPOS_INSIDE, 1, false);
        // Each new box shows its field name too, so the longer name widens all sixty.
        FLD_SetEntryByte(b, 1, LE_OPTIONS, FOPT_SHOWNAME | 2);
    }
    // The chart must fit with the short name first; the size error further down then comes from
    // the rename.
    ASSERT_EQ(0, LAY_AutomaticRedraw(tc.doc));
    DEFF_Work w;
    DEFF_Begin(&w, tc.doc);
    ASSERT_EQ(0, DEFF_Rename(&w, 0, std::string(32, 'W')));
    int phone = DEFF_Add(&w, "Phone");
    DEFF_Delete(&w, 1);
    // The error does not mean that nothing was applied: only the rename is taken back.
    EXPECT_EQ(IDS_ERR_CHARTSIZE, DEFF_Apply(&w, tc.chart, nullptr));
    // The addition and the deletion stay.
    EXPECT_EQ((std::vector<std::string>{"Name", "Phone"}), fieldNames());
    EXPECT_EQ("Phone", w.entries[(size_t)phone].name);
}

TEST_F(DefineFields, TypingAListedNameInOtherCaseSelectsItAndOffersDeleteAndRename)
{
    TS_AnswerDialog(IDD_DEFINEFIELDS, [](HWND dlg) {
        EXPECT_EQ((std::vector<std::string>{"-Name", "-Title"}), lines(dlg));
        EXPECT_FALSE(enabled(dlg, DEFF_ID_ADD));
        // The match ignores case and selects the listed line, which offers Delete and Rename in
        // place of Add.
        type(dlg, "tItLe");
        EXPECT_EQ((std::vector<int>{1}), selected(dlg));
        EXPECT_FALSE(enabled(dlg, DEFF_ID_ADD));
        EXPECT_TRUE(enabled(dlg, DEFF_ID_DELETE));
        EXPECT_TRUE(enabled(dlg, DEFF_ID_RENAME));
        type(dlg, "Phone");
        EXPECT_TRUE(selected(dlg).empty());
        EXPECT_TRUE(enabled(dlg, DEFF_ID_ADD));
        // The low word is the default button's id. While a new name is typed, Enter adds it
        // instead of closing the dialog.
        EXPECT_EQ(DEFF_ID_ADD, LOWORD((DWORD)SendMessage(dlg, DM_GETDEFID, 0, 0)));
        type(dlg, "   ");   // blanks change nothing
        EXPECT_TRUE(enabled(dlg, DEFF_ID_ADD));
        // Really empty text, unlike blanks, turns Add off and makes OK the default again.
        type(dlg, "");
        EXPECT_FALSE(enabled(dlg, DEFF_ID_ADD));
        EXPECT_EQ(IDOK, LOWORD((DWORD)SendMessage(dlg, DM_GETDEFID, 0, 0)));
        return IDCANCEL;
    });
    EXPECT_EQ(0, run());
}

TEST_F(DefineFields, AddingThroughTheDialogAppliesOnOk)
{
    TS_AnswerDialog(IDD_DEFINEFIELDS, [](HWND dlg) {
        type(dlg, " Phone ");
        press(dlg, DEFF_ID_ADD);
        EXPECT_EQ((std::vector<std::string>{"-Name", "-Title", " Phone"}), lines(dlg));
        // After an addition the name box is empty and has the focus, ready for another name.
        EXPECT_EQ("", GetDlgItemText(dlg, DEFF_ID_NAME));
        EXPECT_EQ(GetDlgItem(dlg, DEFF_ID_NAME), GetFocus());
        EXPECT_FALSE(enabled(dlg, DEFF_ID_ADD));
        // Selecting the new line puts its name into the name box.
        choose(dlg, 2);
        EXPECT_EQ("Phone", GetDlgItemText(dlg, DEFF_ID_NAME));
        EXPECT_TRUE(enabled(dlg, DEFF_ID_RENAME));
        return IDOK;
    });
    EXPECT_EQ(1, run());
    EXPECT_EQ((std::vector<std::string>{"Name", "Title", "Phone"}), fieldNames());
    // The new field reaches boxes all over the chart, here C1, as a third value.
    EXPECT_EQ(3, FLD_ValueCount(C1));
}

TEST_F(DefineFields, DeletingEveryLineIsRefused)
{
    TS_AnswerMessage(IDS_ERR_DELETEFIELDS, IDYES);
    // Agreeing to lose the values is not enough: the chart must keep at least one field, so this
    // message follows and both lines stay.
    TS_AnswerMessage(IDS_ERR_LASTFIELD, IDOK);
    TS_AnswerDialog(IDD_DEFINEFIELDS, [](HWND dlg) {
        choose(dlg, 0);
        choose(dlg, 1);
        EXPECT_EQ((std::vector<int>{0, 1}), selected(dlg));
        // Rename works on one line at a time, while Delete accepts several.
        EXPECT_FALSE(enabled(dlg, DEFF_ID_RENAME));
        EXPECT_TRUE(enabled(dlg, DEFF_ID_DELETE));
        press(dlg, DEFF_ID_DELETE);
        EXPECT_EQ(2u, lines(dlg).size());
        return IDOK;
    });
    EXPECT_EQ(1, run());
    EXPECT_EQ((std::vector<std::string>{"Name", "Title"}), fieldNames());
    EXPECT_EQ(1, shown('M', IDS_ERR_LASTFIELD));
}

TEST_F(DefineFields, DeletingAFieldWithValuesAsksFirst)
{
    // Answers to the same question are used in the order they are queued: No first, then Yes.
    TS_AnswerMessage(IDS_ERR_DELETEFIELDS, IDNO);
    TS_AnswerMessage(IDS_ERR_DELETEFIELDS, IDYES);
    TS_AnswerDialog(IDD_DEFINEFIELDS, [](HWND dlg) {
        choose(dlg, 1);
        press(dlg, DEFF_ID_DELETE);   // No: kept
        EXPECT_EQ(2u, lines(dlg).size());
        // The refused deletion left the line selected, so pressing again is enough.
        press(dlg, DEFF_ID_DELETE);   // Yes: gone from the list
        EXPECT_EQ((std::vector<std::string>{"-Name"}), lines(dlg));
        // The deleted line was the only one selected, so Delete has nothing left to act on.
        EXPECT_FALSE(enabled(dlg, DEFF_ID_DELETE));
        return IDOK;
    });
    EXPECT_EQ(1, run());
    EXPECT_EQ((std::vector<std::string>{"Name"}), fieldNames());
    // Only the second value goes; the first stays in its box under the same number.
    EXPECT_EQ("A1", FLD_Value(A1, 1));
    EXPECT_EQ(1, FLD_ValueCount(A1));
}

TEST_F(DefineFields, AFieldWithoutValuesGoesWithoutAQuestion)
{
    // With every Title value empty the line loses its "-" mark, and the deletion needs no answer
    // queued.
    for (ObjRef b : {T, S, A, A1, A2, B, C, C1})
        FLD_SetValue(b, 2, "");
    TS_AnswerDialog(IDD_DEFINEFIELDS, [](HWND dlg) {
        EXPECT_EQ((std::vector<std::string>{"-Name", " Title"}), lines(dlg));
        choose(dlg, 1);
        press(dlg, DEFF_ID_DELETE);
        return IDOK;
    });
    EXPECT_EQ(1, run());
    EXPECT_EQ((std::vector<std::string>{"Name"}), fieldNames());
}

TEST_F(DefineFields, RenamingToANameInUseIsRefusedInTheRenameDialog)
{
    TS_AnswerMessage(IDS_ERR_FIELDINUSE, IDOK);
    // The rename dialog opens from inside the other one, so its script is queued here and runs
    // during the Rename press below.
    TS_AnswerDialog(IDD_RENAMEFIELD, [](HWND r) {
        EXPECT_EQ("Title", GetDlgItemText(r, DEFF_ID_NAME));
        SetDlgItemText(r, DEFF_ID_NAME, "TITLE");
        SendMessage(r, WM_COMMAND, IDOK, 0);   // refused: the dialog stays
        EXPECT_EQ(GetDlgItem(r, DEFF_ID_NAME), GetFocus());
        // Blanks only are no name, so OK goes off instead of the name being refused later.
        PLT_ControlType(GetDlgItem(r, DEFF_ID_NAME), "  ");
        TD_Pump();
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(r, IDOK)));
        PLT_ControlType(GetDlgItem(r, DEFF_ID_NAME), " Role ");
        TD_Pump();
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(r, IDOK)));
        SendMessage(r, WM_COMMAND, IDOK, 0);
        // OK has already been accepted at this point, so this result does not undo the rename; the
        // list below shows Role.
        return IDCANCEL;
    });
    TS_AnswerDialog(IDD_DEFINEFIELDS, [](HWND dlg) {
        choose(dlg, 1);
        press(dlg, DEFF_ID_RENAME);
        EXPECT_EQ((std::vector<std::string>{"-Name", "-Role"}), lines(dlg));
        EXPECT_EQ("Role", GetDlgItemText(dlg, DEFF_ID_NAME));
        return IDOK;
    });
    EXPECT_EQ(1, run());
    EXPECT_EQ((std::vector<std::string>{"Name", "Role"}), fieldNames());
    // Renaming changes the name alone, and each box keeps its second value.
    EXPECT_EQ("title of C1", FLD_Value(C1, 2));
    EXPECT_EQ(1, shown('M', IDS_ERR_FIELDINUSE));
}

TEST_F(DefineFields, WithSixtyFourNamesAddStaysOff)
{
    // The chart already has two fields, so counting from 3 fills it exactly to the limit.
    for (int i = 3; i <= DEFF_MAX_NAMES; ++i)
        ASSERT_EQ(0, FLD_Add(tc.doc, ("F" + std::to_string(i)).c_str()));
    TS_AnswerDialog(IDD_DEFINEFIELDS, [](HWND dlg) {
        EXPECT_EQ((size_t)DEFF_MAX_NAMES, lines(dlg).size());
        type(dlg, "Another");
        EXPECT_FALSE(enabled(dlg, DEFF_ID_ADD));
        // The press is sent in spite of the disabled button, and the list must still not grow.
        press(dlg, DEFF_ID_ADD);
        EXPECT_EQ((size_t)DEFF_MAX_NAMES, lines(dlg).size());
        return IDCANCEL;
    });
    EXPECT_EQ(0, run());
}

TEST_F(DefineFields, CancelAfterEditsLeavesTheChartAlone)
{
    // A level still at 0 afterwards shows that Cancel applied nothing, although a name was added
    // and a field deleted in the working list.
    DOC_Set(tc.doc, DF_changeLevel, 0);
    TS_AnswerMessage(IDS_ERR_DELETEFIELDS, IDYES);
    TS_AnswerDialog(IDD_DEFINEFIELDS, [](HWND dlg) {
        type(dlg, "Phone");
        press(dlg, DEFF_ID_ADD);
        choose(dlg, 0);
        press(dlg, DEFF_ID_DELETE);
        return IDCANCEL;
    });
    EXPECT_EQ(0, run());
    EXPECT_EQ((std::vector<std::string>{"Name", "Title"}), fieldNames());
    EXPECT_EQ(0, DOC_Get(tc.doc, DF_changeLevel));
}

TEST_F(DefineFields, NoToTheManualChangesQuestionCancelsEverything)
{
    // With this flag set, a rename or deletion leads to the question about manual changes when OK
    // is pressed.
    DOC_Set(tc.doc, DF_toolChange, 1);
    TS_AnswerMessage(IDS_ERR_DELETEFIELDS, IDYES);
    TS_AnswerMessage(IDS_ERR_MANUALCHANGES, IDNO);
    TS_AnswerDialog(IDD_DEFINEFIELDS, [](HWND dlg) {
        type(dlg, "Phone");
        press(dlg, DEFF_ID_ADD);
        choose(dlg, 1);
        press(dlg, DEFF_ID_DELETE);
        // Pressing OK from the script brings up the question while the script is still running;
        // the IDOK returned afterwards no longer counts, and run gives 0.
        press(dlg, IDOK);   // the question, answered No, ends the dialog
        return IDOK;
    });
    EXPECT_EQ(0, run());
    EXPECT_EQ((std::vector<std::string>{"Name", "Title"}), fieldNames());
    // The flag is still set, so the manual changes were not given up.
    EXPECT_EQ(1, DOC_Get(tc.doc, DF_toolChange));
}

TEST_F(DefineFields, AddingAloneAsksNoManualChangesQuestion)
{
    // The flag is the same as in the test before, but an addition alone neither renames nor
    // deletes, so no answer is queued and none is needed.
    DOC_Set(tc.doc, DF_toolChange, 1);
    TS_AnswerDialog(IDD_DEFINEFIELDS, [](HWND dlg) {
        type(dlg, "Phone");
        press(dlg, DEFF_ID_ADD);
        return IDOK;
    });
    EXPECT_EQ(1, run());
    EXPECT_EQ(3, FLD_Count(tc.doc));
    EXPECT_EQ(0, shown('M', IDS_ERR_MANUALCHANGES));
}
