// Drawing box and label text runs.
#include "render/textdraw.h"

#include <vector>

#include "render/boxdraw.h"
#include "render/boxtext.h"
#include "render/fonttable.h"
#include "store/records.h"

namespace {

// Greeking brush: the pattern of bitmap 9000, or solid text colour.
HBRUSH greekBrush(COLORREF color)
{
    // The bitmap is loaded on the first call and kept for later ones. A failed load is remembered
    // too, so it is not retried for every bar.
    static HBITMAP bits = 0;
    static bool tried = false;
    if (!tried) {
        tried = true;
        bits = LoadBitmap(0, TEXT_GREEK_BITMAP);
    }
    // The caller owns the returned brush on either path, and color matters only for the solid
    // fallback.
    if (bits)
        if (HBRUSH b = CreatePatternBrush(bits))
            return b;
    return CreateSolidBrush(color);
}

void drawBar(HDC dc, const RECT& r, COLORREF color)
{
    HBRUSH b = greekBrush(color);
    if (!b)
        return;
    // Brush origins are in device units while the bar is in logical ones, hence the conversion.
    // Anchoring the pattern at the bar's corner makes it move with the text.
    POINT org{r.left, r.top};
    LPtoDP(dc, &org, 1);
    SetBrushOrg(dc, org.x, org.y);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void drawSeparator(HDC dc, const RECT& line, COLORREF color)
{
    // Width 0 gives a line one device pixel thick under any mapping mode. If the pen cannot be
    // created, the stock black pen stands in and must not be deleted.
    HPEN pen = CreatePen(PS_SOLID, 0, color);
    HGDIOBJ old = SelectObject(dc, pen ? pen : GetStockObject(BLACK_PEN));
    int y = (line.top + line.bottom) / 2;
    MoveTo(dc, line.left, y);
    LineTo(dc, line.right, y);
    // The pen has to leave the context before it can be deleted.
    SelectObject(dc, old);
    if (pen)
        DeleteObject(pen);
}

// Returns 0 when the document has no font table; drawRun then keeps the font already selected in
// the context.
HFONT fontFor(ObjRef doc, int number, bool printer)
{
    HGLOBAL table = FONT_DocTable(doc);
    if (!table)
        return 0;
    return FONT_TableFontHandle(table, FONT_DocFontNumber(doc, number), printer ? 1 : 0);
}

void drawRun(HDC dc, ObjRef doc, const TextRun& run, bool drawText, bool printer, bool clipToLine)
{
    if (run.separator) {
        // A separator takes the text colour the context holds, which is the one left by the last
        // non-empty run before it. The order of runs therefore matters.
        drawSeparator(dc, run.line, GetTextColor(dc));
        return;
    }
    if (run.text.empty())
        return;
    // Set ahead of the greeking branch as well, because a monochrome pattern brush is painted in
    // the context's text and background colours.
    SetTextColor(dc, run.color & 0xFFFFFF);
    if (!drawText) {
        RECT bar{run.rect.left, run.rect.top, run.rect.right, run.rect.bottom};
        drawBar(dc, bar, run.color & 0xFFFFFF);
        return;
    }
    HFONT f = fontFor(doc, run.font, printer);
    HGDIOBJ old = f ? SelectObject(dc, f) : 0;
    // Clipping to run.line keeps a label's glyphs inside their own line; box zones pass false and
    // may overhang.
    if (clipToLine)
        ExtTextOut(dc, run.rect.left, run.rect.top, ETO_CLIPPED, &run.line, run.text.data(),
                   (int)run.text.size(), nullptr);
    else
        TextOut(dc, run.rect.left, run.rect.top, run.text.data(), (int)run.text.size());
    if (old)
        SelectObject(dc, old);
}

void drawZone(HDC dc, ObjRef doc, ObjRef box, int zone, bool drawText, bool printer)
{
    std::vector<TextRun> runs;
    TEXT_LayoutZone(doc, box, zone, &runs);
    if (runs.empty())
        return;
    // Saved only once there is something to draw, so the empty return above leaves no level
    // behind. The restore undoes the mode and the colours that the runs set.
    int level = SaveDC(dc);
    SetBkMode(dc, zone == ZONE_INSIDE ? TRANSPARENT : OPAQUE);
    // Transparent text ignores the background colour, but a monochrome pattern brush in drawBar
    // uses it, so greeked bars blend with the box fill.
    if (zone == ZONE_INSIDE)
        SetBkColor(dc, (COLORREF)OBJ_Get(box, OF_fillColor) & 0xFFFFFF);
    for (const TextRun& run : runs)
        drawRun(dc, doc, run, drawText, printer, false);
    RestoreDC(dc, level);
}

void drawLabel(HDC dc, ObjRef doc, ObjRef label, bool drawText, bool printer, int paintFlags)
{
    std::vector<TextRun> runs;
    TEXT_LayoutLabel(doc, label, &runs);
    if (runs.empty())
        return;
    int level = SaveDC(dc);
    bool opaque = (paintFlags & TEXT_PAINT_OPAQUE) != 0;
    SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
    for (const TextRun& run : runs) {
        // Only real text on a printer context needs this. On screen the OPAQUE mode fills behind
        // the glyphs, and greeked bars cover their own rectangle.
        if (opaque && printer && drawText) {
            // Paint the line's box first, then the text transparently.
            HBRUSH b = CreateSolidBrush(GetBkColor(dc));
            // The null pen keeps the background box from getting an outline.
            HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
            HGDIOBJ oldBrush = SelectObject(dc, b ? b : GetStockObject(WHITE_BRUSH));
            Rectangle(dc, run.line.left, run.line.top, run.line.right, run.line.bottom);
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            if (b)
                DeleteObject(b);
            SetBkMode(dc, TRANSPARENT);
        }
        drawRun(dc, doc, run, drawText, printer, true);
        // Undoes the switch to TRANSPARENT above, so the next run starts in the same mode.
        if (opaque)
            SetBkMode(dc, OPAQUE);
    }
    RestoreDC(dc, level);
    // RestoreDC brings back the caller's mode, and this then forces OPAQUE, so a drawn label
    // leaves that mode behind whatever was set before. An empty label returns earlier and changes
    // nothing.
    SetBkMode(dc, OPAQUE);
}

}  // namespace

// Metafiles count as printers here, so text recorded into one uses printer fonts even if it is
// played back on screen.
bool TEXT_UsesPrinterFonts(HDC dc)
{
    int tech = GetDeviceCaps(dc, TECHNOLOGY);
    return tech == DT_RASPRINTER || tech == DT_PLOTTER || tech == DT_METAFILE;
}

void TEXT_DrawObjectText(HDC dc, ObjRef doc, ObjRef obj, bool drawText, int paintFlags)
{
    bool printer = TEXT_UsesPrinterFonts(dc);
    int kind = OBJ_Kind(obj);
    if (kind == KIND_LABEL) {
        drawLabel(dc, doc, obj, drawText, printer, paintFlags);
        return;
    }
    // Kinds other than labels and boxes draw no text.
    if (kind != KIND_BOX)
        return;
    if (OBJ_HasStyle(obj, SF_LISTED)) {
        drawZone(dc, doc, obj, ZONE_INSIDE, drawText, printer);
        return;
    }
    drawZone(dc, doc, obj, ZONE_ABOVE, drawText, printer);
    drawZone(dc, doc, obj, ZONE_INSIDE, drawText, printer);
    drawZone(dc, doc, obj, ZONE_BELOW, drawText, printer);
}
