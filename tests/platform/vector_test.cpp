// The vector device: shapes that cover the raster's pixels, clipping, feedback
// left out, text kept as text in SVG and PDF, images, SVG an XML reader takes.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QXmlStreamReader>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "platform/dcinternal.h"
#include "platform/dcraster.h"
#include "platform/dcvector.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/vector.h"
#include "tests/testmain/testenv.h"

namespace {

// Both devices are made this many pixels square, and the two pixel counters below scan exactly
// this range, so every image handed to them must be at least SIDE by SIDE.
constexpr int SIDE = 96;

// The same drawing on a raster context and on a vector device.
using Drawing = void (*)(HDC dc);

QImage rasterOf(Drawing draw)
{
    HDC dc = PLT_CreateImageDC(SIDE, SIDE, 96);
    draw(dc);
    // copy() makes a deep copy, so the returned image does not depend on the context deleted next.
    QImage out = DC_Get(dc)->own.copy();
    DeleteDC(dc);
    return out;
}

// The vector picture's shapes sampled at the pixel centres on white: each
// area filled and each stroke's outline filled by the raster's polygon rule.
QImage sampledVectorOf(Drawing draw)
{
    HDC dc = PLT_CreateVectorDC(96, SIZE{SIDE, SIDE});
    draw(dc);
    QImage out(SIDE, SIDE, QImage::Format_RGB32);
    out.fill(Qt::white);
    // A reference into the device's own record, which is why DeleteDC waits until every item has
    // been filled.
    const VEC_Picture& pic = *DC_Get(dc)->vector;
    for (const VEC_Item& item : pic.items) {
        RAS_Target t;
        t.image = &out;
        // A negative clip index means the item is not clipped; any other value is an index into
        // the picture's list of clips, which items can share.
        t.clipped = item.clip >= 0;
        t.clip = item.clip >= 0 ? &pic.clips[(size_t)item.clip] : nullptr;
        RAS_Paint paint;
        paint.color = item.color;
        paint.pattern = item.pattern;
        std::copy(item.rows, item.rows + 8, paint.rows);
        paint.fg = item.fg;
        paint.bg = item.bg;
        paint.orgX = item.orgX;
        paint.orgY = item.orgY;
        QPainterPath shape = item.path;
        // An area may carry only a rectangle and leave its path empty. Without this step such an
        // item would sample as nothing.
        if (item.kind == VEC_AREA && shape.isEmpty())
            shape.addRect(item.rect);
        if (item.kind == VEC_STROKE) {
            QPainterPathStroker stroker;
            // The stroke becomes an area that the polygon filler can take. The one round flag
            // decides both ends and corners: round with round, otherwise flat ends with mitred
            // corners.
            stroker.setWidth(item.width);
            stroker.setCapStyle(item.round ? Qt::RoundCap : Qt::FlatCap);
            stroker.setJoinStyle(item.round ? Qt::RoundJoin : Qt::MiterJoin);
            shape = stroker.createStroke(item.path);
        }
        // The outlines of a shape are collected first and filled in one call, so the fill rule
        // sees them together and not as separate shapes painted over each other.
        std::vector<std::vector<QPointF>> polys;
        for (const QPolygonF& poly : shape.toFillPolygons())
            polys.emplace_back(poly.begin(), poly.end());
        RAS_FillPolygons(t, polys, true, paint);
    }
    DeleteDC(dc);
    return out;
}

// Counts positions where the colours differ. The mask drops the alpha byte, so two pixels of the
// same colour are equal whatever their alpha. Both images are read over SIDE by SIDE pixels.
int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++)
            n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return n;
}

