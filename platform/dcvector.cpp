// The vector device's shapes, made from the device geometry of the drawing calls.
#include "platform/dcvector.h"

#include <algorithm>
#include <cmath>

namespace {

// The two sets of codes overlap in range, so a code means nothing until it is known whether it is
// a binary or a ternary one.
constexpr int ROP2_BLACK = 1, ROP2_NOTCOPYPEN = 4, ROP2_COPYPEN = 13, ROP2_WHITE = 16;
constexpr int ROP3_BLACKNESS = 0x00, ROP3_PATCOPY = 0xF0, ROP3_WHITENESS = 0xFF;
constexpr size_t MERGE_LIMIT = 4000;   // path elements one stroke item takes before a new one starts

// What a raster operation leaves on white paper, as a paint; false when it
// changes nothing or depends on what is underneath (feedback drawing).
bool paperPaint(const RAS_Paint& in, RAS_Paint* out)
{
    *out = in;
    // A rop3 of 0 or more takes precedence over rop2; a negative one means that the binary code
    // decides.
    int op = in.rop3 >= 0 ? in.rop3 : in.rop2;
    bool ternary = in.rop3 >= 0;
    if ((ternary && op == ROP3_PATCOPY) || (!ternary && op == ROP2_COPYPEN))
        return true;
    // From here on the results are flat colours. *out has already been changed when false is
    // returned, so callers must use it after true alone.
    out->pattern = false;
    if ((ternary && op == ROP3_BLACKNESS) || (!ternary && op == ROP2_BLACK)) {
        out->color = qRgb(0, 0, 0);
        return true;
    }
    if ((ternary && op == ROP3_WHITENESS) || (!ternary && op == ROP2_WHITE)) {
        out->color = qRgb(255, 255, 255);
        return true;
    }
    // The inverse is taken channel by channel: (255, 0, 64) becomes (0, 255, 191). A patterned
    // paint is refused here.
    if (!ternary && op == ROP2_NOTCOPYPEN && !in.pattern) {
        out->color = qRgb(255 - qRed(in.color), 255 - qGreen(in.color), 255 - qBlue(in.color));
        return true;
    }
    return false;
}

// The clip of the next item: -1 unclipped, -2 when nothing is visible.
int clipIndex(VEC_Target& t, const QRect& extra = QRect())
{
    // The clip list is built by value, since the target's list belongs to the caller and may
    // change after the item is stored.
    std::vector<QRect> clip;
    if (t.clipped) {
        // Clipping in force with no rectangles hides everything, which is not the same as being
        // unclipped.
        if (!t.clip || t.clip->empty())
            return -2;
        clip = *t.clip;
    }
    if (!extra.isEmpty()) {
        if (!t.clipped) {
            clip.push_back(extra);
        } else {
            // Each clip rectangle is cut down to the extra one, and pieces that miss it drop out.
            // If none is left, the item is not drawn.
            std::vector<QRect> narrowed;
            for (const QRect& q : clip)
                if (QRect i = q.intersected(extra); !i.isEmpty())
                    narrowed.push_back(i);
            clip = narrowed;
        }
        if (clip.empty())
            return -2;
    } else if (!t.clipped) {
        return -1;
    }
    std::vector<std::vector<QRect>>& all = t.picture->clips;
    // A new list is compared with the latest one alone. A run of items under one clip shares an
    // index, while clips A, B, A make three entries.
    if (!all.empty() && all.back() == clip)
        return (int)all.size() - 1;
    all.push_back(clip);
    return (int)all.size() - 1;
}

// The pointer leads into the items vector, so it must not be used after another item is added.
VEC_Item* newItem(VEC_Target& t, VEC_Kind kind, int clip)
{
    t.picture->items.emplace_back();
    VEC_Item& item = t.picture->items.back();
    item.kind = kind;
    item.clip = clip;
    return &item;
}

// The pattern fields are copied for a patterned paint and otherwise keep the item's defaults.
void setPaint(VEC_Item* item, const RAS_Paint& p)
{
    item->color = p.color;
    item->pattern = p.pattern;
    if (p.pattern) {
        std::copy(p.rows, p.rows + 8, item->rows);
        item->fg = p.fg;
        item->bg = p.bg;
        item->orgX = p.orgX;
        item->orgY = p.orgY;
    }
}

// A stroke item for a solid one-pixel line in this colour: the last one when
// it can take more, else a new one.
VEC_Item* solidStroke(VEC_Target& t, int clip, QRgb colour)
{
    // Looking at the last item alone keeps the painting order: joining an earlier stroke would
    // move the line beneath shapes drawn since. Each line adds a move and a line element, so an
    // item fills up after 2000 lines.
    std::vector<VEC_Item>& items = t.picture->items;
    if (!items.empty()) {
        VEC_Item& last = items.back();
        if (last.kind == VEC_STROKE && last.clip == clip && last.color == colour && last.width == 1 &&
            !last.round && last.dashes.empty() && (size_t)last.path.elementCount() < MERGE_LIMIT)
            return &last;
    }
    VEC_Item* item = newItem(t, VEC_STROKE, clip);
    item->color = colour;
    return item;
}

}  // namespace

