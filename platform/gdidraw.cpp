// Drawing calls: lines, polygons, rectangles, ellipses, fills and blits. Each
// maps its logical coordinates to device pixels and rasterises them itself,
// or on the vector device keeps the same pixels as shapes.
#include <QPainterPath>
#include <cmath>

#include "platform/dcinternal.h"
#include "platform/dcraster.h"
#include "platform/dcvector.h"
#include "platform/metafile.h"

// Drawing calls such as LineTo, Rectangle and PatBlt share one path: open() turns the HDC into a
// Target, its mode picks what happens, and close() reports the touched pixels through
// DC_NoteChanged. Recording and metafile contexts are handed logical destination coordinates,
// while the painting modes convert to device pixels first and go through the paint helpers, which
// choose the raster or the vector routine. Pen, brush, colours, clip, current position and dash
// phase are read from the context's state at the moment of the call. Source blits have their own
// pixel loop in StretchBlt, which BitBlt and, for operations without a source, PatBlt stand
// around.
void DC_NoteChanged(DC_Context& c, const QRect& deviceRect);

namespace {

// Skip means the context takes the call and draws nothing, yet result() still reports success.
// Fail covers a bad handle, a vector context without a picture and a context without an image.
enum class Mode { Draw, Vector, Record, Metafile, Skip, Fail };

// The context pointer is set whenever the mode is not Fail. The raster part is filled in for Draw
// and the vector part for Vector, so neither may be used in another mode. Both hold pointers into
// the context, so a Target must not outlive the call that opened it.
struct Target {
    DC_Context* c = nullptr;
    RAS_Target t;
    VEC_Target v;
    Mode mode = Mode::Fail;
};

// Whether the call puts pixels (or the vector device's shapes) down.
bool paints(const Target& g) { return g.mode == Mode::Draw || g.mode == Mode::Vector; }

// The mode stays Fail until everything the target needs has been found, so each early return hands
// back a target that draws nothing.
Target open(HDC dc)
{
    Target g;
    g.c = DC_Get(dc);
    if (!g.c)
        return g;
    switch (g.c->kind) {
    case DCK_RECORD: g.mode = Mode::Record; return g;
    case DCK_METAFILE: g.mode = Mode::Metafile; return g;
    case DCK_REFERENCE:
    case DCK_INFO: g.mode = Mode::Skip; return g;
    case DCK_VECTOR:
        if (!g.c->vector)
            return g;
        g.v.picture = g.c->vector.get();
        g.v.clipped = g.c->s.clipped;
        g.v.clip = &g.c->s.clip;
        g.mode = Mode::Vector;
        return g;
    default: break;
    }
    g.t.image = DC_Image(*g.c);
    if (!g.t.image)
        return g;
    g.t.clipped = g.c->s.clipped;
    // The clip list is borrowed from the context, not copied, and is consulted only where the
    // clipped flag is set.
    g.t.clip = &g.c->s.clip;
    g.mode = Mode::Draw;
    return g;
}

// Only raster drawing is reported, and only when the drawn rectangle is not empty. Code that
// writes pixels itself must therefore extend that rectangle before closing, as StretchBlt does.
void close(Target& g)
{
    if (g.mode == Mode::Draw && !g.t.drawn.isEmpty())
        DC_NoteChanged(*g.c, g.t.drawn);
}

BOOL result(const Target& g) { return g.mode == Mode::Fail ? FALSE : TRUE; }

// A handle that no longer names a pen yields the static null pen, so callers need no check and
// simply stroke nothing. Otherwise the reference points into the handle table and must not be kept
// while new objects are created, since the table can move as it grows.
const LOGPEN& penOf(const DC_Context& c)
{
    static LOGPEN none{PS_NULL, {}, 0};
    GDI_Object* o = GDI_GetTyped(c.s.pen, OBJ_PEN);
    return o ? o->pen.lp : none;
}

// Returns null when the handle names no brush. Callers test hasBrush() or the pointer before using
// it.
const GDI_Brush* brushOf(const DC_Context& c)
{
    GDI_Object* o = GDI_GetTyped(c.s.brush, OBJ_BRUSH);
    return o ? &o->brush : nullptr;
}

bool styled(int style) { return style >= PS_DASH && style <= PS_DASHDOTDOT; }

// Width-0 pens and styled pens are one pixel; others scale with the mapping.
int penWidth(const DC_Context& c, const LOGPEN& lp)
{
    if (lp.lopnStyle == PS_NULL)
        return 0;
    if (styled(lp.lopnStyle) || lp.lopnWidth.x <= 0)
        return 1;
    // A width that the mapping shrinks to 0 is raised to 1, because 0 is reserved for the null pen
    // and would make strokeDevice draw nothing.
    return std::max(1, DC_LengthToDevice(c.s, lp.lopnWidth.x));
}

RAS_Paint solid(COLORREF colour, int rop2)
{
    RAS_Paint p;
    p.color = RAS_Colour(colour);
    p.rop2 = rop2;
    return p;
}

RAS_Paint brushPaint(const DC_Context& c, const GDI_Brush& b)
{
    RAS_Paint p = solid(b.lb.lbColor, c.s.rop2);
    // A pattern brush has no colours of its own: they come from the context's text and background
    // colours at the time of drawing. The origin ties the 8 by 8 tile to the device and not to the
    // shape, so neighbouring shapes filled with the same brush line up.
    if (b.lb.lbStyle == BS_PATTERN) {
        p.pattern = true;
        std::copy(b.pattern, b.pattern + 8, p.rows);
        p.fg = RAS_Colour(c.s.textColor);
        p.bg = RAS_Colour(c.s.bkColor);
        p.orgX = c.s.brushOrg.x;
        p.orgY = c.s.brushOrg.y;
    }
    return p;
}

bool hasBrush(const DC_Context& c)
{
    const GDI_Brush* b = brushOf(c);
    return b && b->lb.lbStyle != BS_NULL;
}

// The pixel work, on the raster or as the vector device's shapes.
void paintRect(Target& g, const QRect& r, const RAS_Paint& p)
{
    if (g.mode == Mode::Vector)
        VEC_FillRect(g.v, r, p);
    else
        RAS_FillRect(g.t, r, p);
}

void paintPixel(Target& g, int x, int y, const RAS_Paint& p)
{
    if (g.mode == Mode::Vector)
        VEC_Pixel(g.v, x, y, p);
    else
        RAS_Pixel(g.t, x, y, p);
}

void paintLine(Target& g, QPoint a, QPoint b, const RAS_Paint& on, const RAS_Paint* gap,
               const std::vector<int>* style, int* phase)
{
    if (g.mode == Mode::Vector)
        VEC_CosmeticLine(g.v, a, b, on, gap, style, phase);
    else
        RAS_CosmeticLine(g.t, a, b, on, gap, style, phase);
}

void paintPolygons(Target& g, const std::vector<std::vector<QPointF>>& polys, bool winding, const RAS_Paint& p)
{
    if (g.mode == Mode::Vector)
        VEC_FillPolygons(g.v, polys, winding, p);
    else
        RAS_FillPolygons(g.t, polys, winding, p);
}

void paintWide(Target& g, const std::vector<QPoint>& pts, bool closed, int width, const RAS_Paint& p)
{
    if (g.mode == Mode::Vector)
        VEC_WideStroke(g.v, pts, closed, width, p);
    else
        RAS_WideStroke(g.t, pts, closed, width, p);
}

// Strokes a device polyline with the selected pen; one pattern runs along it.
void strokeDevice(Target& g, const std::vector<QPoint>& pts, bool closed, bool lastPixel)
{
    const LOGPEN& lp = penOf(*g.c);
    int width = penWidth(*g.c, lp);
    // The check for an empty list also protects the calls to back() below.
    if (width == 0 || pts.empty() || g.c->s.rop2 == R2_NOP)
        return;
    RAS_Paint on = solid(lp.lopnColor, g.c->s.rop2);
    // Styled pens have width 1 from penWidth(), so a wide stroke has no dashes. It also leaves the
    // running phase alone and ignores lastPixel.
    if (width > 1) {
        paintWide(g, pts, closed, width, on);
        return;
    }
    const std::vector<int>* style = RAS_StylePattern(lp.lopnStyle);
    RAS_Paint gap = solid(g.c->s.bkColor, g.c->s.rop2);
    // Gaps are painted in the background colour only for a styled pen in OPAQUE mode. Otherwise
    // the null pointer says that there is no gap paint.
    const RAS_Paint* gapPaint = style && g.c->s.bkMode == OPAQUE ? &gap : nullptr;
    // The phase lives in the context so that a dash pattern runs on through successive LineTo
    // calls. MoveToEx sets it back to 0, and strokeFresh() shields it from whole shapes.
    int* phase = &g.c->s.styleRun;
    for (size_t i = 1; i < pts.size(); i++)
        paintLine(g, pts[i - 1], pts[i], on, gapPaint, style, phase);
    if (closed && pts.size() > 1)
        paintLine(g, pts.back(), pts.front(), on, gapPaint, style, phase);
    // The end point is put down on its own, so even a line whose two ends are the same pixel
    // leaves a mark.
    if (lastPixel)
        paintPixel(g, pts.back().x(), pts.back().y(), on);
}

// Strokes with the pen's pattern starting afresh; the running phase is kept for later lines.
void strokeFresh(Target& g, const std::vector<QPoint>& pts, bool closed, bool lastPixel)
{
    int keep = g.c->s.styleRun;
    g.c->s.styleRun = 0;
    strokeDevice(g, pts, closed, lastPixel);
    g.c->s.styleRun = keep;
}

std::vector<QPoint> toDevice(const DC_State& s, const POINT* pts, int count)
{
    std::vector<QPoint> out;
    // The count must not be negative, as it would turn into a huge size here. Polyline and Polygon
    // reject counts below 2 first.
    out.reserve(count);
    for (int i = 0; i < count; i++) {
        POINT d = DC_ToDevice(s, pts[i]);
        out.emplace_back(d.x, d.y);
    }
    return out;
}

// Points and rectangle are stored in logical units, as the caller gave them. PatBlt and StretchBlt
// add further fields through log.back() straight afterwards, so the new entry has to be the last
// one in the log.
void record(Target& g, DC_RecordOp op, const POINT* pts, int count, const RECT* r = nullptr)
{
    DC_Record& rec = DC_Log(*g.c, op);
    if (pts)
        rec.points.assign(pts, pts + count);
    if (r)
        rec.rect = *r;
}

// Fills the device rectangle with the selected brush and an op.
void fillDevice(Target& g, const QRect& r, const GDI_Brush& b, int rop2)
{
    RAS_Paint p = brushPaint(*g.c, b);
    // The caller's operation replaces the one brushPaint() took from the context. FillRect and
    // FrameRect depend on this to copy the brush whatever the current drawing mode.
    p.rop2 = rop2;
    paintRect(g, r, p);
}

// The operation's truth table sits in bits 16 to 23: SRCCOPY, 0x00CC0020, gives 0xCC. Bit number
// 4P + 2S + D of that byte is the result for those pattern, source and destination bits.
int rop3Index(DWORD rop) { return (int)((rop >> 16) & 0xFF); }

// In this table the bits are set exactly where the source bit is 0, whatever pattern and
// destination are.
constexpr int ROP3_NOTSRCCOPY = 0x33;

// A blit on the vector device: the source pixels (a monochrome source in the
// text and background colours, NOTSRCCOPY inverted) as an image. Other raster
// operations are taken as SRCCOPY: on paper the picture is what shows.
void vectorImage(Target& g, const QImage& source, const QRect& from, const QRect& to, uint32_t fg, uint32_t bg,
                 bool mono, bool flipX, bool flipY, int index)
{
    // Only the part of the source that lies inside its image can be copied. The target is cut down
    // to match further below.
    QRect a = from.intersected(source.rect());
    if (a.isEmpty())
        return;
    QImage part = source.copy(a).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < part.height(); y++) {
        QRgb* line = (QRgb*)part.scanLine(y);
        for (int x = 0; x < part.width(); x++) {
            uint32_t p = line[x] & 0xFFFFFF;
            // The monochrome colours are applied before the inversion, so NOTSRCCOPY inverts the
            // text and background colours themselves.
            if (mono)
                p = p == 0xFFFFFF ? bg : fg;
            if (index == ROP3_NOTSRCCOPY)
                p = ~p & 0xFFFFFF;
            line[x] = 0xFF000000 | p;
        }
    }
    if (flipX || flipY)
        part = part.mirrored(flipX, flipY);
    // The part of the target the clipped source covers.
    QRect target = to;
    // The clipped source is mapped to its share of the target. With a source 100 wide of which
    // columns 0 to 49 exist and a target starting at 10 and 200 wide, the edges 0 and 50 map to 10
    // and 110, giving columns 10 to 109. The + 1 and - 1 are there because QRect's right and
    // bottom are inclusive, and the 64-bit product avoids overflow.
    if (a != from && from.width() > 0 && from.height() > 0) {
        auto scaleX = [&](int v) { return to.left() + (int)((int64_t)(v - from.left()) * to.width() / from.width()); };
        auto scaleY = [&](int v) { return to.top() + (int)((int64_t)(v - from.top()) * to.height() / from.height()); };
        target = QRect(QPoint(scaleX(a.left()), scaleY(a.top())), QPoint(scaleX(a.right() + 1) - 1, scaleY(a.bottom() + 1) - 1));
    }
    VEC_Image(g.v, part, target);
}
// Compares the results for source 1 with those for source 0. For SRCCOPY, 0xCC, that is 0x33
// against 0, so the source matters; for PATCOPY, 0xF0, it is 0x30 against 0x30, so it does not.
bool ropUsesSource(int index) { return ((index >> 2) & 0x33) != (index & 0x33); }
// The high four bits are the results for pattern 1 and the low four those for pattern 0. PATCOPY,
// 0xF0, differs; DSTINVERT, 0x55, has 5 in both and needs no brush.
bool ropUsesPattern(int index) { return ((index >> 4) & 0x0F) != (index & 0x0F); }

}  // namespace

