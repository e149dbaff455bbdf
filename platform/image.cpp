// Saving the pixels of a device context as PNG, and reading one back.
#include "platform/image.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include "platform/dcinternal.h"

namespace {

// Moves a device context's pixels to and from PNG, carrying the resolution along. Both ways of
// saving start from imageOf, which gives a copy marked with the context's resolution, and return 0
// on success, 1 for bad arguments or a context without pixels, and 2 when writing fails. Loading
// builds a new image context around the decoded picture.
constexpr int MAX_SIDE = 32767;
constexpr int DEFAULT_PPI = 96;

int pixelsPerInch(int dotsPerMeter)
{
    // An inch is 0.0254 metres, so 3780 dots per metre give 96. Files without a resolution get the
    // default.
    return dotsPerMeter > 0 ? (int)(dotsPerMeter * 254.0 / 10000 + 0.5) : DEFAULT_PPI;
}

// The context's image with its resolution; false when it has no pixels.
bool imageOf(HDC dc, QImage* out)
{
    DC_Context* c = DC_Get(dc);
    QImage* img = c ? DC_Image(*c) : nullptr;
    if (!img)
        return false;
    *out = *img;
    // Set on the copy, which detaches from the shared pixels, so the context's own image is
    // unchanged.
    out->setDotsPerMeterX((int)(c->dpiX * 10000.0 / 254 + 0.5));
    out->setDotsPerMeterY((int)(c->dpiY * 10000.0 / 254 + 0.5));
    return true;
}

}  // namespace

int PLT_SaveDCImagePNG(HDC dc, const char* path)
{
    QImage out;
    if (!path || !imageOf(dc, &out))
        return 1;
    QImageWriter w(QString::fromLocal8Bit(path), "png");
    return w.write(out) ? 0 : 2;
}

int PLT_DCImagePNGBytes(HDC dc, std::vector<BYTE>* out, int width, int height)
{
    QImage img;
    if (!out || !imageOf(dc, &img))
        return 1;
    // A width or height of zero or less keeps the original size.
    if (width > 0 && height > 0 && (width != img.width() || height != img.height())) {
        // Resampled smoothly; the resolution follows the width.
        int dpm = img.dotsPerMeterX();
        // Enlarging from 200 to 400 pixels doubles 3780 to 7560 dots per metre, so the printed
        // width stays the same.
        double factor = (double)width / img.width();
        img = img.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        img.setDotsPerMeterX((int)(dpm * factor + 0.5));
        img.setDotsPerMeterY((int)(dpm * factor + 0.5));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !img.save(&buffer, "png"))
        return 2;
    // The caller's buffer is replaced only after the encoding has succeeded.
    out->assign((const BYTE*)bytes.constData(), (const BYTE*)bytes.constData() + bytes.size());
    return 0;
}

HDC PLT_LoadPNGImageDC(const char* path)
{
    if (!path)
        return 0;
    QImageReader r(QString::fromLocal8Bit(path), "png");
    // The size comes from the file's header, so oversized pictures are refused before any pixels
    // are decoded.
    QSize size = r.size();
    if (!size.isValid() || size.width() > MAX_SIDE || size.height() > MAX_SIDE)
        return 0;
    QImage img = r.read();
    if (img.isNull())
        return 0;
    // This format has no alpha, so transparency in the file is not kept.
    img = img.convertToFormat(QImage::Format_RGB32);
    HDC dc = PLT_CreateImageDC(img.width(), img.height(), pixelsPerInch(img.dotsPerMeterX()));
    DC_Context* c = DC_Get(dc);
    if (!c)
        return 0;
    c->own = img;
    // The context was created with the horizontal resolution alone, so the vertical one is set
    // separately.
    c->dpiY = pixelsPerInch(img.dotsPerMeterY());
    return dc;
}
