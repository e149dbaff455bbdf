// Chart printing on the test printer: the page grid, ranges, copies, scale,
// the paper and orientation questions, Cancel, and every failure path.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/testscript.h"
#include "doc/document.h"
#include "platform/printer.h"
#include "print/printchart.h"
#include "print/printjob.h"
#include "resources/ids.h"
#include "tests/print/printfixture.h"

namespace {

// In chart units of 320 to the inch: the default page is 3520 x 2720, so taking 240 off both sides
// leaves 3520 - 480 = 3040 and 2720 - 480 = 2240.
constexpr int W = 3040, H = 2240, MARGIN = 240;   // usable page and margins of the default chart

class PrintChartTest : public PrintTest {
protected:
    // Set by twoByTwo(), or by a test that places its own boxes; NULL_REF until then.
    ObjRef alpha = NULL_REF, omega = NULL_REF;
    // Two boxes: on page (0, 0) and on page (1, 1) of a 2 x 2 grid, each
    // outside the other pages' rectangles (margins included).
    void twoByTwo()
    {
        // Page (0, 0) covers -240 to 3280 across and -240 to 2480 down. Page (1, 1) starts at
        // 2800, 2000. Omega's left edge of 3400 and top of 2600 therefore miss both the first
        // column and the first row. Move a box into the overlapping margins and neighbouring pages
        // would draw it too.
        alpha = boxAt(NULL_REF, "Alpha", RECT{100, 100, 600, 400});
        omega = boxAt(alpha, "Omega", RECT{3400, 2600, 3900, 2900});
    }
    int print(const PrintRequest& r) { return PRNT_PrintChart(tc.owner, tc.doc, r); }
    // The request carries a page count taken from the chart as it stands, so call this after the
    // boxes are placed.
    PrintRequest all() { return PRNT_ChartRequest(tc.doc); }
    // Page numbers are 1-based and run down the columns. The request starts as the full one, so
    // its page count still describes the whole chart and not the range.
    PrintRequest pages(long first, long last, int copies = 1)
    {
        PrintRequest r = all();
        r.range = RANGE_PAGES;
        r.first = first;
        r.last = last;
        r.copies = copies;
        return r;
    }
    // Top left corner of the paper in chart coordinates. Pages advance by the usable size, not the
    // paper size, so the margins of neighbours overlap: origin(1, 0) is 3040 - 240 = 2800 across
    // and -240 down.
    static POINT origin(int c, int r) { return POINT{c * W - MARGIN, r * H - MARGIN}; }
};

// The extension is replaced whatever its case or kind, and added when there is none. The dot in
// the folder v1.2 must not be taken for the start of an extension, and a chart without a name
// gives no print file.
TEST(PrintFile, AChartsPrintFileIsItsNameWithPdfBesideIt)
{
    EXPECT_EQ(PRNT_PrintFileFor("/home/ada/charts/team.qln"), "/home/ada/charts/team.pdf");
    EXPECT_EQ(PRNT_PrintFileFor("/home/ada/TEAM.QLN"), "/home/ada/TEAM.pdf");
    EXPECT_EQ(PRNT_PrintFileFor("/home/ada/staff"), "/home/ada/staff.pdf");
    EXPECT_EQ(PRNT_PrintFileFor("/home/ada/v1.2/team.txt"), "/home/ada/v1.2/team.pdf");
    EXPECT_EQ(PRNT_PrintFileFor(""), "");
    // A chart named from the working folder is printed beside it there.
    EXPECT_EQ(PRNT_PrintFileFor("charts/./team.qln"), (std::filesystem::current_path() / "charts/team.pdf").string());
}

// The second job runs after the name is cleared: the suggestion must follow the chart and not
// linger from the job before.
TEST_F(PrintChartTest, PrintingOffersTheChartsNameForAPrintFile)
{
    boxAt(NULL_REF, "Alpha", RECT{100, 100, 600, 400});
    CHART_SetFileName(tc.owner, "/home/ada/charts/team.qln");
    EXPECT_EQ(print(all()), 0);
    EXPECT_EQ(PLT_PrintFileSuggestion(), "/home/ada/charts/team.pdf");
    CHART_SetFileName(tc.owner, "");
    EXPECT_EQ(print(all()), 0);
    EXPECT_EQ(PLT_PrintFileSuggestion(), "");
}

TEST_F(PrintChartTest, TwoByTwoGridPrintsDownEachColumnWithEachPagesOriginAndClip)
{
    twoByTwo();
    PageGrid g;
    // The grid takes the full page size, margins included, and works out the usable area from the
    // document.
    ASSERT_TRUE(PRNT_PageGrid(tc.doc, 3520, 2720, &g));
    EXPECT_EQ(g.columns, 2);
    EXPECT_EQ(g.rows, 2);
    ASSERT_EQ(print(all()), 0);
    const TPRN_Document& d = onlyDocument();
    EXPECT_EQ(d.name, "Quillon: Printing");
    EXPECT_TRUE(d.ended);
    EXPECT_FALSE(d.aborted);
    ASSERT_EQ(d.pages.size(), 4u);
    // Column first: both rows of column 0, then both rows of column 1.
    const POINT order[] = {origin(0, 0), origin(0, 1), origin(1, 0), origin(1, 1)};
    for (size_t i = 0; i < 4; i++) {
        const TPRN_Page& p = d.pages[i];
        EXPECT_EQ(p.windowOrg.x, order[i].x) << i;
        EXPECT_EQ(p.windowOrg.y, order[i].y) << i;
        EXPECT_EQ(p.mapMode, MM_ANISOTROPIC);
        // 320 chart units map onto 300 pixels, one inch on each side of the mapping.
        EXPECT_EQ(p.windowExt.cx, 320);
        EXPECT_EQ(p.viewportExt.cx, 300);
        // The page is clipped to its rectangle: the usable area and the margins around it.
        bool clipped = false;
        // Each matching clip record overwrites the result, so the last one on the page decides.
        // For page 2 the expected rectangle runs from -240 to -240 + 3040 + 480 = 3280 across, and
        // from 2000 to 4720 down.
        for (const DC_Record& r : p.calls)
            if (r.op == DCR_CLIP && r.options == 0)
                clipped = r.rect.left == order[i].x && r.rect.top == order[i].y &&
                          r.rect.right == order[i].x + W + 2 * MARGIN && r.rect.bottom == order[i].y + H + 2 * MARGIN;
        EXPECT_TRUE(clipped) << i;
    }
    EXPECT_TRUE(drew(d.pages[0], "Alpha"));
    EXPECT_FALSE(drew(d.pages[0], "Omega"));
    // The two middle pages hold no box but are still printed, so the sheets can be laid out as a
    // full grid.
    EXPECT_TRUE(texts(d.pages[1]).empty());
    EXPECT_TRUE(texts(d.pages[2]).empty());
    EXPECT_TRUE(drew(d.pages[3], "Omega"));
    EXPECT_FALSE(drew(d.pages[3], "Alpha"));
    EXPECT_TRUE(messages().empty());
}

// Three rows put pages 1 to 3 in column 0, so page 4 is column 1, row 0. Numbering along the rows
// would have made it column 1, row 1, which is why the grid is not square in its counts here.
TEST_F(PrintChartTest, PageFourOfTwoColumnsByThreeRowsIsTheFirstOfTheSecondColumn)
{
    alpha = boxAt(NULL_REF, "Alpha", RECT{100, 100, 600, 400});
    // The top edge of 2 * 2240 + 100 = 4580 lies in the third row, the left edge of 3400 in the
    // second column.
    boxAt(alpha, "Omega", RECT{3400, 2 * H + 100, 3900, 2 * H + 400});
    ASSERT_EQ(all().pageCount, 6);
    ASSERT_EQ(print(pages(4, 4)), 0);
    const TPRN_Document& d = onlyDocument();
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.pages[0].windowOrg.x, origin(1, 0).x);
    EXPECT_EQ(d.pages[0].windowOrg.y, origin(1, 0).y);
}

