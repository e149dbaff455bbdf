// The box-style commands and their dialogs, driven through the menus of the
// running editor on T{S (assistant), A{A1, A2}, B, C{C1}}.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "doc/document.h"
#include "edit/stylecmds.h"
#include "layout/pagegrid.h"
#include "layout/placement.h"
#include "platform/caret.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/msgqueue.h"
#include "platform/paint.h"
#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "platform/window.h"
#include "render/pad.h"
#include "render/styledlgs.h"
#include "resources/ids.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"
#include "tests/edit/editfixture.h"

namespace {

// Runs each box-style command from the menu, answers its dialog with a script and checks the
// objects, the undo entry and the layout afterwards. The scripts work on the live dialog: they
// pick list rows, type into fields and read sample pixels, and their return value ends the dialog.
// Chart units are 320 to the inch, which explains the expected distances. The parameterized tests
// put all five commands through the same rules for Cancel, OK and manual changes.
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);

// The helpers that act on a control pump messages afterwards, so that the dialog has reacted to
// the change before the script reads the next value.
class StyleCommandTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        buildFixture();
    }
    // The dialog answered by `script`; the command chosen from its menu.
    bool run(int commandId, int dialog, std::function<int(HWND)> script)
    {
        // Queued before the command, because the dialog runs inside the command and the script is
        // called from there.
        TS_AnswerDialog(dialog, std::move(script));
        bool chosen = command(commandId);
        // A script still waiting means that the dialog never opened; without this check the
        // expectations inside the script would be skipped silently.
        EXPECT_EQ(TS_PendingAnswers(), 0) << "dialog " << dialog;
        return chosen;
    }
    void choose(HWND dlg, int id, int row)
    {
        PLT_ControlChoose(GetDlgItem(dlg, id), row, FALSE);
        TD_Pump();
    }
    static void key(UINT vk)
    {
        TD_Key(vk);
        TD_Pump();
    }
    static void click(HWND w, int x, int y)
    {
        TD_Click(w, x, y);
        TD_Pump();
    }
    void type(HWND dlg, int id, const char* text)
    {
        PLT_ControlType(GetDlgItem(dlg, id), text);
        TD_Pump();
    }
    // The sample painted (the scripted dialog is not shown otherwise): its
    // middle pixel, and how many of its pixels are not white.
    static COLORREF paintSample(HWND dlg, int id, int* inked = nullptr)
    {
        HWND sample = GetDlgItem(dlg, id);
        RECT rc;
        GetClientRect(sample, &rc);
        // Shown without being activated, so painting the sample does not move the focus that some
        // scripts check.
        ShowWindow(dlg, SW_SHOWNA);
        InvalidateRect(sample, nullptr, TRUE);
        UpdateWindow(sample);
        // Counting is optional because it reads every pixel of the sample; callers that need only
        // the middle one leave it out.
        if (inked) {
            *inked = 0;
            for (int y = 0; y < rc.bottom; ++y)
                for (int x = 0; x < rc.right; ++x)
                    *inked += TD_Pixel(sample, x, y) != RGB(255, 255, 255);
        }
        return TD_Pixel(sample, rc.right / 2, rc.bottom / 2);
    }
    static SIZE clientSize(HWND w)
    {
        RECT rc;
        GetClientRect(w, &rc);
        return SIZE{rc.right, rc.bottom};
    }
    // The row is -1 when the list shows no value, which is how a mixed selection appears.
    static int row(HWND dlg, int id) { return (int)SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0); }
    POINT topLeft(const char* name)
    {
        RECT r = OBJ_Bounds(box(name));
        return POINT{r.left, r.top};
    }
    ObjRef stem(const char* name) { return OBJ_Ref(box(name), OF_stemLine); }
};

