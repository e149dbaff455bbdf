#pragma once
// The progress control (window class "progress"): a percentage 0-100 shown
// as a blue bar with the figure centred over it. Set it with
// INST_WM_SETPERCENT (wParam the percentage); it never goes down.
#include "platform/types.h"

BOOL INST_RegisterProgressClass();
// The filled width of the bar's inside for a percentage.
int INST_ProgressFill(int innerWidth, int percent);
// The percentage the control holds.
int INST_ProgressValue(HWND control);
// The size of the figure "percent%" as the control draws it.
SIZE INST_ProgressFigureSize(HWND control, int percent);