// Counts pixels that are not white. It guards the comparison above, which two blank images would
// also pass. White fills on the white ground are not counted.
int inkedPixels(const QImage& a)
{
    int n = 0;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++)
            n += (a.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

// A failed export is recorded with EXPECT, since ASSERT cannot be used in a function that returns
// a value; the caller then goes on with whatever string was left.
std::string svgOf(HDC dc)
{
    std::string svg;
    EXPECT_TRUE(PLT_VectorSvg(dc, 0, 0, "t", &svg));
    return svg;
}

void useChartMapping(HDC dc)
{
    // Chart units at 96 pixels per inch, as the chart's pictures are drawn.
    SetMapMode(dc, MM_ANISOTROPIC);
    // 320 units become 96 pixels, so the canvas is 320 units across: x = 10 lands on pixel 3 and x
    // = 150 on pixel 45.
    SetWindowExt(dc, 320, 320);
    SetViewportExt(dc, 96, 96);
}

void penRectangles(HDC dc)
{
    useChartMapping(dc);
    HPEN thin = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    // 12 units come to 3.6 pixels, so this pen tests a scaled width that is no whole number,
    // beside the zero width pen above.
    HPEN wide = CreatePen(PS_SOLID, 12, RGB(200, 0, 0));
    HBRUSH fill = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, thin);
    SelectObject(dc, fill);
    Rectangle(dc, 10, 10, 150, 90);
    SelectObject(dc, wide);
    Rectangle(dc, 60, 130, 290, 290);
    // Stock objects go back in before the deletes, because a pen or brush must not be deleted
    // while a context has it selected.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(thin);
    DeleteObject(wide);
    DeleteObject(fill);
}

void linesAndPolygons(HDC dc)
{
    useChartMapping(dc);
    MoveTo(dc, 20, 200);
    LineTo(dc, 300, 200);
    LineTo(dc, 300, 20);
    // Polyline takes all its points from the array, so the position left by the LineTo calls plays
    // no part in it.
    POINT bar[3] = {{180, 40}, {180, 120}, {260, 120}};
    Polyline(dc, bar, 3);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    // With the null pen the polygon, which has four corners, is a fill with no outline. SetPixel
    // below uses its own colour and neither pen nor brush.
    SelectObject(dc, GetStockObject(NULL_PEN));
    POINT tri[4] = {{20, 230}, {140, 230}, {140, 310}, {20, 310}};
    Polygon(dc, tri, 4);
    SetPixel(dc, 250, 250, RGB(0, 128, 0));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

void patternFills(HDC dc)
{
    // A checker pattern anchored at a device point, in the text and background colours.
    WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    // One plane of one bit: each WORD is one row of eight pixels, 0xAA being 10101010 and 0x55 the
    // same shifted by one. The bits hold no colours, so the text and background colours are set
    // before the fill.
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH pattern = CreatePatternBrush(bits);
    SetTextColor(dc, RGB(0, 0, 128));
    SetBkColor(dc, RGB(255, 255, 0));
    SetBrushOrg(dc, 3, 5);
    RECT r{5, 7, 70, 50};
    FillRect(dc, &r, pattern);
    DeleteObject(pattern);
    DeleteObject(bits);
}

void clippedShapes(HDC dc)
{
    // The clip ends as a 40 by 40 square with a 10 by 10 hole, so filling the whole canvas should
    // ink 1600 - 100 = 1500 pixels.
    IntersectClipRect(dc, 20, 20, 60, 60);
    ExcludeClipRect(dc, 30, 30, 40, 40);
    HBRUSH b = CreateSolidBrush(RGB(0, 0, 0));
    RECT all{0, 0, SIDE, SIDE};
    FillRect(dc, &all, b);
    DeleteObject(b);
}

// Every call here inverts what is already on the surface. The context is left in R2_NOT, so a
// caller that wants normal drawing afterwards must set the mode again.
void feedbackOnly(HDC dc)
{
    RECT r{10, 10, 50, 50};
    InvertRect(dc, &r);
    DrawFocusRect(dc, &r);
    SetROP2(dc, R2_NOT);
    MoveTo(dc, 0, 70);
    LineTo(dc, 90, 70);
    PatBlt(dc, 0, 0, 30, 30, DSTINVERT);
}

TEST(VectorDevice, ShapesCoverThePixelsTheRasterCovers)
{
    // Names the failing drawing in the messages: 0 is penRectangles and 3 is clippedShapes, in the
    // order of the list.
    int n = 0;
    for (Drawing d : {penRectangles, linesAndPolygons, patternFills, clippedShapes}) {
        QImage raster = rasterOf(d), vector = sampledVectorOf(d);
        // The floor of 30 inked pixels keeps a drawing that painted nothing from passing as a
        // perfect match.
        EXPECT_GT(inkedPixels(raster), 30) << "drawing " << n;
        EXPECT_EQ(differingPixels(raster, vector), 0) << "drawing " << n;
        n++;
    }
}

TEST(VectorDevice, InvertingFeedbackIsNotKept)
{
    HDC dc = PLT_CreateVectorDC(96, SIZE{SIDE, SIDE});
    feedbackOnly(dc);
    EXPECT_TRUE(PLT_VectorEmpty(dc));
    // feedbackOnly left the inverting mode on; with the copy mode back the rectangle is ordinary
    // drawing and must be kept.
    SetROP2(dc, R2_COPYPEN);
    Rectangle(dc, 1, 1, 5, 5);
    EXPECT_FALSE(PLT_VectorEmpty(dc));
    PLT_ClearVector(dc);
    EXPECT_TRUE(PLT_VectorEmpty(dc));
    DeleteDC(dc);
}

TEST(VectorDevice, ReportsItsResolutionAreaAndTechnology)
{
    // 2550 by 3300 pixels at 300 per inch is a page of 8.5 by 11 inches.
    HDC dc = PLT_CreateVectorDC(300, SIZE{2550, 3300}, DT_RASPRINTER);
    ASSERT_TRUE(PLT_IsVectorDC(dc));
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2550);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3300);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box.right, 2550);
    EXPECT_EQ(box.bottom, 3300);
    DeleteDC(dc);
    EXPECT_FALSE(PLT_IsVectorDC(dc));
    // A zero resolution or an area with a zero side is refused with a null handle.
    EXPECT_EQ(PLT_CreateVectorDC(0, SIZE{10, 10}), 0);
    EXPECT_EQ(PLT_CreateVectorDC(96, SIZE{0, 10}), 0);
}