TEST_F(StyleCommandTest, MixedFillsShowNoColourAndABorderChangeKeepsThem)
{
    OBJ_Set(box("A1"), OF_fillColor, (long)RED);
    OBJ_Set(box("A2"), OF_fillColor, (long)BLUE);
    select({box("A1"), box("A2")});
    // Taken after the two fills are set, so the undo at the end has to bring back the mixed
    // colours and not the fixture's defaults.
    std::string before = snapshot();
    // Starts at -1, a value no count can have, so a script that did not run cannot pass for an
    // empty sample.
    int inkMixed = -1, inkStill = -1;
    run(IDM_SHADOWFILLBORDER, IDD_SHADOWFILLBORDER, [&](HWND dlg) {
        EXPECT_EQ(row(dlg, FILL_ID_FILLCOLOR), -1);
        EXPECT_EQ(row(dlg, FILL_ID_PATTERN), 1);      // -solid-
        EXPECT_EQ(row(dlg, FILL_ID_OUTERSTYLE), 1);   // solid
        EXPECT_EQ(row(dlg, FILL_ID_INNERSTYLE), 0);   // -none-
        paintSample(dlg, FILL_ID_SAMPLE, &inkMixed);
        choose(dlg, FILL_ID_OUTERWIDTH, 4);   // 3 pt
        choose(dlg, FILL_ID_SHADOW, 2);
        paintSample(dlg, FILL_ID_SAMPLE, &inkStill);
        return IDOK;
    });
    EXPECT_EQ(inkMixed, 0) << "a list without a value: an empty sample";
    EXPECT_EQ(inkStill, 0) << "the fill colour still has none";
    EXPECT_EQ((COLORREF)OBJ_Get(box("A1"), OF_fillColor), RED);
    EXPECT_EQ((COLORREF)OBJ_Get(box("A2"), OF_fillColor), BLUE);
    for (const char* name : {"A1", "A2"}) {
        // The thickness is stored in chart units: 3 pt * 320 / 72 = 13.3, kept as 13. Solid adds
        // nothing to it.
        EXPECT_EQ(OBJ_Get(box(name), OF_outerBorder), 13) << name;
        EXPECT_EQ(OBJ_Get(box(name), OF_shadow), 2) << name;
    }
    // B was not selected and must not pick up the shadow.
    EXPECT_EQ(OBJ_Get(box("B"), OF_shadow), 0);
    EXPECT_EQ(undoText(), "&Undo Shadow/Fill/Border Changes\tAlt+Bksp");
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
    command(IDM_UNDO);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StyleCommandTest, TheSampleDrawsTheTemplateOnceEveryListHasAValue)
{
    select({box("B")});
    COLORREF centre = 0;
    run(IDM_SHADOWFILLBORDER, IDD_SHADOWFILLBORDER, [&](HWND dlg) {
        choose(dlg, FILL_ID_FILLCOLOR, 4);   // red
        // The loop relies on the list ids from outer colour to shadow being consecutive.
        for (int id = FILL_ID_OUTERCOLOR; id <= FILL_ID_SHADOW; ++id)
            EXPECT_GE(row(dlg, id), 0) << id;
        centre = paintSample(dlg, FILL_ID_SAMPLE);
        // Cancel after a change: the red shows in the sample, which draws the template, but never
        // reaches B.
        return IDCANCEL;
    });
    EXPECT_EQ(centre, RED);
    EXPECT_NE((COLORREF)OBJ_Get(box("B"), OF_fillColor), RED);
}

// Each pick may change the other lists, so the row checked is often not the one chosen. Only one
// of the two borders can be thick, and a broken line style exists only as a hairline. The steps
// build on each other, so their order matters.
TEST_F(StyleCommandTest, BordersAreCoupledAsTheyArePicked)
{
    ObjRef b = box("B");
    OBJ_Set(b, OF_innerBorder, 0x04);   // solid 1 pt
    select({b});
    run(IDM_SHADOWFILLBORDER, IDD_SHADOWFILLBORDER, [&](HWND dlg) {
        choose(dlg, FILL_ID_OUTERWIDTH, 5);   // 4 pt: the inner border drops to hairline
        EXPECT_EQ(row(dlg, FILL_ID_INNERWIDTH), 0);
        choose(dlg, FILL_ID_INNERWIDTH, 3);   // 2 pt: the outer drops to 2 pt
        EXPECT_EQ(row(dlg, FILL_ID_OUTERWIDTH), 3);
        choose(dlg, FILL_ID_OUTERSTYLE, 4);   // dash-dot: hairline
        EXPECT_EQ(row(dlg, FILL_ID_OUTERWIDTH), 0);
        choose(dlg, FILL_ID_OUTERWIDTH, 1);   // half a point: solid again
        EXPECT_EQ(row(dlg, FILL_ID_OUTERSTYLE), 1);
        choose(dlg, FILL_ID_INNERSTYLE, 0);   // -none- keeps its thickness
        EXPECT_EQ(row(dlg, FILL_ID_INNERWIDTH), 3);
        return IDOK;
    });
    // Half a point is 320 / 72 / 2 = 2.2 units, stored as 2, with the solid style adding nothing.
    EXPECT_EQ(OBJ_Get(b, OF_outerBorder), 0x02);
    // The style sits in the upper bits and the thickness in the lower: 0xC0 for no border, plus 9
    // for 2 pt (8.9 units). A later change back to a visible style thus finds its thickness.
    EXPECT_EQ(OBJ_Get(b, OF_innerBorder), 0xC9);
}

