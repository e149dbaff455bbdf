// Page Layout: the paper list, the orientation swap, the unit, the
// validation messages, Match Printer from each source and the command.
#include <gtest/gtest.h>

#include "doc/document.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/testscript.h"
#include "print/pagelayout.h"
#include "print/papers.h"
#include "print/refcontext.h"
#include "resources/ids.h"
#include "tests/print/printfixture.h"

namespace {

// Row numbers in the paper list, counted from 0; the same numbers are the selections of the
// dialog's paper box.
constexpr int LETTER = 0, A4 = 11;

class PageLayoutTest : public PrintTest {
protected:
    PageSettings portraitLetter()
    {
        PageSettings s;
        // Lengths are in units of 320 to the inch, so 2720 by 3520 is 8.5 by 11 inches. The four
        // margins all differ, so one that ends up on the wrong side shows.
        s.width = 2720;
        s.height = 3520;
        s.left = 100;
        s.right = 200;
        s.top = 300;
        s.bottom = 400;
        return s;
    }
    // Runs the dialog with a script on the chart's settings.
    void withDialog(std::function<void(HWND)> body)
    {
        // The script is registered first because the command runs the dialog before it returns. It
        // ends with Cancel, so the chart keeps its settings whatever the body did.
        TS_AnswerDialog(IDD_PAGELAYOUT, [body](HWND dlg) {
            body(dlg);
            return IDCANCEL;
        });
        PRNT_CmdPageLayout(tc.owner, tc.chart);
    }
    // The result is -1 when no row is selected, which is how the dialog shows a size that is not
    // in the list.
    static int paperRow(HWND dlg) { return (int)SendDlgItemMessage(dlg, PL_PAPER, CB_GETCURSEL, 0, 0); }
    // The user types into a field and leaves it.
    static void type(HWND dlg, int control, const char* text)
    {
        SetFocus(GetDlgItem(dlg, control));
        SetDlgItemText(dlg, control, text);
        // Moving the focus to the paper box makes the field lose it, and pumping lets the dialog
        // act on the finished entry.
        SetFocus(GetDlgItem(dlg, PL_PAPER));
        TD_Pump();
    }
    static void click(HWND dlg, int control)
    {
        PLT_ControlClick(GetDlgItem(dlg, control));
        TD_Pump();
    }
    // Sets what the scripted printer reports. The default page of 2550 by 3300 pixels is Letter at
    // 300 per inch.
    void printerSays(const DEVMODE& mode, int paperOrient, SIZE paperPixels = SIZE{2550, 3300})
    {
        TPRN_Script s;
        s.mode = mode;
        s.paperOrient = paperOrient;
        s.paperPixels = paperPixels;
        script(s);
    }
};

TEST_F(PageLayoutTest, ChoosingA4WithLandscapeTurnsThePage)
{
    PageSettings s = portraitLetter();
    s.landscape = true;
    PRNT_ChoosePaper(&s, A4);
    // A4 is 2646 by 3742 upright; the landscape flag was already set, so the lengths are stored
    // swapped. The row is still found from the turned page.
    EXPECT_EQ(s.width, 3742);
    EXPECT_EQ(s.height, 2646);
    EXPECT_EQ(PRNT_PaperRowOf(s), A4);
}

TEST_F(PageLayoutTest, TurningSwapsThePageAndTheMargins)
{
    PageSettings s = portraitLetter();
    PRNT_TurnPage(&s);
    EXPECT_TRUE(s.landscape);
    EXPECT_EQ(s.width, 3520);
    EXPECT_EQ(s.height, 2720);
    // Margins swap in pairs, left with top and right with bottom. The page is mirrored over its
    // diagonal, not rotated by a quarter turn.
    EXPECT_EQ(s.left, 300);
    EXPECT_EQ(s.top, 100);
    EXPECT_EQ(s.right, 400);
    EXPECT_EQ(s.bottom, 200);
}

TEST_F(PageLayoutTest, PaperTableAndCodes)
{
    EXPECT_EQ(PAPER_Size(A4).cx, 2646);
    EXPECT_EQ(PAPER_Size(19).cy, 4283);
    // One past the last row gives a zero size, while a printer code without a row gives -1.
    EXPECT_EQ(PAPER_Size(20).cx, 0);
    EXPECT_EQ(PAPER_RowOfCode(9), A4);
    EXPECT_EQ(PAPER_RowOfCode(257), 19);
    EXPECT_EQ(PAPER_RowOfCode(11), -1);
    // The third argument is the tolerance for each side, and it is inclusive: 2727 and 3513 are
    // both 7 off Letter, while 2728 is 8 off.
    EXPECT_EQ(PAPER_FindRow(2727, 3513, 7), LETTER);
    EXPECT_EQ(PAPER_FindRow(2728, 3520, 7), -1);
}

TEST_F(PageLayoutTest, TypedSizesSelectThePaperRowOrClearIt)
{
    // -2 is neither a row nor the -1 of an empty selection, so a script that never ran cannot
    // pass.
    int afterLetter = -2, afterOdd = -2;
    std::string width;
    withDialog([&](HWND dlg) {
        width = GetDlgItemText(dlg, PL_WIDTH);
        EXPECT_EQ(paperRow(dlg), LETTER);   // 11 x 8.5 landscape
        // Portrait makes the page 8.5 wide, so 8.6 matches no row and 8.5 by 11 is Letter again.
        click(dlg, PL_PORTRAIT);
        type(dlg, PL_WIDTH, "8.6");
        afterOdd = paperRow(dlg);
        type(dlg, PL_WIDTH, "8.5");
        type(dlg, PL_HEIGHT, "11");
        afterLetter = paperRow(dlg);
    });
    EXPECT_EQ(width, "11.00");
    EXPECT_EQ(afterOdd, -1);
    EXPECT_EQ(afterLetter, LETTER);
}

TEST_F(PageLayoutTest, OrientationButtonsSwapTheLengthsShown)
{
    std::string w, h, left, top;
    withDialog([&](HWND dlg) {
        // The 1 typed at the left in landscape must reappear at the top after the turn, while the
        // old top margin of 0.75 moves to the left.
        type(dlg, PL_LEFT, "1");
        click(dlg, PL_PORTRAIT);
        w = GetDlgItemText(dlg, PL_WIDTH);
        h = GetDlgItemText(dlg, PL_HEIGHT);
        left = GetDlgItemText(dlg, PL_LEFT);
        top = GetDlgItemText(dlg, PL_TOP);
    });
    EXPECT_EQ(w, "8.50");
    EXPECT_EQ(h, "11.00");
    EXPECT_EQ(left, "0.75");
    EXPECT_EQ(top, "1.00");
}

TEST_F(PageLayoutTest, SwitchingTheUnitShowsCentimetres)
{
    std::string w;
    withDialog([&](HWND dlg) {
        click(dlg, PL_CENTIMETERS);
        w = GetDlgItemText(dlg, PL_WIDTH);
        EXPECT_TRUE(IsDlgButtonChecked(dlg, PL_CENTIMETERS));
    });
    // 11 inches times 2.54.
    EXPECT_EQ(w, "27.94");
}

// The field typed into and the field that gets the focus are separate, because a pair of margins
// can be refused at the other one.
struct CheckCase {
    const char* name;
    bool metric;
    int control;
    const char* text;
    int message;
    int focus;
};

class PageLayoutCheck : public PageLayoutTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PageLayoutCheck, RefusesWithItsMessageOnTheField)
{
    const CheckCase c = GetParam();
    // Set before the dialog opens, so that it starts in the unit of the case.
    DOC_Set(tc.doc, DF_metric, c.metric ? 1 : 0);
    HWND focused = 0, expected = 0;
    bool ended = true;
    withDialog([&](HWND dlg) {
        SetDlgItemText(dlg, c.control, c.text);
        // The answer must be waiting before OK is pressed, because the message box runs inside
        // that call.
        TS_AnswerMessage(c.message, IDOK);
        ended = TD_PressButton(dlg, IDOK);
        focused = GetFocus();
        // Looked up while the dialog exists; afterwards its controls are gone.
        expected = GetDlgItem(dlg, c.focus);
    });
    EXPECT_FALSE(ended);
    EXPECT_EQ(messages(), std::vector<int>{c.message});
    EXPECT_EQ(focused, expected);
    EXPECT_EQ(DOC_Get(tc.doc, DF_pageWidth), 3520);
}

