#pragma once
// The Label tool: a 480-unit square follows the mouse while the button is
// held; on release Label Text Entry asks for the text, and on OK a label
// sized to its text is placed there.
#include "platform/types.h"

constexpr int LABEL_PLACE_SIDE = 480;

// Press, move and release of the Label tool (chart units).
void LABELTOOL_Message(HWND chartWnd, UINT msg, WPARAM keys, POINT pt);
