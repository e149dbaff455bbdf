// Pens, brushes, bitmaps and regions: one handle table; stock objects first.
#include <vector>

#include "platform/dcinternal.h"
#include "platform/metrics.h"
#include "platform/resource.h"

namespace {

// Handles start here so that they never meet the font handles.
constexpr HGDIOBJ FIRST_HANDLE = 0x8000;
// The first 17 slots belong to the stock objects, and a stock index is its own slot number. New
// objects start after them, in allocate() as in the count of live objects.
constexpr int STOCK_COUNT = 17;

// The vector can move its elements when it grows, so a pointer from GDI_Get must not be used after
// another object has been created.
std::vector<GDI_Object>& table()
{
    static std::vector<GDI_Object> t;
    return t;
}

HGDIOBJ handleOf(size_t index) { return (HGDIOBJ)(FIRST_HANDLE + index); }

// makeStock() must have run before this, directly or through GDI_Get. On an empty table the new
// object would land in a stock slot, and the stock objects would then never be made.
HGDIOBJ allocate(const GDI_Object& o)
{
    auto& t = table();
    for (size_t i = STOCK_COUNT; i < t.size(); i++) {
        // Type 0 marks a free slot. Slots are reused, so the value of a deleted handle can later
        // name a different object.
        if (t[i].type == 0) {
            t[i] = o;
            return handleOf(i);
        }
    }
    // With 0x4000 slots the last handle is 0xBFFF, which stays below the fonts.
    if (t.size() >= 0x4000)   // font handles start at 0xC001
        return 0;
    t.push_back(o);
    return handleOf(t.size() - 1);
}

void makeStock()
{
    auto& t = table();
    if (!t.empty())
        return;
    // Slots not filled in below, such as those of the stock fonts, keep type 0, so GDI_Get treats
    // them as absent.
    t.resize(STOCK_COUNT);
    auto brush = [&](int i, int style, COLORREF c) {
        t[i].type = OBJ_BRUSH;
        t[i].stock = true;
        t[i].brush.lb.lbStyle = style;
        t[i].brush.lb.lbColor = c;
    };
    auto pen = [&](int i, int style, COLORREF c) {
        t[i].type = OBJ_PEN;
        t[i].stock = true;
        t[i].pen.lp.lopnStyle = style;
        t[i].pen.lp.lopnColor = c;
    };
    brush(WHITE_BRUSH, BS_SOLID, RGB(255, 255, 255));
    brush(LTGRAY_BRUSH, BS_SOLID, RGB(192, 192, 192));
    brush(GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128));
    brush(DKGRAY_BRUSH, BS_SOLID, RGB(64, 64, 64));
    brush(BLACK_BRUSH, BS_SOLID, RGB(0, 0, 0));
    brush(NULL_BRUSH, BS_NULL, 0);
    pen(WHITE_PEN, PS_SOLID, RGB(255, 255, 255));
    pen(BLACK_PEN, PS_SOLID, RGB(0, 0, 0));
    pen(NULL_PEN, PS_NULL, 0);
}

QImage monoImage(int width, int height, const BYTE* bits)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    if (!bits)
        return img;
    // Rows are padded to whole 16-bit words: a width of 16 takes 2 bytes and a width of 17 takes
    // 4.
    int stride = ((width + 15) / 16) * 2;
    for (int y = 0; y < height; y++) {
        QRgb* line = (QRgb*)img.scanLine(y);
        for (int x = 0; x < width; x++) {
            // The leftmost pixel is the highest bit of its byte, and a set bit is white.
            bool white = bits[y * stride + x / 8] & (0x80 >> (x % 8));
            line[x] = white ? 0xFFFFFFFF : 0xFF000000;
        }
    }
    return img;
}

QImage colourImage(int width, int height, const void* bits)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    if (!bits)
        return img;
    // The data is read as one 32-bit value per pixel, rows without padding, and the top byte is
    // ignored.
    const uint32_t* px = (const uint32_t*)bits;
    for (int y = 0; y < height; y++) {
        QRgb* line = (QRgb*)img.scanLine(y);
        for (int x = 0; x < width; x++)
            line[x] = 0xFF000000 | (px[y * width + x] & 0xFFFFFF);
    }
    return img;
}