TEST_F(StyleCommandTest, AStemOnlySelectionLeavesTheSourceArrowToOthers)
{
    select({stem("A1"), stem("A2")});
    // Both start as the opposite of what is expected, so the checks fail if the script is never
    // called.
    bool startEnabled = true, endEnabled = false;
    int redEnd = 0, redStart = 0, redOther = 0;
    run(IDM_LINEARROW, IDD_LINEARROW, [&](HWND dlg) {
        // Joined with "or" for the controls that must be off and with "and" for those that must be
        // on, so one wrong control is enough to fail either check.
        startEnabled = IsWindowEnabled(GetDlgItem(dlg, LINE_ID_STARTSHAPE)) || IsWindowEnabled(GetDlgItem(dlg, LINE_ID_STARTSIZE));
        endEnabled = IsWindowEnabled(GetDlgItem(dlg, LINE_ID_ENDSHAPE)) && IsWindowEnabled(GetDlgItem(dlg, LINE_ID_ENDSIZE));
        EXPECT_EQ(row(dlg, LINE_ID_STARTSHAPE), -1);
        choose(dlg, LINE_ID_STYLE, 3);    // dotted: hairline
        EXPECT_EQ(row(dlg, LINE_ID_WIDTH), 0);
        choose(dlg, LINE_ID_COLOR, 4);    // red
        choose(dlg, LINE_ID_ENDSHAPE, 3);
        choose(dlg, LINE_ID_ENDSIZE, 2);  // Large
        paintSample(dlg, LINE_ID_SAMPLE);
        HWND sample = GetDlgItem(dlg, LINE_ID_SAMPLE);
        RECT rc;
        GetClientRect(sample, &rc);
        // Sorts the red pixels by place: the lower right corner is the destination, the upper left
        // the source, and the rest is the line between. A filled arrowhead gives many pixels in
        // its corner, a dotted line only a few.
        for (int y = 0; y < rc.bottom; ++y)
            for (int x = 0; x < rc.right; ++x)
                if (TD_Pixel(sample, x, y) == RED)
                    ++(x > rc.right * 4 / 5 && y > rc.bottom * 2 / 3 ? redEnd : x < rc.right / 5 && y < rc.bottom / 3 ? redStart : redOther);
        return IDOK;
    });
    EXPECT_GT(redEnd, 60) << "a large filled arrowhead at the destination";
    EXPECT_LT(redStart, 12) << "only the dotted line at the source";
    EXPECT_GT(redOther, 20);
    EXPECT_FALSE(startEnabled);
    EXPECT_TRUE(endEnabled);
    for (const char* name : {"A1", "A2"}) {
        // The size is in the high digit and the shape in the low one: row 2 for Large and row 3
        // for the shape give 0x23.
        EXPECT_EQ(OBJ_Get(stem(name), OF_endArrow), 0x23) << name;
        EXPECT_EQ(OBJ_Get(stem(name), OF_startArrow), 0) << name;
        // Dotted is 0x40 in the style bits, and the hairline adds a thickness of 0.
        EXPECT_EQ(OBJ_Get(stem(name), OF_linePen), 0x40) << name;
        EXPECT_EQ((COLORREF)OBJ_Get(stem(name), OF_lineColor), RED) << name;
    }
    // Only stems were selected, yet the branch line above them takes the arrow too. C1's stem is
    // in another group and keeps none.
    EXPECT_EQ(OBJ_Get(OBJ_Ref(box("A"), OF_branchLine), OF_endArrow), 0x23);
    EXPECT_EQ(OBJ_Get(stem("C1"), OF_endArrow), 0);
    EXPECT_EQ(undoText(), "&Undo Line/Arrow Style Changes\tAlt+Bksp");
}

