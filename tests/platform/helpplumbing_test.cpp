// What context help needs of the platform: idle messages from the dialog
// loop and from an open menu, F1 caught in an open menu, Enter posted into
// an open menu, keys pressed since the last look, the hooks around modal
// dialogs, and message boxes scripted with something to do while they are up.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "platform/timer.h"
#include "tests/platform/scriptguard.h"

namespace {

constexpr int TemplateId = 7910;
constexpr UINT ItemOne = 301, ItemTwo = 302;

// Window and dialog procedures are plain functions without a test object, so what they see reaches
// the tests through these globals.
std::vector<WPARAM> idles;
std::vector<int> commands;
HWND dialogUp = 0;
bool f1AtIdle = false;
bool answerMenuIdle = false;

LRESULT ownerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_ENTERIDLE) {
        idles.push_back(wp);
        // Looking clears the pressed-since bit, so a hit is kept in the flag. Once it is set the
        // key is not asked about again.
        f1AtIdle = f1AtIdle || (GetAsyncKeyState(VK_F1) & 1);
        // The current message is already counted: the first idle makes the size 1 and leaves the
        // dialog up, the second makes it 2 and ends it. The loop must therefore report twice
        // before DialogBox can return.
        if (wp == MSGF_DIALOGBOX && dialogUp && idles.size() >= 2)
            EndDialog(dialogUp, IDOK);
        if (wp == MSGF_MENU && answerMenuIdle)
            PostMessage(w, WM_USER + 1, 0, 0);
    }
    if (msg == WM_COMMAND)
        commands.push_back((int)wp);
    return DefWindowProc(w, msg, wp, lp);
}

BOOL idleDialogProc(HWND dlg, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        // The idle message goes to the owner, not to the dialog, so the owner needs this handle to
        // end it.
        dialogUp = dlg;
        // Something to do first; the loop's idle message comes after it.
        PostMessage(dlg, WM_USER, 0, 0);
        return TRUE;
    }
    return FALSE;
}

class HelpPlumbingTest : public DrivenTest {
protected:
    void SetUp() override
    {
        DrivenTest::SetUp();
        idles.clear();
        commands.clear();
        dialogUp = 0;
        f1AtIdle = false;
        DLG_Template t;
        t.id = TemplateId;
        t.caption = "Idle";
        t.cx = 100;
        t.cy = 40;
        DLG_RegisterTemplate(t);
        TEST_EnsureClass("HelpOwnerClass", ownerProc);
        HMENU bar = CreateMenu();
        HMENU popup = CreatePopupMenu();
        AppendMenu(popup, 0, ItemOne, "&One");
        AppendMenu(popup, 0, ItemTwo, "&Two");
        AppendMenu(bar, MF_POPUP, popup, "&Items");
        owner = CreateWindow("HelpOwnerClass", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, bar);
        TD_Pump();
    }
    void TearDown() override
    {
        TD_CloseMenus();
        // The hooks are set for all dialogs and not for one window, so they are taken off here
        // lest they run in a later test.
        DLG_SetRunHooks(nullptr, nullptr);
        // The owner is still 0 if SetUp stopped early, and a test may have destroyed the window
        // itself.
        if (IsWindow(owner))
            DestroyWindow(owner);
        DrivenTest::TearDown();
    }
    HWND owner = 0;
};

TEST_F(HelpPlumbingTest, ModalLoopTellsItsOwnerWhenItRunsOutOfMessages)
{
    // With scripting off the dialog runs its real message loop instead of taking a prepared
    // answer. The IDOK that comes back is the one ownerProc gives to EndDialog on the second idle
    // message.
    TS_SetScripted(false);
    int r = DialogBox(1, TemplateId, owner, idleDialogProc);
    // Scripting goes back on before the assertions, because a failed ASSERT leaves the test at
    // once.
    TS_SetScripted(true);
    EXPECT_EQ(r, IDOK);
    ASSERT_GE(idles.size(), 2u);
    for (WPARAM w : idles)
        EXPECT_EQ(w, MSGF_DIALOGBOX);
}

void (*noHook)(HWND, int) = nullptr;
// The hooks are plain function pointers, so the lambdas can capture nothing and log here instead:
// 'o' before the dialog, 'd' from the script that stands in for the user, 'c' after it.
std::vector<std::pair<char, int>> hookCalls;

TEST_F(HelpPlumbingTest, HooksRunAroundEveryModalDialog)
{
    hookCalls.clear();
    DLG_SetRunHooks([](HWND, int id) { hookCalls.push_back({'o', id}); },
                    [](HWND, int id) { hookCalls.push_back({'c', id}); });
    TS_AnswerDialog(TemplateId, [](HWND dlg) {
        hookCalls.push_back({'d', 0});
        EndDialog(dlg, IDCANCEL);
        return IDCANCEL;
    });
    EXPECT_EQ(DialogBox(1, TemplateId, owner, idleDialogProc), IDCANCEL);
    ASSERT_EQ(hookCalls.size(), 3u);
    EXPECT_EQ(hookCalls[0], std::make_pair('o', TemplateId));
    EXPECT_EQ(hookCalls[1].first, 'd');
    EXPECT_EQ(hookCalls[2], std::make_pair('c', TemplateId));
    DLG_SetRunHooks(noHook, noHook);
    EXPECT_EQ(DialogBox(1, 7999, owner, idleDialogProc), -1) << "a missing template runs no hook";
    EXPECT_EQ(hookCalls.size(), 3u);
}

