#pragma once
// Pixel work of the device contexts on RGB32 images (internal to platform/):
// spans with raster operations, solid and 8x8 pattern paints, clipping to a
// list of rectangles, cosmetic styled lines, polygon fills and wide strokes.
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <vector>
#include "platform/types.h"

struct RAS_Paint {
    bool pattern = false;
    QRgb color = 0;            // solid
    BYTE rows[8] = {};         // pattern rows, bit 7 leftmost; 1 bits take bg, 0 bits fg
    QRgb fg = 0, bg = 0;
    int orgX = 0, orgY = 0;    // device pixel where the pattern's top-left lies
    int rop2 = 13;             // binary raster op (R2_COPYPEN)
    int rop3 = -1;             // ternary raster op index (0..255) instead of rop2, no source
};

struct RAS_Target {
    QImage* image = nullptr;
    bool clipped = false;
    const std::vector<QRect>* clip = nullptr;
    QRect drawn;               // grows with every pixel written
};

QRgb RAS_Colour(COLORREF c);
COLORREF RAS_ColourRef(QRgb p);
// Binary and ternary raster operations on one pixel's 24 colour bits.
uint32_t RAS_Rop2(int rop2, uint32_t pen, uint32_t dst);
uint32_t RAS_Rop3(int index, uint32_t pat, uint32_t src, uint32_t dst);

// Pixels x0..x1-1 of row y.
void RAS_Span(RAS_Target& t, int y, int x0, int x1, const RAS_Paint& p);
void RAS_FillRect(RAS_Target& t, const QRect& r, const RAS_Paint& p);
void RAS_Pixel(RAS_Target& t, int x, int y, const RAS_Paint& p);

// Pen styles as on/off runs in pixels; nullptr for solid.
const std::vector<int>* RAS_StylePattern(int penStyle);
// One-pixel line from a to b, b excluded. With a style, `phase` counts pixels
// along the pattern and carries on to the next segment; gaps are painted with
// `gap` when it is given (opaque background).
void RAS_CosmeticLine(RAS_Target& t, QPoint a, QPoint b, const RAS_Paint& on, const RAS_Paint* gap,
                      const std::vector<int>* style, int* phase);
// Filled polygons in pixel-corner coordinates; a pixel is inside when its
// centre is (winding or alternate rule).
void RAS_FillPolygons(RAS_Target& t, const std::vector<std::vector<QPointF>>& polys, bool winding,
                      const RAS_Paint& p);
// The path through the pixel centres of pts (a wide pen's middle).
QPainterPath RAS_CentrePath(const std::vector<QPoint>& pts, bool closed);
// A wide pen along pixel centres of pts: round caps and joins.
void RAS_WideStroke(RAS_Target& t, const std::vector<QPoint>& pts, bool closed, int width,
                    const RAS_Paint& p);
