#pragma once
// The picture window (class "PictureClass", menu "PictureMenu") beside Enter
// Information; its private messages are in fields/infodlg.h. A picture that
// cannot be shown leaves the window with the name and the reason in it.
#include <string>
#include "platform/gdi.h"
#include "platform/window.h"

// The window is at least this wide (pixels), so that its menu shows whole.
constexpr int PICW_MIN_WIDTH = 160;

LRESULT MDI_WNDPROCPICTURE(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
// The name the window shows, its bitmap (0 when none) and why a named
// picture is not shown (0, or the message number the window shows in place
// of the picture), for tests.
std::string PICW_Name(HWND w);
HBITMAP PICW_Bitmap(HWND w);
int PICW_Reason(HWND w);