TEST_F(PrintChartTest, RangeAndCopiesRepeatTheRangeAndTheStatusCountsTheJob)
{
    twoByTwo();
    std::vector<std::string> status;
    // Work on a copy of the installed script, so that the landscape letter mode survives, and
    // install it again through script() before printing.
    TPRN_Script s = TPRN_Current();
    s.onPage = [&](int) {
        // The job can be reached only while it runs, so the status text is collected from inside
        // the page callback. A missing job or status window records an empty string, which fails
        // the comparison below instead of crashing.
        PrintJob* job = PRNT_CurrentJob();
        status.push_back(job && job->status ? GetDlgItemText(job->status, PS_NOWPRINTING) : "");
    };
    script(s);
    ASSERT_EQ(print(pages(2, 3, 2)), 0);
    const TPRN_Document& d = onlyDocument();
    ASSERT_EQ(d.pages.size(), 4u);
    for (size_t i = 0; i < 4; i++) {
        // Copies are collated: pages 2, 3, 2, 3 and not 2, 2, 3, 3. Page 2 is column 0, row 1;
        // page 3 is column 1, row 0.
        POINT want = i % 2 == 0 ? origin(0, 1) : origin(1, 0);
        EXPECT_EQ(d.pages[i].windowOrg.x, want.x) << i;
        EXPECT_EQ(d.pages[i].windowOrg.y, want.y) << i;
    }
    ASSERT_EQ(status.size(), 4u);
    // The count covers the whole job, 2 pages times 2 copies, and does not restart with the second
    // copy or show the page's number in the chart.
    EXPECT_EQ(status[0], "Now printing page 1 of 4");
    EXPECT_EQ(status[3], "Now printing page 4 of 4");
}

