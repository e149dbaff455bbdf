// The status bar: the panes of the standard display on the fixture chart and
// during a counted add, the page of the current box, the mode instructions,
// menu help, the lock indicators and the progress of Open and Save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/document.h"
#include "edit/addbox.h"
#include "edit/help.h"
#include "edit/interaction.h"
#include "edit/statusbar.h"
#include "edit/statuspanes.h"
#include "files/opensave.h"
#include "doc/mapping.h"
#include "layout/pagegrid.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "platform/testdriver.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/edit/editfixture.h"
#include "tests/testmain/testenv.h"

namespace {

// Checks the text of the status bar, both from the functions that build it and from
// STAT_ShownText() after commands, keys, menu messages and file operations. The larger fixture
// builds a chart of eight boxes on three levels, and the counts expected in its tests follow from
// that. Modes, menu help and progress replace the standard panes, so those tests also check that
// the panes return. The file tests put a recorder in place of the progress hook and examine the
// sequence of reports instead of the text.
struct ProgressCase {
    long done, total;
    const char* percent;   // nullptr: nothing shown
};

class ProgressTextTest : public ::testing::TestWithParam<ProgressCase> {
protected:
    // No chart or window is opened here; the editor's resources are loaded because the progress
    // text is built from them.
    void SetUp() override { RES_UseEditorResources(); }
};

// An empty text means that this report is not due and nothing new is to be shown. The percentage
// is a whole number: 50000 of 60000 is 83.3 and shows 83.
TEST_P(ProgressTextTest, ShowsThePercentageWhenDue)
{
    const ProgressCase& c = GetParam();
    std::string text = STAT_ProgressText("Saving Normal: ", c.done, c.total);
    if (!c.percent)
        EXPECT_EQ(text, "");
    else
        EXPECT_EQ(text, std::string("Saving Normal: ") + c.percent + "% complete");
}

// With a total of 100, a count of 5 is shown but 7 and 99 are not, while the full count is. A
// total of 0 must yield no text instead of a division by zero, and 0 of 1 does show 0.
INSTANTIATE_TEST_SUITE_P(
    Steps, ProgressTextTest,
    ::testing::Values(ProgressCase{3, 10, "30"}, ProgressCase{7, 10, "70"}, ProgressCase{1, 19, "5"},
                      ProgressCase{5, 100, "5"}, ProgressCase{7, 100, nullptr}, ProgressCase{99, 100, nullptr},
                      ProgressCase{100, 100, "100"}, ProgressCase{700, 1000, "70"}, ProgressCase{999, 1000, nullptr},
                      ProgressCase{0, 0, nullptr}, ProgressCase{0, 1, "0"}, ProgressCase{65535, 65535, "100"},
                      ProgressCase{50000, 60000, "83"}));

// Builds T{S (assistant), A{A1, A2}, B, C{C1}} box by box and keeps a reference to each, so a test
// can name a box without looking it up.
class StatusBarTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        T = top();
        S = add(T, "S", true);
        A = add(T, "A");
        A1 = add(A, "A1");
        A2 = add(A, "A2");
        B = add(T, "B");
        C = add(T, "C");
        C1 = add(C, "C1");
        // Laid out once after the last add, because later tests read the boxes' bounds and click
        // on them. The selection is then cleared so that the counts start without a selected part.
        layout();
        SEL_Clear(chart, true);
        STAT_ShowStandard();
    }
    // The modes live in state shared by all tests. They are cleared here too because a failed
    // ASSERT leaves a test before its own clean-up.
    void TearDown() override
    {
        EDIT_State().pasteMode = false;
        EDIT_State().moveBoxesMode = false;
        HELP_LeaveMode();
        EditTest::TearDown();
    }
    // The counts pane of what the bar shows now.
    std::string counts() const
    {
        std::string shown = STAT_ShownText();
        // Finds the first two separators. If there is none, a + 3 wraps round to 2, which does no
        // harm because the next line looks at a before using either position.
        size_t a = shown.find(" | "), b = shown.find(" | ", a + 3);
        // In "Page 1 | 3 levels/8 boxes | ..." a is 6 and b is 25, so 16 characters are taken from
        // position 9. With fewer than two separators, as in a mode instruction, the result is
        // empty.
        return a == std::string::npos || b == std::string::npos ? std::string() : shown.substr(a + 3, b - a - 3);
    }
    ObjRef T, S, A, A1, A2, B, C, C1;
};

