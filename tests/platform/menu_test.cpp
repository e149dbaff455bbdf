/*
 * Takes menus from resource table to screen and back: a table is loaded into a model of menu
 * handles, a window mirrors the model in a Qt menu bar, and a choice returns as WM_COMMAND.
 * MenuTest installs its own tables and gives each test a window with a freshly loaded menu. The
 * window's procedure logs commands and init messages in two globals that the tests compare with
 * what they expect. Commands travel through the message queue, so a test pumps before it reads
 * them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/accel.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "platform/qtwindow.h"
#include "platform/window.h"
#include "platform/wintable.h"
#include "tests/platform/scriptguard.h"

namespace {

// The first number is the nesting depth: a row belongs to the nearest pop-up above it that is one
// level less deep, so "&Deep" lies in "&More", which lies in "&File". Pop-ups have id 0 and are
// reached by position, where separators count too: "&More" is at 3. The tests rely on these
// positions and states.
const RES_MenuItem kMenu[] = {
    {0, MF_POPUP, 0, "&File"},
    {1, 0, 101, "&New"},
    {1, MF_GRAYED, 102, "&Save"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_POPUP, 0, "&More"},
    {2, MF_CHECKED, 103, "&Deep"},
    {0, MF_POPUP, 0, "&Edit"},
    {1, MF_DISABLED, 201, "&Undo\tAlt+Bksp"},
    {1, 0, 202, "Cu&t\tShift+Del"},
};
// Commands 201 and 202 also name their keys in the menu text, while 101 has its key only here; the
// test of shown keys depends on that difference.
const RES_AccelEntry kAccel[] = {
    {FVIRTKEY | FALT, VK_BACK, 201},
    {FVIRTKEY | FSHIFT, VK_DELETE, 202},
    {FVIRTKEY | FCONTROL, 'N', 101},
};
const RES_Tables::Menu kMenus[] = {{"TestMenu", kMenu, sizeof kMenu / sizeof kMenu[0]}};
const RES_Tables::Accel kAccels[] = {{"TestAccel", kAccel, sizeof kAccel / sizeof kAccel[0]}};

std::vector<int> commands;
std::vector<UINT> inits;

LRESULT menuOwnerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND)
        commands.push_back((int)wp);
    if (msg == WM_INITMENU || msg == WM_INITMENUPOPUP)
        inits.push_back(msg);
    return DefWindowProc(w, msg, wp, lp);
}

class MenuTest : public DrivenTest {
protected:
    void SetUp() override
    {
        DrivenTest::SetUp();
        // The resource tables are shared by the whole program, so the earlier set is kept and put
        // back in TearDown.
        saved = RES_GetTables();
        tables.menus = kMenus;
        tables.menuCount = 1;
        tables.accels = kAccels;
        tables.accelCount = 1;
        RES_SetTables(&tables);
        TEST_EnsureClass("MenuOwner", menuOwnerProc);
        menu = LoadMenu(1, "TestMenu");
        ASSERT_NE(menu, 0);
        w = CreateWindow("MenuOwner", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, menu);
        // Cleared after the window is made, so messages sent during its creation do not count.
        commands.clear();
        inits.clear();
    }
    void TearDown() override
    {
        DrivenTest::TearDown();
        RES_SetTables(saved);
    }
    RES_Tables tables;
    const RES_Tables* saved = nullptr;
    HMENU menu = 0;
    HWND w = 0;
};

TEST_F(MenuTest, LoadedStatesByCommandAndPosition)
{
    // A state of 0 is a plain item, enabled and unchecked. A missing item answers with all bits
    // set, so the two cannot be confused.
    EXPECT_EQ(GetMenuState(menu, 101, MF_BYCOMMAND), 0u);
    EXPECT_EQ(GetMenuState(menu, 102, MF_BYCOMMAND), (UINT)MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, 201, MF_BYCOMMAND), (UINT)MF_DISABLED);
    EXPECT_EQ(GetMenuState(menu, 103, MF_BYCOMMAND), (UINT)MF_CHECKED);   // two pop-ups down
    EXPECT_EQ(GetMenuState(menu, 999, MF_BYCOMMAND), (UINT)-1);
    EXPECT_EQ(GetMenuState(GetSubMenu(menu, 0), 9, MF_BYPOSITION), (UINT)-1);
    EXPECT_EQ(GetMenuState(GetSubMenu(menu, 0), 2, MF_BYPOSITION), (UINT)MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 1), 1), 202u);
    std::string text;
    GetMenuString(menu, 201, &text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&Undo\tAlt+Bksp");
}

TEST_F(MenuTest, EnableAndCheckAnswerTheOldStateAndMissingItems)
{
    // Each call returns the state from before it: 102 is loaded grayed, so enabling it answers
    // MF_GRAYED, and disabling it next answers 0.
    EXPECT_EQ(EnableMenuItem(menu, 102, MF_BYCOMMAND | MF_ENABLED), (UINT)MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(menu, 102, MF_BYCOMMAND | MF_DISABLED), 0u);
    EXPECT_EQ(GetMenuState(menu, 102, MF_BYCOMMAND), (UINT)MF_DISABLED);
    EXPECT_EQ(CheckMenuItem(menu, 101, MF_BYCOMMAND | MF_CHECKED), 0u);
    EXPECT_EQ(CheckMenuItem(menu, 101, MF_BYCOMMAND | MF_UNCHECKED), (UINT)MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(menu, 555, MF_BYCOMMAND), (UINT)-1);
    EXPECT_EQ(CheckMenuItem(menu, 555, MF_BYCOMMAND), (UINT)-1);
}

TEST_F(MenuTest, ModifyMenuChangesTheIdAndText)
{
    // The new id takes the place of the old one, so a lookup of 202 then fails, and the flags
    // given here replace the item's state.
    ASSERT_TRUE(ModifyMenu(menu, 202, MF_BYCOMMAND | MF_GRAYED, 250, "Cut &All"));
    EXPECT_EQ(GetMenuState(menu, 202, MF_BYCOMMAND), (UINT)-1);
    EXPECT_EQ(GetMenuState(menu, 250, MF_BYCOMMAND), (UINT)MF_GRAYED);
    HMENU edit = GetSubMenu(menu, 1);
    ASSERT_TRUE(ModifyMenu(edit, 0, MF_BYPOSITION, 260, "Redo"));
    EXPECT_EQ(GetMenuItemID(edit, 0), 260u);
    EXPECT_FALSE(ModifyMenu(menu, 999, MF_BYCOMMAND, 1, "x"));
}

TEST_F(MenuTest, InsertAppendDelete)
{
    HMENU file = GetSubMenu(menu, 0);
    int before = GetMenuItemCount(file);
    ASSERT_TRUE(AppendMenu(file, MF_STRING, 110, "&1 A.QLN"));
    ASSERT_TRUE(InsertMenu(file, 101, MF_BYCOMMAND, 100, "&First"));
    EXPECT_EQ(GetMenuItemID(file, 0), 100u);
    EXPECT_EQ(GetMenuItemCount(file), before + 2);
    ASSERT_TRUE(DeleteMenu(menu, 110, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(menu, 110, MF_BYCOMMAND), (UINT)-1);
    // "&More" began at position 3. Inserting 100 at the front moved it to 4; item 110 was appended
    // behind it, so deleting that changed nothing here.
    HMENU more = GetSubMenu(file, 4);
    ASSERT_NE(more, 0);
    ASSERT_TRUE(DeleteMenu(file, 4, MF_BYPOSITION));
    // Deleting the item that holds a pop-up destroys the pop-up as well, so its handle goes stale.
    EXPECT_FALSE(IsMenu(more));
}

TEST_F(MenuTest, ChoosingSendsInitMessagesAndSkipsGrayedAndDisabled)
{
    EXPECT_TRUE(TD_Command(w, 101));
    EXPECT_FALSE(TD_Command(w, 102));
    EXPECT_FALSE(TD_Command(w, 201));
    TD_Pump();
    EXPECT_EQ(commands, (std::vector<int>{101}));
    // Three pairs for one command: a refused choice still opens the menu, and only then is the
    // item found to be grayed or disabled.
    EXPECT_EQ(inits, (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP, WM_INITMENU, WM_INITMENUPOPUP,
                                        WM_INITMENU, WM_INITMENUPOPUP}));
}

TEST_F(MenuTest, ItemsOfAGrayedPopUpCannotBeChosen)
{
    HMENU file = GetSubMenu(menu, 0);
    for (UINT state : {(UINT)MF_GRAYED, (UINT)MF_DISABLED}) {
        EnableMenuItem(file, 3, MF_BYPOSITION | state);   // "&More"
        EXPECT_FALSE(TD_Command(w, 103)) << state;
        // Each pop-up is enabled again before the next one is closed, so every refusal has a
        // single cause.
        EnableMenuItem(file, 3, MF_BYPOSITION | MF_ENABLED);
        EnableMenuItem(menu, 0, MF_BYPOSITION | state);   // "&File"
        EXPECT_FALSE(TD_Command(w, 101)) << state;
        // Only "&File" is closed here; an item under "&Edit" can still be chosen. Two rounds give
        // 202 twice, and the last choice adds 103.
        EXPECT_TRUE(TD_Command(w, 202)) << state;
        EnableMenuItem(menu, 0, MF_BYPOSITION | MF_ENABLED);
    }
    EXPECT_TRUE(TD_Command(w, 103));
    TD_Pump();
    EXPECT_EQ(commands, (std::vector<int>{202, 202, 103}));
}

TEST_F(MenuTest, AcceleratorsMatchModifiersAndRespectItemState)
{
    HACCEL acc = LoadAccelerators(1, "TestAccel");
    ASSERT_NE(acc, 0);
    // The driver's keys carry no window of their own in this test, so the focus directs them to
    // this one.
    SetFocus(w);
    // The usual message loop: a key that the table translates is finished with, and the rest are
    // dispatched. It ends when the queue is empty.
    auto run = [&] {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
            if (!TranslateAccelerator(w, acc, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
    };
    TD_Key('N', TD_CONTROL);   // matches
    TD_Key('N');               // no Ctrl: no match
    TD_Key(VK_DELETE, TD_SHIFT);
    TD_Key(VK_BACK, TD_ALT);   // Undo is disabled: nothing
    run();
    EXPECT_EQ(commands, (std::vector<int>{101, 202}));
    // The same key now yields its command, so the item's state alone held it back before.
    EnableMenuItem(menu, 201, MF_BYCOMMAND | MF_ENABLED);
    TD_Key(VK_BACK, TD_ALT);
    run();
    EXPECT_EQ(commands, (std::vector<int>{101, 202, 201}));
}

TEST_F(MenuTest, ScreenMenuBarMirrorsTheModel)
{
    PLT_WindowRec* r = PLT_Window(w);
    ASSERT_TRUE(r && r->qt && r->qt->bar);
    QList<QAction*> top = r->qt->bar->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), "&File");
    QMenu* file = top[0]->menu();
    ASSERT_NE(file, nullptr);
    // The signal is raised by hand in place of a real opening; it is what makes the bar send the
    // two init messages.
    emit file->aboutToShow();
    EXPECT_EQ(inits, (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP}));
    QList<QAction*> items = file->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_FALSE(items[1]->isEnabled());   // "&Save" is grayed
    EXPECT_TRUE(items[0]->shortcut().isEmpty());
    items[0]->trigger();
    EXPECT_TRUE(commands.empty());   // queued
    TD_Pump();
    EXPECT_EQ(commands, (std::vector<int>{101}));
}

// The screen's text of each item of a pop-up of the bar, as it is shown.
std::vector<std::string> shownTexts(HWND w, int popup)
{
    std::vector<std::string> texts;
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || !r->qt || !r->qt->bar)
        return texts;
    // value() gives null for a position that does not exist, where the index operator needs a
    // valid one, so a missing pop-up ends in an empty list.
    QMenu* m = r->qt->bar->actions().value(popup) ? r->qt->bar->actions()[popup]->menu() : nullptr;
    if (!m)
        return texts;
    emit m->aboutToShow();
    for (QAction* a : m->actions())
        if (!a->isSeparator())
            texts.push_back(a->text().toStdString());
    // Paired with aboutToShow: a pop-up still counted as open would hold back later changes to the
    // bar.
    emit m->aboutToHide();
    return texts;
}

TEST_F(MenuTest, MenusShowTheKeysOfTheTableShownForTheWindow)
{
    // No key table has been shown for the window yet, so the texts are the model's own. The
    // separator is left out, which makes three texts of four items.
    EXPECT_EQ(shownTexts(w, 0), (std::vector<std::string>{"&New", "&Save", "&More"}));
    HACCEL acc = LoadAccelerators(1, "TestAccel");
    ASSERT_NE(acc, 0);
    PLT_ShowAccelerators(w, acc);
    EXPECT_EQ(PLT_AcceleratorText(w, 101), "Ctrl+N");
    EXPECT_EQ(PLT_AcceleratorText(w, 202), "Shift+Del");
    // The table has no entry for 103, and the answer is then an empty text.
    EXPECT_EQ(PLT_AcceleratorText(w, 103), "");
    EXPECT_EQ(shownTexts(w, 0), (std::vector<std::string>{"&New\tCtrl+N", "&Save", "&More"}));
    // An item that names its key keeps its own text.
    EXPECT_EQ(shownTexts(w, 1), (std::vector<std::string>{"&Undo\tAlt+Bksp", "Cu&t\tShift+Del"}));
    // The model's text is the item's own.
    std::string text;
    GetMenuString(menu, 101, &text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&New");
    PLT_ShowAccelerators(w, 0);
    EXPECT_EQ(PLT_AcceleratorText(w, 101), "");
    EXPECT_EQ(shownTexts(w, 0), (std::vector<std::string>{"&New", "&Save", "&More"}));
}

TEST_F(MenuTest, APopUpCannotHoldItselfOrAMenuAboveIt)
{
    HMENU file = GetSubMenu(menu, 0);
    HMENU more = GetSubMenu(file, 3);
    ASSERT_NE(more, 0);
    EXPECT_FALSE(AppendMenu(more, MF_POPUP, file, "Loop"));
    EXPECT_FALSE(AppendMenu(more, MF_POPUP, menu, "Loop"));
    // The shortest loop, a pop-up inside itself, tried by changing an item instead of adding one.
    EXPECT_FALSE(ModifyMenu(more, 103, MF_BYCOMMAND | MF_POPUP, more, "Self"));
    // The refused change left the item as it was, with its id and check mark.
    EXPECT_EQ(GetMenuState(menu, 103, MF_BYCOMMAND), (UINT)MF_CHECKED);
    // A search that finds nothing has to go through every pop-up, so it would not come to an end
    // if a loop had been let in.
    EXPECT_EQ(GetMenuState(menu, 999, MF_BYCOMMAND), (UINT)-1);
}

TEST_F(MenuTest, HandlesAreNeverZeroAndRunningOutGivesNoHalfMenu)
{
    std::vector<HMENU> made;
    // Zero is the sign that handles have run out; the size limit only stops the loop if that never
    // happens, and the check below then fails.
    for (HMENU h; (h = CreatePopupMenu()) != 0 && made.size() < 0x10000;)
        made.push_back(h);
    EXPECT_LT(made.size(), 0x10000u);
    std::vector<HMENU> sorted = made;
    std::sort(sorted.begin(), sorted.end());
    // Sorting puts equal handles side by side, so finding no equal neighbours means that none was
    // given out twice.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(LoadMenu(1, "TestMenu"), 0);
    // Two free handles are not enough for the bar and its three pop-ups.
    DestroyMenu(made.back());
    made.pop_back();
    DestroyMenu(made.back());
    made.pop_back();
    EXPECT_EQ(LoadMenu(1, "TestMenu"), 0);
    // Exactly the two freed handles can be had again and a third is refused, so the failed load
    // gave back whatever it had taken.
    HMENU a = CreateMenu(), b = CreateMenu();
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_EQ(CreateMenu(), 0);
    DestroyMenu(a);
    DestroyMenu(b);
    for (HMENU h : made)
        DestroyMenu(h);
    EXPECT_NE(CreateMenu(), 0);
}

TEST_F(MenuTest, BarChangedWhileAPopUpIsOpenIsShownWhenItCloses)
{
    PLT_WindowRec* r = PLT_Window(w);
    ASSERT_TRUE(r && r->qt && r->qt->bar);
    QMenu* file = r->qt->bar->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    // From here the bar counts "&File" as open, until aboutToHide is raised below.
    emit file->aboutToShow();
    HMENU edit = GetSubMenu(menu, 1);
    // The same pop-up is handed back with a new text, so only the title on the bar differs.
    ASSERT_TRUE(ModifyMenu(menu, 1, MF_BYPOSITION | MF_POPUP, edit, "&Change"));
    TD_Pump();
    EXPECT_EQ(r->qt->bar->actions()[1]->text(), "&Edit");   // the open pop-up stays
    emit file->aboutToHide();
    TD_Pump();
    // The actions are fetched anew, because bringing the bar up to date may replace them.
    EXPECT_EQ(r->qt->bar->actions()[1]->text(), "&Change");
}

}  // namespace