TEST_F(StyleCommandTest, SpacingLeavesAnEmptyFieldsDistancesAsTheyWere)
{
    // A now has 160 where C has 80, so the first field has no common value and opens empty. The
    // minimize bit is set on A alone for the same reason, which makes the check box indeterminate.
    OBJ_Set(box("A"), OF_spacing, 160, SP_HSPACING);
    OBJ_SetStyleBits(box("A"), SF_MINIMIZEBRANCH, true);
    select({box("A"), box("C")});
    std::string caption;
    UINT greyBefore = 9, afterClick = 9;
    run(IDM_SPACING, IDD_BOXSPACING, [&](HWND dlg) {
        caption = GetWindowText(dlg);
        EXPECT_EQ(GetDlgItemText(dlg, SPACING_ID_FIRSTFIELD), "");
        // Both boxes have 80 units here: 80 / 320 = 0.25 inch.
        EXPECT_EQ(GetDlgItemText(dlg, SPACING_ID_FIRSTFIELD + 1), "0.25");
        greyBefore = IsDlgButtonChecked(dlg, SPACING_ID_MINIMIZE);
        PLT_ControlClick(GetDlgItem(dlg, SPACING_ID_MINIMIZE));
        TD_Pump();
        afterClick = IsDlgButtonChecked(dlg, SPACING_ID_MINIMIZE);
        type(dlg, SPACING_ID_FIRSTFIELD + 1, "0.5");
        return IDOK;
    });
    EXPECT_EQ(caption, "Box Spacing (inches)");
    EXPECT_EQ(greyBefore, (UINT)BST_INDETERMINATE);
    EXPECT_EQ(afterClick, (UINT)BST_CHECKED);
    // The field left empty wrote nothing, so each box keeps its own distance. The typed 0.5 inch
    // became 160 units in both.
    EXPECT_EQ(OBJ_Get(box("A"), OF_spacing, SP_HSPACING), 160);
    EXPECT_EQ(OBJ_Get(box("C"), OF_spacing, SP_HSPACING), 80);
    EXPECT_EQ(OBJ_Get(box("A"), OF_spacing, SP_VSPACING), 160);
    EXPECT_EQ(OBJ_Get(box("C"), OF_spacing, SP_VSPACING), 160);
    EXPECT_TRUE(OBJ_HasStyle(box("C"), SF_MINIMIZEBRANCH));
    EXPECT_EQ(undoText(), "&Undo Box Spacing Changes\tAlt+Bksp");
}

TEST_F(StyleCommandTest, ASpacingChangeLaysTheGroupOutAgain)
{
    select({box("A")});
    long gapBefore = OBJ_Bounds(box("A2")).left - OBJ_Bounds(box("A1")).right;
    run(IDM_SPACING, IDD_BOXSPACING, [&](HWND dlg) {
        type(dlg, SPACING_ID_FIRSTFIELD, "1");
        return IDOK;
    });
    // One inch typed is 320 units, four times the gap of 80 before. The boxes have moved, so the
    // command did lay the group out and not just store the number.
    EXPECT_EQ(gapBefore, 80);
    EXPECT_EQ(OBJ_Bounds(box("A2")).left - OBJ_Bounds(box("A1")).right, 320);
}

TEST_F(StyleCommandTest, SpacingOutOfRangeKeepsTheDialogOpen)
{
    DOC_Set(doc, DF_metric, 1);
    select({box("A")});
    bool endedOnBad = true;
    HWND focus = 0, field = 0;
    DWORD sel = 0;
    std::string caption;
    run(IDM_SPACING, IDD_BOXSPACING, [&](HWND dlg) {
        caption = GetWindowText(dlg);
        // 80 units are 0.635 cm, shown as 0.64 with two decimals.
        EXPECT_EQ(GetDlgItemText(dlg, SPACING_ID_FIRSTFIELD), "0.64");
        // Just over the limit of 25.4 cm, which is 10 inches.
        type(dlg, SPACING_ID_FIRSTFIELD + 2, "25.41");
        // Must be queued before OK is pressed, as the message box opens during the press.
        TS_AnswerMessage(IDS_ERR_SPACING_CM, IDOK);
        endedOnBad = TD_PressButton(dlg, IDOK);
        field = GetDlgItem(dlg, SPACING_ID_FIRSTFIELD + 2);
        focus = GetFocus();
        // EM_GETSEL returns the start in the low word and the end in the high word. 0 to 5 is all
        // of "25.41", so new typing replaces the refused value.
        sel = (DWORD)SendMessage(field, EM_GETSEL, 0, 0);
        type(dlg, SPACING_ID_FIRSTFIELD + 2, "25.4");
        return IDOK;
    });
    EXPECT_EQ(caption, "Box Spacing (centimeters)");
    EXPECT_FALSE(endedOnBad);
    EXPECT_EQ(focus, field);
    EXPECT_EQ(LOWORD(sel), 0);
    EXPECT_EQ(HIWORD(sel), 5);
    EXPECT_EQ(OBJ_Get(box("A"), OF_spacing, SP_MANAGERGAP), 3200);
    // Converting the shown 0.64 cm back would give 80.6 units, so a field that nobody edited must
    // not be read back from its text.
    EXPECT_EQ(OBJ_Get(box("A"), OF_spacing, SP_HSPACING), 80) << "an untouched field keeps its exact value";
}

