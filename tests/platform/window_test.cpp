/*
 * Drives the window layer through its public calls and checks lifetime, class registration, window
 * bytes, sizes, frame buttons and maximized state. Three window procedures do the observing: one
 * logs creation and destruction by title, one refuses creation, and one destroys a chosen window
 * in the middle of a chosen message. They report through globals that the fixture clears before
 * each of its tests. A test that uses the destroying procedure creates its windows first, then
 * sets the trigger and victim, and only then sends or dispatches the message.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/msgqueue.h"
#include "platform/qtwindow.h"
#include "platform/scroll.h"
#include "platform/window.h"
#include "platform/wintable.h"
#include "tests/platform/scriptguard.h"
#include "tests/testmain/testclass.h"

namespace {

// Creation and destruction in the order they happened, as entries like "create top" and "destroy
// top", so a test can compare a whole sequence.
std::vector<std::string> journal;

LRESULT recordingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CREATE || msg == WM_DESTROY)
        journal.push_back((msg == WM_CREATE ? "create " : "destroy ") + GetWindowText(w));
    return DefWindowProc(w, msg, wp, lp);
}

// A result of -1 from WM_CREATE makes the creation fail, so CreateWindow must return 0.
LRESULT refusingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CREATE)
        return -1;
    return DefWindowProc(w, msg, wp, lp);
}

// Destroys a chosen window when it gets a chosen message; records what it gets.
UINT destroyOn = 0;
// The trigger works only while this is not 0, and it is spent by its first use.
HWND destroyWhom = 0;
std::vector<UINT> received;

LRESULT destroyingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Recorded before anything is destroyed, so messages sent by the nested destruction come after
    // the one that caused it.
    received.push_back(msg);
    if (msg == destroyOn && destroyWhom) {
        HWND victim = destroyWhom;
        // Cleared before the call because DestroyWindow sends messages back into this procedure.
        // With destroyOn set to WM_DESTROY, it would otherwise destroy the same victim again from
        // inside.
        destroyWhom = 0;
        DestroyWindow(victim);
        // The window may be gone by now, as the victim or as its child, so the message is not
        // passed on to DefWindowProc.
        return 0;
    }
    return DefWindowProc(w, msg, wp, lp);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The final 6 is the number of extra window bytes; WordsAndLongsAreBoundsChecked depends
        // on exactly that size.
        TEST_EnsureClass("RecordClass", recordingProc, 0, 0xFFFFFFFF, 6);
        TEST_EnsureClass("RefuseClass", refusingProc);
        TEST_EnsureClass("DestroyingClass", destroyingProc);
        journal.clear();
        received.clear();
        destroyOn = 0;
        destroyWhom = 0;
    }
};

// Whatever the program registers first, the predefined classes are there
// before it: a program class cannot take a control's name.
TEST(PredefinedClasses, AControlsNameCannotBeTakenEvenBeforeTheFirstWindow)
{
    WNDCLASS stand;
    stand.lpfnWndProc = TEST_PlainProc;
    // Spelled in another case than the predefined name, so the refusal also shows that case does
    // not matter.
    stand.lpszClassName = "ScrollBar";
    EXPECT_FALSE(RegisterClass(stand));
    EXPECT_TRUE(GetClassInfo("SCROLLBAR", nullptr));
    TEST_EnsureClass("ScrollParentClass", TEST_PlainProc);
    HWND parent = CreateWindow("ScrollParentClass", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0);
    HWND bar = CreateWindow("SCROLLBAR", "", WS_CHILD | SBS_HORZ, 0, 0, 100, 16, parent, 1);
    ASSERT_TRUE(bar);
    SetScrollRange(bar, SB_CTL, 0, 50, FALSE);
    // Starting at -1, which is no expected result, shows that GetScrollRange really wrote both
    // ends.
    int lo = -1, hi = -1;
    GetScrollRange(bar, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 50);
    DestroyWindow(parent);
}

// A destroyed top-level window's toolkit widget is freed by the next look at
// the queue, not kept until the program ends: every dialog closed in a
// session would stay behind otherwise.
TEST_F(WindowTest, DestroyedTopLevelWindowIsFreedByTheNextLookAtTheQueue)
{
    for (DWORD style : {(DWORD)WS_OVERLAPPED, (DWORD)(WS_POPUP | WS_CAPTION)}) {
        HWND w = CreateWindow("RecordClass", "gone", style | WS_VISIBLE, 0, 0, 120, 80, 0, 0);
        ASSERT_TRUE(w);
        PLT_WindowRec* r = PLT_Window(w);
        ASSERT_TRUE(r && r->qt && r->qt->outer);
        // QPointer becomes null by itself when the widget is deleted. The record r may not outlive
        // the window, so the widget is taken from it before DestroyWindow.
        QPointer<QWidget> outer = r->qt->outer;
        DestroyWindow(w);
        MSG m;
        // No message is wanted and none is removed; the look at the queue is itself what must free
        // the widget.
        PeekMessage(&m, 0, 0, 0, PM_NOREMOVE);
        EXPECT_TRUE(outer.isNull()) << style;
    }
}

TEST_F(WindowTest, ClassNameTakenOnceAndProcedureRequired)
{
    WNDCLASS wc;
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = "recordclass";
    EXPECT_FALSE(RegisterClass(wc));   // names compare without case
    // A name not used before, so only the missing procedure can be the reason for the refusal.
    wc.lpszClassName = "NoProcClass";
    wc.lpfnWndProc = nullptr;
    EXPECT_FALSE(RegisterClass(wc));
}

TEST_F(WindowTest, WordsAndLongsAreBoundsChecked)
{
    HWND w = CreateWindow("RecordClass", "w", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0);
    ASSERT_NE(w, 0);
    // The setters return the previous value, 0 for fresh bytes. The word fills bytes 0 and 1 and
    // the long bytes 2 to 5, so together they use all six.
    EXPECT_EQ(SetWindowWord(w, 0, 0x1234), 0);
    EXPECT_EQ(SetWindowLong(w, 2, 0x7654321), 0);
    EXPECT_EQ(GetWindowWord(w, 0), 0x1234);
    EXPECT_EQ(GetWindowLong(w, 2), 0x7654321);
    struct Case { int offset; bool word; };
    // Each access must fit whole inside the six bytes: a word at 5 would end at 7, and so would a
    // long at 3. Negative offsets fail as well.
    for (Case c : {Case{5, true}, Case{-1, true}, Case{6, true}, Case{3, false}, Case{-2, false}}) {
        if (c.word) {
            EXPECT_EQ(SetWindowWord(w, c.offset, 0xFFFF), 0) << c.offset;
            EXPECT_EQ(GetWindowWord(w, c.offset), 0) << c.offset;
        } else {
            EXPECT_EQ(SetWindowLong(w, c.offset, -1), 0) << c.offset;
            EXPECT_EQ(GetWindowLong(w, c.offset), 0) << c.offset;
        }
    }
    // The refused writes must not have touched the bytes beside them.
    EXPECT_EQ(GetWindowWord(w, 0), 0x1234);
    EXPECT_EQ(GetWindowLong(w, 2), 0x7654321);
    EXPECT_EQ(GetWindowWord(0, 0), 0);
    DestroyWindow(w);
    EXPECT_EQ(GetWindowWord(w, 0), 0);
}

TEST_F(WindowTest, CreateRefusedByProcedureGivesNoWindow)
{
    // Two failures with one result: the procedure refuses the window, or no such class exists.
    EXPECT_EQ(CreateWindow("RefuseClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0), 0);
    EXPECT_EQ(CreateWindow("MissingClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0), 0);
}

TEST_F(WindowTest, DestroyReachesChildrenAfterTheParentAndForgetsThem)
{
    HWND top = CreateWindow("RecordClass", "top", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0);
    HWND kid = CreateWindow("RecordClass", "kid", WS_CHILD, 0, 0, 10, 10, top, 7);
    HWND popup = CreateWindow("RecordClass", "owned", WS_POPUP, 0, 0, 10, 10, top, 0);
    EXPECT_EQ(GetDlgItem(top, 7), kid);
    EXPECT_EQ(GetParent(kid), top);
    EXPECT_EQ(GetOwner(popup), top);
    // A message left waiting for the child, to show that destroying the window also takes its
    // messages out of the queue.
    PostMessage(kid, WM_USER, 0, 0);
    journal.clear();
    EXPECT_TRUE(DestroyWindow(top));
    // An owned popup goes before its owner, but a child hears WM_DESTROY after its parent.
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy owned", "destroy top", "destroy kid"}));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(kid));
    EXPECT_FALSE(IsWindow(popup));
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, 0, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(WindowTest, TextAndClientSize)
{
    HWND w = CreateWindow("RecordClass", "title", WS_CAPTION | WS_BORDER, 10, 20, 200, 150, 0, 0);
    EXPECT_EQ(GetWindowText(w), "title");
    SetWindowText(w, "other");
    EXPECT_EQ(GetWindowText(w), "other");
    RECT r;
    GetClientRect(w, &r);
    // The border takes one pixel on each side and the caption 20 at the top, so a 200 by 150
    // window has a client area of 198 by 128.
    EXPECT_EQ(r.right, 200 - 2);
    EXPECT_EQ(r.bottom, 150 - 20 - 2);
    DestroyWindow(w);
}

TEST_F(WindowTest, SizeHandlerThatDestroysItsWindowEndsShowAndMove)
{
    struct Case { const char* what; int show; bool move; };
    for (Case c : {Case{"maximize", SW_SHOWMAXIMIZED, false}, Case{"minimize", SW_SHOWMINIMIZED, false},
                   Case{"move", 0, true}}) {
        HWND w = CreateWindow("DestroyingClass", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0);
        ASSERT_NE(w, 0) << c.what;
        // Set after creation, so that a WM_SIZE during CreateWindow cannot fire it. On later
        // rounds destroyOn still holds WM_SIZE, but destroyWhom is 0 again by then.
        destroyOn = WM_SIZE;
        destroyWhom = w;
        if (c.move)
            EXPECT_TRUE(MoveWindow(w, 5, 5, 60, 60, TRUE)) << c.what;
        else
            EXPECT_FALSE(ShowWindow(w, c.show)) << c.what;
        EXPECT_FALSE(IsWindow(w)) << c.what;
        EXPECT_NE(GetActiveWindow(), w) << c.what;
    }
}

TEST_F(WindowTest, ProcedureDestroyingItsParentDuringDispatchDropsLaterMessages)
{
    HWND top = CreateWindow("DestroyingClass", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0);
    HWND kid = CreateWindow("DestroyingClass", "", WS_CHILD, 0, 0, 10, 10, top, 1);
    PostMessage(kid, WM_USER, 0, 0);
    PostMessage(kid, WM_USER + 1, 0, 0);
    PostMessage(top, WM_USER + 1, 0, 0);
    destroyOn = WM_USER;
    destroyWhom = top;
    received.clear();
    MSG m;
    // Messages come out in posting order, so this is the child's WM_USER, the one that destroys
    // the parent.
    ASSERT_TRUE(PeekMessage(&m, 0, WM_USER, WM_USER + 1, PM_REMOVE));
    DispatchMessage(&m);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(kid));
    EXPECT_FALSE(PeekMessage(&m, 0, WM_USER, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(std::count(received.begin(), received.end(), (UINT)WM_USER + 1), 0);
    // One WM_NCDESTROY for the parent and one for the child, although the child was destroyed
    // inside its own procedure.
    EXPECT_EQ(std::count(received.begin(), received.end(), (UINT)WM_NCDESTROY), 2);
    EXPECT_EQ(SendMessage(kid, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(kid, WM_USER, 0, 0));
}

TEST_F(WindowTest, ChildDestroyingItsParentFromItsOwnDestroyMessage)
{
    HWND top = CreateWindow("DestroyingClass", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0);
    HWND kid = CreateWindow("DestroyingClass", "", WS_CHILD, 0, 0, 10, 10, top, 1);
    HWND other = CreateWindow("DestroyingClass", "", WS_CHILD, 0, 0, 10, 10, top, 2);
    destroyOn = WM_DESTROY;
    destroyWhom = top;
    received.clear();
    // The child's WM_DESTROY destroys the parent, whose children include the one already being
    // destroyed. Three WM_NCDESTROY messages for three windows show that none was finished twice
    // or skipped.
    EXPECT_TRUE(DestroyWindow(kid));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(kid));
    EXPECT_FALSE(IsWindow(other));
    EXPECT_EQ(std::count(received.begin(), received.end(), (UINT)WM_NCDESTROY), 3);
}

struct FrameButtonsCase {
    DWORD style;
    bool minimize, maximize;
};

class FrameButtons : public WindowTest, public ::testing::WithParamInterface<FrameButtonsCase> {};

// A captioned window's frame offers minimize and maximize only where its style asks for them;
// close always.
TEST_P(FrameButtons, FollowTheStyle)
{
    const FrameButtonsCase& c = GetParam();
    HWND owner = CreateWindow("RecordClass", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0);
    // Owned by the first window, so destroying the owner at the end also removes this one.
    HWND w = CreateWindow("RecordClass", "framed", c.style, 0, 0, 200, 100, owner, 0);
    ASSERT_NE(PLT_ClientWidget(w), nullptr);
    Qt::WindowFlags f = PLT_ClientWidget(w)->window()->windowFlags();
    EXPECT_EQ(f.testFlag(Qt::WindowMinimizeButtonHint), c.minimize);
    EXPECT_EQ(f.testFlag(Qt::WindowMaximizeButtonHint), c.maximize);
    EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint));
    DestroyWindow(owner);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, FrameButtons,
    ::testing::Values(FrameButtonsCase{WS_POPUP | WS_CAPTION | WS_SYSMENU, false, false},
                      FrameButtonsCase{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, false, true},
                      FrameButtonsCase{WS_OVERLAPPEDWINDOW, true, true}));

// Keeps a window's state changes from reaching it, as when the toolkit has taken its state
// already and the desktop's change is not passed on.
class StateChangeSwallower : public QObject {
protected:
    // Returning true stops the event before the widget sees it; all other events pass.
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::WindowStateChange; }
};

// A maximized window that the desktop resizes out of its maximized state without telling it
// (a window manager's restore button) is restored: a dialog that disables it later does not
// maximize it again.
TEST_F(WindowTest, AWindowTheDesktopResizesOutOfMaximizedIsRestored)
{
    HWND w = CreateWindow("RecordClass", "main", WS_OVERLAPPEDWINDOW, 40, 30, 300, 200, 0, 0);
    ShowWindow(w, SW_SHOWMAXIMIZED);
    ASSERT_TRUE(IsZoomed(w));
    QWidget* frame = PLT_ClientWidget(w)->window();
    StateChangeSwallower silent;
    frame->installEventFilter(&silent);
    frame->overrideWindowState(Qt::WindowNoState);   // the desktop's restore, not announced
    frame->removeEventFilter(&silent);
    // Still zoomed, because the change was swallowed and the window layer keeps its earlier state
    // until the resize arrives.
    ASSERT_TRUE(IsZoomed(w));
    // Sent directly, so it is handled before the next line. It carries a normal size while the
    // frame is no longer maximized, which is the only sign of the restore.
    QResizeEvent resized(QSize(300, 200), frame->size());
    QCoreApplication::sendEvent(frame, &resized);
    EXPECT_FALSE(IsZoomed(w));
    // Disabling must not apply the old maximized state to the frame again.
    EnableWindow(w, FALSE);   // as a dialog opening does
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_FALSE(frame->isMaximized());
    DestroyWindow(w);
}

}  // namespace
