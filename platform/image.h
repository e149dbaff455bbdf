#pragma once
// Saving the pixels of a memory or image device context.
#include "platform/gdi.h"

// Writes the context's image as a PNG file at the context's resolution.
// 0 on success; 1 when the context has no pixels; 2 when the file could not
// be written.
int PLT_SaveDCImagePNG(HDC dc, const char* path);
