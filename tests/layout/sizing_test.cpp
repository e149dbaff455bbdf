/*
 * Checks how box widths and heights follow from the measured text and the document's sizing rules,
 * including manual sizes, list members and a rules change that fails. Data takes three steps, done
 * in order by run(): the rules are stored in the document, the texts are measured, and the boxes
 * are sized from those measurements. Expected values are computed from the same font as the chart,
 * as text width or line height plus a margin of 80, so they do not depend on particular glyph
 * widths. After a change to text lines the boxes must be measured again before sizing; a change of
 * the list style needs sizing alone.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "layout/sizing.h"
#include "platform/resource.h"
#include "render/boxtext.h"
#include "render/fonttable.h"
#include "store/fields.h"
#include "tests/testchart/testchart.h"

namespace {

class SizingTest : public ::testing::Test {
protected:
    TestChart tc;
    int lineH = 0;
    int sampleW = 0;
    void SetUp() override
    {
        ASSERT_TRUE(tc.open(TC_TEXT_CHART));
        // Both values need an open document for its fonts, so they cannot be set where the fields
        // are declared.
        lineH = FONT_LineHeight(tc.doc, 1);
        sampleW = TC_TextWidth(tc.doc, RES_String(1063).c_str());
    }
    void TearDown() override { tc.close(); }

    // Text width without the margin; a box sized automatically to this text is 80 wider, a list
    // member is not.
    int w(const char* s) { return TC_TextWidth(tc.doc, s); }
    static int width(ObjRef b) { return OBJ_Bounds(b).right - OBJ_Bounds(b).left; }
    static int height(ObjRef b) { return OBJ_Bounds(b).bottom - OBJ_Bounds(b).top; }

    // Sizing reads stored measurements, so measuring must come before it. A failed ASSERT here
    // leaves run() but not the calling test, whose checks still go on.
    void run(WORD rules)
    {
        DOC_Set(tc.doc, DF_sizingRules, rules);
        SIZE_MeasureAll(tc.doc);
        ASSERT_EQ(SIZE_RunSizing(tc.doc, 0), 0);
    }
    // Top box with two subordinates, the first of which has an assistant.
    struct Tree {
        ObjRef top, left, right, assistant;
    };
    // Titles are left out, but the empty title line still counts in the height. The assistant
    // hangs under left, which puts it one level below left and right and makes it a co-worker of
    // neither.
    Tree tree(const char* topName, const char* leftName, const char* rightName, const char* assistantName)
    {
        Tree t;
        t.top = tc.top({topName});
        t.left = tc.sub(t.top, {leftName});
        t.right = tc.sub(t.top, {rightName});
        t.assistant = tc.assistant(t.left, {assistantName});
        return t;
    }
};

TEST_F(SizingTest, NewTopBoxIsTheSampleTextPlusTheMargin)
{
    // Read before run() stores any rules, so it shows what a new document starts with.
    EXPECT_EQ(DOC_Get(tc.doc, DF_sizingRules), SIZE_DEFAULT_RULES);
    ObjRef top = tc.top();
    run(SIZE_DEFAULT_RULES);
    EXPECT_EQ(OBJ_Get(top, OF_textWidth), sampleW);
    EXPECT_EQ(width(top), sampleW + 80);
    // Two lines, name and title, even though nothing has been typed in either.
    EXPECT_EQ(height(top), 2 * lineH + 80);
}

TEST_F(SizingTest, FitToTextSizesEachBoxToItsOwnText)
{
    Tree t = tree("President", "VP", "Director of Research", "Aide");
    // The arguments are the width rule with its increase-manager flag, then the same pair for
    // heights.
    run(SIZE_MakeRules(RULE_FIT_TEXT, false, RULE_FIT_TEXT, false));
    EXPECT_EQ(width(t.top), w("President") + 80);
    EXPECT_EQ(width(t.left), w("VP") + 80);
    EXPECT_EQ(width(t.right), w("Director of Research") + 80);
    EXPECT_EQ(width(t.assistant), w("Aide") + 80);
    // The empty title keeps its line height.
    EXPECT_EQ(height(t.top), 2 * lineH + 80);
}

TEST_F(SizingTest, EqualThroughoutChartSkipsManualBoxes)
{
    Tree t = tree("President", "VP", "Director of Research", "Aide");
    // Without the automatic style the box is manual: it keeps its 2000 and does not raise the
    // common width, which comes from the longest name.
    OBJ_SetStyleBits(t.assistant, SF_AUTOWIDTH, false);
    RECT r = OBJ_Bounds(t.assistant);
    r.right = r.left + 2000;
    OBJ_SetBounds(t.assistant, r);
    run(SIZE_MakeRules(RULE_EQUAL_CHART, false, RULE_FIT_TEXT, false));
    int common = w("Director of Research") + 80;
    EXPECT_EQ(width(t.top), common);
    EXPECT_EQ(width(t.left), common);
    EXPECT_EQ(width(t.right), common);
    EXPECT_EQ(width(t.assistant), 2000);
}

TEST_F(SizingTest, EqualWithinLevels)
{
    Tree t = tree("President", "VP", "Director of Research", "Aide");
    // Levels are top, then left and right, then the assistant alone; VP therefore grows to the
    // width of its neighbour and the others keep their own.
    run(SIZE_MakeRules(RULE_EQUAL_LEVELS, false, RULE_EQUAL_LEVELS, false));
    EXPECT_EQ(width(t.top), w("President") + 80);
    EXPECT_EQ(width(t.left), w("Director of Research") + 80);
    EXPECT_EQ(width(t.right), w("Director of Research") + 80);
    EXPECT_EQ(width(t.assistant), w("Aide") + 80);
}

TEST_F(SizingTest, IncreaseManagerWidthsThenEqualWithinLevels)
{
    // The manager's assistant has the longer name: the manager is widened to
    // it, then its whole level takes that width.
    Tree t = tree("President", "VP", "Dir", "Assistant to the VP");
    run(SIZE_DEFAULT_RULES);
    int assistantW = w("Assistant to the VP") + 80;
    // Widths have to travel upward: the assistant widens left, right takes the same width as a
    // member of that level, and the top box is widened last from its reports.
    EXPECT_EQ(width(t.assistant), assistantW);
    EXPECT_EQ(width(t.left), assistantW);
    EXPECT_EQ(width(t.right), assistantW);
    EXPECT_EQ(width(t.top), assistantW);   // widened to its widest report
    // Without the option the manager keeps its own text width.
    run(SIZE_MakeRules(RULE_EQUAL_LEVELS, false, RULE_EQUAL_LEVELS, true));
    EXPECT_EQ(width(t.left), std::max(w("VP"), w("Dir")) + 80);
    EXPECT_EQ(width(t.top), w("President") + 80);
}

TEST_F(SizingTest, IncreaseManagerUnderFitToText)
{
    Tree t = tree("P", "Longest Subordinate Name", "B", "C");
    // The top takes the width of left, its widest report. Left is already wider than its
    // assistant, and right stays narrow because fitting to text does not equalize a level.
    run(SIZE_MakeRules(RULE_FIT_TEXT, true, RULE_FIT_TEXT, false));
    EXPECT_EQ(width(t.top), w("Longest Subordinate Name") + 80);
    EXPECT_EQ(width(t.left), w("Longest Subordinate Name") + 80);
    EXPECT_EQ(width(t.right), w("B") + 80);
}

TEST_F(SizingTest, IncreaseManagerHeightsRaisesTheManagerToItsTallestReport)
{
    ObjRef top = tc.top({"President"});
    // With the title hidden the manager has one line of its own, so a height of two lines can come
    // just from its report.
    tc.setLine(top, 2, FPOS_HIDDEN, 1, ALIGN_LEFT);
    ObjRef sub = tc.sub(top, {"Ann", "Senior Administrative Clerk"});
    run(SIZE_MakeRules(RULE_FIT_TEXT, false, RULE_FIT_TEXT, true));
    EXPECT_EQ(height(sub), 2 * lineH + 80);
    EXPECT_EQ(height(top), 2 * lineH + 80);
    EXPECT_EQ(width(top), w("President") + 80);   // widths are not increased
    // With the flags swapped the height returns to one line: a raise made by an earlier run is not
    // carried into the next.
    run(SIZE_MakeRules(RULE_FIT_TEXT, true, RULE_FIT_TEXT, false));
    EXPECT_EQ(height(top), lineH + 80);
    EXPECT_EQ(width(top), w("Senior Administrative Clerk") + 80);
}

TEST_F(SizingTest, EqualAmongCoworkersIncludesAssistants)
{
    ObjRef top = tc.top({"President"});
    ObjRef a = tc.sub(top, {"Ann"});
    ObjRef b = tc.sub(top, {"Bartholomew"});
    ObjRef aide = tc.assistant(top, {"Aide"});
    ObjRef deep = tc.sub(a, {"Extraordinarily long name"});
    // Ann, Bartholomew and the aide share a manager and form one group. The box under Ann has no
    // co-workers, so its long name widens neither the group nor its manager.
    run(SIZE_MakeRules(RULE_EQUAL_COWORKERS, false, RULE_FIT_TEXT, false));
    int group = w("Bartholomew") + 80;
    EXPECT_EQ(width(top), w("President") + 80);
    EXPECT_EQ(width(a), group);
    EXPECT_EQ(width(b), group);
    EXPECT_EQ(width(aide), group);
    EXPECT_EQ(width(deep), w("Extraordinarily long name") + 80);
}

TEST_F(SizingTest, FitWidthsWithEqualHeights)
{
    ObjRef top = tc.top({"President", "Chief Executive"});
    ObjRef sub = tc.sub(top, {"Ann"});
    tc.setLine(sub, 2, FPOS_HIDDEN, 1, ALIGN_LEFT);
    // Ann's box has one visible line but takes the two-line height of the top box, while widths
    // still follow each box's own text.
    run(SIZE_MakeRules(RULE_FIT_TEXT, false, RULE_EQUAL_CHART, false));
    EXPECT_EQ(width(top), w("Chief Executive") + 80);
    EXPECT_EQ(width(sub), w("Ann") + 80);
    EXPECT_EQ(height(sub), 2 * lineH + 80);
    EXPECT_EQ(height(top), 2 * lineH + 80);
}

TEST_F(SizingTest, ListMembersAreOneLineWhateverTheRules)
{
    ObjRef top = tc.top({"President"});
    ObjRef member = tc.sub(top, {"Ann", "Clerk"});
    ObjRef empty = tc.sub(top, {""});
    OBJ_SetStyleBits(member, SF_LISTED, true);
    OBJ_SetStyleBits(empty, SF_LISTED, true);
    // A list member shows its name on one line without the margin, and the title is left out. An
    // empty name is as wide as the sample text.
    run(SIZE_DEFAULT_RULES);
    EXPECT_EQ(width(member), w("Ann"));
    EXPECT_EQ(height(member), lineH);
    EXPECT_EQ(width(empty), sampleW);
    EXPECT_EQ(height(empty), lineH);
    // Leaving the list brings back both lines and the margin at the next run.
    OBJ_SetStyleBits(member, SF_LISTED, false);
    run(SIZE_DEFAULT_RULES);
    EXPECT_EQ(height(member), 2 * lineH + 80);
}

// A box that has just become a list member lends its one-line size, not the
// size it had before, to the boxes sized after it: its manager under
// Increase Manager Widths, its co-workers under Equal Among Co-Workers. A
// second run changes nothing.
struct JustListedCase {
    const char* name;
    WORD rules;
    bool coWorker;   // the box to look at: the member's assistant co-worker, else the manager
};

// Google Test calls this to print a case in its messages; otherwise it would show the raw bytes of
// the struct.
void PrintTo(const JustListedCase& c, std::ostream* os) { *os << c.name; }

// Joins the chart setup and helpers of SizingTest with the parameter, so the test body can use
// both.
class JustListedTest : public SizingTest, public ::testing::WithParamInterface<JustListedCase> {};

TEST_P(JustListedTest, SizesFromTheMembersOneLine)
{
    const JustListedCase& c = GetParam();
    ObjRef top = tc.top({"President"});
    ObjRef member = tc.sub(top, {"Ann", "Senior Administrative Clerk"});
    ObjRef aide = tc.assistant(top, {"Aide"});
    ObjRef watched = c.coWorker ? aide : top;
    const char* own = c.coWorker ? "Aide" : "President";
    run(c.rules);
    // Proves that the wide title really set the watched width first; without that, the narrower
    // width below would show nothing.
    ASSERT_EQ(width(watched), w("Senior Administrative Clerk") + 80);
    OBJ_SetStyleBits(member, SF_LISTED, true);
    // No new measuring, as the texts are unchanged: sizing itself must shrink the member before
    // the watched box takes its width.
    ASSERT_EQ(SIZE_RunSizing(tc.doc, 0), 0);
    EXPECT_EQ(width(member), w("Ann"));
    EXPECT_EQ(width(watched), w(own) + 80);
    // Run again to show that the first run already reached the final sizes.
    ASSERT_EQ(SIZE_RunSizing(tc.doc, 0), 0);
    EXPECT_EQ(width(watched), w(own) + 80);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, JustListedTest,
    ::testing::Values(JustListedCase{"IncreaseManager", SIZE_MakeRules(RULE_FIT_TEXT, true, RULE_FIT_TEXT, false), false},
                      JustListedCase{"EqualAmongCoWorkers",
                                     SIZE_MakeRules(RULE_EQUAL_COWORKERS, false, RULE_FIT_TEXT, false), true}),
    [](const ::testing::TestParamInfo<JustListedCase>& i) { return std::string(i.param.name); });

TEST_F(SizingTest, BoxesWithoutTextFallBackToTheMinimum)
{
    ObjRef top = tc.top({""});
    tc.setLine(top, 1, FPOS_HIDDEN, 1, ALIGN_LEFT);
    tc.setLine(top, 2, FPOS_HIDDEN, 2, ALIGN_LEFT);
    run(SIZE_MakeRules(RULE_FIT_TEXT, false, RULE_FIT_TEXT, false));
    // With both lines hidden there is no text to measure, and the box comes out at 1 plus the
    // margin of 80.
    EXPECT_EQ(width(top), 81);
    EXPECT_EQ(height(top), 81);
    // One empty line measures a character; compressed it measures nothing.
    tc.setLine(top, 1, FPOS_INSIDE, 1, ALIGN_LEFT);
    run(SIZE_MakeRules(RULE_FIT_TEXT, false, RULE_FIT_TEXT, false));
    EXPECT_EQ(height(top), lineH + 80);
    EXPECT_EQ(width(top), sampleW + 80);
    // Alignment and line options share one argument, hence the cast and the bitwise or.
    tc.setLine(top, 1, FPOS_INSIDE, 1, (int)ALIGN_LEFT | FOPT_COMPRESS);
    run(SIZE_MakeRules(RULE_FIT_TEXT, false, RULE_FIT_TEXT, false));
    EXPECT_EQ(height(top), 81);
}

TEST_F(SizingTest, ShownFieldNamesWidenTheBox)
{
    ObjRef top = tc.top({"Ann", "Clerk"});
    tc.setLine(top, 1, FPOS_INSIDE, 1, (int)ALIGN_JUSTIFY | FOPT_SHOWNAME);
    run(SIZE_MakeRules(RULE_FIT_TEXT, false, RULE_FIT_TEXT, false));
    // The label shown before the value is part of the measured line.
    EXPECT_EQ(width(top), w("Name: Ann") + 80);
}

TEST_F(SizingTest, SetBoxSizeTouchesOnlyAutomaticDimensions)
{
    ObjRef top = tc.top();
    OBJ_SetBounds(top, RECT{0, 0, 400, 200});
    // A 0 leaves that dimension alone, the last argument says whether to add the margin of 80, and
    // the result tells whether anything changed.
    EXPECT_FALSE(SIZE_SetBoxSize(tc.doc, top, 0, 0, true));
    EXPECT_FALSE(SIZE_SetBoxSize(tc.doc, top, 400, 200, false));
    EXPECT_FALSE(SIZE_SetBoxSize(tc.doc, top, 320, 0, true));   // 320 + 80 is the width already
    EXPECT_TRUE(SIZE_SetBoxSize(tc.doc, top, 400, 0, true));
    EXPECT_EQ(width(top), 480);
    EXPECT_EQ(height(top), 200);
    // Without the margin the given numbers are the final size.
    EXPECT_TRUE(SIZE_SetBoxSize(tc.doc, top, 500, 300, false));
    EXPECT_EQ(width(top), 500);
    EXPECT_EQ(height(top), 300);
    OBJ_SetStyleBits(top, SF_AUTOHEIGHT, false);
    // The 0 keeps the width and the height is no longer automatic, so 900 is ignored and nothing
    // changes.
    EXPECT_FALSE(SIZE_SetBoxSize(tc.doc, top, 0, 900, false));
    EXPECT_EQ(height(top), 300);
}

TEST_F(SizingTest, ManualSizesAreCheckedAndKept)
{
    ObjRef top = tc.top({"President"});
    ObjRef sub = tc.sub(top, {"Ann"});
    SIZE_BoxSizeChange c;
    c.widthMode = SIZE_MANUAL;
    c.width = 31;
    // 31 is too small and 3201 too large, each with an error code of its own. A refused size
    // leaves the box automatic, as the style check below shows.
    EXPECT_EQ(SIZE_ApplyBoxSize(tc.doc, {sub}, c), 3002);
    DOC_Set(tc.doc, DF_metric, 1);
    c.width = 3201;
    EXPECT_EQ(SIZE_ApplyBoxSize(tc.doc, {sub}, c), 3001);
    EXPECT_TRUE(OBJ_HasStyle(sub, SF_AUTOWIDTH));

    // Saved before the manual size is applied, since the saved state must include the automatic
    // style that is checked after the restore.
    std::vector<SIZE_SavedBox> saved = SIZE_SaveBoxSizes({sub});
    c.width = 1500;
    c.heightMode = SIZE_KEEP;
    ASSERT_EQ(SIZE_ApplyBoxSize(tc.doc, {sub}, c), 0);
    run(SIZE_MakeRules(RULE_EQUAL_CHART, false, RULE_FIT_TEXT, false));
    EXPECT_EQ(width(sub), 1500);
    EXPECT_EQ(width(top), w("President") + 80);   // the manual box does not count
    EXPECT_FALSE(OBJ_HasStyle(sub, SF_AUTOWIDTH));

    SIZE_RestoreBoxSizes(tc.doc, saved);
    EXPECT_TRUE(OBJ_HasStyle(sub, SF_AUTOWIDTH));
    // A new change record, so that the manual width set above is not applied again. The box is
    // automatic once more and takes part in the common width.
    c = SIZE_BoxSizeChange();
    c.heightMode = SIZE_AUTOMATIC;
    ASSERT_EQ(SIZE_ApplyBoxSize(tc.doc, {sub}, c), 0);
    run(SIZE_MakeRules(RULE_EQUAL_CHART, false, RULE_FIT_TEXT, false));
    EXPECT_EQ(width(sub), w("President") + 80);
}

int g_passCalls = 0;
WORD g_failingRules = 0;
// Takes the place of the layout pass and fails for one rules value. The callback receives just the
// document, so its trigger and call count are globals that a test must set before use.
int FailingPass(ObjRef doc)
{
    ++g_passCalls;
    return DOC_Get(doc, DF_sizingRules) == g_failingRules ? 3041 : 0;
}

TEST_F(SizingTest, ARulesChangeThatFailsIsTakenBack)
{
    tc.top({"President"});
    g_failingRules = 0x0303;
    g_passCalls = 0;
    EXPECT_EQ(SIZE_ChangeRules(tc.doc, 0x0303, FailingPass), 3041);
    EXPECT_EQ(DOC_Get(tc.doc, DF_sizingRules), SIZE_DEFAULT_RULES);
    // A failed change costs two passes, one with the new rules and one more after them; the caller
    // still gets the first pass's error. A change that works needs a single pass.
    EXPECT_EQ(g_passCalls, 2);
    g_passCalls = 0;
    EXPECT_EQ(SIZE_ChangeRules(tc.doc, 0x0202, FailingPass), 0);
    EXPECT_EQ(DOC_Get(tc.doc, DF_sizingRules), 0x0202);
    EXPECT_EQ(g_passCalls, 1);
}

TEST_F(SizingTest, TextAboveMovesTheBoxWithoutResizingIt)
{
    ObjRef top = tc.top({"President"});
    ObjRef sub = tc.sub(top, {"Ann", "Clerk"});
    run(SIZE_DEFAULT_RULES);
    int h = height(sub);
    int y = (int)OBJ_Point(sub, OF_relOffset).y;
    tc.setLine(sub, 2, FPOS_ABOVE, 1, ALIGN_LEFT);
    tc.setLine(sub, 1, FPOS_INSIDE, 1, ALIGN_LEFT);
    // Measuring alone records the height of the text above and moves the box down to make room.
    // Sizing is not run, so the height stays as it was.
    SIZE_MeasureBox(tc.doc, sub);
    EXPECT_EQ(OBJ_Get(sub, OF_textHeightAbove), lineH);
    EXPECT_GT(OBJ_Point(sub, OF_relOffset).y, y);
    EXPECT_EQ(height(sub), h);
}

}  // namespace
