#pragma once
// Timers as the queue uses them (internal to platform/).
#include "platform/msgqueue.h"
#include "platform/timer.h"

// A due timer of the window (or its children) as WM_TIMER; with remove, its next
// tick is one interval from now (ticks that were missed are not made up).
BOOL PLT_TakeDueTimer(HWND filter, MSG* out, bool remove);
TIMERPROC PLT_TimerProc(HWND w, UINT id);
// Milliseconds to the next due timer, -1 when there is none.
int PLT_MsToNextTimer();
void PLT_TimersForgetWindow(HWND w);
