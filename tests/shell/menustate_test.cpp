// Every menu item's state from the selection's classes, the clipboard, the
// current tool and box, protection and the journal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "doc/document.h"
#include "edit/clipcmds.h"
#include "edit/interaction.h"
#include "edit/protect.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/testscript.h"
#include "resources/ids.h"
#include "shell/menustate.h"
#include "shell/tools.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"
#include "tests/edit/editfixture.h"

namespace {

// Checks which menu items are grayed, and what text some of them show, as the selection, the tool,
// the clipboard, protection or the journal changes. The fixture builds a chart, and its helpers
// read the state back from the main window's real menu, so a test sets up a situation, usually
// calls refresh(), and then asks grayed() or text(). Two table-driven suites cover selections and
// clipboard contents; their builders receive the fixture and pick or create objects in its chart.
// The other tests walk through a sequence, and some leave out refresh() to show that a command
// updates the menus itself.
class MenuStateTest : public EditTest {
public:
    // What the tables' builders use.
    using EditTest::box;
    using EditTest::command;
    using EditTest::select;
    using EditTest::tc;
    using EditTest::top;
    ObjRef stem(const char* name) { return OBJ_Ref(box(name), OF_stemLine); }
    // Creates the label on first use and hands back the same one afterwards, so a test that names
    // it several times still has a single label in its chart.
    ObjRef label() { return labelObj ? labelObj : (labelObj = tc.label("Note", RECT{0, 0, 300, 100})); }

protected:
    void SetUp() override
    {
        EditTest::SetUp();
        buildFixture();
    }
    void TearDown() override
    {
        // The tool is held in the state behind EDIT_State(), not in the fixture. A test that stops
        // early at a failed ASSERT would leave its tool active, so it is cleared here.
        EDIT_State().currentTool = TOOL_NONE;
        EditTest::TearDown();
    }
    void refresh() { APP_UpdateMenus(main, true); }
    bool grayed(int id)
    {
        // GetMenuState returns (UINT)-1 for an id the menu does not hold. That value has every bit
        // set, so without the EXPECT a missing item would pass for a grayed one.
        UINT s = GetMenuState(GetMenu(main), (UINT)id, MF_BYCOMMAND);
        EXPECT_NE(s, (UINT)-1) << id;
        return (s & (MF_GRAYED | MF_DISABLED)) != 0;
    }
    std::string text(int id)
    {
        std::string t;
        GetMenuString(GetMenu(main), (UINT)id, &t, MF_BYCOMMAND);
        return t;
    }
    ObjRef labelObj = NULL_REF;
    void protect(const char* password)
    {
        // The answer has to be queued before the command, because the dialog opens and closes
        // inside command(). The handler types the password and ends the dialog with IDOK.
        TS_AnswerDialog(IDD_PROTECTCHART, [&](HWND dlg) {
            SetDlgItemText(dlg, PROTECT_ID_PASSWORD, password);
            return IDOK;
        });
        // A failed ASSERT returns from this helper only, not from the test that called it, so the
        // caller has to check the protected flag itself before going on.
        ASSERT_TRUE(command(IDM_PROTECTCHART));
    }
};

// Items every selection leaves alone.
constexpr int kAlways[] = {IDM_NEW, IDM_OPEN, IDM_SAVE, IDM_SELECTALL, IDM_SELECTLEVELS, IDM_SELECTALLBOXES,
                           IDM_ACTUALSIZE, IDM_RULERS, IDM_DEFINEFIELDS, IDM_PAGELAYOUT, IDM_CHARTALIGNMENT,
                           IDM_AUTOBOXSIZING, IDM_PROTECTCHART, IDM_SAVEPREFS, IDM_MANUALTOOLS, IDM_AUTOREDRAW,
                           IDM_HELPINDEX, IDM_ABOUT};

// One row of the selection table. pick is a function and not a list of objects, because the chart
// exists only once SetUp has run for that row. An item named in neither list is left unchecked for
// the row.
struct SelectionCase {
    const char* name;
    std::function<std::vector<ObjRef>(MenuStateTest&)> pick;
    std::vector<int> enabled;
    std::vector<int> grayed;
};

// MenuStateTest already brings in the gtest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add that base a second time.
class SelectionClasses : public MenuStateTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionClasses, GrayTheItemsTheSelectionCannotServe)
{
    select(GetParam().pick(*this));
    refresh();
    for (int id : GetParam().enabled)
        EXPECT_FALSE(grayed(id)) << id;
    for (int id : GetParam().grayed)
        EXPECT_TRUE(grayed(id)) << id;
    // Checked again for each row, so an item added to kAlways must stay enabled for the empty
    // selection as well as for boxes, labels, lines and frames.
    for (int id : kAlways)
        EXPECT_FALSE(grayed(id)) << id;
}

