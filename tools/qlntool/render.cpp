// qlntool render: the chart drawn through the paint pass as a PNG image, an
// SVG document or a PDF file: the chart as printed, or its printed pages.
#include "tools/qlntool/render.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "doc/document.h"
#include "doc/mapping.h"
#include "files/dirlist.h"
#include "files/safewrite.h"
#include "files/vectorexport.h"
#include "platform/image.h"
#include "print/printchart.h"
#include "resources/ids.h"
#include "store/records.h"
#include "tools/qlntool/session.h"

namespace {

constexpr int DEFAULT_DPI = 96;
constexpr int MAX_DPI = 1200;
constexpr int MAX_SIZE = 4096;
constexpr int SIZE_OVERSAMPLE = 2;   // a --size picture is drawn this much larger and resampled
constexpr long MAX_SIDE = 32767;
// A separate limit on the product, since two sides within MAX_SIDE can still be huge together:
// 20000 by 20000 is 400 million pixels and is refused.
constexpr long long MAX_PIXELS = 200LL * 1000 * 1000;

// The order must match NAMES in formatNamed, whose index is stored as the format.
enum Format { PNG, SVG, PDF };

struct RenderArgs {
    const char* in = nullptr;
    const char* out = nullptr;
    int format = -1;
    int dpi = 0;          // 0: the format's own
    int size = 0;         // fit into size x size pixels
    bool allPages = false;
    bool pageLines = false;
};

int usage()
{
    std::fprintf(stderr, "usage: qlntool render FILE OUT.png|OUT.svg|OUT.pdf [--dpi N] [--size N] [--pages all]\n"
                         "                      [--page-lines] [--format png|svg|pdf]\n");
    return 2;
}

// Accepts only a decimal number that reaches the end of the string, so "96x" and "" fail. On
// overflow strtol returns its extreme values, which lie outside lo to hi, so errno needs no check.
// *out changes only on success.
bool parseNumber(const char* s, int lo, int hi, int* out)
{
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!s[0] || *end || v < lo || v > hi)
        return false;
    *out = (int)v;
    return true;
}

int formatNamed(const std::string& name)
{
    static const char* const NAMES[] = {"png", "svg", "pdf"};
    for (int i = 0; i < 3; i++)
        if (strcasecmp(name.c_str(), NAMES[i]) == 0)
            return i;
    return -1;
}

bool parse(int argc, char** argv, RenderArgs* a)
{
    for (int i = 2; i < argc; i++) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--dpi") {
            // hasValue is tested first, so ++i never steps past the last argument; the increment
            // also keeps the value from being read as a file name.
            if (!hasValue || !parseNumber(argv[++i], 1, MAX_DPI, &a->dpi))
                return false;
        } else if (arg == "--size") {
            if (!hasValue || !parseNumber(argv[++i], 1, MAX_SIZE, &a->size))
                return false;
        } else if (arg == "--pages") {
            if (!hasValue || std::strcmp(argv[++i], "all") != 0)
                return false;
            a->allPages = true;
        } else if (arg == "--page-lines") {
            a->pageLines = true;
        } else if (arg == "--format") {
            if (!hasValue || (a->format = formatNamed(argv[++i])) < 0)
                return false;
        } else if (!a->in) {
            a->in = argv[i];
        } else if (!a->out) {
            a->out = argv[i];
        } else {
            return false;
        }
    }
    if (!a->in || !a->out || !*a->out)
        return false;
    if (a->format < 0) {
        std::string ext = DIR_Extension(a->out);
        // The dot is dropped before the lookup. An empty extension is passed as it is, because
        // substr(1) on an empty string throws; it matches no name and gives -1.
        a->format = formatNamed(ext.empty() ? ext : ext.substr(1));
    }
    // The printed pages have no page lines to draw, a PDF no pixel size.
    if (a->format < 0 || (a->allPages && (a->pageLines || a->size)) || (a->format == PDF && a->size))
        return false;
    // Filled in only now, because the default depends on the format.
    if (!a->dpi)
        a->dpi = a->format == PDF ? 300 : DEFAULT_DPI;
    return true;
}

// The areas to draw, one per output file (PNG, SVG) or PDF page.
std::vector<RECT> areasOf(ObjRef doc, const RenderArgs& a)
{
    // Pages go column by column, which fixes their numbering in the output: with 2 columns and 3
    // rows, the fourth area is column 1, row 0. The list stays empty when PRNT_PageGrid fails, and
    // QLT_Render then supplies one area.
    std::vector<RECT> areas;
    if (a.allPages) {
        PageGrid g;
        if (PRNT_PageGrid(doc, DOC_Get(doc, DF_pageWidth), DOC_Get(doc, DF_pageHeight), &g))
            for (long c = 0; c < g.columns; c++)
                for (long r = 0; r < g.rows; r++)
                    areas.push_back(PRNT_PageRect(g, c, r));
        return areas;
    }
    // Page lines take the used pages without asking VEX_ChartArea; the same pages serve when it
    // reports no area, so area is set on both paths.
    RECT area;
    if (a.pageLines || !VEX_ChartArea(doc, &area))
        area = VEX_UsedPages(doc);
    areas.push_back(area);
    return areas;
}