// A manual width typed in Box Size: accepted (units) or refused (the message).
struct SizeCase {
    bool metric;
    const char* text;
    long units;      // 0: refused
    int message;
};

// The base is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second copy of the Test base.
class BoxSizeLimits : public StyleCommandTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BoxSizeLimits, ManualWidthsFromTheSmallestToTenInches)
{
    const SizeCase c = GetParam();
    DOC_Set(doc, DF_metric, c.metric ? 1 : 0);
    select({box("B")});
    RECT before = OBJ_Bounds(box("B"));
    bool ended = false;
    run(IDM_SIZE, IDD_BOXSIZE, [&](HWND dlg) {
        type(dlg, SIZE_ID_WIDTH, c.text);
        EXPECT_EQ(IsDlgButtonChecked(dlg, SIZE_ID_WIDTHMANUAL), 1u) << "typing chooses Manual";
        EXPECT_EQ(IsDlgButtonChecked(dlg, SIZE_ID_WIDTHAUTO), 0u);
        // An answer is queued only for refused widths. An accepted one must not raise the message
        // at all, and run() would report an answer left over.
        if (c.message)
            TS_AnswerMessage(c.message, IDOK);
        ended = TD_PressButton(dlg, IDOK);
        // Closes the dialog when the width was refused and it is still open. After an accepted
        // width it has already ended with OK, and this value does not undo that.
        return IDCANCEL;
    });
    RECT after = OBJ_Bounds(box("B"));
    if (c.units) {
        EXPECT_TRUE(ended);
        EXPECT_EQ(after.right - after.left, c.units);
        EXPECT_FALSE(OBJ_HasStyle(box("B"), SF_AUTOWIDTH));
    } else {
        EXPECT_FALSE(ended);
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        // A refused width must leave the box automatic, even though typing had already switched
        // the dialog to Manual.
        EXPECT_TRUE(OBJ_HasStyle(box("B"), SF_AUTOWIDTH));
    }
}

// The limits are taken from both sides: 0.10 to 10 inches and 0.25 to 25.4 cm pass, 0.05, 10.01,
// 0.24 and 25.41 do not. 0.25 cm is 31.5 units and is stored as 31. Text that is no number gets
// the same message as a width out of range.
INSTANTIATE_TEST_SUITE_P(Widths, BoxSizeLimits,
                         ::testing::Values(SizeCase{false, "0.05", 0, IDS_ERR_BOXDIM_IN},
                                           SizeCase{false, "0.10", 32, 0}, SizeCase{false, "10", 3200, 0},
                                           SizeCase{false, "10.01", 0, IDS_ERR_BOXDIM_IN},
                                           SizeCase{false, "wide", 0, IDS_ERR_BOXDIM_IN},
                                           SizeCase{true, ".25", 31, 0}, SizeCase{true, "0.24", 0, IDS_ERR_BOXDIM_CM},
                                           SizeCase{true, "25.4", 3200, 0},
                                           SizeCase{true, "25.41", 0, IDS_ERR_BOXDIM_CM}));

