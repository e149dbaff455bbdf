#pragma once
// System metrics and the screen's device capabilities.
#include "platform/types.h"

enum : int {
    SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
    SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CYVTHUMB = 9,
    SM_CXHTHUMB = 10, SM_CXICON = 11, SM_CYICON = 12, SM_CXCURSOR = 13, SM_CYCURSOR = 14,
    SM_CYMENU = 15, SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17, SM_CYVSCROLL = 20,
    SM_CXHSCROLL = 21, SM_CXMIN = 28, SM_CYMIN = 29, SM_CXSIZE = 30, SM_CYSIZE = 31,
    SM_CXFRAME = 32, SM_CYFRAME = 33, SM_CXDOUBLECLK = 36, SM_CYDOUBLECLK = 37,
};

// Device capability indexes of the screen.
enum : int {
    HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14,
    NUMCOLORS = 24, ASPECTX = 40, ASPECTY = 42, ASPECTXY = 44, LOGPIXELSX = 88, LOGPIXELSY = 90,
};

// Window coordinates, sizes and device contexts are in the screen's own
// (device) pixels. On a screen scaled by the desktop (200 %, QT_SCALE_FACTOR=2)
// there are several device pixels to each of the toolkit's points: the
// metrics, the screen's pixels per inch and the dialog units grow with them.

// Device pixels per toolkit point: the screen's scale, 1 headless or under test.
double PLT_PixelRatio();
// Tests: use this ratio (0 follows the screen again).
void PLT_SetPixelRatio(double ratio);
// Device pixels to each pixel of the program's pixel art (resource bitmaps):
// the whole part of the pixel ratio, at least 1.
int PLT_ArtScale();

// From a fixed table (96 pixels per inch, 1024 x 768, times the pixel ratio)
// when headless or under test, from the screen otherwise.
int GetSystemMetrics(int index);
// Scroll-bar steps for one notch of the mouse wheel (the desktop's setting; 3 fixed).
int PLT_WheelScrollLines();
// The screen's capabilities, for the screen device context.
int PLT_ScreenDeviceCaps(int index);
// Tests: force the fixed table even with a screen.
void PLT_UseFixedMetrics(bool fixed);
