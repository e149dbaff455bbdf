// The Arrange Fields dialog: its lists with their item data, dragging lines
// between lists with the mouse (the mark, the cursors, the delay), the
// option controls, Define Fields from inside it, Cancel.
#include <gtest/gtest.h>

#include "fields/arrangefields.h"
#include "fields/definefields.h"
#include "fields/fieldlist.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/records.h"
#include "tests/fields/fieldsfixture.h"

namespace {

// Drives the real dialog window through scripts that send mouse and command messages and look at
// the list windows between steps. run queues the script and then opens the dialog, which works on
// the fixture's model; the model outlives the dialog, so tests can inspect it or apply it to boxes
// afterwards. A drag is a press on one list followed by a move and a release on another, with
// messages pumped after each step so that the checks see a settled window. The boxes themselves
// change only when a test calls ARRF_Apply.
class ArrangeDialog : public FieldsTest {
protected:
    // Runs the dialog for the boxes with the script; the dialog's result.
    int run(const std::vector<ObjRef>& boxes, std::function<int(HWND)> script)
    {
        // The script has to be queued first, because ARRF_Run does not return until the dialog has
        // closed.
        TS_AnswerDialog(IDD_ARRANGEFIELDS, std::move(script));
        return ARRF_Run(tc.owner, tc.chart, boxes, &model);
    }
    // A gap is the boundary above a line; adding half a line height gives a point well inside that
    // line, so a press cannot land on its neighbour.
    static int middleOf(HWND list, int line) { return FLST_GapY(list, line) + FLST_LineHeight(list) / 2; }
    static void mouse(HWND w, UINT msg, int y, WPARAM keys)
    {
        TD_Mouse(w, msg, 20, y, keys);
        TD_Pump();
    }
    // Presses on a line, moves onto the target at a gap and lets go.
    static void drag(HWND from, int line, HWND to, int gap, WPARAM keys = 0)
    {
        // The extra keys go with the press alone, which is where the selection is made; the move
        // carries just the left button and the release carries none.
        mouse(from, WM_LBUTTONDOWN, middleOf(from, line), keys | MK_LBUTTON);
        mouse(to, WM_MOUSEMOVE, FLST_GapY(to, gap), MK_LBUTTON);
        mouse(to, WM_LBUTTONUP, FLST_GapY(to, gap), 0);
    }
    // Item data is the field number for a field and the negated kind for a separator, so one list
    // of numbers describes both sorts of line.
    static std::vector<LONG> items(HWND list)
    {
        std::vector<LONG> out;
        for (int i = 0; i < FLST_Count(list); ++i)
            out.push_back(FLST_Data(list, i));
        return out;
    }
    static int cursor() { return PLT_CursorId(GetCursor()); }
    ARRF_Model model;
};

}  // namespace

TEST_F(ArrangeDialog, OpensWithTheSampleBoxLinesAsItemData)
{
    // Left alignment adds no leading blanks, so the Title line can be compared exactly below; the
    // Name line is only searched for its text.
    FLD_SetEntryByte(A, 2, LE_OPTIONS, ARRF_LEFT | FOPT_COMPRESS);
    EXPECT_EQ(IDCANCEL, run({A}, [](HWND dlg) {
        HWND inside = ARRF_ListWindow(dlg, ARRF_INSIDE);
        EXPECT_EQ((std::vector<LONG>{1, 2}), items(inside));
        EXPECT_NE(std::string::npos, FLST_Text(inside, 0).find("(Name)"));
        EXPECT_EQ("(Title) (c)", FLST_Text(inside, 1));
        EXPECT_EQ(0, FLST_Count(ARRF_ListWindow(dlg, ARRF_HIDDEN)));
        EXPECT_EQ((std::vector<LONG>{-ARRF_SEP_SHORT, -ARRF_SEP_FULL}), items(ARRF_ListWindow(dlg, ARRF_SEPARATORS)));
        // A find result of 0 means the text starts there: the full separator at the left edge, the
        // short one after five blanks.
        EXPECT_EQ(0u, FLST_Text(ARRF_ListWindow(dlg, ARRF_SEPARATORS), 1).find("-----"));
        EXPECT_EQ(0u, FLST_Text(ARRF_ListWindow(dlg, ARRF_SEPARATORS), 0).find("     --"));
        // The options are off until field lines of the box are selected; everything fits.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, ARRF_ID_ALIGNMENT)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, ARRF_ID_SHOWNAME)));
        EXPECT_FALSE(GetWindowStyle(GetDlgItem(dlg, ARRF_ID_SCROLL)) & WS_VISIBLE);
        // Lists as high as their lines, at least one.
        RECT r;
        GetClientRect(inside, &r);
        // The 2 is added once per list, not per line. The empty Above list still gets the height
        // of one line, which leaves a target to drop on.
        EXPECT_EQ(2 * FLST_LineHeight(inside) + 2, r.bottom);
        GetClientRect(ARRF_ListWindow(dlg, ARRF_ABOVE), &r);
        EXPECT_EQ(FLST_LineHeight(inside) + 2, r.bottom);
        return IDCANCEL;
    }));
}

