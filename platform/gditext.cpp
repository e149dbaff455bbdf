// Text output and measurement of device contexts. Fonts are logical fonts in
// the context's logical units; glyphs come from the font files at the
// context's scale, placed by the same integer advances that measuring gives.
#include <QPainter>
#include <QRegion>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/dcinternal.h"
#include "platform/dcraster.h"
#include "platform/dcvector.h"
#include "platform/fontqt.h"

// Carries out text calls on a device context and answers measuring queries from the same font
// data. ExtTextOut chooses by the context's kind: the call is logged, passed to the metafile,
// accepted without output, or placed and drawn. Vector and raster output both start from
// placeText, which fixes the cell in logical units and then in device pixels, and both paint the
// background before the glyphs. Raster output ends by reporting the touched rectangle to
// DC_NoteChanged. The glyph run cache is the only state kept here between calls.
void DC_NoteChanged(DC_Context& c, const QRect& deviceRect);

namespace {

// Falls back to the system font when the selected font gives no LOGFONT. Both paths return true,
// so callers use lf without a check.
bool fontOf(const DC_Context& c, LOGFONT* lf)
{
    if (PLT_GetLogFont(c.s.font, lf))
        return true;
    PLT_SystemLogFont(lf);
    return true;
}

double scaleOf(const DC_Context& c) { return DC_ScaleY(c.s); }

SIZE extentOf(const DC_Context& c, const LOGFONT& lf, const char* text, int count)
{
    SIZE sz;
    PLT_TextExtent(lf, text, count, &sz);
    return sz;
}

QRegion clipRegion(const DC_Context& c, const QImage& img)
{
    // Unclipped means the whole image, while a clipped context with an empty list gives an empty
    // region, in which nothing is drawn. The two cases must stay apart.
    if (!c.s.clipped)
        return QRegion(img.rect());
    QRegion r;
    for (const QRect& q : c.s.clip)
        r += q;
    return r;
}

// Where the cell's top-left lies for the text alignment, logical units.
POINT cellOrigin(const DC_Context& c, int x, int y, const SIZE& ext, const TEXTMETRIC& tm)
{
    UINT a = c.s.textAlign;
    // The GDI value of TA_CENTER (6) contains the bit of TA_RIGHT (2), so the full pattern has to
    // be compared first; a plain bit test would take right-aligned text for centred. TA_BASELINE
    // (24) and TA_BOTTOM (8) below need the same order. With a width of 41, centring moves x left
    // by 20.
    if ((a & TA_CENTER) == TA_CENTER)
        x -= ext.cx / 2;
    else if (a & TA_RIGHT)
        x -= ext.cx;
    if ((a & TA_BASELINE) == TA_BASELINE)
        y -= tm.tmAscent;
    else if (a & TA_BOTTOM)
        y -= tm.tmHeight;
    return POINT{x, y};
}

// Glyph runs of recent texts: repaints draw the same strings again, and
// making a run loads the font file.
QGlyphRun glyphRun(const LOGFONT& lf, double ppu, const char* text, int count)
{
    static std::unordered_map<std::string, QGlyphRun> cache;
    constexpr size_t CACHE_LIMIT = 2048;
    // The key is the raw bytes of the font and the scale, followed by the text. Only the text
    // varies in length and it comes last, so no separator is needed, and zero bytes inside it
    // still count.
    std::string key(sizeof(LOGFONT) + sizeof(double), '\0');
    std::memcpy(key.data(), &lf, sizeof(LOGFONT));
    std::memcpy(key.data() + sizeof(LOGFONT), &ppu, sizeof(double));
    key.append(text, (size_t)count);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    // A full cache is dropped as a whole rather than entry by entry. Callers hold runs by value,
    // so clearing takes nothing away from them.
    if (cache.size() >= CACHE_LIMIT)
        cache.clear();
    QGlyphRun run = PLT_QtGlyphRun(lf, ppu, text, count);
    cache.emplace(std::move(key), run);
    return run;
}

void fillBackground(DC_Context& c, RAS_Target& t, const QRect& r)
{
    RAS_Paint p;
    p.color = RAS_Colour(c.s.bkColor);
    RAS_FillRect(t, r, p);
}

// Where a text call puts its cell, background and glyphs, device pixels.
struct TextPlace {
    LOGFONT lf;
    TEXTMETRIC tm;
    // The width is the sum of dx when the call brings its own spacing, otherwise the measured one.
    SIZE ext;
    POINT origin;     // the cell's top-left, logical
    QRect optRect;    // the call's rectangle (empty when it has none)
    // Already cut to optRect for ETO_CLIPPED, so the cell's background fill stays inside the
    // call's rectangle.
    QRect cell;
};

TextPlace placeText(DC_Context& c, int x, int y, UINT options, const RECT* r, const char* text, int count,
                    const int* dx)
{
    TextPlace t;
    fontOf(c, &t.lf);
    PLT_FontMetrics(t.lf, &t.tm);
    t.ext = extentOf(c, t.lf, text, count);
    // The caller's spacing replaces the measured width before the alignment is applied. With dx of
    // 8, 8 and 10 the width is 26, so right-aligned text at x = 100 starts at 74.
    if (dx) {
        t.ext.cx = 0;
        for (int i = 0; i < count; i++)
            t.ext.cx += dx[i];
    }
    t.origin = cellOrigin(c, x, y, t.ext, t.tm);
    if (r)
        t.optRect = DC_RectToDevice(c.s, r->left, r->top, r->right, r->bottom);
    t.cell = DC_RectToDevice(c.s, t.origin.x, t.origin.y, t.origin.x + t.ext.cx, t.origin.y + t.tm.tmHeight);
    if ((options & ETO_CLIPPED) && r)
        t.cell = t.cell.intersected(t.optRect);
    return t;
}

// The text on the vector device: the same background and glyph places as on
// the raster, the glyphs kept as text.
void vectorText(DC_Context& c, const TextPlace& t, UINT options, const RECT* r, const char* text, int count,
                const int* dx)
{
    // The target only borrows the picture and the clip list from the context, so it must not
    // outlive this call.
    VEC_Target v;
    v.picture = c.vector.get();
    v.clipped = c.s.clipped;
    v.clip = &c.s.clip;
    RAS_Paint background;
    background.color = RAS_Colour(c.s.bkColor);
    if ((options & ETO_OPAQUE) && r)
        VEC_FillRect(v, t.optRect, background);
    // ETO_OPAQUE takes the place of the background mode's fill: a call with that option never
    // fills the cell as well.
    if (c.s.bkMode == OPAQUE && !(options & ETO_OPAQUE))
        VEC_FillRect(v, t.cell, background);
    // Leaving only after the fills lets an empty string still paint its background.
    if (count <= 0)
        return;
    double ppu = scaleOf(c);
    POINT base = DC_ToDevice(c.s, POINT{t.origin.x, t.origin.y + t.tm.tmAscent});
    std::vector<double> xs((size_t)count);
    if (!dx) {
        std::vector<int> advances((size_t)count);
        PLT_TextAdvances(t.lf, text, count, advances.data());
        // Advances are summed in whole logical units and scaled afterwards, so rounding does not
        // build up along the line. With advances 7, 7, 8, a scale of 1.5 and a base of 100, the
        // glyphs start at 100, 110.5 and 121.
        long at = 0;
        for (int i = 0; i < count; i++) {
            xs[(size_t)i] = base.x + at * ppu;
            at += advances[(size_t)i];
        }
    } else {
        // With the caller's spacing each glyph position is mapped on its own to a whole device
        // pixel, just as the raster path does.
        int lx = t.origin.x;
        for (int i = 0; i < count; i++) {
            xs[(size_t)i] = DC_ToDevice(c.s, POINT{lx, t.origin.y}).x;
            lx += dx[i];
        }
    }
    // An empty extra also stands for a call without ETO_CLIPPED. A clip rectangle that is really
    // empty therefore has to end the call here, because VEC_Text could not tell the two apart.
    QRect extra = (options & ETO_CLIPPED) && r ? t.optRect : QRect();
    if ((options & ETO_CLIPPED) && r && extra.isEmpty())
        return;
    VEC_Text(v, text, count, xs, base.y, t.lf, ppu, c.s.textColor, extra);
}

}  // namespace

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* r, const char* text, int count,
                const int* dx)
{
    DC_Context* c = DC_Get(dc);
    // Null text is accepted with a count of 0, which lets a call with ETO_OPAQUE just fill its
    // rectangle.
    if (!c || count < 0 || (count > 0 && !text))
        return FALSE;
    if (c->kind == DCK_RECORD) {
        // The log keeps the position and rectangle as passed, in logical units, with no font
        // lookup or measuring.
        DC_Record& rec = DC_Log(*c, DCR_TEXTOUT);
        rec.points = {POINT{x, y}};
        rec.text.assign(text ? text : "", (size_t)count);
        rec.options = options;
        if (r)
            rec.rect = *r;
        return TRUE;
    }
    if (c->kind == DCK_METAFILE) {
        MF_Text(*c, x, y, options, r, text, count, dx);
        return TRUE;
    }
    // These kinds have no surface to draw on here, yet the call counts as a success.
    if (c->kind == DCK_REFERENCE || c->kind == DCK_INFO)
        return TRUE;
    if (c->kind == DCK_VECTOR) {
        if (!c->vector)
            return FALSE;
        TextPlace place = placeText(*c, x, y, options, r, text, count, dx);
        vectorText(*c, place, options, r, text, count, dx);
        // The current position moves in logical units by the same width that placed the cell, so
        // it includes the caller's spacing.
        if (c->s.textAlign & TA_UPDATECP)
            c->s.pos.x += place.ext.cx;
        return TRUE;
    }
    QImage* img = DC_Image(*c);
    if (!img)
        return FALSE;
    TextPlace place = placeText(*c, x, y, options, r, text, count, dx);
    const LOGFONT& lf = place.lf;
    const TEXTMETRIC& tm = place.tm;
    const SIZE& ext = place.ext;
    const POINT& o = place.origin;
    const QRect& optRect = place.optRect;
    const QRect& cell = place.cell;
    RAS_Target t;
    t.image = img;
    t.clipped = c->s.clipped;
    t.clip = &c->s.clip;
    // The fills write to the image before the painter is opened on it, and the glyphs then go on
    // top.
    if ((options & ETO_OPAQUE) && r)
        fillBackground(*c, t, optRect);
    if (c->s.bkMode == OPAQUE && !(options & ETO_OPAQUE))
        fillBackground(*c, t, cell);
    if (count > 0) {
        QPainter p(img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        QRegion clip = clipRegion(*c, *img);
        // The call's rectangle can only narrow the context's clip, never widen it.
        if ((options & ETO_CLIPPED) && r)
            clip &= QRegion(optRect);
        p.setClipRegion(clip);
        p.setPen(QColor(RAS_Colour(c->s.textColor)));
        double ppu = scaleOf(*c);
        POINT base = DC_ToDevice(c->s, POINT{o.x, o.y + tm.tmAscent});
        // Without dx the whole string is one run, drawn from a point on the baseline: the cell's
        // top plus the ascent.
        if (!dx) {
            QGlyphRun run = glyphRun(lf, ppu, text, count);
            if (!run.glyphIndexes().isEmpty())
                p.drawGlyphRun(QPointF(base.x, base.y), run);
        } else {
            int lx = o.x;
            for (int i = 0; i < count; i++) {
                // With dx each byte is its own run, cached by itself. The position is summed in
                // logical units and mapped afresh for each glyph, so rounding errors do not add
                // up.
                QGlyphRun run = glyphRun(lf, ppu, text + i, 1);
                POINT d = DC_ToDevice(c->s, POINT{lx, o.y + tm.tmAscent});
                if (!run.glyphIndexes().isEmpty())
                    p.drawGlyphRun(QPointF(d.x, d.y), run);
                lx += dx[i];
            }
        }
    }
    // The reported area is the cell plus the rectangle if that was filled, both trimmed to the
    // image.
    t.drawn = t.drawn.united(cell.intersected(img->rect()));
    if (!optRect.isEmpty() && (options & ETO_OPAQUE))
        t.drawn = t.drawn.united(optRect.intersected(img->rect()));
    DC_NoteChanged(*c, t.drawn);
    if (c->s.textAlign & TA_UPDATECP)
        c->s.pos.x += ext.cx;
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int count)
{
    return ExtTextOut(dc, x, y, 0, nullptr, text, count, nullptr);
}

// Measures with the same extentOf that places text drawn without dx, so a layout based on this
// size matches the output. The result is in logical units.
BOOL GetTextExtentPoint(HDC dc, const char* text, int count, SIZE* size)
{
    DC_Context* c = DC_Get(dc);
    if (!c || !size || count < 0 || (count > 0 && !text))
        return FALSE;
    LOGFONT lf;
    fontOf(*c, &lf);
    *size = extentOf(*c, lf, text, count);
    return TRUE;
}

DWORD GetTextExtent(HDC dc, const char* text, int count)
{
    SIZE sz;
    if (!GetTextExtentPoint(dc, text, count, &sz))
        return 0;
    // The width goes in the low word and the height in the high word: 100 by 16 gives 0x00100064.
    // Each is cut to 16 bits.
    return (DWORD)MAKELONG((WORD)sz.cx, (WORD)sz.cy);
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm)
{
    DC_Context* c = DC_Get(dc);
    if (!c || !tm)
        return FALSE;
    LOGFONT lf;
    fontOf(*c, &lf);
    PLT_FontMetrics(lf, tm);
    return TRUE;
}

int GetTextFace(HDC dc, int size, char* face)
{
    DC_Context* c = DC_Get(dc);
    if (!c || !face || size <= 0)
        return 0;
    LOGFONT lf;
    fontOf(*c, &lf);
    // Asks for the device's face for the logical name instead of copying that name. The length
    // returned below leaves out the terminator.
    PLT_DeviceFace(lf.lfFaceName, face, size);
    return (int)std::strlen(face);
}

HFONT PLT_CreateScreenFont(HDC dc, int points)
{
    LOGFONT lf;
    // A negative height asks for the character height without internal leading. Adding 36, half of
    // 72, rounds to the nearest pixel: 8 points at 96 per inch give 804 / 72, so -11.
    lf.lfHeight = -(points * GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72;
    std::strncpy(lf.lfFaceName, "Helv", sizeof lf.lfFaceName - 1);
    return CreateFontIndirect(&lf);
}