// A page side must lie from 1 to 100 inches. Across, 11 - 9.6 leaves 1.4 inches before the left
// margin is taken off, and the result is under an inch. The focus then goes to the left margin,
// though the right was typed. In centimetres, 27.94 - 26 leaves 1.94, less than 2.54.
INSTANTIATE_TEST_SUITE_P(
    Fields, PageLayoutCheck,
    ::testing::Values(CheckCase{"WidthTooSmall", false, PL_WIDTH, "0.99", IDS_ERR_PAGEDIM_IN, PL_WIDTH},
                      CheckCase{"HeightTooLarge", false, PL_HEIGHT, "100.01", IDS_ERR_PAGEDIM_IN, PL_HEIGHT},
                      CheckCase{"WidthNotANumber", false, PL_WIDTH, "a", IDS_ERR_PAGEDIM_IN, PL_WIDTH},
                      CheckCase{"MetricWidth", true, PL_WIDTH, "2.5", IDS_ERR_PAGEDIM_CM, PL_WIDTH},
                      CheckCase{"MarginNotANumber", false, PL_BOTTOM, "x", IDS_ERR_MARGINS_IN, PL_BOTTOM},
                      CheckCase{"LessThanAnInchAcross", false, PL_RIGHT, "9.6", IDS_ERR_MARGINS_IN, PL_LEFT},
                      CheckCase{"LessThanAnInchDown", false, PL_TOP, "7.1", IDS_ERR_MARGINS_IN, PL_TOP},
                      CheckCase{"MetricMargins", true, PL_LEFT, "26", IDS_ERR_MARGINS_CM, PL_LEFT}),
    [](const ::testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

TEST_F(PageLayoutTest, AnInchOfUsableWidthIsEnough)
{
    PageSettings s = portraitLetter();
    s.left = 1000;
    // Leaves 2720 - 1000 - 1400 = 320 units, exactly an inch. One more unit of margin leaves 319
    // and is refused.
    s.right = 2720 - 1000 - 320;
    int control = -1;
    EXPECT_EQ(PRNT_CheckPageSettings(s, &control), 0);
    s.right++;
    EXPECT_EQ(PRNT_CheckPageSettings(s, &control), IDS_ERR_MARGINS_IN);
    EXPECT_EQ(control, PL_LEFT);
}

// One printer and the page it should give. The fields mask says which members of the mode count,
// so a value without its flag must be ignored.
struct MatchCase {
    const char* name;
    DWORD fields;
    short code, width, length, orientation;
    int paperOrient;          // GETSETPAPERORIENT
    SIZE paperPixels;         // physical page, portrait at 300 per inch
    long wantWidth, wantHeight;
    bool wantLandscape;
    int message;
};

class MatchPrinter : public PageLayoutTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchPrinter, TakesTheFirstSourceThatWorks)
{
    const MatchCase c = GetParam();
    DEVMODE m;
    m.dmFields = c.fields;
    m.dmPaperSize = c.code;
    m.dmPaperWidth = c.width;
    m.dmPaperLength = c.length;
    m.dmOrientation = c.orientation;
    printerSays(m, c.paperOrient, c.paperPixels);
    PageSettings s = portraitLetter();
    // A size that no source yields, so a case where nothing fits can show that the page was left
    // alone.
    s.width = 1000;
    s.height = 1200;
    EXPECT_EQ(PRNT_MatchPrinter(tc.owner, &s), c.message);
    EXPECT_EQ(s.width, c.wantWidth);
    EXPECT_EQ(s.height, c.wantHeight);
    EXPECT_EQ(s.landscape, c.wantLandscape);
    // Turning swaps the starting left margin of 100 with the top one of 300.
    if (c.wantLandscape) {   // the dialog was in portrait: margins turned
        EXPECT_EQ(s.left, 300);
        EXPECT_EQ(s.top, 100);
    }
}

constexpr DWORD ORIENT = DM_ORIENTATION, CODE = DM_PAPERSIZE, SIZES = DM_PAPERWIDTH | DM_PAPERLENGTH;

// Mode lengths are tenths of a millimetre: 2100 by 2972 is near enough to A4 to take its exact
// size, while 1000 gives 100 / 25.4 * 320 = 1260. The physical page is scaled from 300 to 320 per
// inch, so 2550 becomes 2720. Without an orientation the size is still taken, but with a message;
// 1000 by 1000 pixels fits no row and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Sources, MatchPrinter,
    ::testing::Values(
        MatchCase{"PaperCodeA4Landscape", ORIENT | CODE, 9, 0, 0, 2, 1, {2550, 3300}, 3742, 2646, true, 0},
        MatchCase{"PaperLengthsNearA4", ORIENT | CODE | SIZES, 300, 2100, 2972, 1, 1, {2550, 3300}, 2646, 3742,
                  false, 0},
        MatchCase{"PaperLengthsOfNoRow", ORIENT | SIZES, 0, 1000, 2000, 1, 1, {2550, 3300}, 1260, 2520, false, 0},
        MatchCase{"PhysicalPageWithEscapeOrientation", 0, 0, 0, 0, 0, 2, {2550, 3300}, 3520, 2720, true, 0},
        MatchCase{"PhysicalPageWithoutOrientation", 0, 0, 0, 0, 0, 0, {2550, 3300}, 2720, 3520, false,
                  IDS_ERR_PRINTERORIENTATION},
        MatchCase{"PhysicalPageOfNoRow", ORIENT, 0, 0, 0, 1, 1, {1000, 1000}, 1000, 1200, false,
                  IDS_ERR_PRINTERPAPER}),
    [](const ::testing::TestParamInfo<MatchCase>& i) { return std::string(i.param.name); });

