// Shapes of shaped objects: shadow, fill, outer and inner border.
#include "render/boxdraw.h"

#include <cstdio>

#include "platform/resource.h"
#include "store/records.h"

namespace {

// Draws a shaped object from its style bytes as a few Rectangle calls, the pen giving the border
// and the brush the fill. BOX_DrawShape reads the style once, picks by device technology whether
// the shadow goes under the box or around it afterwards, draws the bands from outside in, then
// restores the context and deletes what it made. Pattern brushes are built from bitmaps that come
// from the program's table or from a cache loaded on demand.
HBITMAP g_patterns[FILL_PATTERN_COUNT] = {};
// Remembers failed loads too, so a missing resource is looked up once and not at each drawing.
bool g_patternsTried[FILL_PATTERN_COUNT] = {};
const HBITMAP* g_programPatterns = nullptr;

// Style of one shaped object, read once.
struct ShapeStyle {
    RECT r;
    COLORREF fill = 0, outerColor = 0, innerColor = 0;
    int outer = 0, inner = 0, pattern = 0, shadow = 0;
};

ShapeStyle readStyle(ObjRef obj)
{
    ShapeStyle s;
    s.r = OBJ_Bounds(obj);
    // The mask clears the top byte, which GDI would read as a palette flag instead of part of the
    // colour.
    s.fill = (COLORREF)OBJ_Get(obj, OF_fillColor) & 0xFFFFFF;
    s.outerColor = (COLORREF)OBJ_Get(obj, OF_outerBorderColor) & 0xFFFFFF;
    s.innerColor = (COLORREF)OBJ_Get(obj, OF_innerBorderColor) & 0xFFFFFF;
    s.outer = (int)OBJ_Get(obj, OF_outerBorder);
    s.inner = (int)OBJ_Get(obj, OF_innerBorder);
    s.pattern = (int)OBJ_Get(obj, OF_fillPattern);
    s.shadow = SHADOW_Effective((int)OBJ_Get(obj, OF_shadow));
    return s;
}

HBRUSH fillBrush(const ShapeStyle& s)
{
    if (s.pattern == FILL_SOLID)
        return CreateSolidBrush(s.fill);
    if (FILL_Fills(s.pattern)) {
        // A missing bitmap or a failed brush falls back to the solid fill, so the box still covers
        // what lies beneath it.
        if (HBITMAP b = BOX_PatternBitmap(s.pattern))
            if (HBRUSH br = CreatePatternBrush(b))
                return br;
        return CreateSolidBrush(s.fill);
    }
    return 0;   // the hollow stock brush
}

// A monochrome pattern paints with the text colour: black for a white fill.
COLORREF patternColour(COLORREF fill) { return fill == COLOR_WHITE_RGB ? RGB(0, 0, 0) : fill; }

bool present(int penByte) { return PEN_StyleCode(penByte) != PEN_STYLE_NONE; }

// Half of the five-bit width: pen byte 41 has style 1 and width 9, which gives 4. A pen is centred
// on the rectangle's edge, so moving the edge in by this much keeps the stroke within the bounds.
int halfWidth(int penByte) { return (penByte >> 1) & 0x0F; }

void shrink(RECT& r, int d)
{
    r.left += d;
    r.top += d;
    r.right -= d;
    r.bottom -= d;
}

// Patterns stay fixed to the object: the brush origin is its top-left pixel.
void anchorBrush(HDC dc, HBRUSH brush, const RECT& r, bool metafile)
{
    if (metafile)
        return;
    UnrealizeObject(brush);
    POINT p{r.left, r.top};
    // SetBrushOrg takes device pixels, while the box is in logical units.
    LPtoDP(dc, &p, 1);
    SetBrushOrg(dc, p.x, p.y);
}

HGDIOBJ brushOrHollow(HBRUSH b) { return b ? b : GetStockObject(HOLLOW_BRUSH); }

// Selects one border band's pen (null: none) and fill brush (null: hollow), the
// brush anchored to the box, the pattern drawn opaque in the fill colour.
void selectBand(HDC dc, HPEN pen, HBRUSH brush, const ShapeStyle& s, bool metafile)
{
    SelectObject(dc, pen ? pen : GetStockObject(NULL_PEN));
    SelectObject(dc, brushOrHollow(brush));
    if (brush)
        anchorBrush(dc, brush, s.r, metafile);
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, patternColour(s.fill));
}

}  // namespace

HBITMAP BOX_LoadPatternBitmap(int n)
{
    // The range check also bounds the name: the longest, "pat31", takes six of the eight bytes
    // with its NUL.
    if (n < 0 || n >= FILL_PATTERN_COUNT)
        return 0;
    char name[8];
    std::snprintf(name, sizeof name, "pat%d", n);
    return PLT_LoadBitmapByName(name);
}

void BOX_UsePatternTable(const HBITMAP* table) { g_programPatterns = table; }

HBITMAP BOX_PatternBitmap(int n)
{
    if (n < 0 || n >= FILL_PATTERN_COUNT)
        return 0;
    // While a table is set, a null entry in it is returned as it is, without trying the resource.
    if (g_programPatterns)
        return g_programPatterns[n];
    if (!g_patternsTried[n]) {
        g_patternsTried[n] = true;
        g_patterns[n] = BOX_LoadPatternBitmap(n);
    }
    return g_patterns[n];
}