// Packs the old position into two 16-bit halves. A return of 0 can mean failure or an old position
// of (0, 0); MoveToEx tells the two apart.
DWORD MoveTo(HDC dc, int x, int y)
{
    POINT old;
    if (!MoveToEx(dc, x, y, &old))
        return 0;
    return (DWORD)MAKELONG((WORD)old.x, (WORD)old.y);
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* old)
{
    DC_Context* c = DC_Get(dc);
    if (!c)
        return FALSE;
    if (old)
        *old = c->s.pos;
    // The position is kept in logical units and converted when a line is drawn, so a change of
    // mapping in between also shifts where that line starts.
    c->s.pos = POINT{x, y};
    c->s.styleRun = 0;
    // A metafile context gets nothing here, because MF_Line is given both ends of each line later.
    if (c->kind == DCK_RECORD) {
        DC_Record& rec = DC_Log(*c, DCR_MOVETO);
        rec.points = {POINT{x, y}};
    }
    return TRUE;
}

DWORD GetCurrentPosition(HDC dc)
{
    DC_Context* c = DC_Get(dc);
    return c ? (DWORD)MAKELONG((WORD)c->s.pos.x, (WORD)c->s.pos.y) : 0;
}

BOOL LineTo(HDC dc, int x, int y)
{
    Target g = open(dc);
    if (g.mode == Mode::Fail)
        return FALSE;
    POINT from = g.c->s.pos, to{x, y};
    if (g.mode == Mode::Record) {
        POINT pts[2] = {from, to};
        record(g, DCR_LINETO, pts, 2);
    } else if (g.mode == Mode::Metafile) {
        MF_Line(*g.c, from, to);
    } else if (paints(g)) {
        POINT pts[2] = {from, to};
        // This calls strokeDevice() directly, not strokeFresh(), so dashes continue from one
        // LineTo to the next.
        strokeDevice(g, toDevice(g.c->s, pts, 2), false, false);
    }
    // The position moves on even where nothing is painted, so a context in Skip mode still tracks
    // it for GetCurrentPosition.
    g.c->s.pos = to;
    close(g);
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* pts, int count)
{
    // Unlike LineTo, this neither reads nor moves the current position.
    if (!pts || count < 2)
        return FALSE;
    Target g = open(dc);
    if (g.mode == Mode::Record)
        record(g, DCR_POLYLINE, pts, count);
    else if (g.mode == Mode::Metafile)
        MF_Points(*g.c, META_POLYLINE, pts, count);
    else if (paints(g)) {
        strokeFresh(g, toDevice(g.c->s, pts, count), false, false);
    }
    close(g);
    return result(g);
}

