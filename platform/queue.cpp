// The message queue: posted messages and input, then paints, then timers.
#include "platform/msgqueue.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <deque>

#include "platform/dialog.h"
#include "platform/menuview.h"
#include "platform/qtwindow.h"
#include "platform/timerqueue.h"
#include "platform/wintable.h"


namespace {

// Kept in delivery order. TranslateMessage puts characters at the front, and a filtered take may
// remove from the middle.
std::deque<MSG> posted;
// The quit request is a flag rather than a queued message, so messages that were posted after it
// are still delivered before WM_QUIT.
bool quitPending = false;
int quitCode = 0;
// For each virtual key, bit 0x80 means down and bit 1 is the toggle state. It changes as messages
// are taken, not as they arrive, so a handler sees the keys as they were for its message.
BYTE keyState[256];
// Set by a key press and cleared by GetAsyncKeyState when it reports the key.
bool pressedSinceLook[256];
DWORD lastMessageTime = 0;
int beeps = 0;

// The previous button press, against which PLT_PostInput compares the next one to detect a double
// click.
struct LastPress {
    HWND hwnd = 0;
    UINT message = 0;
    DWORD time = 0;
    POINT pt;
    bool madeDouble = false;
} lastPress;

constexpr DWORD DoubleClickMs = 500;

// A range of 0 to 0 means no filter, as callers of GetMessage expect.
bool inRange(UINT m, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (m >= first && m <= last);
}

// Runs only when a posted message is removed; peeking leaves the key state and message time alone.
void noteKeys(const MSG& m)
{
    lastMessageTime = m.time;
    bool key = m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP && m.message != WM_CHAR &&
               m.message != WM_SYSCHAR;
    if (key || (m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONUP)) {
        // The down bit comes from the modifiers carried by the message, while the toggle bit is
        // kept.
        keyState[VK_SHIFT] = (keyState[VK_SHIFT] & 1) | ((m.mods & MK_SHIFT) ? 0x80 : 0);
        keyState[VK_CONTROL] = (keyState[VK_CONTROL] & 1) | ((m.mods & MK_CONTROL) ? 0x80 : 0);
        keyState[VK_MENU] = (keyState[VK_MENU] & 1) | ((m.mods & 0x8000) ? 0x80 : 0);
    }
    if (!key)
        return;
    // A message that doesn't know the lock state leaves the toggles as tracked from key presses.
    if (m.mods & PLT_LOCKS_KNOWN) {
        keyState[VK_CAPITAL] = (BYTE)((keyState[VK_CAPITAL] & 0x80) | ((m.mods & PLT_CAPS_ON) ? 1 : 0));
        keyState[VK_NUMLOCK] = (BYTE)((keyState[VK_NUMLOCK] & 0x80) | ((m.mods & PLT_NUM_ON) ? 1 : 0));
    }
    BYTE vk = (BYTE)m.wParam;
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
        // Auto-repeat sends further key-downs while the key is held; the toggle flips only on the
        // first, when the down bit is still clear.
        if (!(keyState[vk] & 0x80))
            keyState[vk] ^= 1;
        keyState[vk] |= 0x80;
        pressedSinceLook[vk] = true;
    } else {
        keyState[vk] &= ~0x80;
    }
}

// Searches depth first, a parent before its children. A hidden window or a minimized top-level one
// hides its whole subtree, but a window outside the filter is still descended into.
PLT_WindowRec* firstToPaint(const std::vector<HWND>& list, HWND filter)
{
    for (HWND w : list) {
        PLT_WindowRec* r = PLT_Window(w);
        if (!r || !r->visible || (!r->parent && r->minimized))
            continue;
        if (r->invalid && PLT_InFilter(filter, w))
            return r;
        if (PLT_WindowRec* k = firstToPaint(r->children, filter))
            return k;
    }
    return nullptr;
}