TEST_F(StyleCommandTest, BoxSizeWithNeitherButtonLeavesTheFlagsAndAnEmptyFieldTheSize)
{
    // A1 becomes manual while A2 stays automatic, so neither of the two width buttons can be
    // checked.
    OBJ_SetStyleBits(box("A1"), SF_AUTOWIDTH, false);
    select({box("A1"), box("A2")});
    RECT a1 = OBJ_Bounds(box("A1"));
    bool neither = false;
    run(IDM_SIZE, IDD_BOXSIZE, [&](HWND dlg) {
        neither = !IsDlgButtonChecked(dlg, SIZE_ID_WIDTHAUTO) && !IsDlgButtonChecked(dlg, SIZE_ID_WIDTHMANUAL);
        EXPECT_EQ(IsDlgButtonChecked(dlg, SIZE_ID_HEIGHTAUTO), 1u);
        // The height made manual with its field emptied: its size stays.
        PLT_ControlClick(GetDlgItem(dlg, SIZE_ID_HEIGHTMANUAL));
        TD_Pump();
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, SIZE_ID_HEIGHT));
        type(dlg, SIZE_ID_HEIGHT, "");
        return IDOK;
    });
    EXPECT_TRUE(neither);
    // The untouched width buttons leave each box its own flag, while the chosen height button
    // clears the flag in both.
    EXPECT_FALSE(OBJ_HasStyle(box("A1"), SF_AUTOWIDTH));
    EXPECT_TRUE(OBJ_HasStyle(box("A2"), SF_AUTOWIDTH));
    EXPECT_FALSE(OBJ_HasStyle(box("A1"), SF_AUTOHEIGHT));
    EXPECT_FALSE(OBJ_HasStyle(box("A2"), SF_AUTOHEIGHT));
    RECT after = OBJ_Bounds(box("A1"));
    EXPECT_EQ(after.right - after.left, a1.right - a1.left);
    EXPECT_EQ(after.bottom - after.top, a1.bottom - a1.top);
    EXPECT_EQ(undoText(), "&Undo Box Size Changes\tAlt+Bksp");
}

TEST_F(StyleCommandTest, ArrangingWorkGroupsLaysOutTheChosenGroups)
{
    // Gives C another arrangement than A, so that the pad opens without a current cell.
    tc.setArrangement(box("C"), ARR_VERTICAL2);
    layout();
    select({box("A"), box("C")});
    std::string before = snapshot();
    int atOpen = 0;
    run(IDM_ARRANGEWORKGROUP, IDD_ARRANGEWORKGROUP, [&](HWND dlg) {
        atOpen = PAD_Current(PAD_ID_ARRANGE);
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, PAD_ID_ARRANGE));
        key(VK_LEFT);    // from no cell: the first
        key(VK_DOWN);    // Vertical 1 Column
        EXPECT_EQ(PAD_Current(PAD_ID_ARRANGE), ARR_VERTICAL1);
        return IDOK;
    });
    EXPECT_EQ(atOpen, -1);
    for (const char* name : {"A", "C"}) {
        // The style word holds the arrangement twice, in the low bits and again four bits higher,
        // and the command has to set both.
        EXPECT_EQ((OBJ_Style(box(name)) & SF_OWNARRANGEMENT) >> 4, ARR_VERTICAL1) << name;
        EXPECT_EQ(OBJ_Style(box(name)) & SF_ARRANGEMENT, ARR_VERTICAL1) << name;
    }
    // A's group hangs in one column: A2 under A1, both right of the stem.
    RECT a1 = OBJ_Bounds(box("A1")), a2 = OBJ_Bounds(box("A2")), a = OBJ_Bounds(box("A"));
    EXPECT_EQ(a1.left, a2.left);
    EXPECT_GT(a2.top, a1.bottom);
    EXPECT_GT(a1.left, a.left);
    // B was not selected, so its arrangement stays horizontal.
    EXPECT_EQ((OBJ_Style(box("B")) & SF_OWNARRANGEMENT) >> 4, ARR_HORIZONTAL);
    EXPECT_EQ(undoText(), "&Undo Work Group Arranging\tAlt+Bksp");
    command(IDM_UNDO);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StyleCommandTest, ThePadsArrowKeysWrapAndAClickOutsideBeeps)
{
    select({box("A")});
    run(IDM_ARRANGEWORKGROUP, IDD_ARRANGEWORKGROUP, [&](HWND dlg) {
        EXPECT_EQ(PAD_Current(PAD_ID_ARRANGE), ARR_HORIZONTAL);
        // The focus shows as a caret under the current cell, a little narrower.
        HWND padWnd = GetDlgItem(dlg, PAD_ID_ARRANGE);
        // The cell is computed from the pad's client size, so the caret check holds at any dialog
        // size.
        RECT cell = PAD_CellRect(*PAD_Find(PAD_ID_ARRANGE), clientSize(padWnd), 0);
        POINT caret{};
        EXPECT_TRUE(PLT_CaretVisible());
        EXPECT_TRUE(GetCaretPos(&caret));
        EXPECT_GT(caret.x, cell.left);
        EXPECT_GT(caret.y, cell.top + (cell.bottom - cell.top) / 2);
        EXPECT_LT(caret.y, cell.bottom);
        // Left from the first cell, index 0, goes to the last, index 8, and the caret moves with
        // it. Right then leads back to the first.
        key(VK_LEFT);
        EXPECT_EQ(PAD_Current(PAD_ID_ARRANGE), ARR_FRAMEDLIST);
        EXPECT_TRUE(GetCaretPos(&caret));
        EXPECT_GT(caret.x, PAD_CellRect(*PAD_Find(PAD_ID_ARRANGE), clientSize(padWnd), 8).left);
        key(VK_RIGHT);
        EXPECT_EQ(PAD_Current(PAD_ID_ARRANGE), ARR_HORIZONTAL);
        HWND pad = GetDlgItem(dlg, PAD_ID_ARRANGE);
        RECT rc;
        GetClientRect(pad, &rc);
        click(pad, rc.right - 5, rc.bottom / 2);   // the last column's middle cell
        EXPECT_EQ(PAD_Current(PAD_ID_ARRANGE), ARR_VERTICAL4);
        // The counter runs on across tests, so only the difference says whether this click beeped.
        int beeps = PLT_BeepCount();
        click(pad, 0, 0);   // the margin
        EXPECT_EQ(PLT_BeepCount(), beeps + 1);
        EXPECT_EQ(PAD_Current(PAD_ID_ARRANGE), ARR_VERTICAL4);
        return IDCANCEL;
    });
    EXPECT_EQ((OBJ_Style(box("A")) & SF_OWNARRANGEMENT) >> 4, ARR_HORIZONTAL);
    EXPECT_EQ(PAD_Find(PAD_ID_ARRANGE), nullptr) << "the pad is given up";
}

