#pragma once
// Saving the pixels of a memory or image device context, and reading a
// picture back into one.
#include <vector>
#include "platform/gdi.h"

// Writes the context's image as a PNG file at the context's resolution.
// 0 on success; 1 when the context has no pixels; 2 when the file could not
// be written.
int PLT_SaveDCImagePNG(HDC dc, const char* path);
// The same image as the bytes of a PNG file, resampled smoothly to width x
// height pixels when both are given; 0 on success, 1 when the context has no
// pixels, 2 when the image could not be encoded.
int PLT_DCImagePNGBytes(HDC dc, std::vector<BYTE>* out, int width = 0, int height = 0);
// A memory context over the pixels of a PNG file, reporting the file's
// resolution (96 pixels per inch when it has none); 0 when the file cannot
// be read or is larger than 32767 pixels on a side.
HDC PLT_LoadPNGImageDC(const char* path);