void VEC_FillRect(VEC_Target& t, const QRect& r, const RAS_Paint& p)
{
    RAS_Paint paint;
    if (r.isEmpty() || !paperPaint(p, &paint))
        return;
    // The clip is looked up after the paint test, so a shape that leaves no mark adds no clip list
    // either.
    int clip = clipIndex(t);
    if (clip == -2)
        return;
    VEC_Item* item = newItem(t, VEC_AREA, clip);
    // The path stays empty, which is how the painters tell a rectangle from a polygon.
    item->rect = QRectF(r.left(), r.top(), r.width(), r.height());
    setPaint(item, paint);
}

void VEC_Pixel(VEC_Target& t, int x, int y, const RAS_Paint& p) { VEC_FillRect(t, QRect(x, y, 1, 1), p); }

void VEC_CosmeticLine(VEC_Target& t, QPoint a, QPoint b, const RAS_Paint& on, const RAS_Paint* gap,
                      const std::vector<int>* style, int* phase)
{
    // The longer axis sets the number of pixels: from (0, 0) to (5, 2) there are 5 steps.
    int dx = b.x() - a.x(), dy = b.y() - a.y();
    int steps = std::max(std::abs(dx), std::abs(dy));
    int total = 0;
    if (style)
        for (int v : *style)
            total += v;
    int startPhase = phase ? *phase : 0;
    // The phase moves on before the paint and clip tests, so a segment that draws nothing still
    // keeps the pattern in step for the next one.
    if (style && total > 0 && phase)
        *phase += steps;
    RAS_Paint paint;
    // This must come before the divisions by steps below.
    if (steps == 0 || !paperPaint(on, &paint))
        return;
    int clip = clipIndex(t);
    if (clip == -2)
        return;
    // From the first pixel's edge to the last point's edge along the major axis,
    // through the pixel centres.
    double ux = (double)dx / steps, uy = (double)dy / steps;
    // Both ends are moved back half a step. From (10, 5) to (14, 5) the stroke runs from x 10 to
    // 14 at y 5.5 and covers pixels 10 to 13; from (14, 5) to (10, 5) it runs from 15 to 11 and
    // covers 14 down to 11.
    QPointF from(a.x() + 0.5 - 0.5 * ux, a.y() + 0.5 - 0.5 * uy);
    QPointF to(b.x() + 0.5 - 0.5 * ux, b.y() + 0.5 - 0.5 * uy);
    // A style whose lengths add up to nothing is drawn solid, which also keeps the modulo below
    // from dividing by zero.
    if (!style || total <= 0) {
        VEC_Item* item = solidStroke(t, clip, paint.color);
        item->path.moveTo(from);
        item->path.lineTo(to);
        return;
    }
    // A pattern counted in pixels along the major axis, stretched along the line.
    double stretch = std::hypot((double)dx, (double)dy) / steps;
    // The gaps are coloured by a solid line laid beneath the dashed one. Without a gap paint they
    // stay open. The under item is finished before newItem, which may move the items in memory.
    RAS_Paint gapPaint;
    if (gap && paperPaint(*gap, &gapPaint)) {
        VEC_Item* under = solidStroke(t, clip, gapPaint.color);
        under->path.moveTo(from);
        under->path.lineTo(to);
    }
    VEC_Item* item = newItem(t, VEC_STROKE, clip);
    item->color = paint.color;
    item->path.moveTo(from);
    item->path.lineTo(to);
    for (int v : *style)
        item->dashes.push_back(v * stretch);
    // Uses the phase from before this segment: 10 in a pattern of 8 starts 2 pixels in.
    item->dashOffset = (startPhase % total) * stretch;
}