TEST_F(ArrangeDialog, DraggingTitleAboveTheBoxWithTheMouse)
{
    EXPECT_EQ(IDOK, run({A, B}, [](HWND dlg) {
        HWND inside = ARRF_ListWindow(dlg, ARRF_INSIDE), above = ARRF_ListWindow(dlg, ARRF_ABOVE);
        mouse(inside, WM_LBUTTONDOWN, middleOf(inside, 1), MK_LBUTTON);
        EXPECT_TRUE(FLST_Selected(inside, 1));
        EXPECT_EQ(inside, GetCapture());
        // The Above list is empty, so a point 3 pixels down can only mean gap 0, and the mark
        // appears there.
        mouse(above, WM_MOUSEMOVE, 3, MK_LBUTTON);
        EXPECT_EQ(IDC_DRAG, cursor());
        EXPECT_EQ(0, FLST_Mark(above));
        mouse(above, WM_LBUTTONUP, 3, 0);
        // Letting go must give up the capture and remove the mark as well as move the line; the
        // moved line stays selected in its new list.
        EXPECT_EQ(0, GetCapture());
        EXPECT_EQ(-1, FLST_Mark(above));
        EXPECT_EQ((std::vector<LONG>{2}), items(above));
        EXPECT_EQ((std::vector<LONG>{1}), items(inside));
        EXPECT_TRUE(FLST_Selected(above, 0));
        return IDOK;
    }));
    // The dialog is gone by now, so this reads the result that OK left in the model.
    EXPECT_EQ((std::vector<int>{2}), std::vector<int>{model.lists[ARRF_ABOVE][0].field});
}

TEST_F(ArrangeDialog, TheSeparatorsListRefusesFieldsAndTheHiddenListRefusesSeparators)
{
    EXPECT_EQ(IDCANCEL, run({A}, [](HWND dlg) {
        HWND inside = ARRF_ListWindow(dlg, ARRF_INSIDE), seps = ARRF_ListWindow(dlg, ARRF_SEPARATORS),
             hidden = ARRF_ListWindow(dlg, ARRF_HIDDEN);
        mouse(inside, WM_LBUTTONDOWN, middleOf(inside, 0), MK_LBUTTON);
        mouse(seps, WM_MOUSEMOVE, 5, MK_LBUTTON);
        EXPECT_EQ(IDC_REFUSED, cursor());
        EXPECT_EQ(-1, FLST_Mark(seps));
        // Releasing over a list that refuses the line ends the drag with both lists unchanged.
        mouse(seps, WM_LBUTTONUP, 5, 0);
        EXPECT_EQ(2, FLST_Count(inside));
        EXPECT_EQ(2, FLST_Count(seps));
        drag(seps, 1, hidden, 0);
        EXPECT_EQ(0, FLST_Count(hidden));
        // A separator copied into the box and its list keeps both.
        drag(seps, 1, inside, 2);
        // Gap 2 lies after the two field lines, so the copy lands at the end.
        EXPECT_EQ((std::vector<LONG>{1, 2, -ARRF_SEP_FULL}), items(inside));
        EXPECT_EQ(2, FLST_Count(seps));
        return IDCANCEL;
    }));
}

TEST_F(ArrangeDialog, AHeldPressDragsAfterTheDelay)
{
    EXPECT_EQ(IDOK, run({A}, [](HWND dlg) {
        HWND inside = ARRF_ListWindow(dlg, ARRF_INSIDE), hidden = ARRF_ListWindow(dlg, ARRF_HIDDEN);
        mouse(inside, WM_LBUTTONDOWN, middleOf(inside, 0), MK_LBUTTON);
        EXPECT_NE(IDC_DRAG, cursor());
        // The mouse does not move here; waiting just past the delay is enough to turn the press
        // into a drag.
        TD_Wait(ARRF_DRAG_DELAY + 10);
        EXPECT_EQ(IDC_DRAG, cursor());
        // The release comes without a move over the Hidden list first, and the drop still goes to
        // the list under the mouse.
        mouse(hidden, WM_LBUTTONUP, 5, 0);
        EXPECT_EQ((std::vector<LONG>{1}), items(hidden));
        return IDOK;
    }));
    // options is indexed by field number less one, so entry 0 belongs to field 1, which is hidden
    // now and has plain Center with no flags.
    EXPECT_EQ(ARRF_CENTER, model.options[0]);
}