// The rows below expect these enabled for the top box alone and for two boxes, and grayed for an
// empty selection, a label, connector lines or a frame alone.
const std::vector<int> kBoxItems = {IDM_ARRANGEWORKGROUP, IDM_ARRANGEFIELDS, IDM_SPACING,      IDM_SIZE,
                                    IDM_SELECTBRANCH,     IDM_SELECTWORKGROUP, IDM_SELECTCOWORKERS,
                                    IDM_SELECTMANAGER};

// Takes its first list by value, so appending leaves the shared kBoxItems unchanged.
// with(kBoxItems, {IDM_TEXT}) returns nine ids, the eight box items followed by IDM_TEXT.
std::vector<int> with(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Cut and Clear need something removable in the selection. The top box, connector lines or a
// work-group frame gray them when alone, though Copy stays enabled. Adding an auxiliary line to a
// connector line, or box B to a work-group frame, enables both again.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionClasses,
    ::testing::Values(
        SelectionCase{"nothing", [](MenuStateTest&) { return std::vector<ObjRef>{}; }, {},
                      with(kBoxItems, {IDM_CUT, IDM_COPY, IDM_COPYTO, IDM_CLEAR, IDM_COPYFORMAT, IDM_TEXT,
                                       IDM_SHADOWFILLBORDER, IDM_LINEARROW})},
        SelectionCase{"the top box alone", [](MenuStateTest& t) { return std::vector<ObjRef>{t.top()}; },
                      with(kBoxItems, {IDM_COPY, IDM_COPYTO, IDM_COPYFORMAT, IDM_TEXT, IDM_SHADOWFILLBORDER}),
                      {IDM_CUT, IDM_CLEAR, IDM_LINEARROW}},
        SelectionCase{"two boxes", [](MenuStateTest& t) { return std::vector<ObjRef>{t.box("A"), t.box("B")}; },
                      with(kBoxItems, {IDM_CUT, IDM_COPY, IDM_CLEAR, IDM_TEXT}), {IDM_COPYFORMAT}},
        SelectionCase{"one box", [](MenuStateTest& t) { return std::vector<ObjRef>{t.box("B")}; },
                      {IDM_CUT, IDM_CLEAR, IDM_COPYFORMAT}, {IDM_LINEARROW}},
        SelectionCase{"a label", [](MenuStateTest& t) { return std::vector<ObjRef>{t.label()}; },
                      {IDM_CUT, IDM_COPY, IDM_CLEAR, IDM_TEXT, IDM_SHADOWFILLBORDER, IDM_ENTERINFO},
                      with(kBoxItems, {IDM_COPYFORMAT, IDM_LINEARROW})},
        SelectionCase{"connector lines alone",
                      [](MenuStateTest& t) { return std::vector<ObjRef>{t.stem("A1"), t.stem("B")}; },
                      {IDM_COPY, IDM_LINEARROW}, with(kBoxItems, {IDM_CUT, IDM_CLEAR, IDM_SHADOWFILLBORDER, IDM_TEXT})},
        SelectionCase{"a connector line and an auxiliary line",
                      [](MenuStateTest& t) {
                          return std::vector<ObjRef>{t.stem("A1"),
                                                     t.tc.line(KIND_AUXLINE, {{0, 0}, {9, 9}}, t.box("B"), t.box("C"))};
                      },
                      {IDM_CUT, IDM_CLEAR, IDM_COPY, IDM_LINEARROW}, {IDM_SHADOWFILLBORDER}},
        SelectionCase{"a work-group frame alone",
                      [](MenuStateTest& t) {
                          return std::vector<ObjRef>{t.tc.frame(KIND_GROUPFRAME, {t.box("A1"), t.box("A2")})};
                      },
                      {IDM_COPY, IDM_SHADOWFILLBORDER}, with(kBoxItems, {IDM_CUT, IDM_CLEAR, IDM_TEXT})},
        SelectionCase{"a work-group frame and a box",
                      [](MenuStateTest& t) {
                          return std::vector<ObjRef>{t.tc.frame(KIND_GROUPFRAME, {t.box("A1")}), t.box("B")};
                      },
                      {IDM_CUT, IDM_CLEAR}, {}},
        SelectionCase{"a frame",
                      [](MenuStateTest& t) { return std::vector<ObjRef>{t.tc.frame(KIND_FRAME, {t.box("C1")})}; },
                      {IDM_CUT, IDM_CLEAR, IDM_COPY, IDM_SHADOWFILLBORDER}, with(kBoxItems, {IDM_TEXT})}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) {
        std::string n;
        // A gtest parameter name may hold only letters, digits and underscores, so "a work-group
        // frame alone" becomes a_work_group_frame_alone. Two row names must still differ after
        // this replacement. The cast keeps a negative char away from isalnum, where it would be
        // undefined.
        for (const char* p = info.param.name; *p; ++p)
            n += std::isalnum((unsigned char)*p) ? *p : '_';
        return n;
    });