void VEC_FillPolygons(VEC_Target& t, const std::vector<std::vector<QPointF>>& polys, bool winding,
                      const RAS_Paint& p)
{
    RAS_Paint paint;
    if (!paperPaint(p, &paint))
        return;
    // All polygons go into one path, so the fill rule also settles areas where one polygon
    // overlaps another.
    QPainterPath path;
    path.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const std::vector<QPointF>& poly : polys) {
        // Fewer than three points enclose no area.
        if (poly.size() < 3)
            continue;
        path.moveTo(poly[0]);
        for (size_t i = 1; i < poly.size(); i++)
            path.lineTo(poly[i]);
        path.closeSubpath();
    }
    if (path.isEmpty())
        return;
    int clip = clipIndex(t);
    if (clip == -2)
        return;
    VEC_Item* item = newItem(t, VEC_AREA, clip);
    item->path = path;
    setPaint(item, paint);
}

void VEC_WideStroke(VEC_Target& t, const std::vector<QPoint>& pts, bool closed, int width, const RAS_Paint& p)
{
    RAS_Paint paint;
    if (pts.empty() || !paperPaint(p, &paint))
        return;
    int clip = clipIndex(t);
    if (clip == -2)
        return;
    // A single point, or points that all coincide, give a path without length, which is why they
    // are drawn as a filled circle instead of a stroke.
    QPainterPath path = RAS_CentrePath(pts, closed);
    if (pts.size() == 1 || path.length() == 0) {
        // A dot: a round blob of the pen's width.
        VEC_Item* dot = newItem(t, VEC_AREA, clip);
        // For width 6 at pixel (10, 10) this is a circle of radius 3 around (10.5, 10.5).
        dot->path.addEllipse(QPointF(pts[0].x() + 0.5, pts[0].y() + 0.5), width / 2.0, width / 2.0);
        setPaint(dot, paint);
        // Strokes carry a flat colour and no pattern, so the dot is made to match them.
        dot->pattern = false;
        return;
    }
    VEC_Item* item = newItem(t, VEC_STROKE, clip);
    item->path = path;
    item->color = paint.color;
    item->width = width;
    item->round = true;
}

void VEC_Text(VEC_Target& t, const char* text, int count, const std::vector<double>& xs, double baseline,
              const LOGFONT& font, double pixelsPerUnit, COLORREF colour, const QRect& extraClip)
{
    // Every character needs its own x; positions beyond count are ignored.
    if (count <= 0 || (int)xs.size() < count)
        return;
    int clip = clipIndex(t, extraClip);
    if (clip == -2)
        return;
    VEC_Item* item = newItem(t, VEC_TEXT, clip);
    // Copied by length, so the text needs no terminator.
    item->text.assign(text, (size_t)count);
    item->xs.assign(xs.begin(), xs.begin() + count);
    item->baseline = baseline;
    item->font = font;
    item->pixelsPerUnit = pixelsPerUnit;
    item->color = RAS_Colour(colour);
}

void VEC_Image(VEC_Target& t, const QImage& image, const QRect& target)
{
    if (image.isNull() || target.isEmpty())
        return;
    int clip = clipIndex(t);
    if (clip == -2)
        return;
    VEC_Item* item = newItem(t, VEC_IMAGE, clip);
    item->image = image;
    // Built from width and height because QRect's right() and bottom() name the last pixel inside,
    // one short of the edge.
    item->rect = QRectF(target.left(), target.top(), target.width(), target.height());
}