TEST_F(PageLayoutTest, MatchPrinterWithoutAPrinterSaysSo)
{
    TPRN_Script s;
    s.loads = false;
    script(s);
    PageSettings p = portraitLetter();
    EXPECT_EQ(PRNT_MatchPrinter(tc.owner, &p), IDS_ERR_PRINTERPAPER);
    // The failure must leave the page as it was.
    EXPECT_EQ(p.width, 2720);
}

TEST_F(PageLayoutTest, MatchPrinterButtonShowsTheSizeAndTheMessage)
{
    DEVMODE m;   // nothing but a physical page of A4 portrait
    // 2480 pixels at 300 per inch are about 2645 units, one short of the 2646 in the A4 row, so
    // this relies on the tolerance.
    printerSays(m, 0, SIZE{2480, 3508});
    std::string w;
    withDialog([&](HWND dlg) {
        // The chart opens in landscape; portrait is chosen first so that the width shown is the
        // short side, 8.27 inches.
        click(dlg, PL_PORTRAIT);
        TS_AnswerMessage(IDS_ERR_PRINTERORIENTATION, IDOK);
        click(dlg, PL_MATCHPRINTER);
        w = GetDlgItemText(dlg, PL_WIDTH);
        EXPECT_EQ(paperRow(dlg), A4);
    });
    EXPECT_EQ(w, "8.27");
    EXPECT_EQ(messages(), std::vector<int>{IDS_ERR_PRINTERORIENTATION});
}

