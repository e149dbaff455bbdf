#pragma once
// The chart window's procedure (class "ChartClass").
#include "platform/window.h"

LRESULT CHRT_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