// The item can be served by the current box or by a single selected label. The current box counts
// only while no drawing tool is active, whereas the label is enough even with the pointer tool.
TEST_F(MenuStateTest, EnterInformationFollowsTheCurrentBoxAndTheTool)
{
    InteractionState& s = EDIT_State();
    select({});
    s.currentBox = box("B");
    refresh();
    EXPECT_FALSE(grayed(IDM_ENTERINFO));
    s.currentTool = TOOL_POINTER;
    refresh();
    EXPECT_TRUE(grayed(IDM_ENTERINFO));
    select({label()});
    refresh();
    EXPECT_FALSE(grayed(IDM_ENTERINFO));   // one label, the only shaped object
    select({label(), box("A")});
    refresh();
    EXPECT_TRUE(grayed(IDM_ENTERINFO));
    // Takes away both sources at once: no current box and nothing selected. With no tool active
    // either, the graying can only come from the missing target.
    s.currentTool = TOOL_NONE;
    s.currentBox = NULL_REF;
    select({});
    refresh();
    EXPECT_TRUE(grayed(IDM_ENTERINFO));
}

TEST_F(MenuStateTest, ADrawingToolGraysTheToolLock)
{
    select({top()});
    refresh();
    for (int id : {IDM_ARRANGEWORKGROUP, IDM_DEFINEFIELDS, IDM_PROTECTCHART})
        EXPECT_FALSE(grayed(id)) << id;
    // The command works as a toggle, here turning a drawing tool on. No refresh() follows, so the
    // command itself has to bring the menus up to date.
    ASSERT_TRUE(command(IDM_MANUALTOOLS));
    ASSERT_NE(EDIT_State().currentTool, TOOL_NONE);
    for (int id : {IDM_ARRANGEWORKGROUP, IDM_DEFINEFIELDS, IDM_PROTECTCHART})
        EXPECT_TRUE(grayed(id)) << id;
    // The second call puts the tool away again, which makes Protect Chart available without a
    // refresh().
    ASSERT_TRUE(command(IDM_MANUALTOOLS));
    EXPECT_FALSE(grayed(IDM_PROTECTCHART));
}

// ---- The clipboard ----

struct ClipCase {
    // Used unchanged as the test's name, unlike the names in the selection table, so it may hold
    // only letters, digits and underscores and must be unique.
    const char* name;
    std::function<void(MenuStateTest&)> fill;   // puts something on the clipboard, then selects
    bool tool;                                   // a drawing tool active
    bool paste, pasteFormat;
};

