/*
 * Draws the installer's four pictures by filling rectangles in 32-bit pixel vectors, then
 * describes them in a table of resource entries. INST_Bitmaps asks Build for the table, and Build
 * does the drawing on the first call. The entries point into vectors owned by the same Table, so
 * those vectors must not be resized afterwards.
 */
#include "resources/install/bitmaps.h"

#include <cstdint>
#include <vector>

namespace {

using Pixels = std::vector<uint32_t>;

// Colours are 0x00RRGGBB: kWood is red 8C, green 5A, blue 2B.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLight = 0xC0C0C0;
constexpr uint32_t kDark = 0x606060;
constexpr uint32_t kWood = 0x8C5A2B;
constexpr uint32_t kWoodDark = 0x5E3A18;
constexpr uint32_t kBrass = 0xE0C040;

// x1 and y1 are exclusive, so equal bounds draw nothing. Nothing is clipped: callers must stay
// inside the picture, as an x beyond the stride lands on the next row.
void Fill(Pixels& p, int stride, int x0, int y0, int x1, int y1, uint32_t c)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            p[(size_t)(y * stride + x)] = c;
}

// Draws a one-pixel outline just inside the bounds. The bottom and right sides come last, so the
// top right and bottom left corners take bottomRight.
void Frame(Pixels& p, int stride, int x0, int y0, int x1, int y1, uint32_t topLeft, uint32_t bottomRight)
{
    Fill(p, stride, x0, y0, x1, y0 + 1, topLeft);
    Fill(p, stride, x0, y0, x0 + 1, y1, topLeft);
    Fill(p, stride, x0, y1 - 1, x1, y1, bottomRight);
    Fill(p, stride, x1 - 1, y0, x1, y1, bottomRight);
}

// A raised (or pressed) button with a door in its frame, open a crack when pressed.
Pixels Door(bool pressed)
{
    const int w = INST_DOOR_WIDTH, h = INST_DOOR_HEIGHT;
    Pixels p((size_t)(w * h), kBlack);
    Fill(p, w, 0, 0, w, h, kLight);
    // Swapping the light and dark edges makes the button look sunken when pressed.
    Frame(p, w, 0, 0, w, h, pressed ? kDark : kWhite, pressed ? kWhite : kDark);
    // The pressed door moves one pixel right and down with the button face.
    int shift = pressed ? 1 : 0;
    // Door frame and leaf.
    Fill(p, w, 14 + shift, 4 + shift, 32 + shift, 35 + shift, kWoodDark);
    // Opening narrows the leaf from 16 columns to 11. With the shift, pressed wood covers columns
    // 16 to 26 and black covers 28 to 31, leaving column 27 in the frame colour. The panels and
    // knob measure from leafRight and so follow the leaf.
    int leafRight = pressed ? 26 : 31;
    Fill(p, w, 15 + shift, 5 + shift, leafRight + shift, 35 + shift, kWood);
    if (pressed)
        Fill(p, w, 27 + shift, 5 + shift, 31 + shift, 35 + shift, kBlack);
    // Panels.
    Frame(p, w, 17 + shift, 8 + shift, leafRight - 2 + shift, 18 + shift, kWoodDark, kWoodDark);
    Frame(p, w, 17 + shift, 21 + shift, leafRight - 2 + shift, 32 + shift, kWoodDark, kWoodDark);
    // Knob.
    Fill(p, w, leafRight - 3 + shift, 19 + shift, leafRight - 1 + shift, 21 + shift, kBrass);
    return p;
}

// Boxes joined by lines: the picture of an organization chart.
Pixels ProductLogo(int w, int h)
{
    Pixels p((size_t)(w * h), kBlack);
    // The black block is inset by two pixels in a 28 x 14 white one, which leaves a two-pixel
    // outline.
    auto box = [&](int cx, int y) {
        Fill(p, w, cx - 14, y, cx + 14, y + 14, kWhite);
        Fill(p, w, cx - 12, y + 2, cx + 12, y + 12, kBlack);
        Fill(p, w, cx - 8, y + 5, cx + 8, y + 7, kLight);
    };
    // The lower boxes fill rows 56 to 69, so the picture needs at least 70 rows.
    int top = 8, mid = 56;
    box(w / 2, top);
    Fill(p, w, w / 2, top + 14, w / 2 + 1, top + 30, kWhite);
    Fill(p, w, w / 6, top + 30, w - w / 6 + 1, top + 31, kWhite);
    for (int i = 0; i < 3; ++i) {
        // For w = 128 the centres are 21, 64 and 107. The connecting bar covers columns 21 to 107,
        // so the outer stems meet its ends.
        int cx = w / 6 + i * (w - w / 3) / 2;
        Fill(p, w, cx, top + 30, cx + 1, mid, kWhite);
        box(cx, mid);
    }
    return p;
}

// A quill over a line: the maker's mark.
Pixels MakerLogo(int w, int h)
{
    Pixels p((size_t)(w * h), kBlack);
    for (int i = 0; i < h - 8; ++i) {
        // The quill leans: its centre moves one column left every three rows, from 37 in row 0 to
        // 24 in row 39 when w and h are 48.
        int x = w / 2 + (h - 8 - i) / 3;
        // Half-widths of 0, 0, 1 and 1 make the tip; the body is then 7 pixels wide, and 5 from
        // the middle row down.
        int half = i < 4 ? i / 2 : (i < h / 2 ? 3 : 2);
        Fill(p, w, x - half, i, x + half + 1, i + 1, i % 4 == 0 ? kLight : kWhite);
    }
    Fill(p, w, 4, h - 4, w - 4, h - 2, kDark);
    return p;
}

struct Table {
    Pixels doorUp, doorDown, product, maker;
    std::vector<RES_BitmapEntry> entries;
};

const Table& Build()
{
    static const Table t = [] {
        Table b;
        b.doorUp = Door(false);
        b.doorDown = Door(true);
        b.product = ProductLogo(128, 72);
        b.maker = MakerLogo(48, 48);
        // Filled after the pixel vectors are assigned, because data() taken earlier would point at
        // replaced buffers. The sizes must match those passed to the drawing functions.
        b.entries = {
            {IDB_DOORUP, "DOORUP", INST_DOOR_WIDTH, INST_DOOR_HEIGHT, 32, b.doorUp.data()},
            {IDB_DOORDOWN, "DOORDOWN", INST_DOOR_WIDTH, INST_DOOR_HEIGHT, 32, b.doorDown.data()},
            {IDB_PRODUCTLOGO, "QUILLONLOGO", 128, 72, 32, b.product.data()},
            {IDB_MAKERLOGO, "TESSALYLOGO", 48, 48, 32, b.maker.data()},
        };
        // Even if the table is moved out rather than built in place, moved vectors keep their
        // buffers and the entry pointers stay valid.
        return b;
    }();
    return t;
}

}  // namespace

const RES_BitmapEntry* INST_Bitmaps(size_t* count)
{
    const Table& t = Build();
    *count = t.entries.size();
    return t.entries.data();
}