// The text of every <text> element, and the number of x positions each had.
std::vector<std::pair<std::string, int>> svgTexts(const std::string& svg, bool* wellFormed)
{
    std::vector<std::pair<std::string, int>> out;
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("text"))
            continue;
        // The x attribute is a list split at spaces, so "10 21 30" counts as 3. It is read before
        // readElementText, which moves the reader on to the end tag.
        int positions = (int)xml.attributes().value("x").toString().split(' ').size();
        out.push_back({xml.readElementText().toStdString(), positions});
    }
    *wellFormed = !xml.hasError();
    return out;
}

TEST(VectorDevice, TextStaysTextAtTheMeasuredPlaces)
{
    HDC dc = PLT_CreateVectorDC(96, SIZE{400, 100});
    LOGFONT lf;
    // A negative height asks for the character height, without the internal leading that a
    // positive cell height includes.
    lf.lfHeight = -16;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT f = CreateFontIndirect(&lf);
    SelectObject(dc, f);
    // An opaque background would add an area item of its own before the text.
    SetBkMode(dc, TRANSPARENT);
    // Markup characters, a control character and a character beyond ASCII.
    const char text[] = "A<b>&\"c\"\x01Z\xE9";
    TextOut(dc, 10, 20, text, (int)std::strlen(text));
    std::string svg = svgOf(dc);
    bool ok = false;
    auto texts = svgTexts(svg, &ok);
    ASSERT_TRUE(ok) << svg;
    ASSERT_EQ(texts.size(), 1u);
    // The control character comes out as a space and 0xE9 as its two UTF-8 bytes. There is still
    // one x position for each of the 11 source characters.
    EXPECT_EQ(texts[0].first, "A<b>&\"c\" Z\xC3\xA9");
    EXPECT_EQ(texts[0].second, (int)std::strlen(text));
    // Each character where the measured advances put it.
    std::vector<int> adv(std::strlen(text));
    PLT_TextAdvances(lf, text, (int)adv.size(), adv.data());
    const VEC_Item& item = DC_Get(dc)->vector->items.back();
    ASSERT_EQ(item.kind, VEC_TEXT);
    EXPECT_DOUBLE_EQ(item.xs[0], 10);
    EXPECT_DOUBLE_EQ(item.xs[1], 10 + adv[0]);
    // The last character starts after the advances of all those before it, so its own advance is
    // left out of the sum.
    EXPECT_DOUBLE_EQ(item.xs.back() - item.xs[0], (double)(std::accumulate(adv.begin(), adv.end() - 1, 0)));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
    DeleteDC(dc);
}

