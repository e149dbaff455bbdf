#pragma once
// Window timers. WM_TIMER is made only when the queue is empty, once per due timer.
#include "platform/types.h"

using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);

// Same window and id replaces the timer; answers the id (0 on failure).
UINT SetTimer(HWND w, UINT id, UINT elapseMs, TIMERPROC proc = nullptr);
BOOL KillTimer(HWND w, UINT id);

// Tests: a clock that moves only by PLT_AdvanceClock.
void PLT_SetVirtualClock(bool on);
void PLT_AdvanceClock(DWORD ms);
BOOL PLT_VirtualClock();
// Milliseconds on the layer's clock.
DWORD PLT_Now();