TEST_F(StyleCommandTest, TheBottomRightAlignmentMeetsTheSecondPagesRightEdge)
{
    for (int i = 0; i < 8; ++i)
        add(top(), "W" + std::to_string(i));
    layout();
    // The test has a meaning only if the chart is wider than one page. The top box's two branch
    // extents together are its whole width.
    ASSERT_GT(PAGE_PagesFor(OBJ_Get(top(), OF_branchRight) + OBJ_Get(top(), OF_branchLeft), PAGE_UsableWidth(doc)), 1);
    UndoSpy spy;
    run(IDM_CHARTALIGNMENT, IDD_CHARTALIGNMENT, [&](HWND dlg) {
        EXPECT_EQ(PAD_Current(PAD_ID_ALIGNMENT), 1);
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, PAD_ID_ALIGNMENT));
        // The pad has three cells to a row. From cell 1, down twice and right once gives 1 + 3 + 3
        // + 1 = 8, the bottom right cell.
        key(VK_DOWN);
        key(VK_DOWN);
        key(VK_RIGHT);
        return IDOK;
    });
    EXPECT_EQ(DOC_Get(doc, DF_chartAlignment), 8);
    RECT r;
    ASSERT_TRUE(LAY_ChartBounds(doc, &r));
    EXPECT_EQ(r.right, 2 * PAGE_UsableWidth(doc));
    EXPECT_EQ(r.bottom, PAGE_UsableHeight(doc));
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
    // The alignment counts as a change of the document but makes no undo entry, unlike the box
    // commands below.
    EXPECT_TRUE(spy.entries.empty());
}

// Each command with a Cancel: nothing changes and no undo entry is made.
struct CommandCase {
    int command;
    int dialog;
    int undoText;
};

class EveryStyleCommand : public StyleCommandTest, public ::testing::WithParamInterface<CommandCase> {
protected:
    void SetUp() override
    {
        StyleCommandTest::SetUp();
        // Boxes and lines together, so that each of the commands finds something it can work on
        // and its menu item is not greyed.
        select({box("A"), box("C"), stem("A1"), OBJ_Ref(box("A"), OF_branchLine)});
    }
};

TEST_P(EveryStyleCommand, CancelChangesNothingAndRecordsNothing)
{
    const CommandCase c = GetParam();
    std::string before = snapshot(), undoBefore = undoText();
    long level = DOC_Get(doc, DF_changeLevel);
    UndoSpy spy;
    run(c.command, c.dialog, [](HWND) { return IDCANCEL; });
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(spy.entries.empty());
    EXPECT_EQ(undoText(), undoBefore);
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), level);
}

