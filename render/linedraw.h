#pragma once
// Lines: two-point lines and polylines with their pens and arrowheads.
// Coordinates and pen widths in chart units on a mapped context.
#include <vector>
#include "platform/gdi.h"
#include "store/objref.h"

enum : int { ARROWS_START = 1, ARROWS_END = 2, ARROWS_BOTH = 3 };

inline int ARROW_Shape(int arrowByte) { return arrowByte & 0x0F; }
inline int ARROW_SizeCode(int arrowByte) { return (arrowByte >> 4) & 0x03; }
// Arrow base length S: 320 Small, 480 Medium, 640 Large (size code 3 counts as Large).
int ARROW_BaseLength(int sizeCode);
// d(k, size) = S / k rounded: (S * 10 / k + 5) / 10.
int ARROW_Dimension(int k, int sizeCode);
// The arrowhead polygon for shape 1..7 at tip, pointing from `from` to tip;
// empty for no shape (0, 8..15). Points before rotation are those of the
// shape pointing along +x.
std::vector<POINT> ARROW_Points(int arrowByte, POINT from, POINT tip);
// Rotates points about the tip for a segment from a to b (reverse: the
// direction b to a). sin and cos in 1/32767.
void ARROW_Rotate(POINT* pts, int count, POINT tip, POINT a, POINT b, bool reverse);
// Which arrows a line of this kind may carry of those asked for.
int LDRAW_AllowedArrows(int kind, int asked);

// Pen of a line: the null pen for style codes 5 to 7 or when it cannot be made.
HPEN LDRAW_MakePen(ObjRef line);
// Draws a line with its arrows (ARROWS_*); TRUE when it was drawn.
BOOL LDRAW_Line(HDC dc, ObjRef line, int arrows);
// One segment from p to q with the arrowheads asked for (shapes from the arrow
// bytes); the current position is left at q.
void LDRAW_Segment(HDC dc, POINT p, POINT q, int startArrow, int endArrow, int width,
                      COLORREF color, int arrows);
// Draws one arrowhead of the given byte at tip, pointing away from `from`.
void LDRAW_Arrow(HDC dc, int arrowByte, POINT from, POINT tip, int width, COLORREF color);
// The dialog's sample: a segment with an arrow byte at its end.
void LDRAW_Sample(HDC dc, POINT p, POINT q, int arrowByte, int penByte, COLORREF color);
