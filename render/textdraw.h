#pragma once
// Drawing the text of boxes and labels from their laid-out runs, or greeked
// as filled bars when the text is too small to read.
#include "platform/gdi.h"
#include "store/objref.h"

// Paint flags.
enum : int {
    TEXT_PAINT_OPAQUE = 0x08,   // labels: opaque background
};
// Bitmap resource of the greeking bar pattern.
constexpr int TEXT_GREEK_BITMAP = 9000;

// Box: the above zone (background opaque), the inside zone (transparent) and
// the below zone, each in a saved state; a listed box only its inside zone.
// Label: its broken text. drawText false greeks every line.
void TEXT_DrawObjectText(HDC dc, ObjRef doc, ObjRef obj, bool drawText, int paintFlags);
// Whether the context wants the printer fonts (printer, metafile).
bool TEXT_UsesPrinterFonts(HDC dc);