// The three numbers are levels, boxes and selected boxes. Each noun is singular for 1 only, and
// the selected part is left out at 0.
TEST(StatusCounts, OneLevelOneBoxHasNoSelectedPart)
{
    RES_UseEditorResources();
    EXPECT_EQ(STAT_CountsText(STAT_Counts{1, 1, 0}), "1 level/1 box");
    EXPECT_EQ(STAT_CountsText(STAT_Counts{3, 12, 2}), "3 levels/12 boxes/2 selected");
    EXPECT_EQ(STAT_CountsText(STAT_Counts{2, 5, 1}), "2 levels/5 boxes/1 selected");
}

TEST_F(StatusBarTest, CountsOfTheFixtureChart)
{
    EXPECT_EQ(counts(), "3 levels/8 boxes");
    select({A1, C});
    EXPECT_EQ(counts(), "3 levels/8 boxes/2 selected");
    // Lines and labels selected with them are no boxes.
    SEL_Add(chart, OBJ_Ref(A, OF_branchLine), SEL_ADD);
    EXPECT_EQ(counts(), "3 levels/8 boxes/2 selected");
}

// Uses the plain editor fixture, without the boxes StatusBarTest adds, so just the chart's first
// box is counted.
TEST_F(EditTest, NewChartShowsOneLevelAndOneBox)
{
    SEL_Clear(chart, true);
    EXPECT_EQ(STAT_CountsText(STAT_CountsOf(chart)), "1 level/1 box");
}

TEST_F(StatusBarTest, PanesInOrderWithTheFolderLast)
{
    select({T});
    // The current box is kept apart from the selection, and the page pane follows the current box.
    EDIT_State().currentBox = T;
    std::string shown = STAT_ShownText();
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(shown.rfind("Page 1 | 3 levels/8 boxes/1 selected | ", 0), 0u) << shown;
    EXPECT_NE(shown.find(STAT_CurrentFolder()), std::string::npos);
    EDIT_State().currentBox = NULL_REF;
    // The page pane is empty but its separator stays, which keeps the counts in second place.
    EXPECT_EQ(STAT_ShownText().rfind(" | 3 levels", 0), 0u) << "no page without a current box";
}

// The page number is column * rows + row + 1, counting both from 0, where rows is the number of
// pages the whole chart needs downwards. Moving one box can thus change the page number of
// another.
TEST_F(StatusBarTest, PageCountsDownEachColumnThenAcross)
{
    long w = PAGE_UsableWidth(doc), h = PAGE_UsableHeight(doc);
    RECT all;
    ASSERT_TRUE(PAGE_AllObjectsBounds(doc, &all));
    long rows = std::max<long>(1, PAGE_PagesFor(all.bottom, h));
    EXPECT_EQ(STAT_PageOf(doc, T), 1);
    // Writes left, top, right and bottom one by one to make a box of 100 by 100 units, without a
    // layout that would move it back.
    auto place = [&](ObjRef box, long x, long y) {
        OBJ_Set(box, OF_bounds, x, 0);
        OBJ_Set(box, OF_bounds, y, 1);
        OBJ_Set(box, OF_bounds, x + 100, 2);
        OBJ_Set(box, OF_bounds, y + 100, 3);
    };
    // Ten units past the first page's width is column 1, row 0: page rows + 1.
    place(B, w + 10, 10);
    EXPECT_EQ(STAT_PageOf(doc, B), (int)rows + 1);
    place(B, 2 * w + 10, 10);
    EXPECT_EQ(STAT_PageOf(doc, B), 2 * (int)rows + 1);
    // A box lower down makes each column longer.
    place(C1, 10, 3 * h + 10);
    // The bounds must be read again after the move. C1 now ends at 3 * h + 110, which needs 4
    // pages down, so B in column 2 goes to page 2 * 4 + 1 = 9 without having moved.
    ASSERT_TRUE(PAGE_AllObjectsBounds(doc, &all));
    rows = PAGE_PagesFor(all.bottom, h);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(STAT_PageOf(doc, C1), 4);
    EXPECT_EQ(STAT_PageOf(doc, B), 2 * 4 + 1);
    place(B, -50, 10);
    // A box that starts left of the first page has no page number and gives 0, as does no box at
    // all.
    EXPECT_EQ(STAT_PageOf(doc, B), 0);
    EXPECT_EQ(STAT_PageOf(doc, NULL_REF), 0);
}

