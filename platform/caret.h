#pragma once
// The caret: one per program, owned by a window, shown by inverting its
// rectangle on the owner's surface; it blinks while shown.
#include "platform/types.h"

BOOL CreateCaret(HWND w, HBITMAP shape, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND w);
BOOL HideCaret(HWND w);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* p);
// Whether the caret is drawn on the surface now (tests).
BOOL PLT_CaretVisible();
// One step of the caret's blinking: a shown caret goes off, or on again. A timer calls it on a
// real screen; tests call it themselves.
void PLT_CaretBlink();
