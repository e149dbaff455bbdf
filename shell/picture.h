#pragma once
// The picture window (class "PictureClass", menu "PictureMenu") beside Enter
// Information; its private messages are in fields/infodlg.h.
#include <string>
#include "platform/gdi.h"
#include "platform/window.h"

LRESULT MDI_WNDPROCPICTURE(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
// The name the window shows and its bitmap (0 when none), for tests.
std::string PICW_Name(HWND w);
HBITMAP PICW_Bitmap(HWND w);