TEST_F(ArrangeDialog, APressOnAnEmptyPartClearsThatListAndDragsNothing)
{
    EXPECT_EQ(IDCANCEL, run({A}, [](HWND dlg) {
        HWND inside = ARRF_ListWindow(dlg, ARRF_INSIDE);
        mouse(inside, WM_LBUTTONDOWN, middleOf(inside, 0), MK_LBUTTON);
        // Press and release at the same point select the line and leave it where it is.
        mouse(inside, WM_LBUTTONUP, middleOf(inside, 0), 0);
        EXPECT_TRUE(FLST_Selected(inside, 0));
        mouse(ARRF_ListWindow(dlg, ARRF_ABOVE), WM_LBUTTONDOWN, 2, MK_LBUTTON);
        EXPECT_TRUE(FLST_Selected(inside, 0));   // another list: its own selection only
        RECT r;
        GetClientRect(inside, &r);
        HWND hidden = ARRF_ListWindow(dlg, ARRF_HIDDEN);
        mouse(hidden, WM_LBUTTONUP, 2, 0);
        // r.bottom - 1 is the last pixel row of the list, so 50 below it cannot hit a line. The
        // press still goes to the Inside list and clears that list's selection.
        mouse(inside, WM_LBUTTONDOWN, r.bottom - 1 + 50, MK_LBUTTON);
        EXPECT_FALSE(FLST_Selected(inside, 0));
        EXPECT_EQ(0, GetCapture());
        return IDCANCEL;
    }));
}

TEST_F(ArrangeDialog, MixedOptionsShowBlankAndGreyAndTheControlsChangeEveryLine)
{
    // The two lines differ in alignment and in showing the name but agree on compression, which
    // gives both mixed and settled controls below.
    FLD_SetEntryByte(A, 1, LE_OPTIONS, ARRF_LEFT | FOPT_SHOWNAME);
    FLD_SetEntryByte(A, 2, LE_OPTIONS, ARRF_RIGHT);
    EXPECT_EQ(IDOK, run({A}, [](HWND dlg) {
        HWND inside = ARRF_ListWindow(dlg, ARRF_INSIDE);
        mouse(inside, WM_LBUTTONDOWN, middleOf(inside, 0), MK_LBUTTON);
        mouse(inside, WM_LBUTTONUP, middleOf(inside, 0), 0);
        // One line: its own values; Justify offered because the name shows.
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, ARRF_ID_ALIGNMENT)));
        EXPECT_EQ(4, SendDlgItemMessage(dlg, ARRF_ID_ALIGNMENT, CB_GETCOUNT, 0, 0));
        // Combo positions follow the alignments: Left is 0, Center is 1 and Justify is 3.
        EXPECT_EQ(0, SendDlgItemMessage(dlg, ARRF_ID_ALIGNMENT, CB_GETCURSEL, 0, 0));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dlg, ARRF_ID_SHOWNAME));
        // Control adds the second line to the selection instead of replacing the first.
        mouse(inside, WM_LBUTTONDOWN, middleOf(inside, 1), MK_LBUTTON | MK_CONTROL);
        mouse(inside, WM_LBUTTONUP, middleOf(inside, 1), MK_CONTROL);
        // Left and Right have no common value, so the combo box has no selection.
        EXPECT_EQ(-1, SendDlgItemMessage(dlg, ARRF_ID_ALIGNMENT, CB_GETCURSEL, 0, 0));
        EXPECT_EQ(BST_INDETERMINATE, IsDlgButtonChecked(dlg, ARRF_ID_SHOWNAME));
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dlg, ARRF_ID_COMPRESS));
        // Justify needs the name shown on every selected line. Title does not show its name, so
        // the list drops from four choices to three.
        EXPECT_EQ(3, SendDlgItemMessage(dlg, ARRF_ID_ALIGNMENT, CB_GETCOUNT, 0, 0));
        // Grey, then on for both, then off.
        SendMessage(dlg, WM_COMMAND, ARRF_ID_SHOWNAME, MAKELONG(GetDlgItem(dlg, ARRF_ID_SHOWNAME), BN_CLICKED));
        // A click on the grey box turns the option on for both lines, and with both names showing
        // Justify is offered again.
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dlg, ARRF_ID_SHOWNAME));
        EXPECT_EQ(4, SendDlgItemMessage(dlg, ARRF_ID_ALIGNMENT, CB_GETCOUNT, 0, 0));
        // Justify for both.
        SendDlgItemMessage(dlg, ARRF_ID_ALIGNMENT, CB_SETCURSEL, 3, 0);
        // CB_SETCURSEL does not notify the parent window, so the selection change has to be sent
        // by hand.
        SendMessage(dlg, WM_COMMAND, ARRF_ID_ALIGNMENT, MAKELONG(GetDlgItem(dlg, ARRF_ID_ALIGNMENT), CBN_SELCHANGE));
        EXPECT_EQ(3, SendDlgItemMessage(dlg, ARRF_ID_ALIGNMENT, CB_GETCURSEL, 0, 0));
        EXPECT_EQ(0u, FLST_Text(inside, 1).find("Title: "));
        // Taking the name away: Center, and no Justify in the list.
        SendMessage(dlg, WM_COMMAND, ARRF_ID_SHOWNAME, MAKELONG(GetDlgItem(dlg, ARRF_ID_SHOWNAME), BN_CLICKED));
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dlg, ARRF_ID_SHOWNAME));
        EXPECT_EQ(3, SendDlgItemMessage(dlg, ARRF_ID_ALIGNMENT, CB_GETCOUNT, 0, 0));
        // Justify cannot stay without a name, so both lines fall back to Center at position 1.
        EXPECT_EQ(1, SendDlgItemMessage(dlg, ARRF_ID_ALIGNMENT, CB_GETCURSEL, 0, 0));
        // A separator selected: the options go off.
        HWND seps = ARRF_ListWindow(dlg, ARRF_SEPARATORS);
        mouse(seps, WM_LBUTTONDOWN, middleOf(seps, 0), MK_LBUTTON);
        mouse(seps, WM_LBUTTONUP, middleOf(seps, 0), 0);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, ARRF_ID_COMPRESS)));
        // Selecting a line in another list clears this one, unlike the press on an empty part of
        // another list.
        EXPECT_FALSE(FLST_Selected(inside, 0));
        return IDOK;
    }));
    EXPECT_EQ(ARRF_CENTER, model.options[0]);
    EXPECT_EQ(ARRF_CENTER, model.options[1]);
}

