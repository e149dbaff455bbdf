#pragma once
// Sample and picture windows inside dialogs (classes "PadPixClass",
// "SampleFillClass", "SampleArrowClass", "metafile",
// "manbitmap", "PadClass").
#include "platform/window.h"

LRESULT DLG_PADPIXWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DLG_SAMPLEFILLWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DLG_SAMPLEARROWWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DLG_METAFILEWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DLG_MANBITMAPWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DLG_PADCLASSWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