void BOX_FreePatterns()
{
    for (int i = 0; i < FILL_PATTERN_COUNT; i++) {
        if (g_patterns[i])
            DeleteObject(g_patterns[i]);
        g_patterns[i] = 0;
        // Clearing the flag lets a later request load the bitmap again.
        g_patternsTried[i] = false;
    }
}

HPEN BOX_MakePen(int penByte, COLORREF color)
{
    // Codes 0 to 4 go to CreatePen unchanged, where they mean PS_SOLID to PS_DASHDOTDOT. Width 0
    // gives a line one pixel wide.
    if (PEN_Strokes(penByte))
        if (HPEN p = CreatePen(PEN_StyleCode(penByte), PEN_Width(penByte), color))
            return p;
    return 0;   // the null stock pen
}

HBRUSH BOX_MakeFillBrush(ObjRef obj) { return fillBrush(readStyle(obj)); }

bool BOX_IsMetafile(HDC dc) { return GetDeviceCaps(dc, TECHNOLOGY) == DT_METAFILE; }

BOOL BOX_DrawShadow(HDC dc, ObjRef obj, bool afterBox)
{
    int shadow = SHADOW_Effective((int)OBJ_Get(obj, OF_shadow));
    if (!shadow)
        return FALSE;
    RECT r = OBJ_Bounds(obj);
    int dx = shadow == SHADOW_LEFT ? -SHADOW_OFFSET : SHADOW_OFFSET;
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    BOOL ok;
    // For a box 0,0,100,50 with a right shadow, the whole form is 16,16,116,66. The other form is
    // the strip 16,50,116,66 below and the strip 100,16,116,50 beside, which leave the box itself
    // untouched.
    if (!afterBox) {
        ok = Rectangle(dc, r.left + dx, r.top + SHADOW_OFFSET, r.right + dx, r.bottom + SHADOW_OFFSET);
    } else {
        // The strip below, across the shifted width, and the strip beside.
        ok = Rectangle(dc, r.left + dx, r.bottom, r.right + dx, r.bottom + SHADOW_OFFSET);
        if (shadow == SHADOW_RIGHT)
            ok = Rectangle(dc, r.right, r.top + SHADOW_OFFSET, r.right + dx, r.bottom) && ok;
        else
            ok = Rectangle(dc, r.left + dx, r.top + SHADOW_OFFSET, r.left, r.bottom) && ok;
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    return ok;
}

BOOL BOX_DrawShape(HDC dc, ObjRef obj)
{
    ShapeStyle s = readStyle(obj);
    int tech = GetDeviceCaps(dc, TECHNOLOGY);
    bool metafile = tech == DT_METAFILE;
    // A plotter cannot cover ink already drawn, so there the shadow is drawn later and only
    // outside the box; metafiles are handled the same way.
    bool shadowFirst = !metafile && tech != DT_PLOTTER;
    if (shadowFirst)
        BOX_DrawShadow(dc, obj, false);

    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    COLORREF oldText = GetTextColor(dc);
    int oldMode = GetBkMode(dc);
    HPEN pens[2] = {};
    HBRUSH brushes[2] = {};
    // Undefined style codes 5 and 7 count as present: their band is drawn with its fill but
    // without a stroke. When neither border is present, no rectangle is drawn and the result stays
    // TRUE.
    bool outer = present(s.outer), inner = present(s.inner);
    BOOL result = TRUE;
    RECT r = s.r;

    if (outer) {
        pens[0] = BOX_MakePen(s.outer, s.outerColor);
        // With two borders the object's fill belongs inside the inner one, so the outer band gets
        // the background: the window colour on a screen, white elsewhere.
        if (!inner)
            brushes[0] = fillBrush(s);
        else
            brushes[0] = CreateSolidBrush(tech == DT_RASDISPLAY ? GetSysColor(COLOR_WINDOW) : COLOR_WHITE_RGB);
        selectBand(dc, pens[0], brushes[0], s, metafile);
        shrink(r, halfWidth(s.outer));
        result = Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    if (inner) {
        brushes[1] = fillBrush(s);
        pens[1] = BOX_MakePen(s.inner, s.innerColor);
        selectBand(dc, pens[1], brushes[1], s, metafile);
        // The rectangle is already inset by half the outer pen. With an outer width of 8 the inner
        // one lies 4 + 18 = 22 units inside the bounds. Its own result is not reported; without an
        // outer border it is.
        if (outer) {
            shrink(r, BORDER_GAP);
            if (result)
                Rectangle(dc, r.left, r.top, r.right, r.bottom);
        } else {
            shrink(r, halfWidth(s.inner));
            result = Rectangle(dc, r.left, r.top, r.right, r.bottom);
        }
    }
    if (!shadowFirst)
        BOX_DrawShadow(dc, obj, true);

    // The old objects go back first, because GDI does not delete a pen or brush properly while it
    // is selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    for (HPEN p : pens)
        if (p)
            DeleteObject(p);
    for (HBRUSH b : brushes)
        if (b)
            DeleteObject(b);
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
    return result;
}