BOOL Polygon(HDC dc, const POINT* pts, int count)
{
    if (!pts || count < 2)
        return FALSE;
    Target g = open(dc);
    if (g.mode == Mode::Record)
        record(g, DCR_POLYGON, pts, count);
    else if (g.mode == Mode::Metafile)
        MF_Points(*g.c, META_POLYGON, pts, count);
    else if (paints(g)) {
        std::vector<QPoint> d = toDevice(g.c->s, pts, count);
        // The fill goes down before the outline, so the pen ends up on top. Two points enclose no
        // area and get only the stroke.
        if (hasBrush(*g.c) && count >= 3 && g.c->s.rop2 != R2_NOP) {
            std::vector<QPointF> poly(d.begin(), d.end());
            paintPolygons(g, {poly}, g.c->s.polyFillMode == WINDING, brushPaint(*g.c, *brushOf(*g.c)));
        }
        // The closing edge from the last point to the first is added by the stroke, so callers
        // need not repeat the first point.
        strokeFresh(g, d, true, false);
    }
    close(g);
    return result(g);
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    Target g = open(dc);
    if (g.mode == Mode::Record) {
        RECT r{left, top, right, bottom};
        record(g, DCR_RECTANGLE, nullptr, 0, &r);
    } else if (g.mode == Mode::Metafile) {
        MF_Shape(*g.c, META_RECTANGLE, RECT{left, top, right, bottom});
    } else if (paints(g) && g.c->s.rop2 != R2_NOP) {
        QRect r = DC_RectToDevice(g.c->s, left, top, right, bottom);
        const LOGPEN& lp = penOf(*g.c);
        int w = penWidth(*g.c, lp);
        // The path moves in by half the pen so that the band stays within the given rectangle.
        // With a pen 4 wide, edges 10 and 29 become 12 and 27. A rectangle too small for this
        // turns empty and nothing is drawn.
        if (lp.lopnStyle == PS_INSIDEFRAME && w > 1)
            r = r.adjusted(w / 2, w / 2, -(w / 2), -(w / 2));
        if (r.width() > 0 && r.height() > 0) {
            if (hasBrush(*g.c)) {
                // The interior inside the pen's band.
                int in0 = (w + 1) / 2, in1 = w / 2;
                // The fill keeps clear of the frame, which matters for operations such as
                // R2_XORPEN where a pixel painted twice changes twice. With a 1-pixel pen on
                // columns 10 to 29, in0 is 1 and in1 is 0, so the fill covers 11 to 28. Without a
                // pen it covers the whole rectangle.
                QRect inner = r;
                if (w > 0)
                    inner = QRect(QPoint(r.left() + in0, r.top() + in0),
                                  QPoint(r.right() - in1 - 1, r.bottom() - in1 - 1));
                if (!inner.isEmpty())
                    fillDevice(g, inner, *brushOf(*g.c), g.c->s.rop2);
            }
            if (w > 0) {
                std::vector<QPoint> frame{QPoint(r.left(), r.top()), QPoint(r.right(), r.top()),
                                          QPoint(r.right(), r.bottom()), QPoint(r.left(), r.bottom())};
                // A rectangle one pixel thick would have its outline run there and back over the
                // same pixels, which an inverting operation would undo. It is drawn instead as one
                // open line between opposite corners, with its last pixel.
                if (r.width() == 1 || r.height() == 1) {
                    std::vector<QPoint> line{frame[0], frame[2]};
                    strokeFresh(g, line, false, true);
                } else {
                    strokeFresh(g, frame, true, false);
                }
            }
        }
    }
    close(g);
    return result(g);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    Target g = open(dc);
    if (g.mode == Mode::Record) {
        RECT r{left, top, right, bottom};
        record(g, DCR_ELLIPSE, nullptr, 0, &r);
    } else if (g.mode == Mode::Metafile) {
        MF_Shape(*g.c, META_ELLIPSE, RECT{left, top, right, bottom});
    } else if (paints(g) && g.c->s.rop2 != R2_NOP) {
        QRect r = DC_RectToDevice(g.c->s, left, top, right, bottom);
        if (r.width() > 0 && r.height() > 0) {
            if (hasBrush(*g.c)) {
                QPainterPath path;
                // The fill spans the full width and height as areas, while the outline below runs
                // through pixel positions and is one less each way. From 10 with width 20, the
                // fill reaches the edge at 30 and the outline ends on pixel 29.
                path.addEllipse(QRectF(r.left(), r.top(), r.width(), r.height()));
                std::vector<std::vector<QPointF>> polys;
                for (const QPolygonF& p : path.toFillPolygons())
                    polys.emplace_back(p.begin(), p.end());
                paintPolygons(g, polys, true, brushPaint(*g.c, *brushOf(*g.c)));
            }
            const LOGPEN& lp = penOf(*g.c);
            int w = penWidth(*g.c, lp);
            if (w > 0) {
                QPainterPath outline;
                outline.addEllipse(QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1));
                std::vector<QPoint> pts;
                // The flattened curve has many points that round to the same pixel. Dropping
                // successive repeats avoids zero-length segments in the stroke.
                for (const QPolygonF& p : outline.toSubpathPolygons())
                    for (const QPointF& q : p)
                        if (pts.empty() || pts.back() != q.toPoint())
                            pts.push_back(q.toPoint());
                strokeFresh(g, pts, true, false);
            }
        }
    }
    close(g);
    return result(g);
}

