#pragma once
// Shapes of shaped objects: shadow, fill and patterns, outer and inner border.
// Coordinates and pen widths in chart units on a mapped context.
#include "platform/gdi.h"
#include "store/objref.h"

// Style values.
constexpr int PEN_STYLE_NONE = 6;              // pen byte style code: no border / invisible
constexpr int FILL_SOLID = 0;
constexpr int FILL_NONE = 254;
constexpr int FILL_PATTERN_COUNT = 32;         // PAT0..PAT31; 1..31 are used
constexpr int SHADOW_NONE = 0;
constexpr int SHADOW_LEFT = 1;
constexpr int SHADOW_RIGHT = 2;
constexpr int SHADOW_OFFSET = 16;
constexpr int BORDER_GAP = 18;                 // between outer and inner border
constexpr COLORREF COLOR_WHITE_RGB = RGB(255, 255, 255);

inline int PEN_StyleCode(int penByte) { return (penByte >> 5) & 7; }
inline int PEN_Width(int penByte) { return penByte & 0x1F; }
// Whether a pen byte strokes: codes 0..4 do; 6 (none) and the undefined 5 and 7 do not.
inline bool PEN_Strokes(int penByte) { return PEN_StyleCode(penByte) <= 4; }
// Whether a fill pattern byte fills: 0 and 1..31; 254 and the undefined 32..253, 255 do not.
inline bool FILL_Fills(int pattern) { return pattern >= 0 && pattern < FILL_PATTERN_COUNT; }
// Shadow byte in force: 1 or 2, anything else none.
inline int SHADOW_Effective(int shadow) { return shadow == SHADOW_LEFT || shadow == SHADOW_RIGHT ? shadow : 0; }

// The 32 pattern bitmaps "pat0".."pat31" indexed by fill pattern: those of the
// table given by BOX_UsePatternTable (the editor's, loaded at startup), else
// loaded here once and kept; 0 when a resource is missing. BOX_FreePatterns
// deletes the ones loaded here.
HBITMAP BOX_PatternBitmap(int n);
void BOX_FreePatterns();
// The program's own table of FILL_PATTERN_COUNT bitmaps (kept by the caller);
// nullptr goes back to loading here.
void BOX_UsePatternTable(const HBITMAP* table);
// Loads pattern n from its resource "patN"; 0 when missing.
HBITMAP BOX_LoadPatternBitmap(int n);

// Pen from a pen byte and colour, the null pen when it draws nothing or cannot be made.
HPEN BOX_MakePen(int penByte, COLORREF color);
// Fill brush of a shaped object: solid for 0, pattern PATn for 1..31, hollow otherwise.
HBRUSH BOX_MakeFillBrush(ObjRef obj);
// Whether a context is a metafile being recorded (no shadow first, no brush origins).
bool BOX_IsMetafile(HDC dc);

// Draws shadow, fill and borders of a shaped object; the result of drawing
// the outer rectangle (TRUE when no outer border).
BOOL BOX_DrawShape(HDC dc, ObjRef obj);
// The shadow: the whole rectangle (afterBox false) or only what lies outside
// the object (afterBox true); TRUE when something was drawn.
BOOL BOX_DrawShadow(HDC dc, ObjRef obj, bool afterBox);
