#pragma once
// Picture windows of the About box (classes "metafile" and "manbitmap").
// The style dialogs' samples and pads are render/styledlgs.h and render/pad.h.
#include "platform/window.h"

LRESULT DLG_METAFILEWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DLG_MANBITMAPWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