TEST_F(PrintChartTest, HalfScaleCoversTwiceThePageAndRecomputesTheRange)
{
    twoByTwo();
    TPRN_Script s = TPRN_Current();
    // At 50 percent a sheet covers 7040 x 5440 units. The margins stay 240 units, which leaves
    // 6560 x 4960, and the chart ends at 3900, 2900.
    s.mode.dmScale = 50;
    script(s);
    // Pages 2 to 3 of the 2 x 2 grid; at half scale the chart fits on one page.
    ASSERT_EQ(print(pages(2, 3)), 0);
    const TPRN_Document& d = onlyDocument();
    ASSERT_EQ(d.pages.size(), 1u);
    // The old range of pages 2 to 3 lies past the single page left, yet that page is printed. The
    // viewport shrinks to 300 * 50 / 100 = 150 pixels, while the origin is still one unscaled
    // margin.
    EXPECT_EQ(d.pages[0].windowOrg.x, -MARGIN);
    EXPECT_EQ(d.pages[0].viewportExt.cx, 150);
    EXPECT_TRUE(drew(d.pages[0], "Alpha"));
    EXPECT_TRUE(drew(d.pages[0], "Omega"));
}

TEST_F(PrintChartTest, TenPercentScaleKeepsPageOriginsInThirtyTwoBits)
{
    // A chart across the whole extent: at 10 % one page covers ten.
    alpha = boxAt(NULL_REF, "Alpha", RECT{100, 100, 600, 400});
    // The right edge of 31500 stays below 32767, and below the 34720 units one page can use at
    // this scale.
    boxAt(alpha, "Omega", RECT{31000, 100, 31500, 400});
    TPRN_Script s = TPRN_Current();
    s.mode.dmScale = 10;
    script(s);
    ASSERT_EQ(print(all()), 0);
    const TPRN_Document& d = onlyDocument();
    // Page width 35200, usable 34720: the chart fits in the first column.
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_TRUE(drew(d.pages[0], "Omega"));
    PageGrid g;
    ASSERT_TRUE(PRNT_PageGrid(tc.doc, 35200, 27200, &g));
    // Page (1, 1) is not printed here; its rectangle is asked for directly because it passes the
    // 16-bit range. Right is 69440 + 240 = 69680 and bottom is 53440 + 240 = 53680.
    RECT far = PRNT_PageRect(g, 1, 1);
    EXPECT_EQ(far.right, 34720 * 2 + MARGIN);
    EXPECT_EQ(far.bottom, 26720 * 2 + MARGIN);
}