TEST(VectorDevice, AnOpaqueCallPaintsItsBackgroundFirst)
{
    HDC dc = PLT_CreateVectorDC(96, SIZE{200, 60});
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 0));
    TextOut(dc, 5, 5, "Hi", 2);
    const std::vector<VEC_Item>& items = DC_Get(dc)->vector->items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, VEC_AREA);
    // The item keeps red in the high byte, so yellow is 0xFFFF00 here, while the COLORREF passed
    // in is 0x00FFFF with red lowest.
    EXPECT_EQ(items[0].color & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(items[1].kind, VEC_TEXT);
    DeleteDC(dc);
}

TEST(VectorDevice, ClipsAndPatternsAreWrittenOnce)
{
    HDC dc = PLT_CreateVectorDC(96, SIZE{SIDE, SIDE});
    // The same fill twice must give one pattern definition with two uses.
    patternFills(dc);
    patternFills(dc);
    clippedShapes(dc);
    std::string svg = svgOf(dc);
    bool ok = false;
    svgTexts(svg, &ok);
    EXPECT_TRUE(ok) << svg;
    // Counts occurrences by searching again one character after each hit. The trailing space in
    // names such as "<pattern " keeps longer element names out.
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1))
            n++;
        return n;
    };
    EXPECT_EQ(count("<pattern "), 1u);
    EXPECT_EQ(count("fill=\"url(#p0)\""), 2u);
    EXPECT_EQ(count("<clipPath "), 1u);
    EXPECT_NE(svg.find("clip-path=\"url(#c0)\""), std::string::npos);
    DeleteDC(dc);
}

TEST(VectorDevice, BlitsBecomeImages)
{
    HDC src = PLT_CreateImageDC(4, 4, 96);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 4, 4};
    FillRect(src, &all, red);
    DeleteObject(red);
    HDC dc = PLT_CreateVectorDC(96, SIZE{SIDE, SIDE});
    StretchBlt(dc, 10, 10, 40, 20, src, 0, 0, 4, 4, SRCCOPY);
    const std::vector<VEC_Item>& items = DC_Get(dc)->vector->items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, VEC_IMAGE);
    // The rectangle is the destination in device pixels; the stretch is kept as placement of the
    // image.
    EXPECT_EQ(items[0].rect, QRectF(10, 10, 40, 20));
    EXPECT_EQ(items[0].image.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(svgOf(dc).find("xlink:href=\"data:image/png;base64,"), std::string::npos);
    DeleteDC(dc);
    DeleteDC(src);
}

TEST(VectorDevice, PdfHasAPagePerDeviceOfItsSize)
{
    // PDF lengths are points, 72 to the inch. 612 pixels at 72 per inch stay 612, while 288 by 144
    // pixels at 144 per inch are 2 by 1 inches, or 144 by 72 points.
    HDC a = PLT_CreateVectorDC(72, SIZE{612, 792}), b = PLT_CreateVectorDC(144, SIZE{288, 144});
    Rectangle(a, 10, 10, 100, 100);
    TextOut(b, 10, 10, "Page two", 8);
    std::vector<BYTE> pdf;
    ASSERT_TRUE(PLT_VectorPdf({a, b}, "Two pages", &pdf));
    std::string bytes(pdf.begin(), pdf.end());
    // Searching backwards from position 0 can match only there, so this tests the prefix.
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    size_t pages = 0;
    // The newline in the pattern keeps the "/Type /Pages" tree node from being counted as a page.
    for (size_t at = bytes.find("/Type /Page\n"); at != std::string::npos; at = bytes.find("/Type /Page\n", at + 1))
        pages++;
    EXPECT_EQ(pages, 2u);
    EXPECT_NE(bytes.find("/MediaBox [0 0 612.000000 792.000000]"), std::string::npos);
    EXPECT_NE(bytes.find("/MediaBox [0 0 144.000000 72.000000]"), std::string::npos);
    // Something that is not a vector device makes no document.
    HDC raster = PLT_CreateImageDC(8, 8, 96);
    // One raster context spoils the whole list, even beside a valid device, and an empty list
    // makes no document either.
    EXPECT_FALSE(PLT_VectorPdf({a, raster}, "x", &pdf));
    EXPECT_FALSE(PLT_VectorPdf({}, "x", &pdf));
    DeleteDC(raster);
    DeleteDC(a);
    DeleteDC(b);
}

}  // namespace