// OK records an entry even when nothing in the dialog was touched. Undo then turns the menu text
// into the matching redo text, whose id lies a fixed offset above.
TEST_P(EveryStyleCommand, OkRecordsItsEntryAndUndoBringsTheChartBack)
{
    const CommandCase c = GetParam();
    std::string before = snapshot();
    UndoSpy spy;
    run(c.command, c.dialog, [](HWND) { return IDOK; });
    // Stops the test if there is no entry, since the lines below read entry 0.
    ASSERT_EQ(spy.entries.size(), 1u);
    EXPECT_EQ(spy.entries[0].first, UNDO_CHANGE);
    EXPECT_EQ(spy.entries[0].second, c.undoText);
    EXPECT_EQ(UNDO_MenuText(), c.undoText);
    EXPECT_EQ(DOC_Get(doc, DF_changeLevel), 2);
    command(IDM_UNDO);
    EXPECT_EQ(UNDO_MenuText(), c.undoText + UNDO_REDO_OFFSET);
    EXPECT_EQ(snapshot(), before);
}

TEST_P(EveryStyleCommand, ManualChangesAreAskedAboutWhereTheChartIsLaidOut)
{
    const CommandCase c = GetParam();
    // Fill and line styles do not move any box, so manual changes are not at risk and no question
    // may come up.
    bool laysOut = c.command != IDM_SHADOWFILLBORDER && c.command != IDM_LINEARROW;
    DOC_Set(doc, DF_toolChange, 1);
    std::string before = snapshot();
    UndoSpy spy;
    if (laysOut)
        TS_AnswerMessage(IDS_ERR_MANUALCHANGES, IDNO);
    run(c.command, c.dialog, [](HWND) { return IDOK; });
    EXPECT_EQ(TS_PendingAnswers(), 0);
    // Answering No ends the command before it records anything; the two commands without a
    // question go through and do record.
    EXPECT_EQ(spy.entries.empty(), laysOut);
    if (laysOut) {
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(DOC_Get(doc, DF_toolChange), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, EveryStyleCommand,
    ::testing::Values(CommandCase{IDM_SPACING, IDD_BOXSPACING, IDS_UNDO_BOXSPACING},
                      CommandCase{IDM_SIZE, IDD_BOXSIZE, IDS_UNDO_BOXSIZE},
                      CommandCase{IDM_SHADOWFILLBORDER, IDD_SHADOWFILLBORDER, IDS_UNDO_SHADOWFILLBORDER},
                      CommandCase{IDM_LINEARROW, IDD_LINEARROW, IDS_UNDO_LINEARROW},
                      CommandCase{IDM_ARRANGEWORKGROUP, IDD_ARRANGEWORKGROUP, IDS_UNDO_WORKGROUP}));

TEST_F(StyleCommandTest, AChartTooWideForItsPagesIsTakenBackAtOnce)
{
    for (int i = 0; i < 10; ++i)
        add(top(), "W" + std::to_string(i));
    layout();
    select({top()});
    std::string before = snapshot();
    TS_AnswerMessage(IDS_ERR_CHARTSIZE, IDOK);
    run(IDM_SPACING, IDD_BOXSPACING, [&](HWND dlg) {
        // Ten inches, or 3200 units, between neighbours is a valid spacing by itself. The many
        // boxes under the top make the chart too wide, which shows only after the layout.
        type(dlg, SPACING_ID_FIRSTFIELD, "10");
        return IDOK;
    });
    EXPECT_EQ(TS_PendingAnswers(), 0);
    EXPECT_EQ(snapshot(), before);
    // The refused change is rolled back with its undo entry, so the menu has nothing to offer.
    EXPECT_EQ(UNDO_MenuText(), IDS_UNDO_NOTHING);
}

TEST_F(StyleCommandTest, NoMemoryForTheTemplateSaysSoAndOpensNothing)
{
    select({box("B")});
    std::string before = snapshot();
    TS_AnswerMessage(IDS_ERR_MEMORY, IDOK);
    // Makes allocations fail from the next one on. The expected message is queued first, while
    // memory can still be had.
    MEM_FailFrom(1);
    command(IDM_SHADOWFILLBORDER);
    // Ends the failures before snapshot() and the checks, which need memory themselves.
    MEM_FailNth(0);
    EXPECT_EQ(TS_PendingAnswers(), 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StyleCommandTest, NothingOfTheClassSelectedIsABeep)
{
    // The menu greys Line/Arrow here; the procedure itself still refuses.
    select({box("B")});
    int beeps = PLT_BeepCount();
    // Called directly because a greyed menu item would stop the command before it reached this
    // procedure.
    EXPECT_FALSE(EDIT_CmdStyle(main, IDM_LINEARROW));
    EXPECT_EQ(PLT_BeepCount(), beeps + 1);
}

}  // namespace