// Pixel art blown up to the screen's whole pixel ratio, pixel by pixel.
HBITMAP bitmapFromResource(const RES_BitmapEntry* e)
{
    if (!e || e->width <= 0 || e->height <= 0)
        return 0;
    HBITMAP h = CreateBitmap(e->width, e->height, 1, (UINT)e->bitsPerPixel, e->bits);
    GDI_Object* b = GDI_GetTyped(h, OBJ_BITMAP);
    int scale = PLT_ArtScale();
    // Art that would exceed the size limit of CreateBitmap stays unscaled, and its artScale is
    // then left untouched.
    if (!b || scale == 1 || e->width * scale > 16384 || e->height * scale > 16384)
        return h;
    // The fast transformation repeats pixels without blending. A monochrome bitmap therefore stays
    // pure black and white, which StretchBlt relies on when it compares pixels with white.
    QImage big = b->bitmap.image.scaled(e->width * scale, e->height * scale, Qt::IgnoreAspectRatio,
                                        Qt::FastTransformation);
    if (big.isNull())
        return h;
    b->bitmap.image = big.convertToFormat(QImage::Format_RGB32);
    // The factor is remembered so that CreatePatternBrush can get back to the art's own pixels.
    b->bitmap.artScale = scale;
    return h;
}

}  // namespace

// Makes the stock objects on first use, so lookups work before anything has been created. Returns
// null for 0, for font handles and for freed slots.
GDI_Object* GDI_Get(HGDIOBJ h)
{
    makeStock();
    if (h < FIRST_HANDLE)
        return nullptr;
    size_t i = h - FIRST_HANDLE;
    auto& t = table();
    if (i >= t.size() || t[i].type == 0)
        return nullptr;
    return &t[i];
}

GDI_Object* GDI_GetTyped(HGDIOBJ h, int type)
{
    GDI_Object* o = GDI_Get(h);
    return o && o->type == type ? o : nullptr;
}

HGDIOBJ GetStockObject(int index)
{
    makeStock();
    if (index < 0 || index >= STOCK_COUNT)
        return 0;
    // All six stock font indices share one font, made on first request. It is made again if the
    // cached handle no longer names a font.
    if (index == SYSTEM_FONT || index == ANSI_VAR_FONT || index == DEVICE_DEFAULT_FONT ||
        index == ANSI_FIXED_FONT || index == OEM_FIXED_FONT || index == SYSTEM_FIXED_FONT) {
        static HFONT systemFont = 0;
        if (!systemFont || !PLT_IsFont(systemFont)) {
            LOGFONT lf;
            PLT_SystemLogFont(&lf);
            systemFont = CreateFontIndirect(&lf);
        }
        return systemFont;
    }
    return table()[index].type ? handleOf(index) : 0;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return 0;
    GDI_Object o;
    o.type = OBJ_PEN;
    o.pen.lp.lopnStyle = style;
    // A negative width becomes 0, which the drawing code strokes as one pixel.
    o.pen.lp.lopnWidth.x = width < 0 ? 0 : width;
    o.pen.lp.lopnColor = color & 0xFFFFFF;
    makeStock();
    return allocate(o);
}

HPEN CreatePenIndirect(const LOGPEN* lp)
{
    return lp ? CreatePen(lp->lopnStyle, lp->lopnWidth.x, lp->lopnColor) : 0;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    GDI_Object o;
    o.type = OBJ_BRUSH;
    o.brush.lb.lbStyle = BS_SOLID;
    o.brush.lb.lbColor = color & 0xFFFFFF;
    makeStock();
    return allocate(o);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    GDI_Object* b = GDI_GetTyped(bitmap, OBJ_BITMAP);
    if (!b || b->bitmap.image.width() < 1 || b->bitmap.image.height() < 1)
        return 0;
    GDI_Object o;
    o.type = OBJ_BRUSH;
    o.brush.lb.lbStyle = BS_PATTERN;
    // The handle is kept only as information for GetBrushInfo. The pattern is copied into the
    // brush below, and drawing uses that copy.
    o.brush.lb.lbHatch = bitmap;
    // A pattern is the art's own pixels, whatever the screen.
    const QImage& img = b->bitmap.image;
    int s = b->bitmap.artScale;
    int w = img.width() / s, h = img.height() / s;
    for (int y = 0; y < 8; y++) {
        BYTE row = 0;
        for (int x = 0; x < 8; x++) {
            // Takes one pixel per block of scaled art: with scale 2 and art 4 wide, x = 5 wraps to
            // 1 and reads column 2. Smaller art repeats to fill the 8 by 8 tile, and larger art
            // gives its top left corner.
            QRgb p = img.pixel(x % w * s, y % h * s);
            if (qGray(p) >= 128)
                row |= (BYTE)(0x80 >> x);
        }
        o.brush.pattern[y] = row;
    }
    return allocate(o);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb)
        return 0;
    switch (lb->lbStyle) {
    case BS_SOLID:
    // A hatched brush is made as a solid one in the hatch colour.
    case BS_HATCHED:
        return CreateSolidBrush(lb->lbColor);
    case BS_NULL: {
        GDI_Object o;
        o.type = OBJ_BRUSH;
        o.brush.lb.lbStyle = BS_NULL;
        makeStock();
        return allocate(o);
    }
    case BS_PATTERN:
        return CreatePatternBrush((HBITMAP)lb->lbHatch);
    }
    return 0;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || planes != 1)
        return 0;
    GDI_Object o;
    o.type = OBJ_BITMAP;
    if (bitsPerPixel == 1) {
        o.bitmap.image = monoImage(width, height, (const BYTE*)bits);
        o.bitmap.mono = true;
    } else if (bitsPerPixel == 32 || bitsPerPixel == 24) {
        o.bitmap.image = colourImage(width, height, bits);
    } else {
        return 0;
    }
    if (o.bitmap.image.isNull())
        return 0;
    makeStock();
    return allocate(o);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    return CreateBitmap(width, height, 1, 32, nullptr);
}