TEST_F(StatusBarTest, ModeInstructionsReplaceThePanes)
{
    // The order of the table is the order of precedence, weakest first. The lambdas capture
    // nothing, which lets them be stored as plain function pointers.
    struct {
        void (*on)();
        int text;
    } modes[] = {
        {[] { EDIT_State().moveBoxesMode = true; }, IDS_STATUS_MOVEBOXES},
        {[] { EDIT_State().pasteMode = true; }, IDS_STATUS_PASTE},
        {[] { EDIT_State().dragMode = DRAG_LINEDRAW; }, IDS_STATUS_LINEDRAW},
        {[] { HELP_EnterMode(); }, IDS_STATUS_CONTEXTHELP},
    };
    // Each mode set on top of the ones before wins over them.
    for (const auto& m : modes) {
        // Earlier modes are left on, so each pass proves that the new one wins over all those
        // before it.
        m.on();
        EXPECT_EQ(STAT_ShownText(), RES_String(m.text));
    }
    HELP_LeaveMode();
    EDIT_State().dragMode = DRAG_IDLE;
    EDIT_State().pasteMode = false;
    EDIT_State().moveBoxesMode = false;
    EXPECT_EQ(counts(), "3 levels/8 boxes");
}

TEST_F(StatusBarTest, CountedAddShowsItsCountThenTheNewCounts)
{
    RECT box = MAP_ChartToPixels(chart, OBJ_Bounds(C1));
    TD_Click(chart, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    TD_Pump();
    ASSERT_EQ(EDIT_State().currentBox, C1);
    ASSERT_TRUE(EDIT_State().iconsActive);
    RECT icon = EDIT_State().iconRects[ICON_SUBORDINATE];
    // An empty rectangle would give a click position that is not on the icon, so the test stops
    // here.
    ASSERT_FALSE(IsRectEmpty(&icon));
    POINT at{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    TD_KeyDown(VK_SHIFT, 0, main);
    for (int i = 0; i < 3; ++i) {
        // MK_SHIFT in the message goes with the real key press above: the key begins the counted
        // add, and its release further down ends it.
        TD_Mouse(chart, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON | MK_SHIFT);
        TD_Mouse(chart, WM_LBUTTONUP, at.x, at.y, MK_SHIFT);
        TD_Pump();
    }
    EXPECT_TRUE(STAT_MessageMode());
    EXPECT_EQ(STAT_ShownText(), ADD_CountText(3));
    TD_KeyUp(VK_SHIFT, 0, main);
    TD_Pump();
    EXPECT_FALSE(STAT_MessageMode());
    // Three subordinates of C1 make 8 + 3 = 11 boxes and a fourth level, and the new boxes are the
    // selected ones.
    EXPECT_EQ(counts(), "4 levels/11 boxes/3 selected");
}

TEST_F(StatusBarTest, MenuHelpWhileAMenuIsOpen)
{
    HMENU bar = GetMenu(main);
    // The low word is the popup's position in the menu bar, and the high word is 0 for an ordinary
    // menu.
    SendMessage(main, WM_INITMENUPOPUP, GetSubMenu(bar, 3), MAKELONG(3, 0));
    EXPECT_EQ(STAT_ShownText(), RES_String(IDS_POPUP_VIEW));
    // Flags go in the low word and the menu handle in the high word, with the item's number in
    // wParam.
    SendMessage(main, WM_MENUSELECT, IDM_RULERS, MAKELONG(0, GetSubMenu(bar, 3)));
    EXPECT_EQ(STAT_ShownText(), RES_String(IDM_RULERS));
    // A separator has no help, so the text is empty, but the bar stays in message mode while the
    // menu is open.
    SendMessage(main, WM_MENUSELECT, 0, MAKELONG(MF_SEPARATOR, GetSubMenu(bar, 3)));
    EXPECT_TRUE(STAT_MessageMode());
    EXPECT_EQ(STAT_ShownText(), "");
    // Flags of 0xFFFF with no menu are how Windows reports that the menu was closed; the standard
    // display must return.
    SendMessage(main, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
    EXPECT_FALSE(STAT_MessageMode());
    // The high word 1 marks the system menu, which has its own text whatever the position says.
    SendMessage(main, WM_INITMENUPOPUP, 0, MAKELONG(0, 1));
    EXPECT_EQ(STAT_ShownText(), RES_String(IDS_POPUP_SYSTEM));
    const int popups[] = {IDS_POPUP_FILE, IDS_POPUP_EDIT, IDS_POPUP_SELECT, IDS_POPUP_VIEW,
                          IDS_POPUP_BOX,  IDS_POPUP_OPTIONS, IDS_POPUP_HELP};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(STAT_PopupHelpId(i), popups[i]);
}

TEST_F(StatusBarTest, LockIndicatorsFollowTheKeys)
{
    // The low bit of GetKeyState is the toggle state. The starting state is kept because the
    // machine may have CAPS on already, and the indicator is expected to be its opposite after one
    // press.
    bool caps = GetKeyState(VK_CAPITAL) & 1;
    TD_Key(VK_CAPITAL, 0, main);
    TD_Pump();
    ASSERT_NE((GetKeyState(VK_CAPITAL) & 1) != 0, caps);
    std::string shown = STAT_ShownText();
    EXPECT_EQ(shown.find(" | CAPS") != std::string::npos, !caps) << shown;
    // A second press puts the lock back as the test found it.
    TD_Key(VK_CAPITAL, 0, main);
    TD_Key(VK_NUMLOCK, 0, main);
    TD_Pump();
    EXPECT_EQ(STAT_ShownText().find(" | NUM") != std::string::npos, true);
    TD_Key(VK_NUMLOCK, 0, main);
    TD_Pump();
}

TEST_F(StatusBarTest, PaintsItsTopLineAndText)
{
    HWND bar = STAT_Window();
    // Invalidating and then updating makes the bar paint at once, so that its pixels can be read.
    InvalidateRect(bar, nullptr, TRUE);
    UpdateWindow(bar);
    RECT rc;
    GetClientRect(bar, &rc);
    EXPECT_EQ(TD_Pixel(bar, rc.right / 2, 0), GetSysColor(COLOR_WINDOWFRAME));
    // Some ink in the counts field, none left of the text area.
    int inked = 0;
    // The field positions count from the text area, which starts 10 pixels from the left. The
    // upper two rows are skipped to keep the top line out of the count.
    for (int x = 10 + STAT_FieldLayout().countsStart; x < 10 + STAT_FieldLayout().folderStart; ++x)
        for (int y = 2; y < rc.bottom; ++y)
            inked += TD_Pixel(bar, x, y) == GetSysColor(COLOR_MENUTEXT);
    EXPECT_GT(inked, 20);
    for (int y = 2; y < rc.bottom; ++y)
        EXPECT_EQ(TD_Pixel(bar, 3, y), GetSysColor(COLOR_MENU));
    EXPECT_GT(STAT_FieldLayout().countsWidth, 0);
    EXPECT_GT(STAT_FieldLayout().folderStart, STAT_FieldLayout().countsStart + STAT_FieldLayout().countsWidth);
}

// The progress a file command reports, recorded.
std::vector<std::pair<std::string, std::pair<long, long>>> g_progress;
// The hook is a plain function without a context argument, so the reports go into a global list.
void recordProgress(const std::string& prefix, long done, long total)
{
    g_progress.push_back({prefix, {done, total}});
}

class FileProgressTest : public StatusBarTest {
protected:
    void SetUp() override
    {
        StatusBarTest::SetUp();
        // All hooks are copied and just the progress one is replaced, so file commands keep their
        // other behaviour. The list is cleared last to drop anything reported earlier.
        saved = CHART_GetHooks();
        CHART_Hooks h = saved;
        h.statusProgress = recordProgress;
        CHART_SetHooks(h);
        g_progress.clear();
    }
    void TearDown() override
    {
        // The former hooks return before the base class closes the chart.
        CHART_SetHooks(saved);
        StatusBarTest::TearDown();
    }
    // Every report must have the same prefix and total, the counts must rise strictly, and the
    // last must reach the total. Starting at -1 allows a first count of 0 and fails if no real
    // report came.
    void expectCounting(const std::string& prefix, long total) const
    {
        ASSERT_FALSE(g_progress.empty());
        long last = -1;
        for (const auto& p : g_progress) {
            EXPECT_EQ(p.first, prefix);
            if (p.second.second == 1 && p.second.first == 0)
                continue;   // the opening's first word, before the count is known
            EXPECT_EQ(p.second.second, total);
            EXPECT_GT(p.second.first, last);
            last = p.second.first;
        }
        EXPECT_EQ(last, total);
    }
    CHART_Hooks saved;
};

TEST_F(FileProgressTest, SavingAndOpeningAChartCountTheObjects)
{
    std::string path = TEST_MakeDir("progress") + "/chart.qln";
    // Read before the file is opened, as opening replaces the chart the number belongs to.
    long objects = DOC_Get(doc, DF_objectCount);
    ASSERT_EQ(FILE_WriteDocument(doc, path, FORMAT_NORMAL), 0);
    expectCounting(RES_String(IDS_SAVING_NORMAL), objects);
    g_progress.clear();
    ASSERT_EQ(CHART_OpenChart(main, path), 0);
    ASSERT_FALSE(g_progress.empty());
    EXPECT_EQ(g_progress.front().second.first, 0);
    expectCounting(RES_String(IDS_OPENING_NORMAL), objects);
}

TEST_F(FileProgressTest, WritingAndImportingAnOutlineCountTheBoxes)
{
    std::string path = TEST_MakeDir("progress") + "/chart.txt";
    ASSERT_EQ(FILE_WriteDocument(doc, path, FORMAT_OUTLINE), 0);
    // An outline is counted by boxes, 8 in this chart, and not by all objects as the normal format
    // is.
    expectCounting(RES_String(IDS_SAVING_OUTLINE), 8);
    g_progress.clear();
    ASSERT_EQ(CHART_OpenChart(main, path, FORMAT_OUTLINE), 0);
    expectCounting(RES_String(IDS_OPENING_OUTLINE), 8);
}

TEST_F(StatusBarTest, ProgressShowsAtOnceAndTheCommandsEndReturnsTheStandardDisplay)
{
    STAT_Progress("Opening Normal: ", 35, 100);
    EXPECT_EQ(STAT_ShownText(), "Opening Normal: 35% complete");
    // 36 of 100 is not due, so the text of the last due report stays.
    STAT_Progress("Opening Normal: ", 36, 100);
    EXPECT_EQ(STAT_ShownText(), "Opening Normal: 35% complete");
    ASSERT_TRUE(command(IDM_GRID));
    EXPECT_FALSE(STAT_MessageMode());
}

}  // namespace