TEST_F(PageLayoutTest, OkMakesTheSettingsTheChartsAndMarksItChanged)
{
    tc.top(TC_Box("Ann", "Chief"));
    // Zeroed after the box is added, so the level read at the end comes from the dialog alone.
    DOC_Set(tc.doc, DF_changeLevel, 0);
    TS_AnswerDialog(IDD_PAGELAYOUT, [](HWND dlg) {
        SendDlgItemMessage(dlg, PL_PAPER, CB_SETCURSEL, A4, 0);
        // Setting the selection by message sends no notification, so the script sends the one that
        // a user's choice would cause.
        SendMessage(dlg, WM_COMMAND, PL_PAPER, MAKELONG(GetDlgItem(dlg, PL_PAPER), CBN_SELCHANGE));
        // A4 is chosen while the page is landscape, giving 3742 by 2646, and this turn makes it
        // 2646 by 3742.
        click(dlg, PL_PORTRAIT);
        return IDOK;
    });
    PRNT_CmdPageLayout(tc.owner, tc.chart);
    EXPECT_EQ(DOC_Get(tc.doc, DF_pageWidth), 2646);
    EXPECT_EQ(DOC_Get(tc.doc, DF_pageHeight), 3742);
    EXPECT_EQ(DOC_Get(tc.doc, DF_landscape), 0);
    EXPECT_EQ(DOC_Get(tc.doc, DF_changeLevel), 2);
}

int g_resets = 0;
void countReset() { ++g_resets; }

// Page Layout records no undo entry: the journal is reset after OK, not after Cancel.
TEST_F(PageLayoutTest, OkResetsTheJournal)
{
    CHART_Hooks saved = CHART_GetHooks();
    // A copy with one hook replaced, so the other hooks keep working. The saved set goes back at
    // the end, or later tests would still count resets here.
    CHART_Hooks hooks = saved;
    hooks.resetUndo = countReset;
    CHART_SetHooks(hooks);
    g_resets = 0;
    withDialog([](HWND) {});
    EXPECT_EQ(g_resets, 0);
    // OK without a single edit still resets the journal, and exactly once.
    TS_AnswerDialog(IDD_PAGELAYOUT, [](HWND) { return IDOK; });
    PRNT_CmdPageLayout(tc.owner, tc.chart);
    EXPECT_EQ(g_resets, 1);
    CHART_SetHooks(saved);
}

TEST_F(PageLayoutTest, CancelChangesNothing)
{
    DOC_Set(tc.doc, DF_changeLevel, 0);
    // The turn happens only in the dialog's own settings; after Cancel the chart must still have
    // its landscape width of 3520.
    withDialog([](HWND dlg) { click(dlg, PL_PORTRAIT); });
    EXPECT_EQ(DOC_Get(tc.doc, DF_pageWidth), 3520);
    EXPECT_EQ(DOC_Get(tc.doc, DF_changeLevel), 0);
}

}  // namespace
