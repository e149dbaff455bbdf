#pragma once
// The Enter Information command (2041) as the editing layer carries it out:
// the current box's information, or the one selected label's text.
#include "platform/types.h"

// With the Tools window hidden and a current box: Enter Information for it,
// the chart repainted when it changed. Otherwise, with exactly one label and
// no other box-like object selected: Label Text Entry. Otherwise nothing.
void EDIT_CmdEnterInformation(HWND mainWnd);
