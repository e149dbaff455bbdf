/*
 * Draws a chart area on a vector device context and turns the recording into SVG text or PDF
 * bytes. Both exports go through drawArea, which converts the area from chart units to pixels,
 * creates the context and has VEX_DrawArea paint on it. The caller of drawArea owns the context
 * and deletes it once the output has been produced. The clipboard export widens the given bounds,
 * reuses the SVG export and copies its text into a memory block.
 */
#include "files/vectorexport.h"

#include <algorithm>

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/mapping.h"
#include "layout/pagegrid.h"
#include "layout/placement.h"
#include "platform/memory.h"
#include "platform/muldiv.h"
#include "platform/vector.h"
#include "resources/ids.h"
#include "store/objects.h"

namespace {

// The area drawn on a new vector device at the options' resolution; 0 when
// none can be made.
HDC drawArea(ObjRef doc, const RECT& area, const VEX_Options& o)
{
    long w = VEX_Pixels((long)area.right - area.left, o.dpi), h = VEX_Pixels((long)area.bottom - area.top, o.dpi);
    // A side that comes out under one pixel or over the limit gives 0, which both exports report
    // as the memory error.
    if (w < 1 || h < 1 || w > VEX_MAX_SIDE || h > VEX_MAX_SIDE)
        return 0;
    HDC dc = PLT_CreateVectorDC(o.dpi, SIZE{(int)w, (int)h}, DT_RASPRINTER);
    if (dc)
        VEX_DrawArea(dc, doc, area, o.dpi, o.pageLines, o.onlySelected);
    return dc;
}

}  // namespace

long VEX_Pixels(long units, int dpi) { return PLT_MulDiv(units, dpi, MAP_UNITS_PER_INCH); }

void VEX_DrawArea(HDC dc, ObjRef doc, const RECT& area, int dpi, bool pageLines, bool onlySelected)
{
    // With area.left at 200 the horizontal offset is -200, so a point at x = 200 lands in pixel
    // column 0.
    MAP_SetDisplayMapping(dc, SIZE{MAP_ACTUAL_SCALE, MAP_ACTUAL_SCALE}, SIZE{dpi, dpi}, POINT{0, 0}, -area.left,
                          -area.top);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    if (pageLines)
        CHRT_DrawPageBoundaries(dc, doc, area);
    // The object drawing gets a rectangle VEX_BORDER larger on each side, while the mapping and
    // the device size still follow the area itself.
    RECT grown{area.left - VEX_BORDER, area.top - VEX_BORDER, area.right + VEX_BORDER, area.bottom + VEX_BORDER};
    CHRT_DrawObjects(dc, doc, grown, onlySelected, true);
}

bool VEX_ChartArea(ObjRef doc, RECT* out)
{
    RECT all, tree;
    bool any = PAGE_AllObjectsBounds(doc, &all);
    // The flag goes into the union with the rectangle because it tells whether `all` holds bounds
    // yet; it is tested after both sources were asked.
    if (LAY_ChartBounds(doc, &tree))
        PAGE_UniteRect(&all, tree, &any);
    if (!any)
        return false;
    *out = RECT{all.left - VEX_BORDER, all.top - VEX_BORDER, all.right + VEX_BORDER, all.bottom + VEX_BORDER};
    return true;
}

RECT VEX_UsedPages(ObjRef doc)
{
    long w = PAGE_UsableWidth(doc), h = PAGE_UsableHeight(doc);
    RECT all{};
    // This return also keeps a zero page size away from the divisions below.
    if (!PAGE_AllObjectsBounds(doc, &all) || w <= 0 || h <= 0)
        return RECT{0, 0, (int)std::max(w, 320L), (int)std::max(h, 320L)};
    // Edges at or before 0 count as page 0, so objects left of or above the origin never give a
    // negative page.
    auto page = [](long edge, long step) { return edge > 0 ? edge / step : 0; };
    // The right edge is exclusive, hence the - 1. With w = 700 and objects from 650 to 1400, a is
    // 0 and b is 1399 / 700 = 1, giving 0 to 1400; without the - 1 an empty third page would join.
    long a = page(all.left, w), b = page(std::max(all.right - 1, 0), w);
    long c = page(all.top, h), d = page(std::max(all.bottom - 1, 0), h);
    return RECT{(int)(a * w), (int)(c * h), (int)((b + 1) * w), (int)((d + 1) * h)};
}

int VEX_ChartSvg(ObjRef doc, const RECT& area, const VEX_Options& options, std::string* out)
{
    HDC dc = drawArea(doc, area, options);
    if (!dc)
        return IDS_ERR_MEMORY;
    bool ok = PLT_VectorSvg(dc, options.width, options.height, options.title, out);
    DeleteDC(dc);
    return ok ? 0 : IDS_ERR_MEMORY;
}

int VEX_ChartPdf(ObjRef doc, const std::vector<RECT>& areas, const VEX_Options& options, std::vector<BYTE>* out)
{
    std::vector<HDC> pages;
    bool ok = !areas.empty();
    // After a failure the remaining areas are passed over, but the contexts already made stay in
    // `pages` for the cleanup. They must live until PLT_VectorPdf has run, since it takes them
    // together.
    for (const RECT& a : areas) {
        HDC dc = ok ? drawArea(doc, a, options) : 0;
        ok = ok && dc;
        if (dc)
            pages.push_back(dc);
    }
    ok = ok && PLT_VectorPdf(pages, options.title, out);
    for (HDC dc : pages)
        DeleteDC(dc);
    return ok ? 0 : IDS_ERR_MEMORY;
}

int VEX_ClipboardSvg(HWND chartWnd, const RECT& bounds, HGLOBAL* out)
{
    *out = 0;
    ObjRef doc = DOC_OfChart(chartWnd);
    // Nothing to draw still answers 0, so callers have to test *out as well as the result.
    if (!doc || bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        return 0;
    RECT area{bounds.left - VEX_BORDER, bounds.top - VEX_BORDER, bounds.right + VEX_BORDER, bounds.bottom + VEX_BORDER};
    VEX_Options o;
    o.onlySelected = true;
    std::string svg;
    if (int err = VEX_ChartSvg(doc, area, o, &svg))
        return err;
    *out = MEM_BlockOf(svg.data(), svg.size());
    return *out ? 0 : IDS_ERR_MEMORY;
}
