// Pixel work of the device contexts on RGB32 images.
#include "platform/dcraster.h"
#include "platform/linewalk.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace {

// Has to hold before writeSpan is called, which takes the scan line without a test of its own.
bool rowVisible(const RAS_Target& t, int y)
{
    return t.image && y >= 0 && y < t.image->height();
}

uint32_t patternPixel(const RAS_Paint& p, int x, int y)
{
    if (!p.pattern)
        return p.color;
    // The second modulo keeps the index in 0..7 left of or above the origin too: a distance of -3
    // gives (-3 + 8) % 8 = 5.
    int row = ((y - p.orgY) % 8 + 8) % 8;
    int col = ((x - p.orgX) % 8 + 8) % 8;
    return (p.rows[row] & (0x80 >> col)) ? p.bg : p.fg;
}

void writeSpan(RAS_Target& t, int y, int x0, int x1, const RAS_Paint& p)
{
    // Cut to the image here, so callers may pass columns that lie outside it.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, t.image->width());
    if (x0 >= x1)
        return;
    QRgb* line = (QRgb*)t.image->scanLine(y);
    // A plain copy of one colour does not depend on the old pixel, so the raster operation is
    // skipped.
    if (p.rop3 < 0 && p.rop2 == 13 && !p.pattern) {
        QRgb c = 0xFF000000 | p.color;
        for (int x = x0; x < x1; x++)
            line[x] = c;
    } else {
        for (int x = x0; x < x1; x++) {
            uint32_t pen = patternPixel(p, x, y) & 0xFFFFFF;
            uint32_t d = line[x] & 0xFFFFFF;
            // A ternary index of 0 or more takes precedence over rop2; with no source its input is
            // 0.
            uint32_t r = p.rop3 >= 0 ? RAS_Rop3(p.rop3, pen, 0, d) : RAS_Rop2(p.rop2, pen, d);
            line[x] = 0xFF000000 | r;
        }
    }
    // A bounding rectangle of the spans, so it can also cover pixels that were not touched.
    t.drawn = t.drawn.united(QRect(x0, y, x1 - x0, 1));
}

}  // namespace

QRgb RAS_Colour(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

COLORREF RAS_ColourRef(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }

uint32_t RAS_Rop2(int rop2, uint32_t pen, uint32_t dst)
{
    // Operation numbers start at 1; less 1, the four bits say for which pen and destination bits
    // the result is 1. For 13 the table is 12 = 8 + 4, which gives the pen; for 7 it is 6 = 4 + 2,
    // which is XOR.
    int table = rop2 - 1;
    uint32_t r = 0;
    if (table & 1) r |= ~pen & ~dst;
    if (table & 2) r |= ~pen & dst;
    if (table & 4) r |= pen & ~dst;
    if (table & 8) r |= pen & dst;
    return r & 0xFFFFFF;
}

uint32_t RAS_Rop3(int index, uint32_t pat, uint32_t src, uint32_t dst)
{
    uint32_t r = 0;
    for (int i = 0; i < 8; i++) {
        if (!(index & (1 << i)))
            continue;
        // Bit i of the index covers one combination: 4 stands for the pattern, 2 for the source, 1
        // for the destination. Index F0 (hex) has bits 4 to 7 set, which add up to the pattern
        // alone.
        uint32_t term = (i & 4 ? pat : ~pat) & (i & 2 ? src : ~src) & (i & 1 ? dst : ~dst);
        r |= term;
    }
    return r & 0xFFFFFF;
}

void RAS_Span(RAS_Target& t, int y, int x0, int x1, const RAS_Paint& p)
{
    if (x0 >= x1 || !rowVisible(t, y))
        return;
    if (!t.clipped) {
        writeSpan(t, y, x0, x1, p);
        return;
    }
    // Marked as clipped but without a list, nothing is drawn.
    if (!t.clip)
        return;
    // Each rectangle is written separately, so they must not overlap: an inverting operation would
    // hit the shared pixels twice.
    for (const QRect& c : *t.clip) {
        if (y < c.top() || y > c.bottom())
            continue;
        int a = std::max(x0, c.left()), b = std::min(x1, c.right() + 1);
        if (a < b)
            writeSpan(t, y, a, b, p);
    }
}

void RAS_FillRect(RAS_Target& t, const QRect& r, const RAS_Paint& p)
{
    if (r.isEmpty() || !t.image)
        return;
    // Rows are limited before the loop, so a huge rectangle costs no more than the image height.
    int y0 = std::max(r.top(), 0), y1 = std::min(r.bottom(), t.image->height() - 1);
    for (int y = y0; y <= y1; y++)
        RAS_Span(t, y, r.left(), r.right() + 1, p);
}

void RAS_Pixel(RAS_Target& t, int x, int y, const RAS_Paint& p) { RAS_Span(t, y, x, x + 1, p); }

const std::vector<int>* RAS_StylePattern(int penStyle)
{
    // Static, so the returned pointers stay valid. Each list has an even length, so the runs still
    // alternate on and off when it repeats.
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3};
    switch (penStyle) {
    case 1: return &dash;
    case 2: return &dot;
    case 3: return &dashDot;
    case 4: return &dashDotDot;
    }
    return nullptr;
}

