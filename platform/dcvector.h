#pragma once
// The vector device's shapes (internal to platform/): what the drawing calls
// would have rasterised, kept as fills, strokes, text and images in device
// pixels. The drawing calls work out the device geometry once for both
// devices (gdidraw.cpp, gditext.cpp); these are the vector counterparts of
// the RAS_ calls of dcraster.h, with the same pixel rules: a rectangle covers
// its pixels, a one-pixel line the pixels from its first point up to its last,
// a wide pen runs along the pixel centres with round caps and joins.
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <string>
#include <vector>
#include "platform/dcraster.h"
#include "platform/font.h"

enum VEC_Kind { VEC_AREA, VEC_STROKE, VEC_TEXT, VEC_IMAGE };

struct VEC_Item {
    VEC_Kind kind = VEC_AREA;
    int clip = -1;                 // index into VEC_Picture::clips; -1 unclipped
    QRgb color = 0;                // area (solid), stroke and text colour
    // VEC_AREA: path filled by colour or by an 8 x 8 pattern.
    QPainterPath path;             // its fill rule; an empty path with `rect` set is a rectangle
    QRectF rect;
    bool pattern = false;
    BYTE rows[8] = {};             // 1 bits take bg, 0 bits fg
    QRgb fg = 0, bg = 0;
    int orgX = 0, orgY = 0;        // device pixel of the pattern's top-left
    // VEC_STROKE: `path` stroked.
    double width = 1;
    bool round = false;            // round caps and joins, else flat caps and mitred joins
    std::vector<double> dashes;    // on and off lengths; empty: solid
    double dashOffset = 0;
    // VEC_TEXT: one character at each x of `xs`, all on the baseline y.
    std::string text;              // Windows-1252
    std::vector<double> xs;
    double baseline = 0;
    LOGFONT font;
    double pixelsPerUnit = 1;      // device pixels per logical unit of the font
    // VEC_IMAGE: the image stretched onto `rect`.
    QImage image;
};

struct VEC_Picture {
    SIZE pixels{};                 // the device area
    int dpi = 96;
    std::vector<VEC_Item> items;
    std::vector<std::vector<QRect>> clips;
};

// Where the calls put their shapes: the picture and the clip in force.
struct VEC_Target {
    VEC_Picture* picture = nullptr;
    bool clipped = false;
    const std::vector<QRect>* clip = nullptr;
};

void VEC_FillRect(VEC_Target& t, const QRect& r, const RAS_Paint& p);
void VEC_Pixel(VEC_Target& t, int x, int y, const RAS_Paint& p);
// One-pixel line from a to b, b excluded; a style runs its pattern on from *phase.
void VEC_CosmeticLine(VEC_Target& t, QPoint a, QPoint b, const RAS_Paint& on, const RAS_Paint* gap,
                      const std::vector<int>* style, int* phase);
// Polygons in pixel-corner coordinates, filled by the winding or alternate rule.
void VEC_FillPolygons(VEC_Target& t, const std::vector<std::vector<QPointF>>& polys, bool winding,
                      const RAS_Paint& p);
void VEC_WideStroke(VEC_Target& t, const std::vector<QPoint>& pts, bool closed, int width, const RAS_Paint& p);
// Text: characters at device x (xs, one each), on the baseline y, in the
// logical font at pixelsPerUnit; `extraClip` (when not empty) narrows the clip.
void VEC_Text(VEC_Target& t, const char* text, int count, const std::vector<double>& xs, double baseline,
              const LOGFONT& font, double pixelsPerUnit, COLORREF colour, const QRect& extraClip);
// An image stretched onto the device rectangle.
void VEC_Image(VEC_Target& t, const QImage& image, const QRect& target);

// Painting a picture with a painter whose units are the picture's device
// pixels; without antialiasing a shape covers the pixels the raster would.
class QPainter;
void VEC_Paint(const VEC_Picture& picture, QPainter& painter, bool antialiased = true);
// The picture as an SVG document (UTF-8).
std::string VEC_Svg(const VEC_Picture& picture, double width, double height, const std::string& title);
