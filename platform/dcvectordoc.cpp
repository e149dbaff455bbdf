// Vector device contexts and the documents made of their pictures.
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "platform/dcinternal.h"
#include "platform/dcvector.h"
#include "platform/vector.h"

namespace {

VEC_Picture* pictureOf(HDC dc)
{
    // The context keeps ownership of the picture. Other kinds of context give nullptr, which the
    // functions below rely on to refuse them.
    DC_Context* c = DC_Get(dc);
    return c && c->kind == DCK_VECTOR ? c->vector.get() : nullptr;
}

// A page of the picture's device area, in points.
QPageSize pageSizeOf(const VEC_Picture& p)
{
    // A point is 1/72 inch, so 960 pixels at 96 per inch make 720 points. ExactMatch keeps Qt from
    // swapping in a standard size that is nearly the same.
    double w = p.pixels.cx * 72.0 / p.dpi, h = p.pixels.cy * 72.0 / p.dpi;
    return QPageSize(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch);
}

}  // namespace

HDC PLT_CreateVectorDC(int pixelsPerInch, SIZE pixels, int technology)
{
    // The resolution is a divisor in the page and SVG sizes, so zero must not get through.
    if (pixelsPerInch <= 0 || pixels.cx <= 0 || pixels.cy <= 0)
        return 0;
    HDC h = DC_Create(DCK_VECTOR, pixelsPerInch, pixelsPerInch, technology);
    DC_Context* c = DC_Get(h);
    if (!c)
        return 0;
    c->pixels = pixels;
    c->vector = std::make_shared<VEC_Picture>();
    c->vector->pixels = pixels;
    // The picture holds its own copy of the size and resolution, so it can be painted without the
    // context.
    c->vector->dpi = pixelsPerInch;
    return h;
}

bool PLT_IsVectorDC(HDC dc) { return pictureOf(dc) != nullptr; }

bool PLT_VectorEmpty(HDC dc)
{
    // False also for a context that is not a vector one, so false does not prove that there is
    // something to draw.
    VEC_Picture* p = pictureOf(dc);
    return p && p->items.empty();
}

void PLT_ClearVector(HDC dc)
{
    if (VEC_Picture* p = pictureOf(dc)) {
        // Items refer to clips by index, so the two lists are emptied together.
        p->items.clear();
        p->clips.clear();
    }
}

bool PLT_VectorSvg(HDC dc, double width, double height, const std::string& title, std::string* out)
{
    VEC_Picture* p = pictureOf(dc);
    if (!p || !out)
        return false;
    // If either size is missing, both are replaced by the picture's own at 96 units per inch: 1200
    // pixels at 300 per inch give 384.
    if (width <= 0 || height <= 0) {
        width = p->pixels.cx * 96.0 / p->dpi;
        height = p->pixels.cy * 96.0 / p->dpi;
    }
    *out = VEC_Svg(*p, width, height, title);
    return true;
}

bool PLT_VectorPdf(const std::vector<HDC>& pages, const std::string& title, std::vector<BYTE>* out)
{
    if (!out || pages.empty())
        return false;
    std::vector<const VEC_Picture*> pictures;
    // Every page is checked before writing starts. One unsuitable context fails the whole document
    // and leaves *out as it was.
    for (HDC dc : pages) {
        const VEC_Picture* p = pictureOf(dc);
        if (!p)
            return false;
        pictures.push_back(p);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    {
        // One resolution for the document; pages of another are scaled to it.
        QPdfWriter pdf(&buffer);
        const int dpi = pictures[0]->dpi;
        pdf.setTitle(QString::fromLatin1(title.c_str()));
        pdf.setCreator(QStringLiteral("Quillon"));
        pdf.setResolution(dpi);
        // Declared after the writer, so on an early return the painter goes first and its device
        // is still there.
        QPainter painter;
        for (size_t i = 0; i < pictures.size(); i++) {
            QPageLayout layout(pageSizeOf(*pictures[i]), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
            // The layout applies to the page started next, so it is set before begin or newPage.
            if (!pdf.setPageLayout(layout))
                return false;
            if (i == 0 ? !painter.begin(&pdf) : !pdf.newPage())
                return false;
            painter.save();
            // With a document at 300 per inch, a page drawn at 600 is scaled by 0.5. The save and
            // restore around it keep the scales of successive pages from multiplying.
            painter.scale((double)dpi / pictures[i]->dpi, (double)dpi / pictures[i]->dpi);
            VEC_Paint(*pictures[i], painter);
            painter.restore();
        }
        if (!painter.end())
            return false;
    }
    // Read after the block above has destroyed the writer, when the file is complete.
    out->assign(bytes.begin(), bytes.end());
    return !out->empty();
}
