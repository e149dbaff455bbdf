// qlntool render: draws a chart file through the paint pass into an image.
#include "tools/qlntool/render.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/mapping.h"
#include "layout/pagegrid.h"
#include "platform/image.h"
#include "tools/qlntool/session.h"

namespace {

constexpr int DEFAULT_DPI = 96;
constexpr int MAX_DPI = 1200;
constexpr long MAX_SIDE = 32767;
constexpr long long MAX_PIXELS = 200LL * 1000 * 1000;

int usage()
{
    std::fprintf(stderr, "usage: qlntool render FILE OUT.png [--dpi N]\n");
    return 2;
}

bool parseDpi(const char* s, int* out)
{
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!s[0] || *end || v < 1 || v > MAX_DPI)
        return false;
    *out = (int)v;
    return true;
}

// The pages the objects touch (page (0, 0) for an empty chart), chart units.
RECT usedPages(ObjRef doc)
{
    long w = PAGE_UsableWidth(doc), h = PAGE_UsableHeight(doc);
    RECT all{};
    if (!PAGE_AllObjectsBounds(doc, &all) || w <= 0 || h <= 0)
        return RECT{0, 0, (int)std::max(w, 320L), (int)std::max(h, 320L)};
    auto page = [](long edge, long step) { return edge > 0 ? edge / step : 0; };
    long a = page(all.left, w), b = page(std::max(all.right - 1, 0), w);
    long c = page(all.top, h), d = page(std::max(all.bottom - 1, 0), h);
    return RECT{(int)(a * w), (int)(c * h), (int)((b + 1) * w), (int)((d + 1) * h)};
}

}  // namespace

int QLT_Render(int argc, char** argv)
{
    // Arguments after the command word (argv[0] is the program, argv[1] "render").
    const char* in = nullptr;
    const char* out = nullptr;
    int dpi = DEFAULT_DPI;
    int first = 1;
    while (first < argc && std::strcmp(argv[first], "render") != 0)
        first++;
    for (int i = first + 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--dpi") == 0) {
            if (i + 1 >= argc || !parseDpi(argv[i + 1], &dpi))
                return usage();
            i++;
        } else if (!in) {
            in = argv[i];
        } else if (!out) {
            out = argv[i];
        } else {
            return usage();
        }
    }
    if (!in || !out)
        return usage();
    std::string text;
    if (QLT_OpenChart(in, &text))
        return QLT_Fail("render", in, text);
    ObjRef doc = DOC_Current();
    if (!doc)
        return QLT_Fail("render", in, QLT_MessageText(3021));

    RECT pages = usedPages(doc);
    long widthPx = (long)PAGE_RoundScale(pages.right - pages.left, dpi, MAP_UNITS_PER_INCH);
    long heightPx = (long)PAGE_RoundScale(pages.bottom - pages.top, dpi, MAP_UNITS_PER_INCH);
    // One pixel more on each axis so that the far page boundaries show.
    widthPx++;
    heightPx++;
    if (widthPx < 1 || heightPx < 1 || widthPx > MAX_SIDE || heightPx > MAX_SIDE ||
        (long long)widthPx * heightPx > MAX_PIXELS) {
        std::fprintf(stderr, "qlntool render: %s: the picture would be too large at %d pixels per inch\n", in, dpi);
        return 1;
    }
    HDC dc = PLT_CreateImageDC((int)widthPx, (int)heightPx, dpi);
    if (!dc)
        return QLT_Fail("render", out, QLT_MessageText(3021));
    MAP_SetDisplayMapping(dc, SIZE{MAP_ACTUAL_SCALE, MAP_ACTUAL_SCALE}, SIZE{dpi, dpi}, POINT{0, 0},
                          -pages.left, -pages.top);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    CHRT_DrawChart(dc, doc, pages, true, false);
    int saved = PLT_SaveDCImagePNG(dc, out);
    DeleteDC(dc);
    if (saved != 0)
        return QLT_Fail("render", out, QLT_MessageText(3003));
    return 0;
}
