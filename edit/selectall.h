#pragma once
// Select > All (2021): every object of the chart becomes selected.
#include "platform/types.h"

void EDIT_SelectAll(HWND mainWnd);