TEST_F(PrintChartTest, SelectionPrintsOnlyPagesAndObjectsSelected)
{
    twoByTwo();
    OBJ_Set(omega, OF_selectedMark, 1);
    // The count needs a grid, so the lambda builds one in place. Of the four pages only (1, 1)
    // holds the marked box.
    EXPECT_EQ(PRNT_SelectedPageCount(tc.doc, [&] { PageGrid g; PRNT_PageGrid(tc.doc, 3520, 2720, &g); return g; }()), 1);
    PrintRequest r = all();
    r.range = RANGE_SELECTION;
    ASSERT_EQ(print(r), 0);
    const TPRN_Document& d = onlyDocument();
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.pages[0].windowOrg.x, origin(1, 1).x);
    EXPECT_TRUE(drew(d.pages[0], "Omega"));
}

TEST_F(PrintChartTest, CancelDuringPageThreeOfTenStopsWithoutEndDocOrMessage)
{
    alpha = boxAt(NULL_REF, "Alpha", RECT{100, 100, 600, 400});
    // The left edge falls in the fifth column and the top edge in the second row: 5 x 2 = 10
    // pages.
    boxAt(alpha, "Omega", RECT{4 * W + 100, H + 100, 4 * W + 600, H + 400});
    ASSERT_EQ(all().pageCount, 10);
    TPRN_Script s = TPRN_Current();
    // The Cancel is posted, not sent, so the job meets it when it next handles messages. Page 3
    // has already been recorded by then, hence three pages and not two.
    s.onPage = [](int page) {
        if (page == 3)
            PostMessage(PRNT_CurrentJob()->status, WM_COMMAND, IDCANCEL, 0);
    };
    script(s);
    // Cancelling a running job returns 0, so the caller has nothing to report. Cancelling at a
    // question before the job starts returns PRINT_CANCELLED instead.
    EXPECT_EQ(print(all()), 0);
    const TPRN_Document& d = onlyDocument();
    EXPECT_EQ(d.pages.size(), 3u);
    EXPECT_FALSE(d.ended);
    EXPECT_TRUE(d.aborted);
    EXPECT_FALSE(called("ENDDOC"));
    EXPECT_TRUE(messages().empty());
    // A cancelled job must undo its own set-up: the owner window enabled again, no current job, no
    // status dialog left on screen.
    EXPECT_TRUE(IsWindowEnabled(tc.owner));
    EXPECT_EQ(PRNT_CurrentJob(), nullptr);
    EXPECT_EQ(TD_FindWindow("PLT_DialogClass"), 0);
}