namespace {

// Fills (DCR_FILLRECT) or frames (DCR_FRAMERECT) a rectangle with a given brush
// rather than the selected one.
int brushRect(HDC dc, const RECT* r, HBRUSH brush, DC_RecordOp op)
{
    // Rectangle and brush are checked before the context is opened, so a stale brush returns 0 in
    // every mode. A null brush is valid: it paints nothing and counts as success.
    GDI_Object* b = GDI_GetTyped(brush, OBJ_BRUSH);
    if (!r || !b)
        return 0;
    Target g = open(dc);
    if (g.mode == Mode::Record) {
        // The log entry is made with this brush standing in as the selected one, since record()
        // has no parameter for it. The caller's selection must be put back afterwards.
        HBRUSH keep = g.c->s.brush;
        g.c->s.brush = brush;
        record(g, op, nullptr, 0, r);
        g.c->s.brush = keep;
    } else if (g.mode == Mode::Metafile) {
        if (b->brush.lb.lbStyle != BS_NULL)
            MF_BrushRect(*g.c, *r, brush, op == DCR_FRAMERECT);
    } else if (paints(g) && b->brush.lb.lbStyle != BS_NULL) {
        QRect d = DC_RectToDevice(g.c->s, r->left, r->top, r->right, r->bottom);
        if (op == DCR_FILLRECT) {
            fillDevice(g, d, b->brush, R2_COPYPEN);
        } else if (!d.isEmpty()) {
            // The frame is one device pixel thick under any mapping. The corners are covered
            // twice, which does no harm because the operation is a plain copy.
            fillDevice(g, QRect(d.left(), d.top(), d.width(), 1), b->brush, R2_COPYPEN);
            fillDevice(g, QRect(d.left(), d.bottom(), d.width(), 1), b->brush, R2_COPYPEN);
            fillDevice(g, QRect(d.left(), d.top(), 1, d.height()), b->brush, R2_COPYPEN);
            fillDevice(g, QRect(d.right(), d.top(), 1, d.height()), b->brush, R2_COPYPEN);
        }
    }
    close(g);
    return result(g);
}

}  // namespace

