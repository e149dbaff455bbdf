// Saving the pixels of a device context as PNG.
#include "platform/image.h"

#include <QImageWriter>

#include "platform/dcinternal.h"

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