TEST_F(PrintChartTest, PortraitPrinterAsksToTurnForALandscapeChartWithoutChangingItsSetting)
{
    twoByTwo();
    TPRN_Script s = TPRN_Current();
    s.mode.dmOrientation = DMORIENT_PORTRAIT;
    script(s);
    // Answers are queued before the print call, because the question comes up inside it.
    TS_AnswerMessage(IDS_ERR_ORIENTATION, IDYES);
    ASSERT_EQ(print(all()), 0);
    EXPECT_EQ(messages(), std::vector<int>{IDS_ERR_ORIENTATION});
    const TPRN_Document& d = onlyDocument();
    // The turn applies to this document's mode alone; the printer's own setting, read back from
    // the script, is still portrait.
    EXPECT_EQ(d.mode.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(d.pages.size(), 4u);
    EXPECT_EQ(TPRN_Current().mode.dmOrientation, DMORIENT_PORTRAIT);
}

TEST_F(PrintChartTest, AnsweringNoToTurningLeavesAPageTooWideAndNoCancels)
{
    twoByTwo();
    TPRN_Script s = TPRN_Current();
    s.mode.dmOrientation = DMORIENT_PORTRAIT;
    script(s);
    TS_AnswerMessage(IDS_ERR_ORIENTATION, IDNO);
    // Upright letter paper is 2720 units wide against a page of 3520, so refusing to turn leads to
    // the second question. Both come before STARTDOC, so a No there leaves no document behind.
    TS_AnswerMessage(IDS_ERR_PAGEEXCEEDSPAPER, IDNO);
    EXPECT_EQ(print(all()), PRINT_CANCELLED);
    EXPECT_EQ(messages(), (std::vector<int>{IDS_ERR_ORIENTATION, IDS_ERR_PAGEEXCEEDSPAPER}));
    EXPECT_TRUE(TPRN_Documents().empty());
    EXPECT_FALSE(called("STARTDOC Quillon: Printing"));
}

TEST_F(PrintChartTest, AnOversizedPageOnLetterPrintsEachPageCutToThePaper)
{
    twoByTwo();
    DOC_Set(tc.doc, DF_pageWidth, 10880);   // D sheet, landscape
    DOC_Set(tc.doc, DF_pageHeight, 7040);
    TS_AnswerMessage(IDS_ERR_PAGEEXCEEDSPAPER, IDYES);
    ASSERT_EQ(print(all()), 0);
    // Letter landscape at 300 pixels per inch: 3300 x 2550 pixels, 3520 x 2720 units, plus 20.
    const TPRN_Document& d = onlyDocument();
    // A page of 10880 x 7040 would hold the whole chart, so four pages show that the grid follows
    // the paper once the user accepts the cut.
    ASSERT_EQ(d.pages.size(), 4u);
    // Index 2 is the first page of the second column: 3540 - 480 = 3060 usable, less the margin,
    // gives 2820.
    EXPECT_EQ(d.pages[2].windowOrg.x, (3540 - 2 * MARGIN) - MARGIN);
}

TEST_F(PrintChartTest, AnEmptyChartStartsAndEndsAJobWithoutPages)
{
    ObjRef top = DOC_Ref(tc.doc, DF_topBox);
    ASSERT_EQ(top, NULL_REF);
    EXPECT_EQ(all().pageCount, 0);
    // Having nothing to print is not an error: the result is 0 and the document exists, with no
    // pages in it.
    ASSERT_EQ(print(all()), 0);
    EXPECT_TRUE(onlyDocument().pages.empty());
}

// One way for a job to fail. The hook is a plain function pointer, so its lambdas cannot capture;
// they change only the script they are handed.
struct FailureCase {
    const char* name;
    void (*arrange)(TPRN_Script*);
    int message;          // shown after the job
    // False skips the ABORTDOC and ENDDOC checks; it does not demand that those calls are absent.
    bool aborts;          // the job ran and was aborted (ABORTDOC, no ENDDOC)
};

class PrintChartFailure : public PrintChartTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PrintChartFailure, EndsTheJobCleanlyWithItsMessage)
{
    twoByTwo();
    TPRN_Script s = TPRN_Current();
    GetParam().arrange(&s);
    script(s);
    // Counted after script(), which rebuilds the reference context, so a difference at the end is
    // a context that the job itself left behind.
    int contexts = PLT_ContextCount();
    int err = print(all());
    EXPECT_EQ(err, GetParam().message);
    EXPECT_TRUE(IsWindowEnabled(tc.owner));
    EXPECT_EQ(PRNT_CurrentJob(), nullptr);
    EXPECT_EQ(TD_FindWindow("PLT_DialogClass"), 0);
    EXPECT_EQ(PLT_ContextCount(), contexts);
    if (GetParam().aborts) {
        EXPECT_TRUE(called("ABORTDOC"));
        EXPECT_FALSE(called("ENDDOC"));
    }
    EXPECT_EQ(messages().size(), 0u);   // the caller shows the message
}

