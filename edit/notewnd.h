#pragma once
// Note windows (class "NoteClass", 8 extra bytes).
#include "platform/window.h"

LRESULT NOTE_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
