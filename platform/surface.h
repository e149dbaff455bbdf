#pragma once
// Each window's own drawing surface (internal to platform/, for the device
// context code). The surface is an RGB32 image the size of the client area,
// kept across paints; the screen shows a copy of it.
#include <QImage>
#include "platform/types.h"

// The window's surface, resized to the client area when that changed (new
// parts white); nullptr for a bad handle.
QImage* PLT_WindowSurface(HWND w);
// The pending invalid rectangle of the client area; clears it. FALSE when
// nothing was invalid (r is then empty). `erase` tells whether the background
// is to be erased first.
BOOL PLT_TakeUpdateRect(HWND w, RECT* r, BOOL* erase = nullptr);
// The surface changed inside r (client coordinates): copy it to the screen.
void PLT_SurfaceChanged(HWND w, const RECT& r);