HBITMAP LoadBitmap(HINSTANCE inst, int id) { return bitmapFromResource(RES_FindBitmap(id)); }

HBITMAP PLT_LoadBitmapByName(const char* name)
{
    return name ? bitmapFromResource(RES_FindBitmapByName(name)) : 0;
}

BOOL GetBitmapSize(HBITMAP bitmap, SIZE* size)
{
    GDI_Object* b = GDI_GetTyped(bitmap, OBJ_BITMAP);
    if (!b || !size)
        return FALSE;
    // This is the stored size, so art 16 wide loaded at scale 2 reports 32.
    size->cx = b->bitmap.image.width();
    size->cy = b->bitmap.image.height();
    return TRUE;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    GDI_Object o;
    o.type = OBJ_REGION;
    // The corners are sorted, so they may be given in either order.
    o.region.r = RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                      std::max(top, bottom)};
    makeStock();
    return allocate(o);
}

HRGN CreateRectRgnIndirect(const RECT* r)
{
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : 0;
}

bool DC_ObjectSelected(HGDIOBJ h);

BOOL DeleteObject(HGDIOBJ h)
{
    if (PLT_IsFont(h)) {
        // The system font and any font still selected into a context are refused.
        if (h == GetStockObject(SYSTEM_FONT) || DC_ObjectSelected(h) || !PLT_IsFont(h))
            return FALSE;
        DC_NotifyDeleted(h);
        return PLT_DeleteFont(h);
    }
    GDI_Object* o = GDI_Get(h);
    if (!o || o->stock)
        return FALSE;
    // A bitmap in use by a context must be deselected before it can go.
    if (o->type == OBJ_BITMAP && o->bitmap.selectedInto)
        return FALSE;
    if (DC_ObjectSelected(h))
        return FALSE;
    DC_NotifyDeleted(h);
    // The object is looked up again after the notification instead of trusting the earlier
    // pointer. Resetting it to a default object gives it type 0, which frees the slot for
    // allocate().
    o = GDI_Get(h);
    *o = GDI_Object();
    return TRUE;
}

int GetObjectType(HGDIOBJ h)
{
    if (PLT_IsFont(h))
        return OBJ_FONT;
    GDI_Object* o = GDI_Get(h);
    return o ? o->type : 0;
}

BOOL GetPenInfo(HPEN pen, LOGPEN* lp)
{
    GDI_Object* o = GDI_GetTyped(pen, OBJ_PEN);
    if (!o || !lp)
        return FALSE;
    *lp = o->pen.lp;
    return TRUE;
}

BOOL GetBrushInfo(HBRUSH brush, LOGBRUSH* lb)
{
    GDI_Object* o = GDI_GetTyped(brush, OBJ_BRUSH);
    if (!o || !lb)
        return FALSE;
    *lb = o->brush.lb;
    return TRUE;
}

// Only checks the handle. The brush origin is read from the context at each drawing call, so the
// object has nothing to reset.
BOOL UnrealizeObject(HGDIOBJ h) { return GDI_Get(h) || PLT_IsFont(h) ? TRUE : FALSE; }

// Counts the live objects in this table; stock objects and fonts are left out.
int PLT_GdiObjectCount()
{
    makeStock();
    int n = 0;
    auto& t = table();
    for (size_t i = STOCK_COUNT; i < t.size(); i++)
        if (t[i].type)
            n++;
    return n;
}

COLORREF GetSysColor(int index)
{
    switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_MENU: return RGB(255, 255, 255);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_SCROLLBAR: return RGB(192, 192, 192);
    case COLOR_BACKGROUND: return RGB(0, 128, 128);
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION: return RGB(255, 255, 255);
    case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
    case COLOR_ACTIVEBORDER: return RGB(192, 192, 192);
    case COLOR_INACTIVEBORDER: return RGB(192, 192, 192);
    case COLOR_APPWORKSPACE: return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    }
    // An unknown index gives 0, which cannot be told apart from black.
    return 0;
}