// Lets the toolkit deliver its events, whose handlers may queue messages here. Does nothing
// without an application object or on a thread other than the application's.
void pumpQt()
{
    if (!qApp || QThread::currentThread() != qApp->thread())
        return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Widgets of destroyed windows go now: no toolkit event loop ever runs
    // to free them. Only when no handler is running, so none is freed while
    // its own code is still on the stack.
    if (PLT_QtDeliveryDepth() == 0)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Finds the next message by priority: posted, quit, paint, timer. With remove false, the posted
// message or quit flag stays for the next call.
bool take(MSG* out, HWND filter, UINT first, UINT last, bool remove)
{
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!inRange(it->message, first, last) || !PLT_InFilter(filter, it->hwnd))
            continue;
        *out = *it;
        if (remove) {
            posted.erase(it);
            noteKeys(*out);
        }
        return true;
    }
    // Only the message range is tested here, so a window filter doesn't hold back WM_QUIT.
    if (quitPending && inRange(WM_QUIT, first, last)) {
        *out = MSG{};
        out->message = WM_QUIT;
        out->wParam = (WPARAM)quitCode;
        if (remove)
            quitPending = false;
        return true;
    }
    // Paint messages are made up on demand from the invalid flag. Taking one doesn't clear the
    // flag, so the same window is reported again until its painting does.
    if (inRange(WM_PAINT, first, last))
        if (PLT_WindowRec* r = firstToPaint(PLT_TopLevelWindows(), filter)) {
            *out = MSG{};
            out->hwnd = r->hwnd;
            out->message = WM_PAINT;
            out->time = PLT_Now();
            return true;
        }
    if (inRange(WM_TIMER, first, last) && PLT_TakeDueTimer(filter, out, remove))
        return true;
    return false;
}

}  // namespace

BOOL PeekMessage(MSG* msg, HWND filter, UINT first, UINT last, UINT remove)
{
    pumpQt();
    MSG m;
    if (!take(&m, filter, first, last, (remove & PM_REMOVE) != 0))
        return FALSE;
    // A null msg still consumes the message when PM_REMOVE is given.
    if (msg)
        *msg = m;
    return TRUE;
}

