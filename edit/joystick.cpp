// Joystick window: default behaviour until the joystick scrolling is built.
#include "edit/joystick.h"

LRESULT SCRL_JOYSTICKWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(w, msg, wParam, lParam);
}
