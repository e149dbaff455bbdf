// Window timers and the layer's clock.
#include "platform/timer.h"

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

#include "platform/timerqueue.h"
#include "platform/wintable.h"

namespace {

struct Timer {
    HWND hwnd;
    UINT id;
    DWORD interval;
    DWORD due;
    TIMERPROC proc;
};

std::vector<Timer> timers;
bool virtualClock = false;
DWORD virtualNow = 0;

// Starts on first use, so real time counts from the first reading and not from program start.
QElapsedTimer& realClock()
{
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}

}  // namespace

// Timers are cleared in both directions because a due time from one clock means nothing on the
// other.
void PLT_SetVirtualClock(bool on)
{
    virtualClock = on;
    virtualNow = 0;
    timers.clear();
}

// Only moves the time; due timers are delivered when PLT_TakeDueTimer is next called.
void PLT_AdvanceClock(DWORD ms) { virtualNow += ms; }
BOOL PLT_VirtualClock() { return virtualClock ? TRUE : FALSE; }

DWORD PLT_Now() { return virtualClock ? virtualNow : (DWORD)realClock().elapsed(); }
DWORD GetTickCount() { return PLT_Now(); }

UINT SetTimer(HWND w, UINT id, UINT elapseMs, TIMERPROC proc)
{
    if (w && !PLT_Window(w))
        return 0;
    // With an interval of 0 a timer would be due again the moment it was taken, and a pump that
    // runs until idle under the virtual clock would not finish.
    DWORD interval = std::max<UINT>(1, elapseMs);
    // Setting an existing window and id pair again restarts that timer, so a pair occurs only once
    // in the list.
    for (Timer& t : timers)
        if (t.hwnd == w && t.id == id) {
            t.interval = interval;
            t.due = PLT_Now() + interval;
            t.proc = proc;
            return id ? id : 1;
        }
    timers.push_back(Timer{w, id, interval, PLT_Now() + interval, proc});
    return id ? id : 1;
}

BOOL KillTimer(HWND w, UINT id)
{
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const Timer& t) { return t.hwnd == w && t.id == id; });
    if (it == timers.end())
        return FALSE;
    timers.erase(it);
    return TRUE;
}

void PLT_TimersForgetWindow(HWND w)
{
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == w; }),
                 timers.end());
}

// Answers the first due timer in list order, not the one longest overdue. With remove false the
// timer stays due and is found again.
BOOL PLT_TakeDueTimer(HWND filter, MSG* out, bool remove)
{
    DWORD now = PLT_Now();
    for (Timer& t : timers) {
        // The signed difference copes with the tick count wrapping round: now 5 and due 0xFFFFFFFB
        // give 10, so the timer is due.
        if ((LONG)(now - t.due) < 0 || !PLT_InFilter(filter, t.hwnd))
            continue;
        out->hwnd = t.hwnd;
        out->message = WM_TIMER;
        out->wParam = (WPARAM)t.id;
        out->lParam = 0;
        out->time = now;
        // Counts from now and not from the old due time, so missed ticks merge: a 100 ms timer due
        // at 100 but taken at 350 is next due at 450.
        if (remove)
            t.due = now + t.interval;
        return TRUE;
    }
    return FALSE;
}

TIMERPROC PLT_TimerProc(HWND w, UINT id)
{
    for (Timer& t : timers)
        if (t.hwnd == w && t.id == id)
            return t.proc;
    return nullptr;
}

// Answers -1 without timers and 0 when one is already overdue, which would otherwise come out
// negative.
int PLT_MsToNextTimer()
{
    if (timers.empty())
        return -1;
    DWORD now = PLT_Now();
    LONG best = 0x7FFFFFFF;
    for (const Timer& t : timers)
        best = std::min(best, (LONG)(t.due - now));
    return (int)std::max<LONG>(0, best);
}