void WaitMessage()
{
    if (!qApp)
        return;
    int ms = PLT_MsToNextTimer();
    if (PLT_VirtualClock()) {
        // Nothing but the test can move a virtual clock; do not block.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return;
    }
    // Ends the blocking wait below when the next timer is due. With a negative ms it isn't
    // started, and only other toolkit events end the wait.
    QTimer wake;
    wake.setSingleShot(true);
    if (ms >= 0)
        wake.start(ms);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

BOOL GetMessage(MSG* msg, HWND filter, UINT first, UINT last)
{
    bool idleSent = false;
    for (;;) {
        MSG m;
        pumpQt();
        if (take(&m, filter, first, last, true)) {
            if (msg)
                *msg = m;
            return m.message == WM_QUIT ? FALSE : TRUE;
        }
        // With a menu open the loop is the menu's: its window hears when it
        // runs out of messages, once each time.
        if (!idleSent)
            if (HWND menuWindow = PLT_QtOpenMenuWindow()) {
                idleSent = true;
                SendMessage(menuWindow, WM_ENTERIDLE, MSGF_MENU, 0);
                continue;
            }
        WaitMessage();
        // After a wait the menu's window may be told again the next time messages run out.
        idleSent = false;
    }
}

// Fails for a window that doesn't exist; window 0 is accepted and queues a message without a
// target.
BOOL PostMessage(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (w && !PLT_Window(w))
        return FALSE;
    // Enter posted while a menu is open chooses its highlighted item.
    if (msg == WM_KEYDOWN && wParam == VK_RETURN && PLT_QtChooseHighlighted())
        return TRUE;
    MSG m;
    m.hwnd = w;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = PLT_Now();
    posted.push_back(m);
    // Wakes a WaitMessage that is blocked in the toolkit, which knows nothing of this queue.
    if (qApp && qApp->eventDispatcher())
        qApp->eventDispatcher()->wakeUp();
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    quitPending = true;
    quitCode = exitCode;
}

// Reports the quit request without consuming it; the exit code is written even when none is
// pending.
BOOL PLT_QuitPending(int* exitCode)
{
    if (exitCode)
        *exitCode = quitCode;
    return quitPending ? TRUE : FALSE;
}

void PLT_PostInput(const MSG& in)
{
    MSG m = in;
    if (!m.time)
        m.time = PLT_Now();
    bool press = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN;
    if (press) {
        PLT_WindowRec* r = PLT_Window(m.hwnd);
        // The casts to short keep coordinates left of or above the origin negative.
        POINT pt{(short)LOWORD((DWORD)m.lParam), (short)HIWORD((DWORD)m.lParam)};
        // With presses at 1000 and 1500 ms, at most 4 pixels apart, the second becomes a double
        // click; at 1501 ms it doesn't. A third quick press stays single because madeDouble is
        // set, but a fourth can pair with it.
        bool isDouble = r && (r->classStyle & CS_DBLCLKS) && !lastPress.madeDouble &&
                        lastPress.hwnd == m.hwnd && lastPress.message == m.message &&
                        m.time - lastPress.time <= DoubleClickMs && std::abs(pt.x - lastPress.pt.x) <= 4 &&
                        std::abs(pt.y - lastPress.pt.y) <= 4;
        lastPress.madeDouble = isDouble;
        lastPress.hwnd = m.hwnd;
        lastPress.message = m.message;
        lastPress.time = m.time;
        lastPress.pt = pt;
        if (isDouble)
            m.message = m.message == WM_LBUTTONDOWN ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
    }
    posted.push_back(m);
    if (qApp && qApp->eventDispatcher())
        qApp->eventDispatcher()->wakeUp();
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || !msg->ch)
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return FALSE;
    MSG c = *msg;
    c.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    c.wParam = msg->ch;
    c.ch = 0;
    // The character goes to the front so that it is handled before keys already queued behind this
    // one.
    posted.push_front(c);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    // A timer with a procedure calls it, also one made without a window.
    if (msg->message == WM_TIMER)
        if (TIMERPROC p = PLT_TimerProc(msg->hwnd, msg->wParam)) {
            p(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
            return 0;
        }
    if (!msg->hwnd)
        return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Dispatches until nothing is left and returns how many messages were handled. The guard ends the
// loop if messages never run out, for example when a window stays invalid.
int PLT_PumpUntilIdle()
{
    int count = 0;
    MSG m;
    for (int guard = 0; guard < 100000; ++guard) {
        if (quitPending)
            break;
        if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE))
            break;
        if (m.message == WM_QUIT) {
            // Taking WM_QUIT cleared the flag, so it is set again for the outer message loop to
            // see.
            quitPending = true;
            quitCode = m.wParam;
            break;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
        ++count;
    }
    return count;
}

// Timers, the beep count and the last message time are not reset here.
void PLT_ResetQueue()
{
    posted.clear();
    quitPending = false;
    quitCode = 0;
    for (BYTE& b : keyState)
        b = 0;
    for (bool& b : pressedSinceLook)
        b = false;
    lastPress = LastPress{};
}

// Removes what the queue holds for a window, including the last press, so that a later press can't
// pair with it.
void PLT_QueueForgetWindow(HWND w)
{
    for (auto it = posted.begin(); it != posted.end();)
        it = it->hwnd == w ? posted.erase(it) : it + 1;
    PLT_TimersForgetWindow(w);
    PLT_ForgetSurface(w);
    if (lastPress.hwnd == w)
        lastPress = LastPress{};
}

short GetKeyState(int vk)
{
    if (vk < 0 || vk > 255)
        return 0;
    BYTE s = keyState[vk];
    return (short)(((s & 0x80) ? 0x8000 : 0) | (s & 1));
}

// The low bit means pressed since the previous call for this key, and reading it clears it, so a
// second call reports only whether the key is down.
short GetAsyncKeyState(int vk)
{
    if (vk < 0 || vk > 255)
        return 0;
    short s = (short)(((keyState[vk] & 0x80) ? 0x8000 : 0) | (pressedSinceLook[vk] ? 1 : 0));
    pressedSinceLook[vk] = false;
    return s;
}

// Records a press for GetAsyncKeyState without marking the key as down or queuing a message.
void PLT_NoteKeyPress(int vk)
{
    if (vk >= 0 && vk < 256)
        pressedSinceLook[vk] = true;
}

void PLT_SetKeyDown(int vk, bool down)
{
    if (vk >= 0 && vk < 256)
        keyState[vk] = (BYTE)((keyState[vk] & 1) | (down ? 0x80 : 0));
}

// Only removing a posted message updates this time; paints and timers leave it unchanged.
DWORD GetMessageTime() { return lastMessageTime; }

void MessageBeep(UINT)
{
    // Counted even when no sound is made, as under a virtual clock.
    ++beeps;
    if (qApp && !PLT_VirtualClock())
        QApplication::beep();
}

int PLT_BeepCount() { return beeps; }