TEST_F(ArrangeDialog, DefineFieldsFromInsideAddsTheNewFieldHidden)
{
    // Define Fields opens from within Arrange Fields, so its script must be waiting before the
    // outer dialog starts.
    TS_AnswerDialog(IDD_DEFINEFIELDS, [](HWND d) {
        PLT_ControlType(GetDlgItem(d, DEFF_ID_NAME), "Phone");
        TD_Pump();
        SendMessage(d, WM_COMMAND, DEFF_ID_ADD, 0);
        TD_Pump();
        return IDOK;
    });
    EXPECT_EQ(IDOK, run({A, B}, [](HWND dlg) {
        SendMessage(dlg, WM_COMMAND, ARRF_ID_DEFINE, MAKELONG(GetDlgItem(dlg, ARRF_ID_DEFINE), BN_CLICKED));
        HWND hidden = ARRF_ListWindow(dlg, ARRF_HIDDEN);
        // The chart had fields 1 and 2, so the new one is number 3. It appears at once, and
        // without parentheses because it is hidden.
        EXPECT_EQ((std::vector<LONG>{3}), items(hidden));
        EXPECT_EQ("Phone", FLST_Text(hidden, 0));
        drag(hidden, 0, ARRF_ListWindow(dlg, ARRF_BELOW), 0);
        return IDOK;
    }));
    ASSERT_EQ(0, ARRF_Apply(model, {A, B}));
    for (ObjRef b : {A, B})
        EXPECT_EQ(FPOS_BELOW, FLD_EntryByte(b, 3, LE_POSITION));
    // Box C was not arranged. It has an entry for the new field, but a hidden one.
    EXPECT_EQ(FPOS_HIDDEN, FLD_EntryByte(C, 3, LE_POSITION));
}

TEST_F(ArrangeDialog, ManyLinesScrollTheSampleArea)
{
    // These become fields 3 to 32. With the original two, the Inside list has 32 lines, more than
    // the sample area can show.
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(0, FLD_Add(tc.doc, ("F" + std::to_string(i)).c_str()));
    for (int f = 3; f <= 32; ++f)
        FLD_MoveField(A, f, FPOS_INSIDE, f, false);
    EXPECT_EQ(IDCANCEL, run({A}, [](HWND dlg) {
        HWND bar = GetDlgItem(dlg, ARRF_ID_SCROLL);
        EXPECT_TRUE(GetWindowStyle(bar) & WS_VISIBLE);
        HWND above = ARRF_ListWindow(dlg, ARRF_ABOVE);
        RECT before;
        GetWindowRect(above, &before);
        // The scroll message goes to the dialog, which moves the list windows themselves;
        // scrolling down by one step therefore lowers the list's top coordinate.
        SendMessage(dlg, WM_VSCROLL, SB_LINEDOWN, MAKELONG(0, bar));
        RECT after;
        GetWindowRect(above, &after);
        EXPECT_EQ(before.top - ARRF_SCROLL_STEP, after.top);
        return IDCANCEL;
    }));
}
