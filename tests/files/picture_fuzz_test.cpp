// Damaged bitmap files, made by seeded mutation of good ones in every form:
// reading answers 0 or a reason, never crashes, and a picture it accepts
// holds every pixel its header promises.
#include <gtest/gtest.h>

#include "files/picture.h"
#include "resources/ids.h"
#include "tests/testmain/bmpwriter.h"

namespace {

struct Rng {
    unsigned state;
    unsigned next() { return state = state * 1103515245u + 12345u, state >> 8; }
    size_t below(size_t n) { return n ? next() % n : 0; }
};

std::vector<BYTE> mutate(std::vector<BYTE> b, Rng& rng)
{
    int edits = 1 + (int)rng.below(4);
    for (int i = 0; i < edits && !b.empty(); ++i) {
        switch (rng.below(5)) {
        case 0: b[rng.below(b.size())] = (BYTE)rng.next(); break;
        case 1: b[rng.below(std::min<size_t>(b.size(), 60))] ^= (BYTE)(1 << rng.below(8)); break;
        case 2: b.resize(rng.below(b.size() + 1)); break;
        case 3: b.insert(b.begin() + (ptrdiff_t)rng.below(b.size()), (BYTE)rng.next()); break;
        default:
            // A header word set to an edge value.
            if (b.size() >= 54) {
                static const DWORD edges[] = {0, 1, 12, 40, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF};
                put32(b, 2 + 4 * rng.below(13), edges[rng.below(9)]);
            }
        }
    }
    return b;
}

}  // namespace

TEST(BitmapMutation, EveryDamagedFileIsReadOrRefusedWithAReason)
{
    const int reasons[] = {0, IDS_PIC_NOTBITMAP, IDS_PIC_FORM, IDS_PIC_DAMAGED, IDS_PIC_TOOLARGE};
    int accepted = 0, refused = 0;
    for (int bits : {1, 4, 8, 24})
        for (bool core : {false, true}) {
            BmpSpec s;
            s.bits = bits;
            s.core = core;
            s.width = 7;
            s.height = 3;
            std::vector<BYTE> good = makeBmp(s);
            Rng rng{(unsigned)(bits * 2 + core)};
            for (int round = 0; round < 2000; ++round) {
                std::vector<BYTE> bad = mutate(good, rng);
                PIC_Picture pic;
                int r = PIC_Parse(bad.data(), bad.size(), &pic);
                ASSERT_NE(std::end(reasons), std::find(std::begin(reasons), std::end(reasons), r)) << r;
                if (r) {
                    ++refused;
                    EXPECT_TRUE(pic.block.empty());
                    continue;
                }
                ++accepted;
                // Every pixel lies inside the block.
                ASSERT_EQ(pic.bitsOffset + pic.rowBytes * (size_t)pic.height, pic.block.size());
                ASSERT_GE(pic.rowBytes * 8, (size_t)pic.width * (size_t)pic.bitsPerPixel);
                // Reading the corners stays inside the block (a sanitizer build shows any slip).
                for (int y : {0, pic.height - 1})
                    for (int x : {0, pic.width - 1})
                        EXPECT_EQ(0u, PIC_Pixel(pic, x, y) >> 24);
                EXPECT_EQ(pic.colours, (int)PIC_MakePalette(pic).size() * (pic.colours > 0));
            }
        }
    EXPECT_GT(accepted, 100);
    EXPECT_GT(refused, 100);
}