int FillRect(HDC dc, const RECT* r, HBRUSH brush) { return brushRect(dc, r, brush, DCR_FILLRECT); }

int FrameRect(HDC dc, const RECT* r, HBRUSH brush) { return brushRect(dc, r, brush, DCR_FRAMERECT); }

void InvertRect(HDC dc, const RECT* r)
{
    if (!r)
        return;
    Target g = open(dc);
    if (g.mode == Mode::Record)
        record(g, DCR_INVERTRECT, nullptr, 0, r);
    else if (g.mode == Mode::Metafile)
        MF_PatBlt(*g.c, r->left, r->top, r->right - r->left, r->bottom - r->top, DSTINVERT);
    else if (paints(g)) {
        RAS_Paint p;
        // R2_NOT depends only on the destination, so no colour is set, and a second call with the
        // same rectangle restores the pixels.
        p.rop2 = R2_NOT;
        paintRect(g, DC_RectToDevice(g.c->s, r->left, r->top, r->right, r->bottom), p);
    }
    close(g);
}

void DrawFocusRect(HDC dc, const RECT* r)
{
    if (!r)
        return;
    Target g = open(dc);
    if (g.mode == Mode::Record)
        record(g, DCR_FRAMERECT, nullptr, 0, r);
    else if (g.mode == Mode::Draw) {
        // Inverting feedback: the vector device keeps none.
        QRect d = DC_RectToDevice(g.c->s, r->left, r->top, r->right, r->bottom);
        // XOR with white inverts a pixel, so drawing the same rectangle again removes it. This
        // holds only if no pixel is touched twice within one call, hence the tests below for equal
        // edges.
        RAS_Paint p = solid(RGB(255, 255, 255), R2_XORPEN);
        for (int x = d.left(); x <= d.right(); x++) {
            // Every second pixel is chosen by the parity of x + y in device coordinates, so the
            // dots carry on around the corners. With top 4 and left 10, the top row gets 10, 12,
            // 14 and so on.
            if (((x + d.top()) & 1) == 0)
                RAS_Pixel(g.t, x, d.top(), p);
            if (d.bottom() != d.top() && ((x + d.bottom()) & 1) == 0)
                RAS_Pixel(g.t, x, d.bottom(), p);
        }
        // The corners belong to the horizontal edges, so the sides start one pixel below the top
        // and stop before the bottom.
        for (int y = d.top() + 1; y < d.bottom(); y++) {
            if (((d.left() + y) & 1) == 0)
                RAS_Pixel(g.t, d.left(), y, p);
            if (d.right() != d.left() && ((d.right() + y) & 1) == 0)
                RAS_Pixel(g.t, d.right(), y, p);
        }
    }
    close(g);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour)
{
    Target g = open(dc);
    if (g.mode == Mode::Record) {
        POINT p{x, y};
        DC_Record& rec = DC_Log(*g.c, DCR_SETPIXEL);
        rec.points = {p};
        // The entry's text colour field carries the pixel's colour.
        rec.textColor = colour;
        return colour;
    }
    if (g.mode == Mode::Metafile) {
        MF_Pixel(*g.c, x, y, colour);
        return colour & 0xFFFFFF;
    }
    // Here Skip counts as failure too, unlike in the calls that end with result().
    if (!paints(g))
        return CLR_INVALID;
    POINT d = DC_ToDevice(g.c->s, POINT{x, y});
    // The vector device has no image, so the limits come from its picture's size in pixels.
    QRect area = g.mode == Mode::Vector ? QRect(0, 0, g.v.picture->pixels.cx, g.v.picture->pixels.cy)
                                        : g.t.image->rect();
    if (!area.contains(d.x, d.y))
        return CLR_INVALID;
    paintPixel(g, d.x, d.y, solid(colour, R2_COPYPEN));
    close(g);
    return colour & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    DC_Context* c = DC_Get(dc);
    if (!c)
        return CLR_INVALID;
    // Reads the context's image directly without opening a target. A context without an image, or
    // a point outside it, gives CLR_INVALID.
    QImage* img = DC_Image(*c);
    POINT d = DC_ToDevice(c->s, POINT{x, y});
    if (!img || !img->rect().contains(d.x, d.y))
        return CLR_INVALID;
    return RAS_ColourRef(img->pixel(d.x, d.y));
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    int index = rop3Index(rop);
    // There is no source context here, so an operation whose result depends on one is refused
    // before anything is opened.
    if (ropUsesSource(index))
        return FALSE;
    Target g = open(dc);
    if (g.mode == Mode::Record) {
        RECT r{x, y, x + width, y + height};
        record(g, DCR_PATBLT, nullptr, 0, &r);
        g.c->log.back().rop = rop;
    } else if (g.mode == Mode::Metafile) {
        MF_PatBlt(*g.c, x, y, width, height, rop);
    } else if (paints(g)) {
        QRect d = DC_RectToDevice(g.c->s, x, y, x + width, y + height);
        RAS_Paint p;
        if (ropUsesPattern(index)) {
            const GDI_Brush* b = brushOf(*g.c);
            // The low half of the table, the results for pattern 0, is copied to the high half.
            // PATINVERT, 0x5A, becomes 0xAA and leaves the destination as it is; PATCOPY, 0xF0,
            // becomes 0 and gives black.
            if (!b || b->lb.lbStyle == BS_NULL)
                index = (index & 0x0F) | ((index & 0x0F) << 4);   // a null brush leaves P at 0
            else
                p = brushPaint(*g.c, *b);
        }
        p.rop3 = index;
        paintRect(g, d, p);
    }
    close(g);
    return result(g);
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop)
{
    DC_Context* s = DC_Get(src);
    // Without a valid source this can still succeed if the operation needs none; PatBlt makes that
    // decision.
    if (!s)
        return PatBlt(dst, x, y, width, height, rop);
    // Same logical size in both contexts.
    return StretchBlt(dst, x, y, width, height, src, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int swidth,
                int sheight, DWORD rop)
{
    int index = rop3Index(rop);
    // The source handle is not even looked at for such operations, so it may be null.
    if (!ropUsesSource(index))
        return PatBlt(dst, x, y, width, height, rop);
    DC_Context* sc = DC_Get(src);
    Target g = open(dst);
    if (!sc || g.mode == Mode::Fail)
        return FALSE;
    if (g.mode == Mode::Record) {
        RECT r{x, y, x + width, y + height};
        record(g, DCR_BITBLT, nullptr, 0, &r);
        g.c->log.back().rop = rop;
        // The source rectangle is kept as two corners in the source's logical units. Negative
        // extents survive, so a mirrored blit can still be recognised.
        g.c->log.back().points = {POINT{sx, sy}, POINT{sx + swidth, sy + sheight}};
        return TRUE;
    }
    if (g.mode == Mode::Skip)
        return TRUE;
    QImage* simg = DC_Image(*sc);
    if (!simg)
        return FALSE;
    // A monochrome source takes the destination's text (0) and background (1) colours.
    GDI_Object* sb = GDI_GetTyped(sc->bitmap, OBJ_BITMAP);
    // The bitmap counts as monochrome only if its own image is the one being read, hence the
    // comparison of addresses.
    bool mono = sb && sb->bitmap.mono && &sb->bitmap.image == simg;
    if (g.mode == Mode::Metafile) {
        MF_Image(*g.c, x, y, width, height, *simg, DC_RectToDevice(sc->s, sx, sy, sx + swidth, sy + sheight),
                 mono, rop);
        return TRUE;
    }
    uint32_t fg = RAS_Colour(g.c->s.textColor) & 0xFFFFFF, bg = RAS_Colour(g.c->s.bkColor) & 0xFFFFFF;
    QRect d = DC_RectToDevice(g.c->s, x, y, x + width, y + height);
    QRect sr = DC_RectToDevice(sc->s, sx, sy, sx + swidth, sy + sheight);
    // Leaving here also keeps the divisions by the target's width and height below from meeting 0.
    if (d.isEmpty() || sr.isEmpty())
        return TRUE;
    // Mirroring depends on the signs differing: -50 onto 50 flips, while -50 onto -50 does not.
    bool flipX = (width < 0) != (swidth < 0), flipY = (height < 0) != (sheight < 0);
    if (g.mode == Mode::Vector) {
        vectorImage(g, *simg, sr, d, mono ? fg : 0, mono ? bg : 0, mono, flipX, flipY, index);
        return TRUE;
    }
    const GDI_Brush* b = brushOf(*g.c);
    RAS_Paint pat;
    if (b && b->lb.lbStyle != BS_NULL)
        pat = brushPaint(*g.c, *b);
    QRect bounds = g.t.image->rect();
    for (int dy = d.top(); dy <= d.bottom(); dy++) {
        if (dy < 0 || dy >= bounds.height())
            continue;
        // Picks the nearest source row by proportion. With 10 source rows on 20 target rows,
        // offset 7 takes row 3, counted from the bottom when flipped. The offset is measured from
        // the unclipped top, so cutting rows off does not shift the picture.
        int oy = (int)((int64_t)(dy - d.top()) * sr.height() / d.height());
        int syy = flipY ? sr.bottom() - oy : sr.top() + oy;
        // Target pixels whose source lies outside the image are left unchanged, for rows here and
        // for columns below.
        if (syy < 0 || syy >= simg->height())
            continue;
        const QRgb* sline = (const QRgb*)simg->constScanLine(syy);
        for (int dx = d.left(); dx <= d.right(); dx++) {
            int ox = (int)((int64_t)(dx - d.left()) * sr.width() / d.width());
            int sxx = flipX ? sr.right() - ox : sr.left() + ox;
            if (sxx < 0 || sxx >= simg->width())
                continue;
            uint32_t sp = sline[sxx] & 0xFFFFFF;
            if (mono)
                sp = sp == 0xFFFFFF ? bg : fg;
            uint32_t p = 0;
            if (pat.pattern) {
                // The second % 8 is needed because C++ remainders keep the sign: row 2 with origin
                // 5 gives -3, which becomes 5.
                int row = ((dy - pat.orgY) % 8 + 8) % 8, col = ((dx - pat.orgX) % 8 + 8) % 8;
                // A set bit takes the background colour and a clear bit the text colour, matching
                // CreatePatternBrush, which sets bits for light pixels.
                p = (pat.rows[row] & (0x80 >> col)) ? pat.bg : pat.fg;
            } else {
                p = pat.color;
            }
            if (!bounds.contains(dx, dy))
                continue;
            // The clip is the union of its rectangles in device pixels. A context marked as
            // clipped with an empty list shows nothing.
            bool visible = !g.t.clipped;
            if (g.t.clipped)
                for (const QRect& q : *g.t.clip)
                    if (q.contains(dx, dy)) {
                        visible = true;
                        break;
                    }
            if (!visible)
                continue;
            QRgb* dline = (QRgb*)g.t.image->scanLine(dy);
            dline[dx] = 0xFF000000 | RAS_Rop3(index, p & 0xFFFFFF, sp, dline[dx] & 0xFFFFFF);
        }
    }
    // This loop bypasses the raster helpers, so the changed area is entered by hand. It ignores
    // the clip and may be larger than what was written.
    g.t.drawn = g.t.drawn.united(d.intersected(bounds));
    close(g);
    return TRUE;
}
