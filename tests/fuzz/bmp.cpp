// Box pictures: any bytes read as a bitmap file answer 0 or a reason; a
// picture read holds every pixel its header promises, and one of a few
// thousand pixels becomes a device bitmap that draws.
#include <cstdint>
#include <string>

#include "files/picture.h"
#include "resources/ids.h"
#include "tests/fuzz/fuzzenv.h"

namespace {

const char kTarget[] = "bmp";
constexpr long kDrawnPixels = 64 * 1024;

bool knownReason(int r)
{
    return r == 0 || r == IDS_PIC_NOTBITMAP || r == IDS_PIC_FORM || r == IDS_PIC_DAMAGED || r == IDS_PIC_TOOLARGE;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PIC_Picture pic;
    int r = PIC_Parse(data, size, &pic);
    FZ_CHECK(kTarget, knownReason(r), "read answers " + std::to_string(r));
    if (r) {
        FZ_CHECK(kTarget, pic.block.empty(), "a refused picture keeps bytes");
        return 0;
    }
    FZ_CHECK(kTarget, pic.width > 0 && pic.height > 0, "a picture without pixels");
    FZ_CHECK(kTarget, pic.bitsOffset + pic.rowBytes * (size_t)pic.height == pic.block.size(),
             "the rows do not fill the block");
    FZ_CHECK(kTarget, pic.rowBytes * 8 >= (size_t)pic.width * (size_t)pic.bitsPerPixel, "rows too short");
    for (int y : {0, pic.height - 1})
        for (int x : {0, pic.width - 1})
            FZ_CHECK(kTarget, (PIC_Pixel(pic, x, y) >> 24) == 0, "a pixel colour out of range");
    std::vector<PIC_PaletteEntry> palette = PIC_MakePalette(pic);
    if ((long)pic.width * pic.height <= kDrawnPixels) {
        HDC dc = PLT_CreateImageDC(32, 32);
        HBITMAP b = PIC_MakeBitmap(dc, pic, palette);
        FZ_CHECK(kTarget, b != 0, "no device bitmap");
        PIC_Draw(dc, b, RECT{0, 0, 32, 32}, RECT{0, 0, pic.width, pic.height}, SRCCOPY);
        DeleteObject(b);
        DeleteDC(dc);
    }
    return 0;
}
