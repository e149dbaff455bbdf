// Painting a vector picture with a painter (PDF pages).
#include <QGlyphRun>
#include <QPainter>
#include <QRegion>

#include "platform/dcvector.h"
#include "platform/fontqt.h"

namespace {

// A pattern becomes an 8 x 8 image that Qt repeats across the filled shape.
QBrush brushOf(const VEC_Item& item)
{
    if (!item.pattern)
        return QBrush(QColor(item.color));
    QImage tile(8, 8, QImage::Format_RGB32);
    // Bit 7 is the leftmost pixel, so a row of 0x81 takes bg at x 0 and 7 and fg between them.
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            tile.setPixel(x, y, (item.rows[y] & (0x80 >> x)) ? item.bg : item.fg);
    QBrush brush(tile);
    // Ties the tiling to the pattern's origin on the device, so neighbouring shapes with the same
    // origin continue one pattern.
    brush.setTransform(QTransform::fromTranslate(item.orgX, item.orgY));
    return brush;
}

QPen penOf(const VEC_Item& item)
{
    QPen pen(QColor(item.color));
    pen.setWidthF(item.width);
    pen.setCapStyle(item.round ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(item.round ? Qt::RoundJoin : Qt::MiterJoin);
    if (!item.dashes.empty()) {
        // The painter counts dashes in pen widths.
        QVector<qreal> dashes;
        // A dash of 9 pixels under a pen 3 wide is passed as 3. The offset below is converted the
        // same way.
        for (double d : item.dashes)
            dashes.push_back(d / item.width);
        if (dashes.size() % 2)
            dashes.push_back(dashes.back());
        pen.setDashPattern(dashes);
        pen.setDashOffset(item.dashOffset / item.width);
    }
    return pen;
}

void paintText(const VEC_Item& item, QPainter& p)
{
    // Positions are relative to the first character and the run is drawn at its x: 100, 108, 117
    // become 0, 8, 17 from origin 100. VEC_Text stores at least one x, which the indexing of xs[0]
    // needs.
    QVector<QPointF> positions;
    for (double x : item.xs)
        positions.push_back(QPointF(x - item.xs[0], 0));
    QGlyphRun run = PLT_QtDocumentGlyphRun(item.font, item.pixelsPerUnit, item.text.data(), (int)item.text.size(),
                                           positions);
    // Nothing is drawn when the font yields no glyphs.
    if (run.glyphIndexes().isEmpty())
        return;
    p.setPen(QColor(item.color));
    p.drawGlyphRun(QPointF(item.xs[0], item.baseline), run);
}

}  // namespace

void VEC_Paint(const VEC_Picture& picture, QPainter& p, bool antialiased)
{
    // Hints, clip and pen are changed below; the restore at the end gives the caller its own back.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    p.setRenderHint(QPainter::TextAntialiasing, antialiased);
    p.setRenderHint(QPainter::SmoothPixmapTransform, antialiased);
    int clip = -1;
    // Matches the starting index of -1. A clip the caller had set is out of force until the
    // restore.
    p.setClipping(false);
    for (const VEC_Item& item : picture.items) {
        // Items run in drawing order and often share a clip, so the region is rebuilt when the
        // index changes and not for each item.
        if (item.clip != clip) {
            clip = item.clip;
            // An index outside the list is painted unclipped, as the SVG writer does too.
            if (clip < 0 || clip >= (int)picture.clips.size()) {
                p.setClipping(false);
            } else {
                QRegion region;
                // The visible area is the union of the rectangles, in the picture's pixels; the
                // painter's scale applies to it as to the shapes.
                for (const QRect& r : picture.clips[(size_t)clip])
                    region += r;
                p.setClipRegion(region);
            }
        }
        switch (item.kind) {
        case VEC_AREA:
            // An empty path marks a plain rectangle.
            if (item.path.isEmpty())
                p.fillRect(item.rect, brushOf(item));
            else
                p.fillPath(item.path, brushOf(item));
            break;
        case VEC_STROKE:
            p.strokePath(item.path, penOf(item));
            break;
        case VEC_TEXT:
            paintText(item, p);
            break;
        case VEC_IMAGE:
            p.drawImage(item.rect, item.image);
            break;
        }
    }
    p.restore();
}