// A failPage of 2 lets one page through first, so the abort happens in a job with output. A user
// abort returns 0 like a Cancel, and a driver without the mode entry still prints. The last
// argument turns each case name into the test's suffix, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Paths, PrintChartFailure,
    ::testing::Values(
        FailureCase{"DriverMissing", [](TPRN_Script* s) { s->loads = false; }, IDS_ERR_CANNOTPRINT, false},
        FailureCase{"ContextRefused", [](TPRN_Script* s) { s->createFails = true; }, IDS_ERR_CANNOTPRINT, false},
        FailureCase{"StartDocFails", [](TPRN_Script* s) { s->startDocResult = SP_ERROR; }, IDS_ERR_CANNOTPRINT,
                    false},
        FailureCase{"NewFrameOutOfMemory", [](TPRN_Script* s) { s->failPage = 2; s->failResult = SP_OUTOFMEMORY; },
                    IDS_ERR_MEMORYPRINT, true},
        FailureCase{"NewFrameOutOfDisk", [](TPRN_Script* s) { s->failPage = 2; s->failResult = SP_OUTOFDISK; },
                    IDS_ERR_DISKSPACEPRINT, true},
        FailureCase{"NewFrameFails", [](TPRN_Script* s) { s->failPage = 1; s->failResult = SP_ERROR; },
                    IDS_ERR_CANNOTPRINT, true},
        FailureCase{"NewFrameUserAbort", [](TPRN_Script* s) { s->failPage = 3; s->failResult = SP_USERABORT; }, 0,
                    true},
        FailureCase{"EndDocFails", [](TPRN_Script* s) { s->endDocResult = SP_ERROR; }, IDS_ERR_CANNOTPRINT, false},
        FailureCase{"NoDeviceModeEntry", [](TPRN_Script* s) { s->extDeviceMode = false; }, 0, false}),
    [](const ::testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

TEST_F(PrintChartTest, AFailedStartLeavesTheMainWindowEnabled)
{
    twoByTwo();
    TPRN_Script s = TPRN_Current();
    s.startDocResult = SP_ERROR;
    script(s);
    EXPECT_EQ(print(all()), IDS_ERR_CANNOTPRINT);
    EXPECT_TRUE(IsWindowEnabled(tc.owner));
    EXPECT_TRUE(called("STARTDOC Quillon: Printing"));
    // The printer context was created before STARTDOC failed, so this path has to delete it as
    // well.
    EXPECT_TRUE(called("DeleteDC"));
}

// One set of typed fields. They are strings because bad text such as "x" is among the inputs;
// focus matters only when a message is expected.
struct RangeCase {
    const char* copies;
    const char* first;
    const char* last;
    bool from;
    int message;      // 0: accepted
    int focus;        // control focused with the message
};

class PrintChartDialog : public PrintChartTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(PrintChartDialog, ChecksCopiesAndPageRange)
{
    twoByTwo();
    // An accepted request prints one page and is cancelled there.
    TPRN_Script s = TPRN_Current();
    // Without this, the accepted case of 9999 copies of four pages would print 39996 pages.
    s.onPage = [](int) { PostMessage(PRNT_CurrentJob()->status, WM_COMMAND, IDCANCEL, 0); };
    script(s);
    const RangeCase c = GetParam();
    bool stayedOpen = false;
    HWND focused = 0, expected = 0;
    TS_AnswerDialog(IDD_PRINTCHART, [&](HWND dlg) {
        SetDlgItemText(dlg, PC_COPIES, c.copies);
        SetDlgItemText(dlg, PC_FIRST, c.first);
        SetDlgItemText(dlg, PC_LAST, c.last);
        // The page fields are filled in either way, but they count only when the From button is
        // chosen.
        CheckRadioButton(dlg, PC_ALL, PC_FROM, c.from ? PC_FROM : PC_ALL);
        if (c.message)
            TS_AnswerMessage(c.message, IDOK);
        // Press OK while still inside the dialog: a refused request must leave it open, with the
        // focus on the field to correct. The focus is read here because it is lost once the dialog
        // closes.
        stayedOpen = !TD_PressButton(dlg, IDOK);
        if (c.message) {
            focused = GetFocus();
            expected = GetDlgItem(dlg, c.focus);
        }
        return IDCANCEL;
    });
    PRNT_CmdPrintChart(tc.owner, tc.chart);
    EXPECT_EQ(stayedOpen, c.message != 0);
    if (c.message) {
        EXPECT_EQ(messages(), std::vector<int>{c.message});
        EXPECT_EQ(focused, expected);
    }
}

// The chart has four pages, so 5 is the first number out of range. With 5 in both page fields the
// start page is reported, which fixes the order of the checks: start before end.
INSTANTIATE_TEST_SUITE_P(Fields, PrintChartDialog,
                         ::testing::Values(RangeCase{"0", "1", "4", false, IDS_ERR_NUMBERRANGE, PC_COPIES},
                                           RangeCase{"10000", "1", "4", false, IDS_ERR_NUMBERRANGE, PC_COPIES},
                                           RangeCase{"x", "1", "4", false, IDS_ERR_NUMBERRANGE, PC_COPIES},
                                           RangeCase{"9999", "1", "4", false, 0, 0},
                                           RangeCase{"1", "0", "4", true, IDS_ERR_STARTPAGE, PC_FIRST},
                                           RangeCase{"1", "5", "5", true, IDS_ERR_STARTPAGE, PC_FIRST},
                                           RangeCase{"1", "2", "1", true, IDS_ERR_ENDPAGE, PC_LAST},
                                           RangeCase{"1", "2", "5", true, IDS_ERR_ENDPAGE, PC_LAST},
                                           RangeCase{"1", "2", "4", true, 0, 0}));

TEST_F(PrintChartTest, TypingInAPageFieldChoosesFrom)
{
    twoByTwo();
    bool fromChecked = false;
    std::string caption;
    TS_AnswerDialog(IDD_PRINTCHART, [&](HWND dlg) {
        caption = GetDlgItemText(dlg, PC_CAPTION);
        EXPECT_TRUE(IsDlgButtonChecked(dlg, PC_ALL));
        // Typed as keystrokes, because the change of radio button is a reaction to the user's
        // typing. The pump lets the dialog handle it before the button is read.
        PLT_ControlType(GetDlgItem(dlg, PC_LAST), "3");
        TD_Pump();
        fromChecked = IsDlgButtonChecked(dlg, PC_FROM) != 0;
        return IDCANCEL;
    });
    PRNT_CmdPrintChart(tc.owner, tc.chart);
    EXPECT_TRUE(fromChecked);
    EXPECT_EQ(caption, "Chart: (Untitled)");
    EXPECT_TRUE(TPRN_Documents().empty());
}

TEST_F(PrintChartTest, TheCommandPrintsWhatTheDialogAsks)
{
    twoByTwo();
    TS_AnswerDialog(IDD_PRINTCHART, [&](HWND dlg) {
        SetDlgItemText(dlg, PC_COPIES, "2");
        SetDlgItemText(dlg, PC_FIRST, "4");
        SetDlgItemText(dlg, PC_LAST, "4");
        CheckRadioButton(dlg, PC_ALL, PC_FROM, PC_FROM);
        return IDOK;
    });
    PRNT_CmdPrintChart(tc.owner, tc.chart);
    const TPRN_Document& d = onlyDocument();
    // Page 4 twice. Index 1 is the second copy, and it must show the same box as the first.
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_TRUE(drew(d.pages[1], "Omega"));
}

TEST(PrintRanges, ParseCopiesAndPages)
{
    int copies = 0;
    // Blanks around the number are accepted; an empty field and a minus sign are not.
    EXPECT_EQ(PRNT_ParseCopies(" 12 ", &copies), 0);
    EXPECT_EQ(copies, 12);
    EXPECT_EQ(PRNT_ParseCopies("", &copies), IDS_ERR_NUMBERRANGE);
    EXPECT_EQ(PRNT_ParseCopies("-1", &copies), IDS_ERR_NUMBERRANGE);
    long f = 0, l = 0;
    EXPECT_EQ(PRNT_ParseRange("2", "3", 4, &f, &l), 0);
    EXPECT_EQ(f, 2);
    EXPECT_EQ(l, 3);
    // With no pages there is no valid first page, so even 1 is refused, with the start page
    // message.
    EXPECT_EQ(PRNT_ParseRange("1", "1", 0, &f, &l), IDS_ERR_STARTPAGE);
}

}  // namespace
