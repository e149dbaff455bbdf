// Print Information: the options, the two columns, the flow over pages, the
// copies and the dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dialog.h"
#include "platform/testscript.h"
#include "print/printinfo.h"
#include "resources/ids.h"
#include "shell/connect.h"
#include "tests/print/printfixture.h"

namespace {

std::string longNote;
// The note key only tells whether a box has a note; its value is not looked up, so tests may use
// whatever number they like as long as it is not zero.
std::string noteOf(ObjRef, ObjRef box) { return OBJ_Get(box, OF_noteKey) ? longNote : std::string(); }

int pictureHeight = 0;
// Called both to measure and to draw. The size is filled in either way, and the rectangle leaves a
// record on the page that shows the picture was drawn.
bool tallPicture(HDC dc, ObjRef, ObjRef, POINT at, bool draw, SIZE* size)
{
    *size = SIZE{400, pictureHeight};
    if (draw)
        Rectangle(dc, at.x, at.y, at.x + size->cx, at.y + size->cy);
    return true;
}

class PrintInfoTest : public PrintTest {
protected:
    ObjRef ann = NULL_REF, bo = NULL_REF, cy = NULL_REF;
    void SetUp() override
    {
        PrintTest::SetUp();
        // Ann is on top, Bo is her assistant and Cy her subordinate. Boxes are printed in that
        // order, and the expected texts below rely on it.
        ann = tc.top(TC_Box("Ann", "Chief"));
        bo = tc.assistant(ann, TC_Box("Bo", "Assistant"));
        cy = tc.sub(ann, TC_Box("Cy", "Developer"));
        longNote.clear();
        pictureHeight = 0;
    }
    void TearDown() override
    {
        // The sources outlive a job, so an empty set replaces them before the next test.
        PRNT_SetInfoSources(PRNT_InfoSources{});
        PrintTest::TearDown();
    }
    int print(WORD options, int copies = 1) { return PRNT_PrintInformation(tc.owner, tc.doc, options, copies); }
    // Joins the texts of the pages in printing order, so a test can ignore where the page breaks
    // fell.
    std::vector<std::string> allTexts()
    {
        std::vector<std::string> out;
        for (const TPRN_Page& p : onlyDocument().pages)
            for (const std::string& t : texts(p))
                out.push_back(t);
        return out;
    }
};

TEST_F(PrintInfoTest, ManagerNameAloneIsOneRowPerBoxInReadingOrder)
{
    ASSERT_EQ(print(INFO_MANAGER | INFO_ALLBOXES), 0);
    const TPRN_Document& d = onlyDocument();
    EXPECT_TRUE(d.ended);
    ASSERT_EQ(d.pages.size(), 1u);
    // The top box has no manager and prints "-top-" instead; Bo and Cy both report to Ann.
    EXPECT_EQ(allTexts(), (std::vector<std::string>{"Manager Name:", "-top-", "Manager Name:", "Ann",
                                                    "Manager Name:", "Ann"}));
    // Labels on the left, values one label width plus 80 further right, at the left margin.
    std::vector<DC_Record> text;
    for (const DC_Record& r : d.pages[0].calls)
        if (r.op == DCR_TEXTOUT)
            text.push_back(r);
    ASSERT_EQ(text.size(), 6u);
    // A text record may carry its position as a point or only as a rectangle, so either is
    // accepted. 240 is the left margin.
    EXPECT_EQ(text[0].points.empty() ? text[0].rect.left : text[0].points[0].x, 240);
}

TEST_F(PrintInfoTest, BoxInformationListsEveryFieldWithItsName)
{
    ASSERT_EQ(print(INFO_FIELDS | INFO_ALLBOXES), 0);
    std::vector<std::string> t = allTexts();
    // The limit keeps a short result from being read past its end; the comparison then fails in
    // the normal way.
    std::vector<std::string> first(t.begin(), t.begin() + std::min<size_t>(4, t.size()));
    EXPECT_EQ(first, (std::vector<std::string>{"Name:", "Ann", "Title:", "Chief"}));
    // Three boxes, two fields each, a label and a value per field: 3 * 2 * 2 = 12.
    EXPECT_EQ(t.size(), 12u);
}

TEST_F(PrintInfoTest, BoxesAfterTheFirstGetASeparatorLine)
{
    ASSERT_EQ(print(INFO_MANAGER | INFO_ALLBOXES), 0);
    int separators = 0;
    // A separator is recognised by its length of 640 units, two inches. Three boxes have two gaps
    // between them.
    for (const DC_Record& r : onlyDocument().pages[0].calls)
        if (r.op == DCR_LINETO && r.points.size() == 2 && r.points[1].x - r.points[0].x == 640)
            separators++;
    EXPECT_EQ(separators, 2);
}

TEST_F(PrintInfoTest, SelectionWithNoSelectedBoxPrintsOneEmptyPagePerCopy)
{
    // Clearing the all-boxes bit asks for the selection, and no box is marked. The job still gives
    // one page for each of the two copies.
    ASSERT_EQ(print(INFO_DEFAULT & ~INFO_ALLBOXES, 2), 0);
    const TPRN_Document& d = onlyDocument();
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_TRUE(texts(d.pages[0]).empty());
    EXPECT_TRUE(texts(d.pages[1]).empty());
}

TEST_F(PrintInfoTest, SelectionPrintsOnlyTheSelectedBoxes)
{
    OBJ_Set(cy, OF_selectedMark, 1);
    ASSERT_EQ(print(INFO_MANAGER), 0);
    EXPECT_EQ(allTexts(), (std::vector<std::string>{"Manager Name:", "Ann"}));
}

TEST_F(PrintInfoTest, TwoCopiesPrintTheBoxesTwiceEachCopyOnItsOwnPage)
{
    std::vector<std::string> status;
    TPRN_Script s = TPRN_Current();
    // Read when a page is finished. All three boxes fit on one page, so the text has already
    // reached box 3, and it starts over with the second copy, unlike the page count of a chart
    // job.
    s.onPage = [&](int) { status.push_back(GetDlgItemText(PRNT_CurrentJob()->status, PS_NOWPRINTING)); };
    script(s);
    ASSERT_EQ(print(INFO_MANAGER | INFO_ALLBOXES, 2), 0);
    const TPRN_Document& d = onlyDocument();
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_EQ(texts(d.pages[0]), texts(d.pages[1]));
    EXPECT_EQ(texts(d.pages[0]).size(), 6u);
    EXPECT_EQ(status, (std::vector<std::string>{"Now printing box 3 of 3", "Now printing box 3 of 3"}));
}

TEST_F(PrintInfoTest, ANoteLongerThanAPageFlowsOntoTheNextPages)
{
    for (int i = 0; i < 120; i++)
        longNote += "Line " + std::to_string(i) + " of a long note\r\n";
    OBJ_Set(bo, OF_noteKey, 7);
    PRNT_InfoSources src;
    src.noteText = noteOf;
    PRNT_SetInfoSources(src);
    ASSERT_EQ(print(INFO_NOTES | INFO_ALLBOXES), 0);
    const TPRN_Document& d = onlyDocument();
    ASSERT_GE(d.pages.size(), 3u);
    // Ann's block on page 1; Bo's note does not fit below it: it starts a
    // page and flows on; every page has lines; the lines stay in order.
    EXPECT_TRUE(drew(d.pages[0], "Note:"));
    EXPECT_FALSE(drew(d.pages[0], "Line 0 of a long note"));
    EXPECT_TRUE(drew(d.pages[1], "Line 0 of a long note"));
    // When the note ends on page 3 its last line must be there; a longer run is allowed because
    // the number of lines per page depends on the font.
    EXPECT_TRUE(drew(d.pages[2], "Line 119 of a long note") || d.pages.size() > 3);
    // One counter over all pages catches a line that is lost, repeated or out of order at a page
    // break.
    int next = 0;
    for (const std::string& t : allTexts()) {
        if (t.rfind("Line ", 0) == 0) {
            EXPECT_EQ(t, "Line " + std::to_string(next++) + " of a long note");
        }
    }
    EXPECT_EQ(next, 120);
    for (const TPRN_Page& p : d.pages)
        EXPECT_FALSE(texts(p).empty());
    // The flowing lines stay inside the print area: 2740 high, margins 240.
    for (const TPRN_Page& p : d.pages) {
        for (const DC_Record& r : p.calls) {
            if (r.op == DCR_TEXTOUT && !r.points.empty()) {
                EXPECT_LT(r.points[0].y, 2740 - 240);
            }
        }
    }
}

TEST_F(PrintInfoTest, TheEditorsSourcesPrintTheNoteOfTheBox)
{
    tc.note(bo, "Joined in 2019.\r\nOwns the budget.");
    APP_ConnectPrinting();
    ASSERT_EQ(print(INFO_NOTES | INFO_ALLBOXES), 0);
    // The line break in the note must give two separate texts, one straight after the other. Both
    // positions are asserted before they are read.
    std::vector<std::string> t = allTexts();
    auto at = std::find(t.begin(), t.end(), "Joined in 2019.");
    ASSERT_NE(at, t.end());
    ASSERT_NE(at + 1, t.end());
    EXPECT_EQ(*(at + 1), "Owns the budget.");
    // Only Bo has a note: Ann's and Cy's are printed empty.
    EXPECT_EQ(std::count(t.begin(), t.end(), "Joined in 2019."), 1);
}

TEST_F(PrintInfoTest, APictureTallerThanThePageGetsAPageOfItsOwnAndTheJobEnds)
{
    // The print area is 2740 - 480 = 2260 high, so the picture fits on no page. Moving it to a
    // fresh page must happen once per box and not repeat forever: three boxes, three pages.
    pictureHeight = 5000;
    PRNT_InfoSources src;
    src.picture = tallPicture;
    PRNT_SetInfoSources(src);
    ASSERT_EQ(print(INFO_PICTURES | INFO_ALLBOXES), 0);
    const TPRN_Document& d = onlyDocument();
    EXPECT_TRUE(d.ended);
    EXPECT_EQ(d.pages.size(), 3u);
    for (const TPRN_Page& p : d.pages)
        EXPECT_FALSE(p.calls.empty());
}

TEST_F(PrintInfoTest, MarginsLargerThanThePaperAreRefused)
{
    // With the right margin of 240 this leaves 3540 - 3240 = 300 units across, less than an inch
    // of 320. The check comes after the job has started, so a document exists, aborted and without
    // pages.
    DOC_Set(tc.doc, DF_marginLeft, 3000);
    EXPECT_EQ(print(INFO_DEFAULT), IDS_ERR_CANNOTPRINT);
    const TPRN_Document& d = onlyDocument();
    EXPECT_TRUE(d.pages.empty());
    EXPECT_TRUE(d.aborted);
    EXPECT_TRUE(IsWindowEnabled(tc.owner));
}

TEST_F(PrintInfoTest, AnAreaJustUnderAnInchIsRefusedAndAnInchPrints)
{
    // Paper 2740 high: 2740 - 1000 - 1421 = 319.
    DOC_Set(tc.doc, DF_marginTop, 1000);
    DOC_Set(tc.doc, DF_marginBottom, 1421);
    EXPECT_EQ(print(INFO_MANAGER | INFO_ALLBOXES), IDS_ERR_CANNOTPRINT);
    // One unit less gives 2740 - 1000 - 1420 = 320, exactly an inch, which is accepted.
    DOC_Set(tc.doc, DF_marginBottom, 1420);
    // The refused job left a document of its own, and onlyDocument() expects to find just one.
    TPRN_ClearJournal();
    EXPECT_EQ(print(INFO_MANAGER | INFO_ALLBOXES), 0);
    EXPECT_FALSE(onlyDocument().pages.empty());
}

TEST_F(PrintInfoTest, CancelStopsBetweenPages)
{
    // 2000 characters for each of three boxes, in three copies: far more than the single page that
    // is printed before the Cancel is noticed.
    for (int i = 0; i < 400; i++)
        longNote += "word ";
    OBJ_Set(ann, OF_noteKey, 1);
    OBJ_Set(bo, OF_noteKey, 1);
    OBJ_Set(cy, OF_noteKey, 1);
    PRNT_InfoSources src;
    src.noteText = noteOf;
    PRNT_SetInfoSources(src);
    TPRN_Script s = TPRN_Current();
    s.onPage = [](int) { PostMessage(PRNT_CurrentJob()->status, WM_COMMAND, IDCANCEL, 0); };
    script(s);
    EXPECT_EQ(print(INFO_DEFAULT, 3), 0);
    const TPRN_Document& d = onlyDocument();
    EXPECT_EQ(d.pages.size(), 1u);
    EXPECT_TRUE(d.aborted);
    EXPECT_TRUE(messages().empty());
}

TEST_F(PrintInfoTest, WrapsAtWordsKeepsLineBreaksAndCutsLongWords)
{
    HDC dc = PLT_CreateRecordingDC(320, DT_RASPRINTER);
    SelectObject(dc, GetStockObject(DEVICE_DEFAULT_FONT));
    // The width of exactly two words, so the first line fits with nothing to spare and must not be
    // broken early.
    int w = LOWORD(GetTextExtent(dc, "alpha beta", 10));
    EXPECT_EQ(PRNT_WrapText(dc, "alpha beta gamma", w),
              (std::vector<std::string>{"alpha beta", "gamma"}));
    // A carriage return with a line feed counts as one break; either character alone also counts
    // as one.
    EXPECT_EQ(PRNT_WrapText(dc, "one\r\ntwo\nthree\rfour", 10000),
              (std::vector<std::string>{"one", "two", "three", "four"}));
    // Empty text still gives one empty line, so a field without a value keeps its row.
    EXPECT_EQ(PRNT_WrapText(dc, "", 100), std::vector<std::string>{""});
    // A word without blanks is cut where the column ends: sixteen letters at the width of "abcd"
    // need at least four pieces.
    std::vector<std::string> cut = PRNT_WrapText(dc, "abcdefghijklmnop", LOWORD(GetTextExtent(dc, "abcd", 4)));
    ASSERT_GE(cut.size(), 4u);
    EXPECT_EQ(cut[0], "abcd");
    // A column narrower than one character still makes progress.
    EXPECT_EQ(PRNT_WrapText(dc, "abc", 1).size(), 3u);
    DeleteDC(dc);
}

TEST_F(PrintInfoTest, LabelColumnIsTheWidestLabelPlus80)
{
    HDC dc = PLT_CreateRecordingDC(320, DT_RASPRINTER);
    SelectObject(dc, GetStockObject(DEVICE_DEFAULT_FONT));
    int manager = LOWORD(GetTextExtent(dc, "Manager Name:", 13));
    EXPECT_EQ(PRNT_LabelWidth(dc, tc.doc, INFO_MANAGER), manager + 80);
    int name = LOWORD(GetTextExtent(dc, "Name:", 5)), title = LOWORD(GetTextExtent(dc, "Title:", 6));
    // Only the labels of the chosen options count, so the column narrows or widens with them.
    EXPECT_EQ(PRNT_LabelWidth(dc, tc.doc, INFO_FIELDS), std::max(name, title) + 80);
    DeleteDC(dc);
}

struct DialogCase {
    const char* copies;
    int message;
};

class PrintInfoDialog : public PrintInfoTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(PrintInfoDialog, CopiesFromOneTo9999)
{
    const DialogCase c = GetParam();
    bool stayed = false;
    HWND focused = 0, copies = 0;
    TPRN_Script s = TPRN_Current();
    // The job stops at STARTDOC, so the accepted case of 9999 copies costs nothing.
    s.startDocResult = SP_USERABORT;   // an accepted request does not print
    script(s);
    TS_AnswerDialog(IDD_PRINTINFO, [&](HWND dlg) {
        EXPECT_EQ(GetDlgItemText(dlg, PI_COPIES), "1");
        SetDlgItemText(dlg, PI_COPIES, c.copies);
        if (c.message)
            TS_AnswerMessage(c.message, IDOK);
        // A refused number keeps the dialog open with the focus back on the copies field; the
        // Cancel returned below then closes it.
        stayed = !TD_PressButton(dlg, IDOK);
        focused = GetFocus();
        copies = GetDlgItem(dlg, PI_COPIES);
        return IDCANCEL;
    });
    PRNT_CmdPrintInformation(tc.owner, tc.chart);
    EXPECT_EQ(stayed, c.message != 0);
    if (c.message) {
        EXPECT_EQ(focused, copies);
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, PrintInfoDialog,
                         ::testing::Values(DialogCase{"0", IDS_ERR_NUMBERRANGE}, DialogCase{"10000", IDS_ERR_NUMBERRANGE},
                                           DialogCase{"abc", IDS_ERR_NUMBERRANGE}, DialogCase{"9999", 0}));

TEST_F(PrintInfoTest, TheDialogShowsAndRebuildsTheOptionWord)
{
    bool allChecks = false;
    TS_AnswerDialog(IDD_PRINTINFO, [&](HWND dlg) {
        // Opens with every kind of information checked and all boxes chosen, not the selection.
        allChecks = IsDlgButtonChecked(dlg, PI_BOXINFO) && IsDlgButtonChecked(dlg, PI_MANAGER) &&
                    IsDlgButtonChecked(dlg, PI_NOTES) && IsDlgButtonChecked(dlg, PI_PICTURES) &&
                    IsDlgButtonChecked(dlg, PI_ALL) && !IsDlgButtonChecked(dlg, PI_SELECTION);
        // Leaves only the manager's name. Three boxes then give six texts on each of the two
        // pages, which shows that the unchecked options were dropped from the request.
        CheckDlgButton(dlg, PI_BOXINFO, BST_UNCHECKED);
        CheckDlgButton(dlg, PI_NOTES, BST_UNCHECKED);
        CheckDlgButton(dlg, PI_PICTURES, BST_UNCHECKED);
        SetDlgItemText(dlg, PI_COPIES, "2");
        TD_PressButton(dlg, IDOK);
        return IDOK;
    });
    PRNT_CmdPrintInformation(tc.owner, tc.chart);
    EXPECT_TRUE(allChecks);
    const TPRN_Document& d = onlyDocument();
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_EQ(texts(d.pages[0]).size(), 6u);
    EXPECT_EQ(d.name, "Quillon: Printing");
}

TEST_F(PrintInfoTest, ADamagedTreeStillEndsTheWalk)
{
    // Cy's sibling link loops back to Bo: the walk is bounded by the box count.
    OBJ_SetStyleBits(cy, SF_LASTSIBLING, false);
    OBJ_SetRef(cy, OF_siblingLink, bo);
    ASSERT_EQ(print(INFO_MANAGER | INFO_ALLBOXES), 0);
    // A box gives two texts, so the limit allows four boxes, one more than the chart has. An
    // unbounded walk would go round Bo and Cy without end.
    EXPECT_LE(allTexts().size(), 2u * 4);
}

}  // namespace
