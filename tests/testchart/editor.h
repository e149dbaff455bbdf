#pragma once
// The editor started headless as the program starts, with its new chart in
// the chart builder; the clipboard emptied, so that each test starts from
// nothing on it.
#include "platform/types.h"
#include "tests/testchart/testchart.h"

// The main window, 0 when the editor did not start.
HWND TC_StartEditor(TestChart& tc);
