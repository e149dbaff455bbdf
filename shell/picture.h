#pragma once
// The picture window (class "PictureClass", menu "PictureMenu").
#include "platform/window.h"

LRESULT MDI_WNDPROCPICTURE(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
