/*
 * Sends Qt events straight to the widgets behind the program's windows and checks what arrives at
 * the window procedures, where the focus ends up and which window is active. Input events are
 * turned into queued messages, so a test sends, then pumps, then looks at the log. The window
 * procedure writes that log into a shared list, which the fixture clears once the main window has
 * been created. The later tests disable an owner window and check that neither its controls nor
 * its frame take over from an open dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialogrun.h"
#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "platform/qtwindow.h"
#include "platform/window.h"
#include "tests/platform/dialogfeed.h"
#include "tests/platform/scriptguard.h"

namespace {

std::vector<std::string> got;

// Logs a click as "down 7,9", with x taken from the low word of lParam and y from the high word.
// Handled messages return 0; the others go on to the default procedure.
LRESULT inputProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        got.push_back(std::string(msg == WM_LBUTTONDOWN ? "down " : "up ") + std::to_string(LOWORD((DWORD)lp)) +
                      "," + std::to_string(HIWORD((DWORD)lp)));
        return 0;
    case WM_KEYDOWN:
        // The message carries no modifier, so Ctrl is asked for while the key is being handled.
        // The top bit of the key state means held down.
        got.push_back("key " + std::to_string(wp) + ((GetKeyState(VK_CONTROL) & 0x8000) ? " ctrl" : ""));
        return 0;
    default:
        return DefWindowProc(w, msg, wp, lp);
    }
}

class QtInputTest : public DrivenTest {
protected:
    void SetUp() override
    {
        DrivenTest::SetUp();
        TEST_EnsureClass("InputClass", inputProc);
        w = CreateWindow("InputClass", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, 0, 0);
        // Pumping before the clear gets rid of messages caused by creating the window, so the log
        // starts empty for the test.
        TD_Pump();
        got.clear();
    }
    HWND w = 0;
};

TEST_F(QtInputTest, MouseAndKeysBecomeQueuedMessages)
{
    // Events have to go to the client widget, since positions in it are the client coordinates the
    // messages report.
    QWidget* surface = PLT_ClientWidget(w);
    ASSERT_NE(surface, nullptr);
    QPointF at(7, 9);
    QMouseEvent press(QEvent::MouseButtonPress, at, surface->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, surface->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &press);
    QCoreApplication::sendEvent(surface, &release);
    EXPECT_TRUE(got.empty());   // queued, not delivered at once
    // Keys go to the window with the focus, so it must be set before the key message is handled.
    SetFocus(w);
    // The text is the control character 14 that Ctrl+N makes, yet the expected code is 78, the
    // letter N: the message follows the key and not its text.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, QString(QChar(14)));
    QCoreApplication::sendEvent(surface, &key);
    TD_Pump();
    EXPECT_EQ(got, (std::vector<std::string>{"down 7,9", "up 7,9", "key 78 ctrl"}));
}

TEST_F(QtInputTest, DisabledWindowAndItsChildrenGetNoMouse)
{
    HWND kid = CreateWindow("InputClass", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, w, 1);
    TD_Pump();
    // Only the parent is disabled. The child is still enabled itself, so its click has to be
    // dropped because of the window above it.
    EnableWindow(w, FALSE);
    for (HWND target : {w, kid}) {
        QWidget* surface = PLT_ClientWidget(target);
        ASSERT_NE(surface, nullptr);
        QPointF at(3, 3);
        QMouseEvent press(QEvent::MouseButtonPress, at, surface->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &press);
        TD_Pump();
        EXPECT_TRUE(got.empty()) << (target == w ? "window" : "child");
    }
}

// Window that forwardingProc hands the focus to; 0 turns the forwarding off.
HWND focusForwardTo = 0;

LRESULT forwardingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // This SetFocus runs inside the SetFocus that sent the message. When the outer call goes on,
    // it must not move the widget focus back to its own window.
    if (msg == WM_SETFOCUS && focusForwardTo)
        SetFocus(focusForwardTo);
    return DefWindowProc(w, msg, wp, lp);
}

TEST_F(QtInputTest, FocusPassedOnByTheSetFocusHandlerKeepsTheWidgetFocus)
{
    TEST_EnsureClass("ForwardClass", forwardingProc);
    HWND top = CreateWindow("ForwardClass", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, 0, 0);
    HWND kid = CreateWindow("InputClass", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, 1);
    TD_Pump();
    // Set just for the one call, so that focus messages outside it are not forwarded.
    focusForwardTo = kid;
    SetFocus(top);
    focusForwardTo = 0;
    // The program's focus and Qt's focus widget are kept separately, so both are checked to name
    // the child.
    EXPECT_EQ(GetFocus(), kid);
    EXPECT_EQ(PLT_ClientWidget(top)->window()->focusWidget(), PLT_ClientWidget(kid));
}

// The desktop gives the toolkit's focus back to the owner of an open dialog (the dialog's
// window closed, or the owner clicked): its control does not take the keyboard from the dialog.
TEST_F(QtInputTest, AControlOfAWindowKeptFromInputDoesNotTakeTheFocus)
{
    HWND field = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, w, 3);
    HWND box = CreateWindow("InputClass", "", WS_OVERLAPPED | WS_VISIBLE, 50, 50, 200, 100, w, 0);
    HWND button = CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 60, 20, box, 1);
    TD_Pump();
    QWidget* fieldWidget = PLT_ClientWidget(field);
    ASSERT_NE(fieldWidget, nullptr);
    SetFocus(button);
    EnableWindow(w, FALSE);
    // Sent by hand with the reason Qt gives when a window becomes active, so the test does not
    // depend on a real desktop.
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(fieldWidget, &in);
    EXPECT_EQ(GetFocus(), button);
    EnableWindow(w, TRUE);
    // The same event again, now with the owner enabled: the disabled state alone decides whether
    // the control takes the focus.
    QCoreApplication::sendEvent(fieldWidget, &in);
    EXPECT_EQ(GetFocus(), field);   // in a window that takes input, the control takes it
    DestroyWindow(box);
}

// A window kept from input that the desktop activates hands the activation back to the
// program's active window (the open dialog).
TEST_F(QtInputTest, AWindowKeptFromInputHandsTheActivationBack)
{
    HWND box = CreateWindow("InputClass", "", WS_OVERLAPPED | WS_VISIBLE, 50, 50, 200, 100, w, 0);
    TD_Pump();
    EnableWindow(w, FALSE);
    SetActiveWindow(box);
    TD_Pump();
    QWidget* ownerFrame = PLT_ClientWidget(w)->window();
    QWidget* boxFrame = PLT_ClientWidget(box)->window();
    ownerFrame->activateWindow();   // as the desktop does
    // The activation and its return can need more than one turn of the event loop, hence several
    // pumps.
    for (int i = 0; i < 5; ++i)
        TD_Pump();
    EXPECT_EQ(GetActiveWindow(), box);
    EXPECT_TRUE(boxFrame->isActiveWindow());
    EnableWindow(w, TRUE);
    DestroyWindow(box);
}

// A letter typed on a dialog's button reaches the dialog (as its mnemonic); Qt's button alone
// would drop it.
TEST_F(QtInputTest, ALetterOnADialogButtonReachesTheDialog)
{
    HWND dlg = TEST_OpenSaveChangesBox(7992, w);   // a test's own template number
    ASSERT_NE(dlg, 0);
    QWidget* yes = PLT_ClientWidget(GetDlgItem(dlg, IDYES));
    ASSERT_NE(yes, nullptr);
    // The N is typed on the Yes button without Alt. It must end the box with IDNO, so the answer
    // comes from the letter and not from the focused button.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, "n");
    QCoreApplication::sendEvent(yes, &press);
    TEST_FeedDialog(dlg);
    EXPECT_EQ(TEST_BoxPressed(), IDNO);
    EXPECT_FALSE(IsWindow(dlg));   // the box ended
    // Reached with a live window only if the check above failed; it keeps the box from staying
    // open into later tests.
    if (IsWindow(dlg))
        DestroyWindow(dlg);
}

}  // namespace