// OUT for one file, OUT-1.ext, OUT-2.ext ... for the pages.
std::string fileFor(const RenderArgs& a, size_t i, size_t count)
{
    // With --pages all even a single page gets the suffix -1.
    if (count == 1 && !a.allPages)
        return a.out;
    std::string ext = DIR_Extension(a.out);
    std::string stem = std::string(a.out, std::strlen(a.out) - ext.size());
    return stem + "-" + std::to_string(i + 1) + ext;
}

// The size shown for --size: the area fitted into size x size.
void fitted(const RECT& area, int size, int* w, int* h)
{
    long aw = std::max(1L, (long)area.right - area.left), ah = std::max(1L, (long)area.bottom - area.top);
    // The longer side becomes size and the other is rounded to nearest by adding half the divisor:
    // 3000 by 2000 at size 256 gives a height of (512000 + 1500) / 3000 = 171. A very thin area
    // still gets 1 pixel.
    if (aw >= ah) {
        *w = size;
        *h = (int)std::max(1L, (ah * size + aw / 2) / aw);
    } else {
        *h = size;
        *w = (int)std::max(1L, (aw * size + ah / 2) / ah);
    }
}

// Answers 0, a message number, or -1 when the picture would exceed the limits. w and h stay 0
// without --size.
int renderPng(ObjRef doc, const RECT& area, const RenderArgs& a, std::vector<BYTE>* out)
{
    int dpi = a.dpi, w = 0, h = 0;
    if (a.size) {
        fitted(area, a.size, &w, &h);
        long side = std::max((long)area.right - area.left, (long)area.bottom - area.top);
        // The resolution at which the longer side covers size times SIZE_OVERSAMPLE pixels: ten
        // inches at size 500 gives 1000 / 10 = 100. It replaces a.dpi here, and the clamp holds
        // tiny areas to MAX_DPI.
        dpi = (int)std::clamp<long>((long)a.size * SIZE_OVERSAMPLE * MAP_UNITS_PER_INCH / std::max(1L, side), 1, MAX_DPI);
    }
    long widthPx = VEX_Pixels((long)area.right - area.left, dpi);
    long heightPx = VEX_Pixels((long)area.bottom - area.top, dpi);
    // With the page lines one pixel more on each axis, so that the far boundaries show.
    if (a.pageLines) {
        widthPx++;
        heightPx++;
    }
    if (widthPx < 1 || heightPx < 1 || widthPx > MAX_SIDE || heightPx > MAX_SIDE ||
        (long long)widthPx * heightPx > MAX_PIXELS)
        return -1;
    HDC dc = PLT_CreateImageDC((int)widthPx, (int)heightPx, dpi);
    if (!dc)
        return IDS_ERR_MEMORY;
    VEX_DrawArea(dc, doc, area, dpi, a.pageLines, false);
    int err = PLT_DCImagePNGBytes(dc, out, w, h);
    DeleteDC(dc);
    return err ? IDS_ERR_MEMORY : 0;
}

}  // namespace

// Answers the exit status: 2 for bad arguments, 1 for a failure, 0 when all output is written.
// QLT_StartSession must have run, because the chart is opened under its main window.
int QLT_Render(int argc, char** argv)
{
    RenderArgs a;
    if (!parse(argc, argv, &a))
        return usage();
    std::string text;
    if (QLT_OpenChart(a.in, &text))
        return QLT_Fail("render", a.in, text);
    ObjRef doc = CHART_Current();
    if (!doc)
        return QLT_Fail("render", a.in, QLT_MessageText(IDS_ERR_MEMORY));
    std::vector<RECT> areas = areasOf(doc, a);
    if (areas.empty())
        areas.push_back(VEX_UsedPages(doc));

    VEX_Options o;
    o.dpi = a.dpi;
    o.pageLines = a.pageLines;
    o.title = DIR_NameOf(a.in);
    if (a.format == PDF) {
        std::vector<BYTE> pdf;
        if (VEX_ChartPdf(doc, areas, o, &pdf))
            return QLT_Fail("render", a.out, QLT_MessageText(IDS_ERR_MEMORY));
        int err = SAFE_WriteFile(a.out, pdf);
        return err ? QLT_Fail("render", a.out, QLT_MessageText(err)) : 0;
    }
    for (size_t i = 0; i < areas.size(); i++) {
        std::string file = fileFor(a, i, areas.size());
        std::vector<BYTE> bytes;
        int err = 0;
        if (a.format == SVG) {
            if (a.size) {
                int w = 0, h = 0;
                fitted(areas[i], a.size, &w, &h);
                o.width = w;
                o.height = h;
            }
            std::string svg;
            err = VEX_ChartSvg(doc, areas[i], o, &svg);
            bytes.assign(svg.begin(), svg.end());
        } else {
            err = renderPng(doc, areas[i], a, &bytes);
            // Caught before the general error path, because -1 is no message number to look up.
            if (err < 0) {
                std::fprintf(stderr, "qlntool render: %s: the picture would be too large at %d pixels per inch\n",
                             a.in, a.dpi);
                return 1;
            }
        }
        if (!err)
            err = SAFE_WriteFile(file, bytes);
        // The first failure ends the run; the files of earlier pages stay on disk.
        if (err)
            return QLT_Fail("render", file, QLT_MessageText(err));
    }
    return 0;
}