TEST_F(HelpPlumbingTest, KeyPressedSinceTheLastLook)
{
    EXPECT_EQ(GetAsyncKeyState(VK_F1) & 1, 0);
    TD_Key(VK_F1, 0, owner);
    TD_Pump();
    // The low bit says that the key went down since the last look, even though it is up again by
    // now.
    EXPECT_EQ(GetAsyncKeyState(VK_F1) & 1, 1);
    EXPECT_EQ(GetAsyncKeyState(VK_F1) & 1, 0) << "looking clears it";
    TD_KeyDown(VK_F2, 0, owner);
    TD_Pump();
    // The high bit means down now, the low bit pressed since the last look. The cast is needed
    // because the result is a signed short: 0x8001 would compare as -32767.
    EXPECT_EQ((unsigned short)GetAsyncKeyState(VK_F2), 0x8001);
    EXPECT_EQ((unsigned short)GetAsyncKeyState(VK_F2), 0x8000) << "still down, pressed once";
    TD_KeyUp(VK_F2, 0, owner);
    TD_Pump();
    // The release takes away the high bit, and the low bit was used up by the first look, so
    // nothing remains.
    EXPECT_EQ(GetAsyncKeyState(VK_F2), 0);
}

TEST_F(HelpPlumbingTest, MessageBoxScriptRunsWhileTheBoxIsUp)
{
    static bool inside = false;
    static std::vector<std::pair<char, int>> order;
    // The list is static so that the captureless lambdas can reach it, and it would keep its
    // entries if the test were repeated in one run.
    order.clear();
    MSG_SetBoxHooks([](HWND, int n) { order.push_back({'o', n}); }, [](HWND, int n) { order.push_back({'c', n}); });
    TS_AnswerMessageThen(3021, [] {
        inside = true;
        order.push_back({'w', 0});
        return IDOK;
    });
    EXPECT_EQ(MSG_Box(owner, 3021, nullptr, MB_OK), IDOK);
    MSG_SetBoxHooks(nullptr, nullptr);
    EXPECT_TRUE(inside);
    ASSERT_EQ(order.size(), 3u);
    // The script's entry lies between those of the two hooks, so it ran after the box was
    // announced and before it was reported closed.
    EXPECT_EQ(order[1].first, 'w');
}

TEST_F(HelpPlumbingTest, EnterPostedWhileAMenuIsOpenChoosesTheHighlightedItem)
{
    ASSERT_TRUE(TD_OpenMenu(owner, ItemTwo));
    ASSERT_TRUE(TD_MenuOpen());
    PostMessage(owner, WM_KEYDOWN, VK_RETURN, 0);
    // The count limits the wait: if the command never comes, the test fails after five pumps
    // instead of hanging.
    for (int i = 0; i < 5 && commands.empty(); ++i)
        TD_Pump();
    EXPECT_EQ(commands, std::vector<int>{(int)ItemTwo});
    EXPECT_FALSE(TD_MenuOpen());
    // With no menu open the key is a key.
    PostMessage(owner, WM_KEYDOWN, VK_RETURN, 0);
    MSG m;
    // The message is taken off the queue but not dispatched, so it is seen just as it was posted.
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
}

TEST_F(HelpPlumbingTest, F1InAnOpenMenuReachesTheMenusWindowAsAnIdleMessage)
{
    ASSERT_TRUE(TD_OpenMenu(owner, ItemOne));
    // Opening the menu may already have sent idle messages; only those caused by the key count
    // here.
    idles.clear();
    ASSERT_TRUE(TD_MenuKey(VK_F1));
    ASSERT_FALSE(idles.empty());
    EXPECT_EQ(idles.back(), MSGF_MENU);
    // ownerProc looked at the key from inside the idle message, so the press must be recorded
    // before the message is sent.
    EXPECT_TRUE(f1AtIdle);
    EXPECT_TRUE(TD_MenuOpen()) << "F1 is not the menu's";
    EXPECT_TRUE(commands.empty());
}

TEST_F(HelpPlumbingTest, TheLoopWithAMenuOpenSendsIdleMessages)
{
    ASSERT_TRUE(TD_OpenMenu(owner, ItemOne));
    idles.clear();
    // Without this the GetMessage below would have nothing to return and would wait for ever.
    answerMenuIdle = true;
    MSG m;
    // Nothing is queued: the loop tells the menu's window before it waits,
    // and the message that answer posts ends the wait.
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    answerMenuIdle = false;
    EXPECT_EQ(m.message, (UINT)WM_USER + 1);
    ASSERT_FALSE(idles.empty());
    EXPECT_EQ(idles.front(), MSGF_MENU);
    TD_CloseMenus();
    idles.clear();
    PostMessage(owner, WM_USER, 0, 0);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_TRUE(idles.empty()) << "no menu, no idle message";
}

}  // namespace