void RAS_CosmeticLine(RAS_Target& t, QPoint a, QPoint b, const RAS_Paint& on, const RAS_Paint* gap,
                      const std::vector<int>* style, int* phase)
{
    int total = 0;
    if (style)
        for (int v : *style)
            total += v;
    int dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
    // The number of pixels the line has with its end point left out, which is how far the pattern
    // moves along it.
    int steps = std::max(dx, dy);
    // Wholly beside the image: only the pattern moves on.
    int w = t.image ? t.image->width() : 0, h = t.image ? t.image->height() : 0;
    // With both ends beyond the same edge no pixel can be seen. The phase still advances, so the
    // next segment continues the pattern as if this one had been drawn.
    if ((a.x() < 0 && b.x() < 0) || (a.y() < 0 && b.y() < 0) || (a.x() >= w && b.x() >= w) ||
        (a.y() >= h && b.y() >= h)) {
        if (style && total > 0)
            *phase += steps;
        return;
    }
    PLT_WalkLine(a.x(), a.y(), b.x(), b.y(), [&](int x, int y) {
        bool drawOn = true;
        if (style && total > 0) {
            // Finds the run that holds this pixel. For 18 on, 6 off, phase 20 leaves 2 in run 1,
            // and odd runs are gaps. A style needs a phase pointer.
            int pos = *phase % total, k = 0;
            while (pos >= (*style)[k]) {
                pos -= (*style)[k];
                k++;
            }
            drawOn = (k % 2) == 0;
            (*phase)++;
        }
        if (drawOn)
            RAS_Pixel(t, x, y, on);
        else if (gap)
            RAS_Pixel(t, x, y, *gap);
    });
}

void RAS_FillPolygons(RAS_Target& t, const std::vector<std::vector<QPointF>>& polys, bool winding,
                      const RAS_Paint& p)
{
    if (!t.image)
        return;
    struct Edge {
        double x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    double ymin = 1e18, ymax = -1e18;
    for (const auto& poly : polys) {
        size_t n = poly.size();
        if (n < 3)
            continue;
        for (size_t i = 0; i < n; i++) {
            QPointF a = poly[i], b = poly[(i + 1) % n];
            // A horizontal edge never crosses a row's centre line, and it would divide by zero
            // below.
            if (a.y() == b.y())
                continue;
            // Edges are stored from top to bottom; dir keeps the original direction for the
            // winding count.
            Edge e = a.y() < b.y() ? Edge{a.x(), a.y(), b.x(), b.y(), 1} : Edge{b.x(), b.y(), a.x(), a.y(), -1};
            edges.push_back(e);
            ymin = std::min(ymin, e.y0);
            ymax = std::max(ymax, e.y1);
        }
    }
    if (edges.empty())
        return;
    // Only rows whose centre lies between the limits count: from 2.0 to 5.0 these are rows 2 to 4.
    int yStart = std::max(0, (int)std::ceil(ymin - 0.5));
    int yEnd = std::min(t.image->height() - 1, (int)std::ceil(ymax - 0.5) - 1);
    std::vector<std::pair<double, int>> xs;
    for (int y = yStart; y <= yEnd; y++) {
        double yc = y + 0.5;
        xs.clear();
        for (const Edge& e : edges) {
            // The lower end is excluded, so a corner where one edge ends and the next begins
            // counts once.
            if (yc < e.y0 || yc >= e.y1)
                continue;
            double x = e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            xs.push_back({x, e.dir});
        }
        std::sort(xs.begin(), xs.end());
        int wind = 0;
        for (size_t i = 0; i + 1 < xs.size(); i++) {
            // The winding rule adds up directions, the alternate rule simply counts crossings and
            // fills after odd ones.
            wind += winding ? xs[i].second : 1;
            bool inside = winding ? wind != 0 : (wind % 2) == 1;
            if (!inside)
                continue;
            // Start and end round alike, with the end exclusive, so neighbouring spans meet
            // without overlap. Crossings at 1.2 and 3.7 give pixels 1 to 3, whose centres are 1.5,
            // 2.5 and 3.5.
            int a = (int)std::ceil(xs[i].first - 0.5);
            int b = (int)std::ceil(xs[i + 1].first - 0.5);
            RAS_Span(t, y, a, b, p);
        }
    }
}

QPainterPath RAS_CentrePath(const std::vector<QPoint>& pts, bool closed)
{
    QPainterPath path;
    if (pts.empty())
        return path;
    // Integer coordinates are pixel corners here, so half a pixel is added to reach the centre.
    path.moveTo(pts[0].x() + 0.5, pts[0].y() + 0.5);
    for (size_t i = 1; i < pts.size(); i++)
        path.lineTo(pts[i].x() + 0.5, pts[i].y() + 0.5);
    if (closed)
        path.closeSubpath();
    return path;
}

void RAS_WideStroke(RAS_Target& t, const std::vector<QPoint>& pts, bool closed, int width,
                    const RAS_Paint& p)
{
    if (pts.empty())
        return;
    QPainterPath path = RAS_CentrePath(pts, closed);
    std::vector<std::vector<QPointF>> polys;
    // A path without length gives the stroker no direction to work with, so it is drawn as a
    // circle instead.
    if (pts.size() == 1 || path.length() == 0) {
        // A dot: a round blob of the pen's width.
        QPainterPath dot;
        dot.addEllipse(QPointF(pts[0].x() + 0.5, pts[0].y() + 0.5), width / 2.0, width / 2.0);
        for (const QPolygonF& poly : dot.toFillPolygons())
            polys.emplace_back(poly.begin(), poly.end());
    } else {
        QPainterPathStroker stroker;
        stroker.setWidth(width);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        QPainterPath outline = stroker.createStroke(path);
        for (const QPolygonF& poly : outline.toSubpathPolygons())
            polys.emplace_back(poly.begin(), poly.end());
    }
    // All outlines go into one fill, so a pixel covered by several is painted once, and the
    // winding rule keeps parts that overlap in the same direction solid.
    RAS_FillPolygons(t, polys, true, p);
}
