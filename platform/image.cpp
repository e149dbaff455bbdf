// Saving the pixels of a device context as PNG, and reading one back.
#include "platform/image.h"

#include <QImageReader>
#include <QImageWriter>

#include "platform/dcinternal.h"

namespace {

constexpr int MAX_SIDE = 32767;
constexpr int DEFAULT_PPI = 96;

int pixelsPerInch(int dotsPerMeter)
{
    return dotsPerMeter > 0 ? (int)(dotsPerMeter * 254.0 / 10000 + 0.5) : DEFAULT_PPI;
}

}  // namespace

int PLT_SaveDCImagePNG(HDC dc, const char* path)
{
    DC_Context* c = DC_Get(dc);
    QImage* img = c ? DC_Image(*c) : nullptr;
    if (!img || !path)
        return 1;
    QImage out = *img;
    out.setDotsPerMeterX((int)(c->dpiX * 10000.0 / 254 + 0.5));
    out.setDotsPerMeterY((int)(c->dpiY * 10000.0 / 254 + 0.5));
    QImageWriter w(QString::fromLocal8Bit(path), "png");
    return w.write(out) ? 0 : 2;
}

HDC PLT_LoadPNGImageDC(const char* path)
{
    if (!path)
        return 0;
    QImageReader r(QString::fromLocal8Bit(path), "png");
    QSize size = r.size();
    if (!size.isValid() || size.width() > MAX_SIDE || size.height() > MAX_SIDE)
        return 0;
    QImage img = r.read();
    if (img.isNull())
        return 0;
    img = img.convertToFormat(QImage::Format_RGB32);
    HDC dc = PLT_CreateImageDC(img.width(), img.height(), pixelsPerInch(img.dotsPerMeterX()));
    DC_Context* c = DC_Get(dc);
    if (!c)
        return 0;
    c->own = img;
    c->dpiY = pixelsPerInch(img.dotsPerMeterY());
    return dc;
}
