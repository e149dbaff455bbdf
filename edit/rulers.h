#pragma once
// The chart window's rulers (classes "RuleHClass" and "RuleVClass").
#include "platform/window.h"

LRESULT RULE_HORZWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT RULE_VERTWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