class ClipboardContent : public MenuStateTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipboardContent, PasteAndPasteFormatFollowWhatItHolds)
{
    GetParam().fill(*this);
    // Set only after fill(), so the copy commands run before the row's tool is chosen and the tool
    // affects just the menu state being checked.
    EDIT_State().currentTool = GetParam().tool ? TOOL_POINTER : TOOL_NONE;
    refresh();
    EXPECT_EQ(!grayed(IDM_PASTE), GetParam().paste);
    EXPECT_EQ(!grayed(IDM_PASTEFORMAT), GetParam().pasteFormat);
    // The Edit pop-up opening reads the clipboard again and agrees.
    APP_UpdateEditMenu(main);
    EXPECT_EQ(!grayed(IDM_PASTE), GetParam().paste);
    EXPECT_EQ(!grayed(IDM_PASTEFORMAT), GetParam().pasteFormat);
}

// The selection must be set first, since Copy works on it. A failed ASSERT marks the test as
// failed but returns only from this function.
void copyOf(MenuStateTest& t, const std::vector<ObjRef>& objects)
{
    t.select(objects);
    ASSERT_TRUE(t.command(IDM_COPY));
}

// With a tool active, Paste needs a label on the clipboard: box B alone grays it, while the label,
// or B together with the label, enables it. Paste Format needs a copied box format and a selected
// box. The "empty" row copies nothing, so it relies on the clipboard being empty when the test
// starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardContent,
    ::testing::Values(
        ClipCase{"empty", [](MenuStateTest& t) { t.select({t.box("B")}); }, false, false, false},
        ClipCase{"boxes", [](MenuStateTest& t) { copyOf(t, {t.box("B")}); }, false, true, false},
        ClipCase{"boxes_with_a_tool", [](MenuStateTest& t) { copyOf(t, {t.box("B")}); }, true, false, false},
        ClipCase{"a_label_with_a_tool", [](MenuStateTest& t) { copyOf(t, {t.label()}); }, true, true, false},
        ClipCase{"a_box_and_a_label_with_a_tool", [](MenuStateTest& t) { copyOf(t, {t.box("B"), t.label()}); },
                 true, true, false},
        ClipCase{"a_box_format_and_a_box_selected",
                 [](MenuStateTest& t) {
                     t.select({t.box("B")});
                     ASSERT_TRUE(t.command(IDM_COPYFORMAT));
                 },
                 false, false, true},
        ClipCase{"a_box_format_and_a_label_selected",
                 [](MenuStateTest& t) {
                     t.select({t.box("B")});
                     ASSERT_TRUE(t.command(IDM_COPYFORMAT));
                     // The box format stays on the clipboard, but a label cannot take it, so Paste
                     // Format is grayed although the copy succeeded.
                     t.select({t.label()});
                 },
                 false, false, false}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST_F(MenuStateTest, ClipboardClassesAreThoseOfTheCopiedObjects)
{
    copyOf(*this, {box("B"), label()});
    // The word combines one bit for each class of object copied, so both bits are set here.
    // CLIPCMD_BOXFORMAT stands for a copied format and must stay clear after a plain Copy.
    WORD k = CLIPCMD_ClipboardFlags();
    EXPECT_TRUE(k & CF_BOX);
    EXPECT_TRUE(k & CF_LABEL);
    EXPECT_FALSE(k & CLIPCMD_BOXFORMAT);
}

// ---- Protection and the journal ----

TEST_F(MenuStateTest, ProtectionGraysEveryEditingCommandAndSwitchesTheTexts)
{
    // B is copied and then cleared, which leaves a box on the clipboard for Paste and an action in
    // the journal for Undo. Both items therefore have something to act on before the chart is
    // protected.
    select({box("B")});
    ASSERT_TRUE(command(IDM_COPY));
    ASSERT_TRUE(command(IDM_CLEAR));   // the journal now holds an action
    select({box("A")});
    refresh();
    // Undo has to be available at this point, or finding it grayed after protect() would prove
    // nothing.
    ASSERT_FALSE(grayed(IDM_UNDO));
    protect("pw");
    ASSERT_EQ(DOC_Get(doc, DF_protectedFlag), 1);
    select({box("A")});
    refresh();
    const int locked[] = {IDM_UNDO,        IDM_CUT,     IDM_CLEAR,         IDM_ARRANGEWORKGROUP, IDM_DEFINEFIELDS,
                          IDM_ARRANGEFIELDS, IDM_SPACING, IDM_SIZE,        IDM_SHADOWFILLBORDER, IDM_LINEARROW,
                          IDM_TEXT,        IDM_PAGELAYOUT, IDM_CHARTALIGNMENT, IDM_AUTOBOXSIZING, IDM_SAVEPREFS,
                          IDM_MANUALTOOLS, IDM_AUTOREDRAW, IDM_PASTE,      IDM_PASTEFORMAT};
    for (int id : locked)
        EXPECT_TRUE(grayed(id)) << id;
    for (int id : {IDM_COPY, IDM_SELECTALL, IDM_SELECTBRANCH, IDM_NEW, IDM_SAVE, IDM_UNPROTECTCHART})
        EXPECT_FALSE(grayed(id)) << id;
    // Protecting swaps the item's id as well as its text. The old id is gone from the menu, which
    // is why this asks GetMenuState directly; grayed() would report a failure.
    EXPECT_EQ(GetMenuState(GetMenu(main), IDM_PROTECTCHART, MF_BYCOMMAND), (UINT)-1);
    EXPECT_EQ(text(IDM_UNPROTECTCHART), "Un&protect chart...");
    EXPECT_EQ(text(IDM_ENTERINFO), "&View Information...\tEnter");
    // A grayed editing command does nothing, whatever way it comes.
    std::string before = snapshot();
    // Posted straight to the main window, so the grayed menu item is not what stops it. TD_Pump()
    // delivers the message before the snapshots are compared.
    PostMessage(main, WM_COMMAND, IDM_CUT, MAKELONG(0, 1));
    TD_Pump();
    EXPECT_EQ(snapshot(), before);
    // Unprotected, the items and texts come back.
    TS_AnswerDialog(IDD_PROTECTCHART, [](HWND dlg) {
        SetDlgItemText(dlg, PROTECT_ID_PASSWORD, "pw");
        return IDOK;
    });
    ASSERT_TRUE(command(IDM_UNPROTECTCHART));
    EXPECT_EQ(DOC_Get(doc, DF_protectedFlag), 0);
    EXPECT_EQ(text(IDM_PROTECTCHART), "&Protect chart...");
    EXPECT_EQ(text(IDM_ENTERINFO), "&Enter Information...\tEnter");
    // No refresh() comes before this, so removing the protection has to update the menus by
    // itself.
    EXPECT_FALSE(grayed(IDM_CUT));
}

TEST_F(MenuStateTest, UndoIsGrayedWithNothingToUndo)
{
    // Empties the journal, so nothing recorded while the chart was being built can count as an
    // action to undo.
    UNDO_Reset();
    refresh();
    EXPECT_TRUE(grayed(IDM_UNDO));
    EXPECT_EQ(text(IDM_UNDO), "Nothing to &Undo\tAlt+Bksp");
    select({box("B")});
    ASSERT_TRUE(command(IDM_CLEAR));
    // Clear has to refresh the menus itself, and the item's text then names the action that would
    // be undone.
    EXPECT_FALSE(grayed(IDM_UNDO));
    EXPECT_EQ(text(IDM_UNDO), "&Undo Clear\tAlt+Bksp");
}

TEST_F(MenuStateTest, SelectionChangesRefreshTheMenusAtOnce)
{
    select({box("B")});
    refresh();
    ASSERT_FALSE(grayed(IDM_CUT));
    SEL_Clear(chart, true);   // the selection tells the menus itself
    EXPECT_TRUE(grayed(IDM_CUT));
    // SEL_ONLY makes C the whole selection. As with SEL_Clear above, the menus must follow without
    // a call to refresh().
    SEL_Add(chart, box("C"), SEL_ONLY);
    EXPECT_FALSE(grayed(IDM_CUT));
}

}  // namespace
