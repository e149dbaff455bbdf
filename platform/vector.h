#pragma once
// The vector device: a context that keeps what is drawn on it as shapes,
// strokes, text and images instead of pixels. Everything is placed by the
// raster device's own pixel rules at the context's resolution, so a picture
// drawn on it covers what a raster context of that resolution would cover;
// inverting feedback (focus rectangles, inverted areas) is not kept. Its
// pictures are written as SVG documents or as the pages of a PDF file, text
// as text that can be searched and copied.
#include <string>
#include <vector>
#include "platform/gdi.h"

// A vector device of `pixels` at `pixelsPerInch`, reporting `technology`
// (DT_RASPRINTER: drawn as a printed page is). 0 on failure.
HDC PLT_CreateVectorDC(int pixelsPerInch, SIZE pixels, int technology = DT_RASPRINTER);
// Whether the context is a vector device (that holds no shapes yet).
bool PLT_IsVectorDC(HDC dc);
bool PLT_VectorEmpty(HDC dc);
// Forgets what was drawn.
void PLT_ClearVector(HDC dc);
// What was drawn as an SVG document (UTF-8) on white, the device area its
// view box, shown `width` by `height` CSS pixels (0 or less: the device area
// at 96 per inch). false for a context that is no vector device.
bool PLT_VectorSvg(HDC dc, double width, double height, const std::string& title, std::string* out);
// A PDF file of pages, one per vector device, each the size of its device
// area at its resolution. false when a context is no vector device or the
// document cannot be made.
bool PLT_VectorPdf(const std::vector<HDC>& pages, const std::string& title, std::vector<BYTE>* out);
